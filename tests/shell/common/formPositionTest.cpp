#include "shell/ui/formPosition.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class FormPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsFolder(dir.path());
        window.setObjectName("DayForm");
        window.move(40, 30);
        window.resize(300, 200);
    }
    void TearDown() override { SetSettingsFolder(QString()); }

    QTemporaryDir dir;
    QWidget window;
};

TEST_F(FormPosition, SavedPositionComesBack)
{
    window.move(120, 90);
    window.resize(420, 310);
    ASSERT_TRUE(SaveFormPosition(&window));
    QWidget other;
    other.setObjectName("DayForm");
    LoadFormPosition(&other);
    EXPECT_EQ(other.pos(), QPoint(120, 90));
    EXPECT_EQ(other.size(), QSize(420, 310));
}

// A window is placed by its frame's corner when loaded, so that corner is what is stored, also when the window no
// longer holds its frame at exit (the window system has taken it back with the closed window). Stored as its inside,
// it would move down by its title bar at every start.
TEST_F(FormPosition, AClosedWindowComesBackWhereItsFrameWas)
{
    QWidget framed;
    framed.setObjectName("DayForm");
    framed.show();
    framed.setGeometry(233, 104, 420, 310); // the inside
    const QMargins frame = framed.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull());
    const QPoint frameCorner(233 - frame.left(), 104 - frame.top());
    framed.close();
    framed.windowHandle()->destroy(); // what the window system knew of it is gone
    ASSERT_TRUE(SaveFormPosition(&framed));
    QWidget again;
    again.setObjectName("DayForm");
    LoadFormPosition(&again);
    EXPECT_EQ(again.pos(), frameCorner);
    EXPECT_EQ(again.size(), QSize(420, 310));
}

TEST_F(FormPosition, WithoutStoredKeysTheWindowStaysWhereItIs)
{
    LoadFormPosition(&window);
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST_F(FormPosition, PlacedOnThePrimaryScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_TRUE(SaveFormPosition("DayForm", QRect(screen.width() - 20, screen.height() - 10, 400, 300)));
    LoadFormPosition(&window);
    EXPECT_EQ(window.pos(), QPoint(screen.width() - 400, screen.height() - 300 - 32));
    EXPECT_EQ(window.size(), QSize(400, 300));
}

TEST_F(FormPosition, TheSizeTheWindowAcceptsDecidesThePlacement)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    window.setMinimumSize(500, 300);
    ASSERT_TRUE(SaveFormPosition("DayForm", QRect(screen.width() - 450, 0, 400, 300)));
    LoadFormPosition(&window);
    EXPECT_EQ(window.width(), 500);
    EXPECT_EQ(window.x(), screen.width() - 500);
}

TEST_F(FormPosition, AHugeOrFarStoredSizeOpensInsideTheScreen)
{
    // A damaged "postavke.dat" must not make a window of 40000 pixels.
    const QByteArray damaged = "[DayForm]\r\nTop=-300\r\nLeft=2147483000\r\nWidth=40000\r\nHeight=40000\r\n";
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    LoadFormPosition(&window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.geometry(), screen);
}

TEST_F(FormPosition, AWindowNotShownInTheSessionKeepsItsStoredPlace)
{
    ASSERT_TRUE(SaveFormPosition("DayForm", QRect(200, 150, 500, 400)));
    QWidget never;
    never.setObjectName("DayForm");
    ASSERT_TRUE(SaveFormPosition(&never));
    QWidget other;
    other.setObjectName("DayForm");
    LoadFormPosition(&other);
    EXPECT_EQ(other.pos(), QPoint(200, 150));
    EXPECT_EQ(other.size(), QSize(500, 400));
}

TEST_F(FormPosition, AMaximisedWindowStoresThePlaceItReturnsTo)
{
    window.show();
    window.move(120, 90);
    window.resize(420, 310);
    window.showMaximized();
    ASSERT_TRUE(SaveFormPosition(&window));
    QWidget other;
    other.setObjectName("DayForm");
    LoadFormPosition(&other);
    EXPECT_EQ(other.pos(), QPoint(120, 90));
    EXPECT_EQ(other.size(), QSize(420, 310));
}

} // namespace
