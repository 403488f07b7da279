// The program's message boxes as the window system shows them (the application's filters installed by the test
// program's entry point): a refusal or an error opens centred over the window it speaks for, wholly on it when the
// window is larger than the box, and a refused field on another tab is brought into view. A long text (the card
// store's closing message) is wrapped and shown whole, and the box is centred on the size it opens at.
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/widgetPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Windows of one kind opened over one window (day views from the calendar) are set off each from the last, so that
// none hides another.
TEST(WindowPlacement, WindowsOfOneKindOpenedOverOneWindowAreSetOff)
{
    QWidget owner;
    owner.resize(500, 400);
    owner.move(100, 80);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    std::vector<std::unique_ptr<QDialog>> views;
    for (int i = 0; i < 6; ++i) {
        views.push_back(std::make_unique<QDialog>(&owner));
        views.back()->resize(200, 150);
        views.back()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(views.back().get()));
    }
    for (std::size_t i = 1; i < views.size(); ++i)
        EXPECT_EQ(views[i]->frameGeometry().topLeft() - views[i - 1]->frameGeometry().topLeft(), QPoint(28, 28)) << i;
    // One closed: the next takes its place.
    const QPoint third = views[2]->frameGeometry().topLeft();
    views[2]->close();
    views.push_back(std::make_unique<QDialog>(&owner));
    views.back()->resize(200, 150);
    views.back()->show();
    EXPECT_EQ(views.back()->frameGeometry().topLeft(), third);
}

TEST(MessageBoxes, OpenCentredOverTheWindowTheySpeakFor)
{
    ui::WidgetPrompts widgets;
    ui::Prompts *before = ui::setPrompts(&widgets);

    // A small window with its field on a second tab, as the fine definition and the manual entry windows are.
    QDialog window;
    auto *tabs = new QTabWidget(&window);
    auto *first = new QWidget;
    auto *second = new QWidget;
    auto *amount = new QLineEdit(second);
    (new QVBoxLayout(second))->addWidget(amount);
    (new QVBoxLayout(first))->addWidget(new QLineEdit(first));
    tabs->addTab(first, QStringLiteral("Osnovni podaci"));
    tabs->addTab(second, QStringLiteral("Detalji"));
    auto *save = new QPushButton(QStringLiteral("Snimi"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(tabs);
    layout->addWidget(save);
    window.resize(420, 260);
    window.move(190, 170); // in the middle of the 800 x 600 test screen: a wide box fits over it
    QObject::connect(save, &QPushButton::clicked, &window, [amount] {
        ui::FieldCheck check;
        check.number(QStringLiteral("Iznos"), amount->text(), 0, 1000);
        ui::showRefusal(check, {{QStringLiteral("Iznos"), amount}});
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    amount->setText(QStringLiteral("12x"));

    struct Case {
        const char *what;
        std::function<void()> open;
    };
    // A second download of a driver's card: the closing message names every day it left as stored.
    QStringList days;
    for (int day = 1; day <= 27; ++day)
        days << QStringLiteral("%1.03.2016.").arg(day, 2, 10, QLatin1Char('0'));
    const QString closing =
        QStringLiteral("Ništa nije pohranjeno.\rPreskočeno dana: 27 (") + days.join(QStringLiteral(", "))
        + QStringLiteral(") - već su pohranjeni s drugačijim podacima, pohranjeni podaci su zadržani.");
    const QString question = QStringLiteral("Datoteka sadrži dane nakon datuma preuzimanja s kartice (")
                             + days.join(QStringLiteral(", ")) + QStringLiteral("). Želite li ih pohraniti?");
    const Case cases[] = {
        {"an error", [] { ui::showError(QStringLiteral("Obrazac nije moguće spremiti.")); }},
        {"a question", [] { ui::askYesNo(QStringLiteral("Sigurno?")); }},
        {"a long closing message", [&] { ui::showMessage(closing); }},
        {"a long question", [&] { ui::askYesNo(question); }},
        {"a refused field", [&] { QTest::mouseClick(save, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        auto seen = std::make_shared<QRect>();
        auto whole = std::make_shared<bool>(false);
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, seen, whole] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            *seen = box->frameGeometry();
            // Every line of the text is on the screen: the label that holds it stands whole in the box.
            *whole = false;
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (label->text().size() > 2 && label->visibleRegion().boundingRect().size() == label->size()
                    && label->height() >= label->heightForWidth(label->width()))
                    *whole = true;
            timer->stop();
            timer->deleteLater();
            box->done(0);
        });
        timer->start();
        tabs->setCurrentIndex(0);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.what;
        c.open();
        ASSERT_FALSE(seen->isNull()) << c.what;
        const QRect owner = window.frameGeometry();
        EXPECT_LE((seen->center() - owner.center()).manhattanLength(), 4)
            << c.what << ": box " << seen->x() << "," << seen->y() << " " << seen->width() << "x" << seen->height()
            << " over " << owner.x() << "," << owner.y() << " " << owner.width() << "x" << owner.height();
        if (owner.width() >= seen->width() && owner.height() >= seen->height()) {
            EXPECT_TRUE(owner.contains(*seen)) << c.what;
        }
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(*seen)) << c.what;
        EXPECT_TRUE(*whole) << c.what << ": the text is not shown whole";
    }
    // The refused field (the last case) was brought into view with the cursor in it.
    EXPECT_EQ(tabs->currentWidget(), second);
    EXPECT_EQ(window.focusWidget(), amount);
    ui::setPrompts(before);
}

} // namespace
