/*
 * Checks start-up and list rules that need no database: the width and colour of the splash bar,
 * the fixed list of objects to create, the rows a wheel turn moves, the drivers linked to a
 * company and the computer's name. The bar widths and the wheel run from tables, where a new case
 * is one more line. The creation list and the bar are tied by one number, the 61 progress steps
 * that the bar cases repeat. The clock time and the host lookup are passed in, so no result
 * depends on the machine.
 */
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/session.h"
#include "shell/core/sessionLists.h"
#include "shell/core/splashProgress.h"
#include "shell/core/startupPlan.h"
#include "shell/core/wheelRule.h"

#include <gtest/gtest.h>
#include <stdexcept>

// --- Splash progress ---------------------------------------------------------------------------

struct StepCase {
    int strip;
    int stepWidth;
    // Steps run since init, which starts the bar at 0. The width goes back to 0 when a step would
    // pass the strip less 4 pixels: in a strip of 50, 46 stays and 47 becomes 0.
    int afterSteps;
    int barWidth;
};

class SplashSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SplashSteps, BarGrowsByStepWidthAndWrapsAtTheEnd)
{
    const StepCase c = GetParam();
    SplashProgress p;
    p.init(c.strip);
    EXPECT_EQ(p.stepWidth, c.stepWidth);
    EXPECT_EQ(p.barWidth, 0);
    for (int i = 0; i < c.afterSteps; ++i)
        p.step(c.strip);
    EXPECT_EQ(p.barWidth, c.barWidth);
}

INSTANTIATE_TEST_SUITE_P(Table, SplashSteps,
                         ::testing::Values(
                             // 1280 div 67 + 1 = 20; the 61 steps of a start-up stay inside the strip.
                             StepCase{1280, 20, 61, 1220}, StepCase{1920, 29, 61, 1769},
                             // 600: step 9; 66 steps = 594 > 596? no: 594 fits, the 67th (603) wraps.
                             StepCase{600, 9, 66, 594}, StepCase{600, 9, 67, 0}, StepCase{600, 9, 68, 9},
                             // A strip narrower than the step count: every step is 1 pixel.
                             StepCase{50, 1, 46, 46}, StepCase{50, 1, 47, 0}));

TEST(SplashColor, BrightensBy8AndStopsAtWhiteAfter32Steps)
{
    SplashProgress p;
    p.init(1000);
    // The low byte is red and gains 8 a step, while blue and green stay full. A strip of 1000
    // gives steps of 15 pixels, so the 52 steps of this test reach 780 and the bar does not wrap.
    EXPECT_EQ(p.barColor, 0xFFFF00u);
    p.step(1000);
    EXPECT_EQ(p.barColor, 0xFFFF08u);
    // 30 more steps make 31 in all, and 31 * 8 = 248 = 0xF8.
    for (int i = 1; i < 31; ++i)
        p.step(1000);
    EXPECT_EQ(p.barColor, 0xFFFFF8u);
    // 248 + 8 = 256 would carry into the green byte, so red stops at 255.
    p.step(1000); // 32nd
    EXPECT_EQ(p.barColor, 0xFFFFFFu);
    for (int i = 0; i < 20; ++i)
        p.step(1000);
    EXPECT_EQ(p.barColor, 0xFFFFFFu);
    p.init(1000);
    EXPECT_EQ(p.barColor, 0xFFFF00u);
}

TEST(BgrColor, WindowsColourNumbersAreBlueGreenRed)
{
    // The low byte is red, the reverse of the usual 0xRRGGBB. Grey reads the same both ways, so
    // that case alone could not show a swap.
    EXPECT_EQ(bgrToColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(bgrToColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(bgrToColor(0xFFFF00), QColor(0, 255, 255));
    EXPECT_EQ(bgrToColor(0x808080), QColor(128, 128, 128));
    EXPECT_EQ(colorToBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

// --- Creation plan -----------------------------------------------------------------------------

TEST(StartupPlan, SeventyFiveObjectsDataModuleFirstThenTheMainWindow)
{
    const auto &plan = startupCreations();
    ASSERT_EQ(plan.size(), 75u);
    EXPECT_EQ(plan[0].instanceName, "DataModule1");
    EXPECT_EQ(plan[1].instanceName, "Form1");
    EXPECT_EQ(plan[42].instanceName, "AboutForm");
    EXPECT_EQ(plan[33].className, "Tprogress");
    EXPECT_EQ(plan[62].instanceName, "gradoviForm");
    EXPECT_EQ(plan[74].className, "TServRekapitReport");
    QStringList names;
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].number, int(i) + 1);
        names << plan[i].instanceName;
    }
    // removeDuplicates returns how many entries it took out, so 0 means that the instance names
    // are unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains("InspekcijaForm"));
}

TEST(StartupPlan, SixtyOneProgressStepsAndTheTimingLines)
{
    int steps = 0;
    int timed = 0;
    for (const CreationStep &s : startupCreations()) {
        steps += s.progressStep ? 1 : 0;
        timed += s.timingLabel.isEmpty() ? 0 : 1;
    }
    // The splash cases above run this number of steps; a change here calls for new figures there.
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(timed, 2 + 34 + 12);
    const auto &plan = startupCreations();
    EXPECT_TRUE(plan[56].progressStep);  // 57
    EXPECT_FALSE(plan[57].progressStep); // 58
    EXPECT_FALSE(plan[62].progressStep); // 63
    EXPECT_TRUE(plan[63].progressStep);  // 64
    EXPECT_FALSE(plan[64].progressStep); // 65
    EXPECT_TRUE(plan[69].progressStep);  // 70
    EXPECT_FALSE(plan[70].progressStep); // 71
    EXPECT_EQ(plan[1].timingLabel, "TForm1 Create 0");
    EXPECT_FALSE(plan[1].timingWithTime);
    EXPECT_EQ(plan[5].timingLabel, "TOpcijeForm Create ");
    // Objects 6 and 36 share this label though their instance names differ, so a label does not
    // identify an object.
    EXPECT_EQ(plan[35].timingLabel, "TOpcijeForm Create ");
    EXPECT_EQ(plan[19].timingLabel, "TGrupaForm Create ");
    EXPECT_EQ(plan[49].timingLabel, "TvStatistikaForm Create ");
    EXPECT_EQ(plan[6].timingLabel, "TfrmRucniUnos Create ");
    EXPECT_TRUE(plan[2].timingLabel.isEmpty());  // 3
    EXPECT_TRUE(plan[39].timingLabel.isEmpty()); // 40
    EXPECT_TRUE(plan[52].timingLabel.isEmpty()); // 53
}

// --- Wheel rule --------------------------------------------------------------------------------

struct WheelCase {
    bool down;
    Qt::KeyboardModifiers modifiers;
    int rows;
};

class WheelRule : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelRule, RowsMovedForModifiersAndDirection)
{
    const WheelCase c = GetParam();
    EXPECT_EQ(wheelRowDelta(c.down, c.modifiers, 11), c.rows);
}

// Ctrl outranks the other keys for down alone. With Shift it gives 10 down but -1 up, and with Alt
// 10 down but -2 up, so upwards Ctrl counts when it is the one key held. Alt by itself changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WheelRule,
    ::testing::Values(WheelCase{true, Qt::NoModifier, 2}, WheelCase{false, Qt::NoModifier, -2},
                      WheelCase{true, Qt::ShiftModifier, 1}, WheelCase{false, Qt::ShiftModifier, -1},
                      WheelCase{true, Qt::ControlModifier, 10}, WheelCase{false, Qt::ControlModifier, -10},
                      WheelCase{true, Qt::ControlModifier | Qt::ShiftModifier, 10},
                      WheelCase{false, Qt::ControlModifier | Qt::ShiftModifier, -1},
                      WheelCase{true, Qt::ControlModifier | Qt::AltModifier, 10},
                      WheelCase{false, Qt::ControlModifier | Qt::AltModifier, -2}, WheelCase{true, Qt::AltModifier, 2},
                      WheelCase{false, Qt::AltModifier | Qt::ShiftModifier, -1}));

// --- Company drivers ---------------------------------------------------------------------------

TEST(FilterCompanyDrivers, LinkedDriversInLinkOrderAndTheWholeListForNoCompany)
{
    const QStringList all = {"Ana||Horvat||5||111||||1||C5", "Ivo||Kovač||7||222||||0||C7", "Marko||Babić||9||||||1||"};
    // A link is company||driver, and the driver's id is the third part of his row. Company 3 has
    // four links: 9 and 7 are found, in that order, while "x" is no number and 12 is not in the
    // list, so both drop out.
    const QStringList links = {"3||9", "4||5", "3||x", "3||7", "3||12"};
    QStringList work;
    QStringList result;
    FilterCompanyDrivers(3, links, all, work, result);
    EXPECT_EQ(result, QStringList({all[2], all[1]}));
    // work holds the company's links as they stand, so the two that lead to no driver still count.
    EXPECT_EQ(work.size(), 4);

    // result still holds the rows of the last call, so it must be replaced and not added to.
    FilterCompanyDrivers(8, links, all, work, result);
    EXPECT_TRUE(result.isEmpty());
    FilterCompanyDrivers(0, links, all, work, result);
    EXPECT_EQ(result, all);
    FilterCompanyDrivers(-1, links, all, work, result);
    EXPECT_EQ(result, all);
}

// --- The computer's name and address ------------------------------------------------------------

TEST(ComputerName, FromTheLookupOrAnErrTextWithTheTime)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case {
        // The lookup tells success by its return value. A false and an exception lead to the same
        // ERR name, so a failed lookup does not reach the caller as an exception.
        HostLookup lookup;
        const char *name;
        const char *address;
    };
    const Case cases[] = {
        {[](QString &host, QString &ip, QString &) {
             host = QStringLiteral("ured-3");
             ip = QStringLiteral("192.168.1.23");
             return true;
         },
         "ured-3", "192.168.1.23"},
        {[](QString &, QString &, QString &) { return false; }, "ERR-05.03.24|07:08:09", ""},
        {[](QString &, QString &, QString &) -> bool { throw std::runtime_error("no network"); },
         "ERR-05.03.24|07:08:09", ""},
    };
    for (const Case &c : cases) {
        Session session;
        // An address left from before must go even when the lookup fails: both ERR cases expect an
        // empty one.
        session.PcAddress = QStringLiteral("stale");
        NameTheComputer(session, c.lookup, now);
        EXPECT_EQ(session.PcName, QString::fromLatin1(c.name));
        EXPECT_EQ(session.PcAddress, QString::fromLatin1(c.address));
    }
}
