#include "platform/ini/iniFile.h"
#include "platform/text/codePage.h"
#include "shell/core/settingsModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace settings;

namespace {

void expectSame(const Values &a, const Values &b)
{
    for (const Key &key : Keys())
        EXPECT_EQ(a.value(key.section, key.name), b.value(key.section, key.name))
            << key.section.toStdString() << "/" << key.name.toStdString();
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("postavke.dat"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(SettingsFile, NoFileGivesEveryDefaultAndWriteStoresEveryKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("postavke.dat"));
    const Values values = Read(ini::IniFile(path), QStringLiteral("/opt/dravex"));
    Values expected = Defaults(QStringLiteral("/opt/dravex"));
    ApplyForcedValues(expected); // the 2015 analysis is switched on at every start
    expectSame(values, expected);
    EXPECT_EQ(values.text("Tvrtka", "Drzava"), "Hrvatska / Croatia");
    EXPECT_EQ(values.text("Postavke", "DDDFolder"), "/opt/dravex/DravexDDD");
    EXPECT_EQ(values.text("Postavke", "VUFolder"), "/opt/dravex/DravexDDD");
    EXPECT_EQ(values.text("Postavke", "SkenFolder"), "/opt/dravex/DravexScan");
    EXPECT_EQ(values.integer("Zona", "Vrijeme"), 13);
    EXPECT_EQ(values.integer("Boje", "T0"), 8421504);
    EXPECT_EQ(values.text("Obracun", "NocniDo"), "05:00");
    EXPECT_EQ(values.integer("Signal", "BrojKmDelta"), 500);
    EXPECT_DOUBLE_EQ(values.number("ATR", "Pos0"), 180);

    ini::IniFile file(path);
    Write(file, values);
    ASSERT_TRUE(file.save()) << file.errorText().toStdString();
    const ini::IniFile written(path);
    for (const Key &key : Keys())
        EXPECT_TRUE(written.ValueExists(key.section, key.name)) << key.section.toStdString() << "/"
                                                                 << key.name.toStdString();
    expectSame(Read(written, QStringLiteral("/opt/dravex")), values);
}

TEST(SettingsFile, AccountingSettingsAreForcedAtEveryStart)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Obracun]\r\nAnalizaNeSve=0\r\nOdmorObracun=0\r\nVoznjaObracun=1\r\n"
                                        "[Prekrsaji]\r\nNewAlgorithm=0\r\n");
    Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_TRUE(values.flag("Obracun", "AnalizaNeSve"));
    EXPECT_EQ(values.integer("Obracun", "OdmorObracun"), 2);
    EXPECT_EQ(values.integer("Obracun", "VoznjaObracun"), 2);
    EXPECT_TRUE(values.flag("Prekrsaji", "NewAlgorithm"));

    // Cleared while the program runs, it is still stored as on; the algorithm choice is stored as it is.
    values.set("Obracun", "AnalizaNeSve", false);
    values.set("Prekrsaji", "NewAlgorithm", false);
    ini::IniFile file(path);
    Write(file, values);
    EXPECT_EQ(file.ReadString("Obracun", "AnalizaNeSve", ""), "1");
    EXPECT_EQ(file.ReadString("Prekrsaji", "NewAlgorithm", ""), "0");
}

TEST(SettingsFile, ValuesThatDoNotReadGiveTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Obracun]\r\nNocniOd=22\r\nNocniDo=6\r\n"
                                        "[Signal]\r\nVozacDani=abc\r\nDanaPrije=21\r\n"
                                        "[Ispis]\r\nPreview=da\r\nCikCak=0\r\n"
                                        "[ATR]\r\nR1=10,6\r\nPos0=179,5\r\nR2=x\r\n"
                                        "[Postavke]\r\nDDDFolder=D:\\Arhiva\r\n");
    const Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(values.text("Obracun", "NocniOd"), "22:00");
    EXPECT_EQ(values.text("Obracun", "NocniDo"), "06:00");
    int from, to;
    NightWindow(values.text("Obracun", "NocniOd"), values.text("Obracun", "NocniDo"), from, to);
    EXPECT_EQ(from, 1320);
    EXPECT_EQ(to, 360);
    EXPECT_EQ(values.integer("Signal", "VozacDani"), 35);
    EXPECT_EQ(values.integer("Signal", "DanaPrije"), 21);
    EXPECT_TRUE(values.flag("Ispis", "Preview"));
    EXPECT_FALSE(values.flag("Ispis", "CikCak"));
    EXPECT_DOUBLE_EQ(values.number("ATR", "R1"), 11);    // whole numbers
    EXPECT_DOUBLE_EQ(values.number("ATR", "Pos0"), 179.5); // as read
    EXPECT_DOUBLE_EQ(values.number("ATR", "R2"), 20);
    // The vehicle folder follows the driver folder read.
    EXPECT_EQ(values.text("Postavke", "VUFolder"), "D:\\Arhiva");
}

TEST(SettingsFile, AnUnreadableNightTimeStartsWithTheDefault)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Obracun]\r\nNocniOd=abc\r\nNocniDo=-3\r\n");
    const Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(values.text("Obracun", "NocniOd"), "00:00");
    EXPECT_EQ(values.text("Obracun", "NocniDo"), "05:00");
    int from = -1, to = -1;
    NightWindow("abc", "x", from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 300);
}

TEST(SettingsFile, AFileWrittenOnWindowsReadsAndMemosKeepTheirLines)
{
    QTemporaryDir dir;
    QByteArray bytes = "; made on Windows\r\n[TVRTKA]\r\nNAZIV=" + text::toCp1250(QStringLiteral("Prijevoz Šimić d.o.o."))
                       + "\r\nadresa = " + text::toCp1250(QStringLiteral("Ulica 1, Đakovo")) + " \r\n"
                       + "[prekrsaji]\r\nuvod=" + text::toCp1250(QStringLiteral("Poštovani,")) + "\r\n"
                       + text::toCp1250(QStringLiteral("drugi red koji je Windows prelomio")) + "\r\n"
                       + "Zavrsni=\\\\srv\\share\\novo\\n.txt\r\n"
                       + "[Postavke]\r\nArhiva=\"C:\\Skenovi\\Novi folder\",D:\\Arhiva,\"E:\\a,b\"\r\n"
                       + "[Boje]\r\nt3=16711680\r\n";
    const QString path = writeFile(dir, bytes);
    Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(values.text("Tvrtka", "Naziv"), QStringLiteral("Prijevoz Šimić d.o.o."));
    EXPECT_EQ(values.text("Tvrtka", "Adresa"), QStringLiteral("Ulica 1, Đakovo"));
    EXPECT_EQ(values.text("Prekrsaji", "Uvod"), QStringLiteral("Poštovani,"));
    EXPECT_EQ(values.text("Prekrsaji", "Zavrsni"), "\\\\srv\\share\\novo\\n.txt") << "backslashes as Windows wrote them";
    EXPECT_EQ(values.list("Postavke", "Arhiva"),
              QStringList({"C:\\Skenovi\\Novi folder", "D:\\Arhiva", "E:\\a,b"}));
    EXPECT_EQ(values.integer("Boje", "T3"), 16711680);

    const QString memo = QStringLiteral("Poštovani,\n\nu prilogu C:\\novo\\izvještaj.\n");
    values.set("Prekrsaji", "Uvod", memo);
    values.set("Prekrsaji", "Zavrsni", QStringLiteral("Jedan red bez posebnih znakova."));
    ini::IniFile file(path);
    Write(file, values);
    ASSERT_TRUE(file.save());
    QFile raw(path);
    raw.open(QIODevice::ReadOnly);
    const QByteArray saved = raw.readAll();
    EXPECT_TRUE(saved.startsWith("; made on Windows\r\n[TVRTKA]\r\n"));
    EXPECT_TRUE(saved.contains(text::toCp1250(QStringLiteral("Zavrsni=Jedan red bez posebnih znakova.\r\n"))));
    EXPECT_FALSE(saved.contains("\n\n"));
    const Values again = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(again.text("Prekrsaji", "Uvod"), memo);
    EXPECT_EQ(again.list("Postavke", "Arhiva"), values.list("Postavke", "Arhiva"));
    EXPECT_EQ(again.text("Tvrtka", "Naziv"), QStringLiteral("Prijevoz Šimić d.o.o."));
}

TEST(SettingsFile, CommaTextAsWindowsWritesIt)
{
    const QList<QStringList> lists = {
        {},
        {"C:\\A"},
        {"C:\\A", "D:\\B"},
        {"C:\\Moji skenovi", "x,y", "rekao \"da\""},
        {"", "a"},
    };
    for (const QStringList &list : lists)
        EXPECT_EQ(FromCommaText(ToCommaText(list)), list) << ToCommaText(list).toStdString();
    EXPECT_EQ(ToCommaText({"C:\\Moji skenovi", "D:\\B"}), "\"C:\\Moji skenovi\",D:\\B");
    // Outside quotes a blank ends an item, as Windows reads it.
    EXPECT_EQ(FromCommaText("a b,c"), QStringList({"a", "b", "c"}));
}

TEST(SettingsFile, IntegersOfTheEditsFallBackToTheirDefaults)
{
    EXPECT_EQ(IntegerOrDefault("abc", 500), 500);
    EXPECT_EQ(IntegerOrDefault(" 42 ", 500), 42);
    EXPECT_EQ(IntegerOrDefault("", 7), 7);
    EXPECT_EQ(IntegerOrDefault("-3", 7), -3);
    EXPECT_EQ(IntegerDefault("Signal", "BrojKmDelta"), 500);
    EXPECT_EQ(IntegerDefault("ATR", "MinKorekt"), 2);
}

TEST(SettingsFile, TimeZoneEntries)
{
    const QStringList entries = TimeZoneEntries();
    ASSERT_EQ(entries.size(), 26);
    EXPECT_EQ(entries.first(), "-12||GMT -12");
    EXPECT_EQ(entries[11], "-1||GMT -01");
    EXPECT_EQ(entries[12], "0||GMT 00");
    EXPECT_EQ(entries[kDefaultTimeZoneIndex], "1||GMT +01");
    EXPECT_EQ(entries.last(), "13||GMT +13");
}
