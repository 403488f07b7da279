// Run on a 1366 x 768 screen (the test's environment names it).
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/kaznaDefList.h"
#include "inspections/ui/kaznaInspekcija.h"
#include "shell/ui/mainWindow.h"
#include "shell/ui/placeholderWindow.h"
#include "shell/ui/windowFactory.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/startedProgram.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

class SmallScreen : public StartedProgramTest {
protected:
    // The window, shown, stands inside the available screen, and what it needs fits there.
    void expectInsideTheScreen(QWidget *window, const QString &name)
    {
        window->show();
        QTest::qWait(5);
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

TEST_F(SmallScreen, AWindowPushedOffTheScreenComesBackAtItsNextShowing)
{
    QWidget *window = windows().window("VozilaForm");
    window->move(-4000, 9000);
    window->resize(30000, 200);
    expectInsideTheScreen(window, "VozilaForm");
}

} // namespace
