/*
 * Checks the progress window, the about box and the default error handler through visible widgets
 * and recorded prompts. The progress window tests share a fixture that shows a fresh window with a
 * shortened timer; each test then arms the closing with StartAutoClose and lets the event loop
 * run. The error test passes throwing callables to RunReportingErrors and compares the collected
 * messages once, at the end.
 */
#include "platform/fb/fbError.h"
#include "shell/ui/about.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/napredak.h"
#include "tests/support/scriptedPrompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The 2-second interval is the window's; the tests shorten it to keep the run quick.
class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        EXPECT_EQ(window.Timer1->interval(), 2000);
        EXPECT_FALSE(window.Timer1->isActive());
        // The waits in the tests are built on these 80 ms: 30 ms is too early for the timer to
        // fire, 250 ms is well past it.
        window.Timer1->setInterval(80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    Tprogress window;
};

TEST_F(ProgressWindow, ClosesItselfAfterTheInterval)
{
    window.StartAutoClose();
    QTest::qWait(30);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(ProgressWindow, AClickOnTheListKeepsItOpenUntilOk)
{
    window.LB->addItem("Učitavanje = 12ms");
    window.StartAutoClose();
    QTest::mouseClick(window.LB->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    // About three intervals pass here, so a timer left running by the click would already have
    // closed the window.
    QTest::qWait(250);
    EXPECT_TRUE(window.isVisible());
    // Armed again, it closes again.
    window.StartAutoClose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    window.show();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(AboutBox, CaptionAndVersion)
{
    TAboutForm about;
    EXPECT_EQ(about.windowTitle(), "O programu");
    auto labels = about.findChildren<QLabel *>();
    bool version = false;
    for (QLabel *l : labels)
        version = version || l->text() == "v 1.12 (2023.1)";
    EXPECT_TRUE(version);
}

// An error that escapes a window's handler is shown and the program goes on.
TEST(DefaultErrorHandling, AnEscapingErrorIsShownAndTheProgramGoesOn)
{
    ScriptedPrompts prompts;
    // The callable's own true comes back and no message is added, so the list below holds four
    // entries for five calls.
    EXPECT_TRUE(RunReportingErrors([] { return true; }));
    // The engine's own English is not shown: a Croatian sentence says what happened.
    EXPECT_FALSE(RunReportingErrors(
        []() -> bool { throw fb::Error(QStringLiteral("violation of PRIMARY or UNIQUE KEY"), -803, 335544665); }));
    // Built from a text alone, this error is shown with that text unchanged.
    EXPECT_FALSE(RunReportingErrors([]() -> bool { throw fb::Error(QStringLiteral("Veza s bazom nije otvorena.")); }));
    EXPECT_FALSE(RunReportingErrors([]() -> bool { throw std::runtime_error("Datoteka nije pronađena"); }));
    // A thrown int carries no text, so a fixed sentence is shown instead.
    EXPECT_FALSE(RunReportingErrors([]() -> bool { throw 42; }));
    EXPECT_EQ(prompts.messages,
              QStringList({QString::fromUtf8("Baza podataka javila je pogrešku, pa radnja nije dovršena. Pojedinosti "
                                             "su zapisane u dnevnik programa."),
                           QStringLiteral("Veza s bazom nije otvorena."), QStringLiteral("Datoteka nije pronađena"),
                           QStringLiteral("Neočekivana pogreška.")}));
}

} // namespace
