/*
 * Exercises ini::IniFile against real files in a temporary folder: reading with defaults, changing
 * single keys, deleting, and saving. A typical test writes raw bytes, opens an IniFile on the same
 * path, changes it in memory and calls save(). The outcome is then checked either byte by byte,
 * which shows what was left untouched, or through a second IniFile, which shows that the values
 * came from disk and not from the first object's memory. The later tests cover odd input, such as
 * repeated names and damaged lines, and saves that must fail without harm.
 */
#include "platform/ini/iniFile.h"
#include "platform/text/codePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A settings file as the Windows program leaves it: Windows-1250, CR LF, names in mixed case,
// a comment, blank lines and a byte (0x81) that Windows-1250 does not define.
QByteArray windowsFile()
{
    QByteArray data;
    data += "; postavke\r\n";
    data += "[Tvrtka]\r\n";
    data += "Naziv=" + text::toCp1250(QString::fromUtf8("Prijevoz Čakovec d.o.o.")) + "\r\n";
    data += "Adresa = Ulica 5 \r\n";
    data += "DatumUnosa=1\r\n";
    data += "\r\n";
    data += "[Obracun]\r\n";
    data += "NocniOd=22:00\r\n";
    data += "VoznjaObracun=2\r\n";
    // The blank after \x81 also ends the hex escape, which would otherwise swallow any hex digits
    // that followed.
    data += "; \x81 stari zapis\r\n";
    data += "\r\n";
    data += "[FORM1]\r\n";
    data += "Top=10\r\n";
    data += "Left=abc\r\n";
    data += "Width= 640 \r\n";
    data += "Height=0x1E0\r\n";
    return data;
}

// GoogleTest builds a new fixture for each test, so every test has its own folder and the shared
// default file name cannot collide.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("postavke.dat")) const { return dir.filePath(name); }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test. The file is closed when f goes out of scope, so the bytes are on disk
    // before an IniFile opens it.
    void writeFile(const QByteArray &data, const QString &name = QStringLiteral("postavke.dat")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray readFile(const QString &name = QStringLiteral("postavke.dat")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesAsWritten)
{
    writeFile(windowsFile());
    ini::IniFile ini(path());
    EXPECT_TRUE(ini.loadError().isEmpty());
    EXPECT_EQ(ini.ReadString("tvrtka", "NAZIV", "x"), QString::fromUtf8("Prijevoz Čakovec d.o.o."));
    // The line is "Adresa = Ulica 5 ": blanks on both sides of the equals sign and at the end are
    // dropped.
    EXPECT_EQ(ini.ReadString("Tvrtka", "Adresa", "x"), "Ulica 5");
    EXPECT_EQ(ini.ReadString("Tvrtka", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("Nema", "Naziv", "x"), "x");
    EXPECT_TRUE(ini.ReadBool("TVRTKA", "datumunosa", false));
    EXPECT_TRUE(ini.SectionExists("form1"));
    EXPECT_TRUE(ini.ValueExists("Form1", "top"));
    EXPECT_FALSE(ini.ValueExists("Form1", "Naziv"));
    // The word stands in the file only as comment text, which must not count as a section.
    EXPECT_FALSE(ini.SectionExists("postavke"));
}

TEST_F(IniFileTest, IntegersThatDoNotReadGiveTheDefault)
{
    writeFile(windowsFile());
    ini::IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("Form1", "Top", -1), 10);
    EXPECT_EQ(ini.ReadInteger("Form1", "Left", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Form1", "Width", -1), 640); // blanks around a value are not part of it
    // Hexadecimal is accepted: 0x1E0 is 1*256 + 14*16 + 0 = 480.
    EXPECT_EQ(ini.ReadInteger("Form1", "Height", -1), 480);
    // "22:00" begins with digits but is not a number as a whole, so the result is the default 7
    // and not 22.
    EXPECT_EQ(ini.ReadInteger("Obracun", "NocniOd", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Obracun", "Nema", 7), 7);
    EXPECT_FALSE(ini.ReadBool("Form1", "Left", false)); // not an integer: the default
    EXPECT_TRUE(ini.ReadBool("Form1", "Top", false));   // any integer but 0 is true
}

TEST_F(IniFileTest, ChangedKeyIsTheOnlyChangedByte)
{
    const QByteArray original = windowsFile();
    writeFile(original);
    {
        ini::IniFile ini(path());
        // The names are given in another case than in the file; the comparison below shows that
        // the file's own spelling survives and only the value is replaced.
        ini.WriteInteger("OBRACUN", "voznjaobracun", 1);
        ASSERT_TRUE(ini.save()) << ini.errorText().toStdString();
    }
    QByteArray expected = original;
    expected.replace("VoznjaObracun=2\r\n", "VoznjaObracun=1\r\n");
    EXPECT_EQ(readFile(), expected);

    // Rewriting values that did not change leaves the file as it was, blanks included.
    ini::IniFile again(path());
    again.WriteString("Tvrtka", "Adresa", "Ulica 5");
    again.WriteInteger("Obracun", "VoznjaObracun", 1);
    EXPECT_FALSE(again.isModified());
    ASSERT_TRUE(again.save());
    EXPECT_EQ(readFile(), expected);
}

TEST_F(IniFileTest, NewKeysAndSectionsGoWhereWindowsPutsThem)
{
    writeFile(windowsFile());
    ini::IniFile ini(path());
    ini.WriteString("Tvrtka", "OIB", "12345678901");
    ini.WriteBool("Nova", "Auto", true);
    ini.WriteBool("Nova", "Preview", false);
    ASSERT_TRUE(ini.save());

    const QByteArray data = readFile();
    // A new key follows the last key of its section, ahead of the blank line that separates it
    // from the next header.
    EXPECT_TRUE(data.contains("DatumUnosa=1\r\nOIB=12345678901\r\n\r\n[Obracun]\r\n"));
    EXPECT_TRUE(data.endsWith("Height=0x1E0\r\n\r\n[Nova]\r\nAuto=1\r\nPreview=0\r\n"));
    ini::IniFile back(path());
    EXPECT_EQ(back.ReadString("tvrtka", "oib", ""), "12345678901");
    // Each default is the opposite of the stored value, so a key that was not found would fail the
    // check.
    EXPECT_TRUE(back.ReadBool("Nova", "Auto", false));
    EXPECT_FALSE(back.ReadBool("Nova", "Preview", true));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    writeFile(windowsFile());
    ini::IniFile ini(path());
    // Erasing takes everything up to the next header, so the comment with the undefined byte goes
    // too.
    ini.EraseSection("obracun");
    ini.DeleteKey("FORM1", "LEFT");
    // Deleting a key that is not there is harmless, and the save after it still succeeds.
    ini.DeleteKey("Form1", "Nema");
    ASSERT_TRUE(ini.save());

    const QByteArray data = readFile();
    EXPECT_FALSE(data.contains("Obracun"));
    EXPECT_FALSE(data.contains("stari zapis"));
    EXPECT_FALSE(data.contains("Left"));
    EXPECT_TRUE(data.contains("\r\n\r\n[FORM1]\r\nTop=10\r\nWidth= 640 \r\n"));
    ini::IniFile back(path());
    EXPECT_FALSE(back.SectionExists("Obracun"));
    EXPECT_FALSE(back.ValueExists("Form1", "Left"));
    EXPECT_EQ(back.ReadInteger("Form1", "Top", -1), 10);
}

TEST_F(IniFileTest, MissingFileIsEmptyAndIsCreatedOnSave)
{
    ini::IniFile ini(path());
    EXPECT_TRUE(ini.loadError().isEmpty());
    EXPECT_FALSE(ini.SectionExists("Tvrtka"));
    EXPECT_EQ(ini.ReadInteger("Tvrtka", "X", 5), 5);
    ini.WriteString("Tvrtka", "Naziv", QString::fromUtf8("Đuro Šimić"));
    ini.WriteFloat("Atr", "R1", 10.5);
    // A value has to fit on one line, so each line break becomes one blank; CR LF counts as a
    // single break, not two.
    ini.WriteString("Prekrsaji", "Uvod", "prvi\r\ndrugi\nreda");
    ASSERT_TRUE(ini.save());
    // A blank line is put before a new section, except when it is the first thing in the file.
    EXPECT_EQ(readFile(), "[Tvrtka]\r\nNaziv=" + text::toCp1250(QString::fromUtf8("Đuro Šimić"))
                              + "\r\n\r\n[Atr]\r\nR1=10,5\r\n\r\n[Prekrsaji]\r\nUvod=prvi drugi reda\r\n");
    ini::IniFile back(path());
    EXPECT_DOUBLE_EQ(back.ReadFloat("atr", "r1", 0), 10.5);
    EXPECT_DOUBLE_EQ(back.ReadFloat("atr", "r2", 20), 20);
}

TEST_F(IniFileTest, FloatsUseTheDecimalComma)
{
    writeFile("[Atr]\r\nR1=10,5\r\nR2=20.5\r\nR3=7\r\n");
    ini::IniFile ini(path());
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Atr", "R1", 0), 10.5);
    // A decimal point is not accepted: "20.5" gives the default -1, neither 20.5 nor a truncated
    // 20.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Atr", "R2", -1), -1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Atr", "R3", 0), 7);
}

TEST_F(IniFileTest, LineFeedOnlyFilesAreRead)
{
    // The last line has no line end at all; it must still be read.
    writeFile("[A]\nx=1\n[b]\ny=" + text::toCp1250(QString::fromUtf8("žuto")));
    ini::IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("a", "X", 0), 1);
    EXPECT_EQ(ini.ReadString("B", "Y", ""), QString::fromUtf8("žuto"));
    ini.WriteInteger("A", "x", 2);
    ASSERT_TRUE(ini.save());
    // Saving writes CR LF throughout, also after the last line, so here lines that were not
    // changed differ from the original bytes.
    EXPECT_EQ(readFile(), "[A]\r\nx=2\r\n[b]\r\ny=" + text::toCp1250(QString::fromUtf8("žuto")) + "\r\n");
}

TEST_F(IniFileTest, FirstOfRepeatedSectionsAndKeysCounts)
{
    writeFile("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nz=9\r\n");
    ini::IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    // z stands only in the second section, [a]; repeated sections are not merged, so it stays
    // hidden.
    EXPECT_FALSE(ini.ValueExists("A", "z"));
    ini.DeleteKey("a", "K");
    // Removing only k=1 would bring k=2 to light, so deletion has to cover the repeats within the
    // section.
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    ini.EraseSection("A");
    // Likewise, the second section must not surface once the first is erased.
    EXPECT_FALSE(ini.SectionExists("a"));
}

TEST_F(IniFileTest, DamagedLinesAreKeptAndDoNotDisturbReading)
{
    // The explicit length 5 is needed because the piece starts with a zero byte, where a plain
    // string constructor would stop. The header "[A" lacks its bracket but still opens section A,
    // as the read of k below shows.
    const QByteArray data = QByteArray("garbage\r\n[A\r\n=novalue\r\nk=1\r\nno equals sign\r\n")
                            + QByteArray("\0\x01\xff\r\n", 5) + QByteArray("[B]\r\nm=2\r\n");
    writeFile(data);
    ini::IniFile ini(path());
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.ReadInteger("B", "m", 0), 2);
    ini.WriteInteger("B", "m", 3);
    ASSERT_TRUE(ini.save());
    QByteArray expected = data;
    expected.replace("m=2", "m=3");
    EXPECT_EQ(readFile(), expected);
}

TEST_F(IniFileTest, FailedWriteIsReportedAndLeavesTheFileWhole)
{
    const QByteArray original = windowsFile();
    writeFile(original);
    // The file is loaded while the folder still has its normal rights; only the save is meant to
    // fail.
    ini::IniFile ini(path());
    ini.WriteInteger("Form1", "Top", 99);
    // The folder cannot take the temporary file.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts, such as root, can write despite the permissions, and then save() would
    // succeed. The probe detects this, and the rights are restored before skipping so that the
    // temporary folder can be removed.
    if (QFile probe(path("probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    // EXPECT rather than ASSERT, so that the test goes on to restore the rights even when this
    // check fails.
    EXPECT_FALSE(ini.save());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(ini.errorText().contains(QDir::toNativeSeparators(path()))) << ini.errorText().toStdString();
    EXPECT_TRUE(ini.errorText().startsWith(QString::fromUtf8("Datoteku"))) << ini.errorText().toStdString();
    EXPECT_EQ(readFile(), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"postavke.dat"});
}

TEST_F(IniFileTest, MissingFolderIsReported)
{
    // Unlike a missing file, a missing folder is not created by save().
    ini::IniFile ini(dir.filePath("nema/postavke.dat"));
    ini.WriteInteger("A", "b", 1);
    EXPECT_FALSE(ini.save());
    EXPECT_FALSE(ini.errorText().isEmpty());
}

TEST_F(IniFileTest, PathThatIsAFolderIsReportedOnReadAndWrite)
{
    // A folder under the file's name exists but cannot be read as a file, so loading reports an
    // error, while reads still answer with their defaults.
    ASSERT_TRUE(QDir(dir.path()).mkdir("postavke.dat"));
    ini::IniFile ini(path());
    EXPECT_FALSE(ini.loadError().isEmpty());
    EXPECT_EQ(ini.ReadInteger("A", "b", 3), 3);
    ini.WriteInteger("A", "b", 1);
    EXPECT_FALSE(ini.save());
    EXPECT_TRUE(ini.errorText().contains("postavke.dat")) << ini.errorText().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"postavke.dat"}); // no temporary file left behind
}

} // namespace
