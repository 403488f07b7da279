// A laptop with a second screen to its right (the test's environment names both): a dialog opened from a window on
// the second screen opens over that window, whether it belongs to no window (the shared pick list) or to the
// window that opened it (a message box).
#include "platform/ui/prompts.h"
#include "platform/ui/widgetPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(TwoScreens, ADialogOpensOverItsOpenerOnTheSecondScreen)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with the two screens of twoScreens.json";
    const QRect second = QGuiApplication::screens().at(1)->availableGeometry();
    QWidget opener;
    opener.resize(800, 500);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    // The user drags it onto the second screen.
    const QPoint there = second.topLeft() + QPoint(200, 150);
    opener.windowHandle()->setFramePosition(there);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.frameGeometry().topLeft() == there; }, 1000));
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
    const auto expectOverOpener = [&](const QRect &frame, const char *what) {
        EXPECT_TRUE(second.contains(frame)) << what << " stands at " << frame.x() << "," << frame.y();
        EXPECT_LE((frame.center() - opener.frameGeometry().center()).manhattanLength(), 4)
            << what << " stands at " << frame.x() << "," << frame.y();
    };

    QDialog pick; // belongs to no window
    pick.resize(300, 200);
    pick.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pick));
    expectOverOpener(pick.frameGeometry(), "a dialog of no window");
    pick.hide();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));

    ui::WidgetPrompts widgets;
    ui::Prompts *before = ui::setPrompts(&widgets);
    auto seen = std::make_shared<QRect>();
    QTimer::singleShot(50, [seen] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            *seen = box->frameGeometry();
            box->close();
        }
    });
    ui::showMessage(QStringLiteral("Podaci uspješno pohranjeni."));
    ui::setPrompts(before);
    ASSERT_TRUE(seen->isValid());
    expectOverOpener(*seen, "a message box");
}

} // namespace
