#include "shell/core/settingsModel.h"
#include "platform/ini/iniFile.h"
#include "platform/text/codePage.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/settingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace settings;

namespace {

void expectSame(const Values &a, const Values &b)
{
    for (const Key &key : Keys())
        EXPECT_EQ(a.value(key.id), b.value(key.id)) << key.section.toStdString() << "/" << key.name.toStdString();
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
    EXPECT_EQ(values.text(Setting::Tvrtka_Drzava), "Hrvatska / Croatia");
    EXPECT_EQ(values.text(Setting::Postavke_DDDFolder), "/opt/dravex/DravexDDD");
    EXPECT_EQ(values.text(Setting::Postavke_VUFolder), "/opt/dravex/DravexDDD");
    EXPECT_EQ(values.text(Setting::Postavke_SkenFolder), "/opt/dravex/DravexScan");
    EXPECT_EQ(values.integer(Setting::Zona_Vrijeme), 13);
    EXPECT_EQ(values.integer(Setting::Boje_T0), 8421504);
    EXPECT_EQ(values.text(Setting::Obracun_NocniDo), "05:00");
    EXPECT_EQ(values.integer(Setting::Signal_BrojKmDelta), 500);
    EXPECT_DOUBLE_EQ(values.number(Setting::ATR_Pos0), 180);

    ini::IniFile file(path);
    Write(file, values);
    ASSERT_TRUE(file.save()) << file.errorText().toStdString();
    const ini::IniFile written(path);
    for (const Key &key : Keys())
        EXPECT_TRUE(written.ValueExists(key.section, key.name))
            << key.section.toStdString() << "/" << key.name.toStdString();
    expectSame(Read(written, QStringLiteral("/opt/dravex")), values);
}

TEST(SettingsFile, AccountingSettingsAreForcedAtEveryStart)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Obracun]\r\nAnalizaNeSve=0\r\nOdmorObracun=0\r\nVoznjaObracun=1\r\n"
                                        "[Prekrsaji]\r\nNewAlgorithm=0\r\n");
    Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_TRUE(values.flag(Setting::Obracun_AnalizaNeSve));
    EXPECT_EQ(values.integer(Setting::Obracun_OdmorObracun), 2);
    EXPECT_EQ(values.integer(Setting::Obracun_VoznjaObracun), 2);
    EXPECT_TRUE(values.flag(Setting::Prekrsaji_NewAlgorithm));

    // Cleared while the program runs, it is still stored as on; the algorithm choice is stored as it is.
    values.set(Setting::Obracun_AnalizaNeSve, false);
    values.set(Setting::Prekrsaji_NewAlgorithm, false);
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
    EXPECT_EQ(values.text(Setting::Obracun_NocniOd), "22:00");
    EXPECT_EQ(values.text(Setting::Obracun_NocniDo), "06:00");
    int from, to;
    NightWindow(values.text(Setting::Obracun_NocniOd), values.text(Setting::Obracun_NocniDo), from, to);
    EXPECT_EQ(from, 1320);
    EXPECT_EQ(to, 360);
    EXPECT_EQ(values.integer(Setting::Signal_VozacDani), 35);
    EXPECT_EQ(values.integer(Setting::Signal_DanaPrije), 21);
    EXPECT_TRUE(values.flag(Setting::Ispis_Preview));
    EXPECT_FALSE(values.flag(Setting::Ispis_CikCak));
    EXPECT_DOUBLE_EQ(values.number(Setting::ATR_R1), 11);      // whole numbers
    EXPECT_DOUBLE_EQ(values.number(Setting::ATR_Pos0), 179.5); // as read
    EXPECT_DOUBLE_EQ(values.number(Setting::ATR_R2), 20);
    // The vehicle folder follows the driver folder read.
    EXPECT_EQ(values.text(Setting::Postavke_VUFolder), "D:\\Arhiva");
}

TEST(SettingsFile, AnUnreadableNightTimeStartsWithTheDefault)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[Obracun]\r\nNocniOd=abc\r\nNocniDo=-3\r\n");
    const Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(values.text(Setting::Obracun_NocniOd), "00:00");
    EXPECT_EQ(values.text(Setting::Obracun_NocniDo), "05:00");
    int from = -1, to = -1;
    NightWindow("abc", "x", from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 300);
}

TEST(SettingsFile, AFileWrittenOnWindowsReadsAndMemosKeepTheirLines)
{
    QTemporaryDir dir;
    QByteArray bytes =
        "; made on Windows\r\n[TVRTKA]\r\nNAZIV=" + text::toCp1250(QStringLiteral("Prijevoz Šimić d.o.o."))
        + "\r\nadresa = " + text::toCp1250(QStringLiteral("Ulica 1, Đakovo")) + " \r\n"
        + "[prekrsaji]\r\nuvod=" + text::toCp1250(QStringLiteral("Poštovani,")) + "\r\n"
        + text::toCp1250(QStringLiteral("drugi red koji je Windows prelomio")) + "\r\n"
        + "Zavrsni=\\\\srv\\share\\novo\\n.txt\r\n"
        + "[Postavke]\r\nArhiva=\"C:\\Skenovi\\Novi folder\",D:\\Arhiva,\"E:\\a,b\"\r\n" + "[Boje]\r\nt3=16711680\r\n";
    const QString path = writeFile(dir, bytes);
    Values values = Read(ini::IniFile(path), dir.path());
    EXPECT_EQ(values.text(Setting::Tvrtka_Naziv), QStringLiteral("Prijevoz Šimić d.o.o."));
    EXPECT_EQ(values.text(Setting::Tvrtka_Adresa), QStringLiteral("Ulica 1, Đakovo"));
    EXPECT_EQ(values.text(Setting::Prekrsaji_Uvod), QStringLiteral("Poštovani,"));
    EXPECT_EQ(values.text(Setting::Prekrsaji_Zavrsni), "\\\\srv\\share\\novo\\n.txt")
        << "backslashes as Windows wrote them";
    EXPECT_EQ(values.list(Setting::Postavke_Arhiva),
              QStringList({"C:\\Skenovi\\Novi folder", "D:\\Arhiva", "E:\\a,b"}));
    EXPECT_EQ(values.integer(Setting::Boje_T3), 16711680);

    const QString memo = QStringLiteral("Poštovani,\n\nu prilogu C:\\novo\\izvještaj.\n");
    values.set(Setting::Prekrsaji_Uvod, memo);
    values.set(Setting::Prekrsaji_Zavrsni, QStringLiteral("Jedan red bez posebnih znakova."));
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
    EXPECT_EQ(again.text(Setting::Prekrsaji_Uvod), memo);
    EXPECT_EQ(again.list(Setting::Postavke_Arhiva), values.list(Setting::Postavke_Arhiva));
    EXPECT_EQ(again.text(Setting::Tvrtka_Naziv), QStringLiteral("Prijevoz Šimić d.o.o."));
}

// Each key reads, by its entry in Setting, the value the file holds under its section and name: a value of its
// own per key, so two entries sharing a value or a table out of Setting's order shows.
TEST(SettingsFile, EveryKeyReadsWhatTheFileHoldsUnderItsName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("postavke.dat"));
    ini::IniFile file(path);
    QList<QVariant> expected;
    for (const Key &key : Keys()) {
        ASSERT_EQ(int(key.id), expected.size()) << "the table follows Setting's order";
        const int n = int(expected.size());
        QVariant v;
        switch (key.kind) {
        case Kind::String:
            v = key.id == Setting::Obracun_NocniOd   ? QStringLiteral("21:15")
                : key.id == Setting::Obracun_NocniDo ? QStringLiteral("06:30")
                                                     : QStringLiteral("vrijednost %1").arg(n);
            file.WriteString(key.section, key.name, v.toString());
            break;
        case Kind::Bool:
            v = !key.defaultValue.toBool();
            file.WriteBool(key.section, key.name, v.toBool());
            break;
        case Kind::Integer:
            v = 100 + n;
            file.WriteInteger(key.section, key.name, v.toInt());
            break;
        case Kind::Float:
            v = double(n);
            file.WriteFloat(key.section, key.name, v.toDouble());
            break;
        case Kind::CommaText:
            v = QStringList{QStringLiteral("C:\\Skenovi %1").arg(n), QStringLiteral("D:\\B")};
            file.WriteString(key.section, key.name, ToCommaText(v.toStringList()));
            break;
        case Kind::Memo:
            v = QStringLiteral("red %1\ndrugi red").arg(n);
            file.WriteString(key.section, key.name, EncodeMemo(v.toString()));
            break;
        }
        expected << v;
    }
    ASSERT_EQ(expected.size(), kSettingCount);
    ASSERT_TRUE(file.save());
    const Values values = Read(ini::IniFile(path), dir.path());
    const QList<Setting> forced = {Setting::Obracun_AnalizaNeSve, Setting::Obracun_OdmorObracun,
                                   Setting::Obracun_VoznjaObracun, Setting::Prekrsaji_NewAlgorithm};
    for (const Key &key : Keys()) {
        SCOPED_TRACE(qPrintable(key.section + "/" + key.name));
        if (!forced.contains(key.id)) { // those are set at every start, whatever the file holds
            EXPECT_EQ(values.value(key.id), expected[int(key.id)]);
        }
    }
    EXPECT_EQ(values.integer(Setting::Signal_BrojKmDelta), 100 + int(Setting::Signal_BrojKmDelta));
    EXPECT_EQ(values.text(Setting::Tvrtka_Drzava), QStringLiteral("vrijednost %1").arg(int(Setting::Tvrtka_Drzava)));
    EXPECT_EQ(values.text(Setting::Potvrda_Drzava), QStringLiteral("vrijednost %1").arg(int(Setting::Potvrda_Drzava)));
}

// Without the settings window the program's settings are the file's, kept between calls: read again when the file
// or the settings folder changes, or after a save.
TEST(SettingsFile, StoredSettingsFollowTheFileAndEverySave)
{
    QTemporaryDir dir, other;
    SetSettingsFolder(dir.path());
    struct Restore {
        ~Restore() { SetSettingsFolder(QString()); }
    } restore;
    const auto name = [] { return StoredSettings().text(Setting::Tvrtka_Naziv); };
    EXPECT_EQ(name(), "");
    EXPECT_EQ(StoredSettings().text(Setting::Ispis_Foot1), "Obradio:");

    writeFile(dir, "[Tvrtka]\r\nNaziv=Prvi\r\n");
    EXPECT_EQ(name(), "Prvi");

    // Rewritten behind the program's back with the same size and time: the kept values stand until a save.
    const QDateTime written = QFileInfo(SettingsFilePath()).lastModified();
    writeFile(dir, "[Tvrtka]\r\nNaziv=Drug\r\n");
    {
        QFile touch(SettingsFilePath());
        ASSERT_TRUE(touch.open(QIODevice::ReadOnly));
        ASSERT_TRUE(touch.setFileTime(written, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(name(), "Prvi");
    emit changes().settingsSaved();
    EXPECT_EQ(name(), "Drug");

    writeFile(dir, "[Tvrtka]\r\nNaziv=Treci d.o.o.\r\n");
    EXPECT_EQ(name(), "Treci d.o.o.");
    SetSettingsFolder(other.path());
    EXPECT_EQ(name(), "");
}

TEST(SettingsFile, CommaTextAsWindowsWritesIt)
{
    const QList<QStringList> lists = {
        {}, {"C:\\A"}, {"C:\\A", "D:\\B"}, {"C:\\Moji skenovi", "x,y", "rekao \"da\""}, {"", "a"},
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
    EXPECT_EQ(IntegerDefault(Setting::Signal_BrojKmDelta), 500);
    EXPECT_EQ(IntegerDefault(Setting::ATR_MinKorekt), 2);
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
