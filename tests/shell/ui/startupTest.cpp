/*
 * Runs the real creation and destruction of the application's objects and compares both with the
 * list from startupCreations. Creation reports back after each step, which lets a test sample the
 * splash as it goes; destruction reports names through the registry's beforeDestroy hook and
 * writes window positions to the settings. The fixture points those settings at a temporary
 * folder, so one start can read what the previous one stored and nothing carries over to another
 * test. The splash's own closing rule and progress arithmetic are tested on a separate instance.
 */
#include "app/startup.h"
#include "app/mainWindow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/core/startupPlan.h"
#include "shell/ui/about.h"
#include "shell/ui/logsplash.h"
#include "shell/ui/napredak.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Searches the top-level widgets because the tests hold no pointer to the splash. False means
// hidden or already freed, without telling which.
bool splashVisible()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TLogSplashForm *>(w) && w->isVisible())
            return true;
    return false;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFolder(dir.path()); }
    // The order matters: destroying the objects writes window positions, so the settings folder
    // must still be the temporary one. A test may have destroyed them itself, in which case this
    // is a second call with nothing left to destroy.
    void TearDown() override
    {
        DestroyApplicationObjects();
        SetSettingsFolder(QString());
    }

    QTemporaryDir dir;
};

TEST_F(Startup, CreatesEveryObjectInOrderWithTheSplashUntilTheFleetWindows)
{
    QList<bool> splashShown;
    CreateApplicationObjects(0, [&](int) { splashShown << splashVisible(); });

    QStringList expected;
    for (const CreationStep &s : startupCreations())
        expected << s.instanceName;
    EXPECT_EQ(windows().instanceNames(), expected);
    // Fatal on a mismatch, since the checks below index the list up to 74.
    ASSERT_EQ(splashShown.size(), 75);
    EXPECT_TRUE(splashShown[0]);
    EXPECT_TRUE(splashShown[61]);  // after creation 62
    EXPECT_FALSE(splashShown[62]); // hidden after creation 63
    EXPECT_FALSE(splashShown[74]);
    EXPECT_FALSE(splashVisible());
    // A hidden splash would also pass the check above; only its absence from the widget list shows
    // that it is gone.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TLogSplashForm *>(w), nullptr) << "the splash is freed";

    ASSERT_NE(DataModule1, nullptr);
    EXPECT_FALSE(DataModule1->DB.connected()) << "nothing touches the database while windows are created";
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(Form1->windowTitle(), "Dravex");
    EXPECT_FALSE(Form1->isVisible());
    ASSERT_NE(AboutForm, nullptr);
    EXPECT_EQ(AboutForm->windowTitle(), "O programu [Dravex]");
    EXPECT_EQ(windows().window("progress"), progress);
    EXPECT_EQ(windows().window("StatusiReport2017")->windowTitle(), "TStatusiReport2017");
    EXPECT_EQ(windows().className("rtpSI_AETR"), "TrtpSI_AETR");
}

TEST_F(Startup, DestroysInReverseOrderAndEveryBuiltWindowWritesItsPosition)
{
    CreateApplicationObjects(0);
    QWidget *list = windows().window("SelectorForm");
    // An explicit move marks the window as placed although it is never shown, and that is enough
    // for its position and size to be stored.
    list->move(150, 120);
    list->resize(640, 410);

    QStringList destroyed;
    windows().beforeDestroy = [&](const QString &name) { destroyed << name; };
    DestroyApplicationObjects();
    // The hook captures the local list by reference and the registry outlives this test, so it is
    // cleared before TearDown destroys again.
    windows().beforeDestroy = nullptr;

    QStringList expected;
    for (const CreationStep &s : startupCreations())
        expected.prepend(s.instanceName);
    EXPECT_EQ(destroyed, expected);
    EXPECT_EQ(destroyed.first(), "ServRekapitReport");
    EXPECT_EQ(destroyed.last(), "DataModule1");
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(DataModule1, nullptr);
    EXPECT_EQ(AboutForm, nullptr);

    EXPECT_EQ(ReadFormSetting(QString("SelectorForm"), "Left"), 150);
    EXPECT_EQ(ReadFormSetting(QString("SelectorForm"), "Width"), 640);
    // Windows neither shown nor placed in the session store nothing: they would come back at the corner.
    for (const char *built : {"Form1", "opcijeForm", "AboutForm", "frmDDDOpen"})
        EXPECT_EQ(ReadFormSetting(QString(built), "Width"), -1) << built;
    // A placeholder keeps none, so the real window that replaces it does not inherit its size.
    EXPECT_EQ(ReadFormSetting(QString("StatusiReport2017"), "Width"), -1);
    EXPECT_EQ(ReadFormSetting(QString("DataModule1"), "Width"), -1);
}

TEST_F(Startup, PositionsComeBackAtTheNextStart)
{
    CreateApplicationObjects(0);
    // Nothing stored on a first start: the window system places the windows (dialogs centred), none is
    // pinned to the screen's corner.
    for (const char *name : {"opcijeForm", "SelectorForm", "progress", "drzaveForm"})
        EXPECT_FALSE(windows().window(name)->testAttribute(Qt::WA_Moved)) << name;
    windows().window("drzaveForm")->move(77, 66);
    DestroyApplicationObjects();
    // The second start uses the same settings folder, so the moved window must find its stored
    // position there.
    CreateApplicationObjects(0);
    EXPECT_EQ(windows().window("drzaveForm")->pos(), QPoint(77, 66));
}

TEST(Splash, CannotBeClosedDuringStartUp)
{
    TLogSplashForm splash;
    splash.Tag = 0;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // While Tag is 0 the splash refuses to close, whether asked by close() or by Escape; with Tag
    // at 2, below, close() succeeds.
    EXPECT_FALSE(splash.close());
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.ProgressPanel->isVisible());
    EXPECT_FALSE(splash.LogonPanel->isVisible());

    splash.Progress.stepCount = 67;
    splash.InitProgress();
    // Integer division plus one makes the full count of steps reach the end of the strip: for a
    // width of 400, 400 / 67 + 1 = 6, and 67 steps give 402. After 61 steps the bar would be 366
    // wide.
    const int step = splash.stripWidth() / 67 + 1;
    EXPECT_EQ(splash.Progress.stepWidth, step);
    for (int i = 0; i < 61; ++i)
        splash.StepProgress();
    EXPECT_EQ(splash.barWidth(), 61 * step);
    splash.Tag = 2;
    EXPECT_TRUE(splash.close());
}

} // namespace
