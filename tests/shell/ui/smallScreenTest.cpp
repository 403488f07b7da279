// Run on a 1366 x 768 screen (the test's environment names it).
#include "app/mainWindow.h"
#include "app/windowFactory.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/rucniUnos.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspektorPodaci.h"
#include "inspections/ui/kaznaDefList.h"
#include "inspections/ui/kaznaInspekcija.h"
#include "platform/ui/widgetPrompts.h"
#include "platform/ui/windowFitFilter.h"
#include "shell/ui/placeholderWindow.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/startedProgram.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

class SmallScreen : public StartedProgramTest {
protected:
    // The window, shown, stands inside the available screen, and what it needs fits there.
    void expectInsideTheScreen(QWidget *window, const QString &name)
    {
        window->show();
        // Under a window manager the frame comes after the window is mapped.
        if (window->isVisible())
            (void)QTest::qWaitForWindowExposed(window, 1000);
        QTest::qWait(QGuiApplication::platformName() == QLatin1String("offscreen") ? 5 : 100);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << qPrintable(name) << " stands at " << window->x() << "," << window->y() << " " << window->width() << "x"
            << window->height();
        const QSize needed = window->minimumSize().expandedTo(window->minimumSizeHint());
        EXPECT_TRUE(needed.width() <= screen.width() && needed.height() <= screen.height())
            << qPrintable(name) << " needs " << needed.width() << "x" << needed.height();
        EXPECT_TRUE(window->size().expandedTo(needed) == window->size())
            << qPrintable(name) << " is smaller than its contents";
        window->hide();
    }
};

TEST_F(SmallScreen, TheTestRunsOnALaptopScreen)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768));
}

// A window is shown before the window system frames it: the title bar and the border it will get
// must fit too, whether the window was stored huge, at the corner or with nothing stored.
TEST_F(SmallScreen, TheFrameToComeStaysOnTheScreen)
{
    const QMargins frame(1, 20, 1, 5);
    struct Case {
        const char *name;
        QRect stored; // empty: nothing stored
    } cases[] = {{"huge", QRect(0, 0, 40000, 40000)}, {"corner", QRect(0, 0, 700, 500)}, {"none", QRect()}};
    for (const Case &c : cases) {
        QWidget window;
        if (c.stored.isValid()) {
            window.setGeometry(c.stored);
        } else {
            window.resize(700, 500);
        }
        window.winId(); // made, as at its showing, not yet framed
        ui::fitWindowToScreen(&window, frame, false);
        // The inside leaves room for the title bar above it and the border around it.
        const QRect inside = window.geometry();
        EXPECT_GE(inside.top(), frame.top()) << c.name;
        EXPECT_LE(inside.width() + frame.left() + frame.right(), 1366) << c.name;
        EXPECT_LE(inside.height() + frame.top() + frame.bottom(), 768) << c.name;
        EXPECT_LE(inside.bottom() + frame.bottom(), 768 + 2) << c.name; // the test platform's own 2 px frame
        if (!c.stored.isValid()) {
            const QPoint off = inside.marginsAdded(frame).center() - QRect(0, 0, 1366, 768).center();
            EXPECT_LE(off.manhattanLength(), 6) << "nothing stored opens centred";
        }
    }
}

TEST_F(SmallScreen, EveryWindowOfTheStartOpensInsideTheScreen)
{
    int built = 0;
    for (const QString &name : windows().instanceNames()) {
        QWidget *window = windows().window(name);
        if (!window || qobject_cast<PlaceholderWindow *>(window) || window == Form1)
            continue;
        ++built;
        expectInsideTheScreen(window, name);
        prompts.messages.clear();
    }
    EXPECT_GT(built, 50);
    expectInsideTheScreen(Form1, "Form1");
}

TEST_F(SmallScreen, WindowsMadeOnDemandOpenInsideTheScreen)
{
    for (const char *className : {"TDayForm", "TfrmRucniUnos", "TATRUnos", "TPAktivnostiForm", "TInspekcijaForm"}) {
        QWidget *window = CreateOnDemand(QString::fromLatin1(className), Form1);
        window->setWindowFlag(Qt::Window, true);
        expectInsideTheScreen(window, className);
        delete window;
    }
    auto *inspection = TInspekcijaForm::OpenNew(Form1, -1, -1);
    expectInsideTheScreen(inspection, "inspection");
    QWidget *fine = inspection->OpenFineWindow(-1, -1);
    if (fine)
        expectInsideTheScreen(fine, "fine");
    expectInsideTheScreen(EnsureKazneDefForm(), "fine definitions");
    delete inspection;
    prompts.messages.clear();
}

TEST_F(SmallScreen, ContentsTallerThanTheScreenScrollWithTheirButtonsReachable)
{
    // As the chart window was: contents of 1200 x 1003 with its buttons at the bottom.
    const auto fill = [](QWidget *contents) {
        auto *layout = new QVBoxLayout(contents);
        auto *chart = new QWidget;
        chart->setMinimumSize(1200, 1003);
        layout->addWidget(chart);
        auto *button = new QPushButton(QStringLiteral("Arhiviraj"));
        layout->addWidget(button);
        return button;
    };
    QDialog dialog;
    QPushButton *inDialog = fill(&dialog);
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    QPushButton *inMain = fill(main.centralWidget());
    for (auto [window, button] : {std::pair<QWidget *, QPushButton *>{&dialog, inDialog}, {&main, inMain}}) {
        expectInsideTheScreen(window, window->metaObject()->className());
        window->show();
        auto *area = qobject_cast<QScrollArea *>(button->parentWidget()->parentWidget()->parentWidget());
        ASSERT_NE(area, nullptr) << window->metaObject()->className();
        area->ensureWidgetVisible(button);
        EXPECT_TRUE(area->viewport()->rect().contains(button->mapTo(area->viewport(), button->rect().center())));
        window->hide();
    }
}

// The day view at its first size shows its whole totals grid ("Vožnja" among them) without a scroll.
TEST_F(SmallScreen, TheDayViewShowsItsTotalsWhole)
{
    auto *day = static_cast<TDayForm *>(CreateOnDemand(QStringLiteral("TDayForm"), Form1));
    expectInsideTheScreen(day, "TDayForm");
    day->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(day));
    ASSERT_EQ(day->SumGrid2->rowCount(), 8);
    EXPECT_EQ(day->SumGrid2->verticalScrollBar()->maximum(), 0)
        << "the totals grid is " << day->SumGrid2->height() << " px high in a window of " << day->height();
    EXPECT_TRUE(day->SumGrid2->viewport()->rect().contains(day->SumGrid2->visualItemRect(day->SumGrid2->item(3, 0))));
    delete day;
}

// Day views opened from the calendar, where the last one closed left its place stored near the screen's bottom: each
// stands off from the others, however the screen pushes them back onto it.
TEST_F(SmallScreen, DayViewsOpenedFromTheCalendarStandOffFromEachOther)
{
    QWidget *calendar = windows().window("CalendarForm");
    ASSERT_TRUE(calendar);
    calendar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar));
    {
        TDayForm closed(calendar);
        closed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&closed));
        closed.setGeometry(233, 51, 1100, 690);
    } // its place stored
    std::vector<std::unique_ptr<TDayForm>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_unique<TDayForm>(calendar));
        views.back()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(views.back().get()));
        QTest::qWait(5);
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const QRect frame = views[i]->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << i << " stands at " << frame.x() << "," << frame.y();
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE((frame.topLeft() - views[j]->frameGeometry().topLeft()).manhattanLength(), 28)
                << i << " and " << j << " both at " << frame.x() << "," << frame.y();
    }
    views.clear();
    calendar->hide();
}

// A dialog nobody placed (nothing stored) opens centred over the window that opened it, also once the window
// system has framed a window before it: "Moji podaci" on a fresh install, and a message box over it.
TEST_F(SmallScreen, ADialogNobodyPlacedOpensOverItsOwner)
{
    Form1->setGeometry(60, 300, 900, 420);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    ui::fitWindowToScreen(Form1, QMargins(1, 20, 1, 5), true); // a frame is known, as after the first window
    const auto expectOver = [](const QWidget *owner, const QRect &frame, const char *what) {
        EXPECT_LE((frame.center() - owner->frameGeometry().center()).manhattanLength(), 30)
            << what << " stands at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    };

    TInspektorPodaciForm inspectors({-1000, true}, Form1);
    inspectors.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inspectors));
    expectOver(Form1, inspectors.frameGeometry(), "Moji podaci");
    inspectors.move(500, 60);
    QApplication::setActiveWindow(&inspectors); // the test platform activates no window of its own

    QRect box;
    QTimer::singleShot(50, [&box] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            box = modal->frameGeometry();
            modal->close();
        }
    });
    ui::WidgetPrompts().message(QStringLiteral("Upišite ime i prezime!"), ui::MessageKind::Information);
    ASSERT_TRUE(box.isValid());
    expectOver(&inspectors, box, "the message box");
    inspectors.hide();
    Form1->hide();
}

TEST_F(SmallScreen, AWindowPushedOffTheScreenComesBackAtItsNextShowing)
{
    QWidget *window = windows().window("VozilaForm");
    window->move(-4000, 9000);
    window->resize(30000, 200);
    expectInsideTheScreen(window, "VozilaForm");
}

// A window that belongs to another (the fine window to its inspection, here to the main window) opens over it when
// it was never placed; moved and closed, it opens again where it was left.
TEST_F(SmallScreen, AnOwnedWindowNobodyPlacedOpensOverItsOwnerAndThenWhereItWasLeft)
{
    Form1->setGeometry(60, 100, 900, 560);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    auto *fine = new TKaznaInspekcijaForm(Form1);
    fine->resize(500, 300);
    fine->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fine));
    EXPECT_LE((fine->frameGeometry().center() - Form1->frameGeometry().center()).manhattanLength(), 30)
        << "stands at " << fine->x() << "," << fine->y() << " over " << Form1->x() << "," << Form1->y() << " "
        << Form1->frameGeometry().width() << "x" << Form1->frameGeometry().height();

    fine->move(700, 100);
    const QRect left = fine->frameGeometry();
    for (int opening = 0; opening < 3; ++opening) {
        fine->hide();
        fine->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fine));
        EXPECT_EQ(fine->frameGeometry(), left) << "opening " << opening;
    }
    delete fine;
    Form1->hide();
}

// The shared pick list belongs to no window: it opens over the window that asks for the pick, and once the user
// dragged it aside, where it was left, however it was closed (the title bar's X, "Otkaži", "Odaberi", Esc), at the
// size of its first opening.
TEST_F(SmallScreen, TheSharedPickListOpensOverItsOpenerAndThenWhereItWasLeft)
{
    ASSERT_TRUE(SelectorForm);
    Form1->setGeometry(60, 100, 900, 560);
    Form1->show();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QList<QRect> openings;
    QRect left;
    QTimer picker;
    picker.setInterval(5);
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != SelectorForm || !SelectorForm->isVisible())
            return;
        openings << SelectorForm->frameGeometry();
        if (openings.size() == 1) {
            // Dragged by its title bar: the window system moves it, the program does not.
            SelectorForm->windowHandle()->setFramePosition(QPoint(700, 120));
            (void)QTest::qWaitFor([] { return SelectorForm->frameGeometry().topLeft() == QPoint(700, 120); }, 1000);
            left = SelectorForm->frameGeometry();
        }
        switch (openings.size() % 4) {
        case 1:
            SelectorForm->close();
            break;
        case 2:
            QTest::mouseClick(SelectorForm->CancelButton, Qt::LeftButton);
            break;
        case 3:
            QTest::mouseClick(SelectorForm->SelectButton, Qt::LeftButton);
            break;
        default:
            QTest::keyClick(SelectorForm->ListSelect, Qt::Key_Escape);
        }
    });
    picker.start();
    const QStringList rows{QStringLiteral("1||Horvat||Ivan"), QStringLiteral("2||Kovač||Ana")};
    TInspekcijaForm::PickDriver(Form1, QStringLiteral("Odaberite vozača"), rows);
    ASSERT_EQ(openings.size(), 1);
    EXPECT_LE((openings[0].center() - Form1->frameGeometry().center()).manhattanLength(), 30)
        << "stands at " << openings[0].x() << "," << openings[0].y() << " " << openings[0].width() << "x"
        << openings[0].height();
    EXPECT_EQ(left.topLeft(), QPoint(700, 120));
    for (int opening = 1; opening <= 4; ++opening) {
        TInspekcijaForm::PickDriver(Form1, QStringLiteral("Odaberite vozača"), rows);
        ASSERT_EQ(openings.size(), opening + 1);
        EXPECT_EQ(openings[opening], left) << "opening " << opening + 1;
    }
    Form1->hide();
}

// "Ručni unos" closed with the title bar's X: the next one opens where it was left, as after "Otkaži".
TEST_F(SmallScreen, AManualEntryClosedByItsXOpensNextWhereItWasLeft)
{
    Form1->setGeometry(60, 100, 900, 560);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    for (const bool byX : {true, false}) {
        SCOPED_TRACE(byX ? "X" : "Otkaži");
        Form1->action(QStringLiteral("BitBtn2"))->trigger();
        QPointer<TfrmRucniUnos> entry = Form1->LastManualEntry.data();
        ASSERT_TRUE(entry && QTest::qWaitForWindowExposed(entry));
        const QPoint dragged(byX ? 250 : 300, byX ? 40 : 60);
        entry->windowHandle()->setFramePosition(dragged);
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry->frameGeometry().topLeft() == dragged; }, 1000));
        if (byX)
            entry->close();
        else
            QTest::mouseClick(entry->BitBtn1, Qt::LeftButton);
        QTest::qWait(10);
        EXPECT_TRUE(entry.isNull()) << "a closed entry is gone";

        Form1->action(QStringLiteral("BitBtn2"))->trigger();
        QPointer<TfrmRucniUnos> next = Form1->LastManualEntry.data();
        ASSERT_TRUE(next && QTest::qWaitForWindowExposed(next));
        EXPECT_EQ(next->frameGeometry().topLeft(), dragged);
        next->BitBtn1Click();
        QTest::qWait(10);
    }
    Form1->hide();
}

} // namespace
