// The tuning of a chart's geometry by buttons and keys, and finding a stored scan again for its preview.
#include "dayrecords/core/chartPage.h"
#include "dayrecords/core/chartSettings.h"
#include "dayrecords/core/chartTuning.h"
#include "dayrecords/core/scanPreview.h"
#include "platform/ini/iniFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Pos0 is not set here, so it keeps the value ChartGeometry gives it. The angle expectations
// further down, 180.25 and 179.25, start from that value.
ChartGeometry geometry(int cx, int cy, int r1, int r2)
{
    ChartGeometry g;
    g.CX = cx;
    g.CY = cy;
    g.R1 = r1;
    g.R2 = r2;
    return g;
}

TEST(ChartTuning, KeysActAsTheWindowsKeysAndKeepTheRingUsable)
{
    // The picture is 751 pixels wide and high, so its last column and row are 750. The key cases
    // near the edges depend on that number.
    const TuningContext view{751, 751, false};
    struct Case {
        const char *what;
        ChartGeometry before;
        int key;
        Qt::KeyboardModifiers modifiers;
        int cx, cy, r1, r2;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // The picture must hold the whole ring, so a centre moved to column or row 0 leaves room only
    // for the smallest ring, 1 and 2. Where R1 and R2 meet, the radius being changed ends 20 away
    // from the other: 100 and 100 give 80 and 100, 185 and 185 give 185 and 205. With 10 and 10
    // the same distance would give -10, so R1 stops at 1.
    const QList<Case> cases = {
        {"left stops at 0, the ring shrinks into the picture", geometry(0, 5, 185, 198), Qt::Key_Left, none, 0, 5, 1,
         2},
        {"right past the width wraps", geometry(751, 5, 185, 198), Qt::Key_Right, none, 0, 5, 1, 2},
        {"up", geometry(375, 375, 185, 198), Qt::Key_Up, none, 375, 374, 185, 198},
        {"down past the height wraps", geometry(375, 751, 185, 198), Qt::Key_Down, none, 375, 0, 1, 2},
        {"ctrl+right keeps 5", geometry(375, 375, 5, 198), Qt::Key_Right, ctrl, 375, 375, 5, 198},
        {"ctrl+left over R2", geometry(375, 375, 100, 100), Qt::Key_Left, ctrl, 375, 375, 80, 100},
        {"ctrl+left near the centre stays above 0", geometry(375, 375, 10, 10), Qt::Key_Left, ctrl, 375, 375, 1, 10},
        {"ctrl+up stops inside the view", geometry(375, 375, 185, 374), Qt::Key_Up, ctrl, 375, 375, 185, 374},
        {"ctrl+down below R1", geometry(375, 375, 185, 185), Qt::Key_Down, ctrl, 375, 375, 185, 205},
    };
    for (const Case &c : cases) {
        ChartGeometry g = c.before;
        // The key must be recognised with the same modifiers it is applied with, since the arrows
        // move the centre alone and change the radii with Ctrl.
        EXPECT_TRUE(IsTuningKey(c.key, c.modifiers)) << c.what;
        ApplyTuningKey(g, c.key, c.modifiers, view);
        EXPECT_EQ(QList<int>({g.CX, g.CY, g.R1, g.R2}), QList<int>({c.cx, c.cy, c.r1, c.r2})) << c.what;
        // These two hold whatever the table expects, so a new case with a wrong expectation cannot
        // let through an empty or inverted ring.
        EXPECT_LT(g.R1, g.R2) << c.what;
        EXPECT_GE(g.R1, 1) << c.what;
    }
    ChartGeometry g = geometry(375, 375, 185, 198);
    // The returned value tells the caller what to repaint. Ctrl+F3 changes only the angle here and
    // asks for Geometry.
    EXPECT_EQ(ApplyTuningKey(g, Qt::Key_F3, ctrl, view), TuningRepaint::Geometry);
    EXPECT_DOUBLE_EQ(g.Pos0, 180.25);
    EXPECT_FALSE(IsTuningKey(Qt::Key_0, none));
    // ApplyTuningKey may be called with a key that tunes nothing; the answer None then means that
    // no repaint is needed.
    EXPECT_EQ(ApplyTuningKey(g, Qt::Key_A, ctrl, view), TuningRepaint::None);
}

TEST(ChartTuning, ButtonsAreClampedAndTheCentreCanCarryTheRadii)
{
    const TuningContext view{751, 751, false};
    // R1 starts at 3, so the first step of 5 would already give -2. The two further clicks show
    // that the limit of 1 holds when it is pressed again.
    ChartGeometry g = geometry(375, 375, 3, 198);
    for (int i = 0; i < 3; ++i)
        ApplyTuningButton(g, TuningButton::InnerMinus5, view);
    EXPECT_EQ(g.R1, 1);
    // Without a limit, 100 steps of 5 would take R2 from 198 to 698. From the centre 375, 375 +
    // 374 + 1 is 750, the last pixel of the picture.
    for (int i = 0; i < 100; ++i)
        ApplyTuningButton(g, TuningButton::OuterPlus5, view);
    EXPECT_EQ(g.R2, 374); // R2 + 1 is still read inside the picture
    // From 374 down to 2 there are 372 single steps, so 400 clicks run past the limit. R2 stops
    // one above R1, which is 1 by now.
    for (int i = 0; i < 400; ++i)
        ApplyTuningButton(g, TuningButton::R2Minus, view);
    EXPECT_EQ(QList<int>({g.R1, g.R2}), QList<int>({1, 2}));
    EXPECT_EQ(ApplyTuningButton(g, TuningButton::AnglePlus, view), TuningRepaint::Geometry);
    // The two angle buttons ask for different repaints. Their net effect is exactly 1 below the
    // 180.25 that Ctrl+F3 gives from the same starting angle.
    EXPECT_EQ(ApplyTuningButton(g, TuningButton::AngleMinus1, view), TuningRepaint::Both);
    EXPECT_DOUBLE_EQ(g.Pos0, 179.25);

    g = geometry(376, 375, 185, 198);
    // The context's third value is true only for this click. The centre moves from 376 to 375 and
    // both radii stay as they were.
    ApplyTuningButton(g, TuningButton::CentreLeft, {751, 751, true});
    EXPECT_EQ(QList<int>({g.CX, g.R1, g.R2}), QList<int>({375, 185, 198}));
    // Initial replaces all four values, whatever the earlier clicks left in them.
    ApplyTuningButton(g, TuningButton::Initial, view);
    EXPECT_EQ(QList<int>({g.CX, g.CY, g.R1, g.R2}), QList<int>({376, 376, 183, 197}));
}

TEST(ChartSettingsFile, GeometryKeptPerWorkingSizeAndTheThresholds)
{
    QTemporaryDir dir;
    // Only the path is made here, not the file, so the first loads find nothing to read.
    const QString path = dir.filePath("atrpostavke.dat");
    // A fresh installation: the defaults, which the centre check then replaces.
    ChartGeometry fresh = LoadChartGeometry(path, 751, 751);
    EXPECT_EQ(QList<int>({fresh.R1, fresh.R2, fresh.CX, fresh.CY}), QList<int>({10, 20, 0, 0}));
    // Both start at 0, which is not a default, so the check proves that the load writes them even
    // without a file.
    int int1 = 0, int2 = 0;
    LoadChartThresholds(path, int1, int2);
    EXPECT_EQ(QList<int>({int1, int2}), QList<int>({170, 220}));

    ChartGeometry g = geometry(375, 374, 185, 198);
    g.Pos0 = 181.25;
    ASSERT_TRUE(SaveChartGeometry(path, g, 751, 751, 150, 205));
    ChartGeometry other = geometry(380, 380, 190, 204);
    // Saving a second size must leave the keys of 751 x 751 alone but overwrites the general ones,
    // which is why the order of the two saves matters below.
    ASSERT_TRUE(SaveChartGeometry(path, other, 801, 801, 150, 205));
    const ChartGeometry back = LoadChartGeometry(path, 751, 751);
    EXPECT_EQ(QList<int>({back.CX, back.CY, back.R1, back.R2}), QList<int>({375, 374, 185, 198}));
    // A size never stored reads the general keys: the last chart stored.
    const ChartGeometry unseen = LoadChartGeometry(path, 743, 751);
    EXPECT_EQ(QList<int>({unseen.CX, unseen.R1}), QList<int>({380, 190}));
    // The name of a sized key is the value's name, the width and the height joined by bars.
    // Changing it would orphan geometry already stored in users' files.
    EXPECT_EQ(ini::IniFile(path).ReadFloat("Postavke", "R1|751|751", 0), 185);
    // The thresholds are loaded without a size, so one pair serves charts of every size.
    LoadChartThresholds(path, int1, int2);
    EXPECT_EQ(QList<int>({int1, int2}), QList<int>({150, 205}));
}

TEST(ChartSettingsFile, NumbersNoChartCanHaveAreReadWithinItsRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("atrpostavke.dat");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only CX has a key for 751 x 751; the other values fall back to the general keys. CY is one
    // more than a 32-bit int can hold, and in C++ converting such a number to int is undefined, so
    // the range has to be applied before the conversion.
    file.write("[Postavke]\r\nR1=nan\r\nR2=-1e300\r\nPos0=99999\r\nCX=1e300\r\nCY=2147483648\r\n"
               "CX|751|751=-3e10\r\n");
    // QFile buffers what is written, so it must be closed before the load opens the same path.
    file.close();
    const ChartGeometry read = LoadChartGeometry(path, 751, 751);
    // Clamping has no meaning for a value that is not a number, so R1 takes its default, while the
    // finite values below go to the nearer end of their range.
    EXPECT_EQ(read.R1, 10);
    EXPECT_EQ(read.R2, -kLargestChartPageSide);
    EXPECT_EQ(read.Pos0, 720);
    EXPECT_EQ(read.CX, -kLargestChartPageSide);
    EXPECT_EQ(read.CY, kLargestChartPageSide);
    // Another size skips the sized CX and reads the general 1e300, which ends at the upper limit
    // instead of the lower one.
    EXPECT_EQ(LoadChartGeometry(path, 743, 751).CX, kLargestChartPageSide);
}

TEST(ChartSettingsFile, ThresholdsBeyondTheGreyLevelsReadAsTheDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("atrpostavke.dat");
    // Both 0 and 255 are accepted. A value outside them is replaced by its own default and not
    // moved to the nearest limit: 256 reads as 170, not 255.
    const struct {
        const char *int1, *int2;
        int read1, read2;
    } cases[] = {{"0", "255", 0, 255},
                 {"256", "-1", 170, 220},
                 {"99999999999", "1e300", 170, 220},
                 {"nan", "inf", 170, 220},
                 {"-2147483648", "abc", 170, 220}};
    for (const auto &c : cases) {
        // Opening with WriteOnly truncates the file, so nothing from the previous case remains.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first piece must be a QByteArray, because two plain character pointers cannot be
        // added.
        file.write(QByteArray("[Postavke]\r\nInt1=") + c.int1 + "\r\nInt2=" + c.int2 + "\r\n");
        file.close();
        // The start value -1 is set again for each case and is never expected, so a load that
        // leaves its outputs untouched fails.
        int int1 = -1, int2 = -1;
        LoadChartThresholds(path, int1, int2);
        EXPECT_EQ(QList<int>({int1, int2}), QList<int>({c.read1, c.read2})) << c.int1 << " " << c.int2;
    }
}

class ScanPreview : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes a white picture with one black pixel at (10, 5) and returns its full path. The format
    // is always PNG, even under a .JPG name, so the pixel keeps its exact colour. The folder is
    // made first because QImage::save does not create it.
    QString make(const QString &relative, QSize size = QSize(40, 30))
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.setPixelColor(10, 5, Qt::black);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // a path.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ScanPreview, CandidatesInOrderEachOnce)
{
    // Each folder is followed at once by its Obradeno subfolder. The drive letter goes, spaces
    // around a folder are trimmed, the empty entry is skipped, and /SRV/SKEN counts as a repeat of
    // /srv/sken because case is ignored.
    EXPECT_EQ(ScanCandidateFolders("C:\\Skenovi\\", " /srv/sken ", {"/srv/arh", "", "/SRV/SKEN", "/srv/arh2"}),
              QStringList({"/Skenovi/", "/Skenovi/Obradeno", "/srv/sken", "/srv/sken/Obradeno", "/srv/arh",
                           "/srv/arh/Obradeno", "/srv/arh2", "/srv/arh2/Obradeno"}));
    // A network path has no drive letter to drop, and its two leading slashes must survive or it
    // would point to a local folder.
    EXPECT_EQ(NormaliseStoredFolder("\\\\server\\skenovi\\"), "//server/skenovi/");
}

TEST_F(ScanPreview, FoundWhereverItWasMovedAndWhateverTheCaseOfItsName)
{
    const QString recorded = dir.filePath("skenovi/");
    // Both the subfolder and the file differ in case from what is searched for, so on a
    // case-sensitive file system a plain path lookup would miss them. The result is the path as it
    // stands on disk.
    const QString moved = make("skenovi/obradeno/SKEN 01.JPG");
    const QString archived = make("arhiva/Obradeno/sken 02.png");
    const QStringList candidates = ScanCandidateFolders(recorded, QString(), {dir.filePath("arhiva")});
    EXPECT_EQ(FindScanFile("Sken 01.jpg", candidates), moved);
    EXPECT_EQ(FindScanFile("sken 02.png", candidates), archived);
    // A scan found in no candidate folder gives an empty string, not a guessed path.
    EXPECT_EQ(FindScanFile("sken 03.png", candidates), QString());
    // A record written on Windows: the drive letter and backslashes of the stored folder.
    const QString windowsFolder = "D:" + dir.filePath("Skenovi").replace('/', '\\') + "\\";
    // Here the folder above the subfolder differs in case too: Skenovi is stored, skenovi is on
    // disk.
    EXPECT_EQ(FindScanFile("sken 01.jpg", ScanCandidateFolders(windowsFolder, QString(), {})), moved);
}

TEST_F(ScanPreview, DiscCutAndClampedToThePicture)
{
    const QString path = make("page.png", QSize(40, 30));
    struct Case {
        int l, t, r, b;
        QSize size;
        int cl, ct, cr, cb;
    };
    // A right or bottom edge of 0 means the edge of the picture, so four zeros give the whole
    // page. Right and bottom are exclusive: 10 to 20 and 5 to 25 give 10 x 20. With left beyond
    // right the result is empty and the edges stay as given.
    const QList<Case> cases = {
        {0, 0, 0, 0, QSize(40, 30), 0, 0, 40, 30},
        {-5, -5, 100, 100, QSize(40, 30), 0, 0, 40, 30},
        {10, 5, 20, 25, QSize(10, 20), 10, 5, 20, 25},
        {30, 5, 20, 25, QSize(0, 0), 30, 5, 20, 25},
    };
    for (const Case &c : cases) {
        // CutScanDisc writes the clamped edges back into its arguments, so each case works on
        // copies.
        int l = c.l, t = c.t, r = c.r, b = c.b;
        const QImage disc = CutScanDisc(path, l, t, r, b);
        EXPECT_EQ(disc.size(), c.size) << c.l << "," << c.r;
        EXPECT_EQ(QList<int>({l, t, r, b}), QList<int>({c.cl, c.ct, c.cr, c.cb}));
    }
    int l = 10, t = 5, r = 20, b = 25;
    // The black pixel at (10, 5) of the page becomes the disc's first pixel, which proves that the
    // cut starts exactly at left and top.
    EXPECT_EQ(CutScanDisc(path, l, t, r, b).pixelColor(0, 0), QColor(Qt::black));
    EXPECT_TRUE(CutScanDisc(dir.filePath("none.png"), l, t, r, b).isNull());
}

} // namespace
