/*
 * Checks the settings file with its form positions, the fitting of windows to a screen, the
 * copying of a grid as text and the lookup of the host name. The settings tests share a fixture
 * that points the settings folder at a temporary directory, then write raw bytes, call the
 * functions and compare the raw bytes again. Placement is tested as plain arithmetic on
 * rectangles, without a window. The grid tests go through the real clipboard, so each one that
 * depends on its content first puts a known text there.
 */
#include "platform/text/dayNumber.h"
#include "platform/ui/screenFit.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FormSettings : public ::testing::Test {
protected:
    // The settings folder outlives a single test, so it is set before each one and reset in
    // TearDown, which runs before the temporary directory is deleted.
    void SetUp() override { SetSettingsFolder(dir.path()); }
    void TearDown() override { SetSettingsFolder(QString()); }

    // The file is closed when f goes out of scope, so the data is complete before the tested
    // function opens it. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void writeSettings(const QByteArray &data)
    {
        QFile f(SettingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Bytes are read without text translation, so the comparisons also check the \r\n line ends. A
    // file that can't be opened reads as empty.
    QByteArray readSettings()
    {
        QFile f(SettingsFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(FormSettings, SettingsFileIsPostavkeDatInTheFolder)
{
    EXPECT_EQ(SettingsFilePath(), dir.filePath("postavke.dat"));
    // An empty folder name means the directory of the program, which is also what TearDown returns
    // to.
    SetSettingsFolder(QString());
    EXPECT_EQ(SettingsFilePath(), QCoreApplication::applicationDirPath() + "/postavke.dat");
}

TEST_F(FormSettings, ReadGivesMinusOneForWhatIsMissingOrNoInteger)
{
    QObject window;
    window.setObjectName("SelectorForm");
    EXPECT_EQ(ReadFormSetting(&window, "Aktivni"), -1); // no file
    // The section is written in lower case and the key is later asked for in capitals: neither
    // name depends on case. X stands only in [Other], so asking for it under SelectorForm must
    // give -1.
    writeSettings("[selectorform]\r\nAktivni=1\r\nTekst=abc\r\n[Other]\r\nX=5\r\n");
    EXPECT_EQ(ReadFormSetting(&window, "AKTIVNI"), 1);
    EXPECT_EQ(ReadFormSetting(&window, "Tekst"), -1);
    EXPECT_EQ(ReadFormSetting(&window, "X"), -1);
    EXPECT_EQ(ReadFormSetting("UnosControlForm", "X"), -1);
}

TEST_F(FormSettings, WriteReachesTheFileAtOnceAndKeepsTheRest)
{
    writeSettings("[Tvrtka]\r\nNaziv=Firma\r\n\r\n[SelectorForm]\r\nAktivni=1\r\n");
    QObject window;
    window.setObjectName("SelectorForm");
    QString error;
    ASSERT_TRUE(WriteFormSetting(&window, "Aktivni", 0, &error)) << error.toStdString();
    ASSERT_TRUE(WriteFormSetting(&window, "Sirina", -250, &error)) << error.toStdString();
    // Aktivni is replaced in its place, Sirina is added at the end of its section, and the other
    // section keeps its text and its blank line.
    EXPECT_EQ(readSettings(), "[Tvrtka]\r\nNaziv=Firma\r\n\r\n[SelectorForm]\r\nAktivni=0\r\nSirina=-250\r\n");
    EXPECT_EQ(ReadFormSetting(&window, "Sirina"), -250);
}

TEST_F(FormSettings, FailedWriteIsReported)
{
    // The folder "nema" was never created, and writing a setting must report that instead of
    // creating it.
    SetSettingsFolder(dir.filePath("nema"));
    QString error;
    EXPECT_FALSE(WriteFormSetting("Form1", "X", 1, &error));
    EXPECT_TRUE(error.contains("postavke.dat")) << error.toStdString();
    EXPECT_FALSE(SaveFormPosition("Form1", QRect(1, 2, 3, 4), &error));
}

TEST_F(FormSettings, UnreadableFileIsNotOverwritten)
{
    writeSettings("[Tvrtka]\r\nNaziv=Firma\r\n");
    QFile::setPermissions(SettingsFilePath(), QFile::WriteOwner);
    // An account that may read everything would open the file despite the missing read right, and
    // the failure under test could not arise.
    if (QFile probe(SettingsFilePath()); probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    QString error;
    EXPECT_FALSE(WriteFormSetting("Form1", "X", 1, &error));
    EXPECT_FALSE(error.isEmpty());
    // The read right has to come back first, or readSettings would return an empty array and the
    // comparison would fail.
    QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readSettings(), "[Tvrtka]\r\nNaziv=Firma\r\n");
}

TEST_F(FormSettings, SettingsPathThatCannotBeReadIsNotWritten)
{
    // A directory under the file's name can't be opened as a file whatever the rights of the
    // account, so this failure is also tested where the permission test is skipped.
    ASSERT_TRUE(QDir(dir.path()).mkdir("postavke.dat"));
    QString error;
    EXPECT_EQ(ReadFormSetting("Form1", "X"), -1);
    EXPECT_FALSE(WriteFormSetting("Form1", "X", 1, &error));
    EXPECT_TRUE(error.contains("postavke.dat")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isDir());
}

TEST_F(FormSettings, PositionsAreStoredUnderTheFourKeys)
{
    ASSERT_TRUE(SaveFormPosition("DayForm", QRect(15, 25, 800, 600)));
    // The file lists Top before Left, while QRect takes x before y: QRect(15, 25, ...) becomes
    // Top=25 and Left=15.
    EXPECT_EQ(readSettings(), "[DayForm]\r\nTop=25\r\nLeft=15\r\nWidth=800\r\nHeight=600\r\n");
    EXPECT_EQ(ReadFormPosition("dayform", QRect(0, 0, 10, 10)), QRect(15, 25, 800, 600));
    // A missing or unreadable key keeps the current value.
    writeSettings("[DayForm]\r\nLeft=x\r\nWidth=900\r\n");
    // Top and Height are missing and Left is no integer, so 2, 4 and 1 stay from the passed
    // rectangle; only the width changes, from 3 to 900.
    EXPECT_EQ(ReadFormPosition("DayForm", QRect(1, 2, 3, 4)), QRect(1, 2, 900, 4));
}

// A size larger than the screen is cut first, then the window is moved. Past the right edge x
// becomes 1920 - 400 = 1520; past the bottom y becomes 1080 - 300 - 32 = 748. The 32 pixels are
// taken off only when the window has to move up, so a bottom edge at exactly 1080 stays. The left
// and top limits come last: a window 768 high on a screen of 768 would land at -32 and is put at
// 0.
TEST(FormPlacement, KeepsTheWindowOnTheScreen)
{
    struct Case {
        QRect stored;
        QRect screen;
        QRect placed;
    };
    const QRect fullHd(0, 0, 1920, 1080);
    const Case cases[] = {
        {{1900, 100, 400, 300}, fullHd, {1520, 100, 400, 300}}, // past the right edge
        {{100, 900, 400, 300}, fullHd, {100, 748, 400, 300}},   // past the bottom: room for the task bar
        {{100, 100, 400, 300}, fullHd, {100, 100, 400, 300}},   // fits
        {{1520, 780, 400, 300}, fullHd, {1520, 780, 400, 300}}, // touches both edges exactly
        {{-50, -20, 400, 300}, fullHd, {0, 0, 400, 300}},       // title bar above the screen
        {{500, 500, 2000, 1200}, fullHd, {0, 0, 1920, 1080}},   // larger than the screen: cut
        {{1900, 1000, 400, 300}, {0, 0, 1024, 768}, {624, 436, 400, 300}},
        {{100, 100, 1200, 1003}, {0, 0, 1366, 768}, {100, 0, 1200, 768}},
        {{100, 740, 400, 60}, {0, 0, 1366, 768}, {100, 676, 400, 60}},
        // An area that does not start at 0 (a panel on the left or top, a second screen).
        {{0, 0, 400, 300}, {64, 27, 1302, 741}, {64, 27, 400, 300}},
        {{3000, 100, 400, 300}, {1920, 0, 1366, 768}, {2886, 100, 400, 300}},
        {{10, 10, 0, -5}, fullHd, {10, 10, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitFormToScreen(c.stored, c.screen), c.placed) << c.stored.x() << "," << c.stored.y();

    // Damaged stored values no rectangle can hold are fitted as plain numbers: no overflow, nothing larger than
    // the screen.
    EXPECT_EQ(ui::fitToScreen(2147483600, 2147483600, 40000, 40000, fullHd), QRect(0, 0, 1920, 1080));
    // Only the width is cut and only x is moved; y and height already fit and stay as stored.
    EXPECT_EQ(ui::fitToScreen(-2147483647, 100, 40000, 300, fullHd), QRect(0, 100, 1920, 300));
}

TEST(GridCopy, TabSeparatedWithAHeaderLine)
{
    // The model starts without rows because appendRow adds them.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Naziv", "OIB"});
    model.appendRow({new QStandardItem(QString::fromUtf8("Prijevoz Šibenik")), new QStandardItem("12345678901")});
    model.appendRow({new QStandardItem("Trans"), new QStandardItem("")});
    QGuiApplication::clipboard()->setText("prije");

    // The first column holds row numbers counted from 1 under the heading "##". An empty cell
    // still gets its tab, and the last line ends with \r\n too.
    const QString expected = QString::fromUtf8("##\tNaziv\tOIB\r\n1\tPrijevoz Šibenik\t12345678901\r\n2\tTrans\t\r\n");
    EXPECT_EQ(CopyDBGridToClipboard(model), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(GridCopy, EmptyModelLeavesTheClipboard)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Naziv", "OIB"});
    // The text set here must survive: a model with headings but no rows gives an empty result and
    // doesn't touch the clipboard.
    QGuiApplication::clipboard()->setText("prije");
    EXPECT_EQ(CopyDBGridToClipboard(model), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "prije");
}

TEST(GridCopy, ValuesInTheProgramsFormats)
{
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels({"Iznos", "Datum", "Vrijeme", "Broj"});
    model.setData(model.index(0, 0), 1234.5);
    model.setData(model.index(0, 1), QDate(2024, 3, 5));
    // Where clocks go forward on this date, 02:30 doesn't exist as local time; the expected text
    // still shows the stored hour.
    model.setData(model.index(0, 2), QDateTime(QDate(2024, 3, 31), QTime(2, 30)));
    model.setData(model.index(0, 3), 42);
    EXPECT_EQ(GridCopyText(model),
              "##\tIznos\tDatum\tVrijeme\tBroj\r\n1\t1234,5\t05.03.2024.\t31.03.2024. 02:30:00\t42\r\n");
}

TEST(HostName, NameAndAnIpv4Address)
{
    // The error text is filled beforehand to show that a successful call leaves it alone. Name and
    // address depend on the machine, so only their form is checked.
    QString host, ip, error = "nepromijenjeno";
    ASSERT_TRUE(GetHostNameAndIp(host, ip, error));
    EXPECT_FALSE(host.isEmpty());
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}$)").match(ip).hasMatch()) << ip.toStdString();
    EXPECT_EQ(error, "nepromijenjeno");
}

} // namespace
