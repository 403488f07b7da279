// Every window with work to do when it is shown, minimized and restored: what the user had on the screen stays.
#include "app/mainWindow.h"
#include "app/windowFactory.h"
#include "shell/core/DBModule.h"
#include "shell/ui/placeholderWindow.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/startedProgram.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A combo box's own list: the combo box's choice stands for it.
bool inComboBox(const QWidget *view)
{
    for (const QWidget *w = view->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QComboBox *>(w))
            return true;
    return false;
}

// What a user sees and has picked in the window: dates, rows and the current one, texts, choices, pages.
QStringList state(QWidget *window)
{
    QStringList lines{QStringLiteral("window %1,%2 %3x%4")
                          .arg(window->x())
                          .arg(window->y())
                          .arg(window->width())
                          .arg(window->height())};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' ';
        if (auto *date = qobject_cast<QDateTimeEdit *>(w))
            lines << name + date->dateTime().toString(Qt::ISODate);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model() && !inComboBox(view))
            lines << name
                         + QStringLiteral("%1 rows, at %2,%3")
                               .arg(view->model()->rowCount(view->rootIndex()))
                               .arg(view->currentIndex().row())
                               .arg(view->currentIndex().column());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            lines << name + QString::number(combo->currentIndex()) + u' ' + combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            lines << name + edit->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable())
            lines << name + (button->isChecked() ? u'1' : u'0');
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            lines << name + QString::number(tabs->currentIndex());
    }
    return lines;
}

// What a user does before minimizing: picks another period and the last row of every list.
void pickSomething(QWidget *window)
{
    for (auto *date : window->findChildren<QDateTimeEdit *>())
        if (date->isEnabled())
            date->setDateTime(QDateTime(QDate(2003, 4, 5), QTime(10, 20)));
    for (auto *view : window->findChildren<QAbstractItemView *>())
        if (view->model() && !inComboBox(view) && view->model()->rowCount(view->rootIndex()) > 1)
            view->setCurrentIndex(
                view->model()->index(view->model()->rowCount(view->rootIndex()) - 1, 0, view->rootIndex()));
}

class RestoredWindows : public StartedProgramTest {
protected:
    // Until a window sliding in has ended its slide. Its animation is its child and is deleted when it stops;
    // a position unchanged for a moment says nothing on a busy machine, where the animation may not have moved.
    static void settle(QWidget *window)
    {
        const bool stopped = QTest::qWaitFor(
            [window] {
                for (const QAbstractAnimation *a : window->findChildren<QAbstractAnimation *>())
                    if (a->state() != QAbstractAnimation::Stopped)
                        return false;
                return true;
            },
            30000);
        EXPECT_TRUE(stopped) << qPrintable(window->objectName()) << ": its slide never ended";
        QApplication::processEvents();
    }
    void minimizeAndRestore(QWidget *window, const QString &name)
    {
        window->show();
        settle(window);
        if (!window->isVisible()) // an editor without its record closes itself
            return;
        pickSomething(window);
        QApplication::processEvents();
        if (!window->isVisible()) // closed by what was picked: nothing on the screen to keep
            return;
        const QStringList before = state(window);
        window->showMinimized();
        QTest::qWait(5);
        window->showNormal();
        QTest::qWait(5);
        settle(window);
        ++tried;
        triedNames << name;
        EXPECT_EQ(state(window).join(u'\n').toStdString(), before.join(u'\n').toStdString()) << qPrintable(name);
        window->hide();
        prompts.messages.clear();
    }
    int tried = 0;
    QStringList triedNames;
};

TEST_F(RestoredWindows, EveryWindowComesBackFromMinimizedAsItWasLeft)
{
    for (const char *sql : {"INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (5,'Horvat Ivo',1)",
                            "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (6,'Šimić Ana',1)",
                            "INSERT INTO VOZILO (IDVOZ,OZNAKA,MARKAITIP) VALUES (6,'ZG-6-A','MAN')",
                            "INSERT INTO VOZILO (IDVOZ,OZNAKA,MARKAITIP) VALUES (7,'ST-7-B','Iveco')"})
        DataModule1->ExecSql(QString::fromUtf8(sql));
    for (const QString &name : windows().instanceNames()) {
        QWidget *window = windows().window(name);
        if (!window || qobject_cast<PlaceholderWindow *>(window) || window == Form1)
            continue;
        // The record editors open on a new record, as their lists open them: shown without one, they say the
        // record cannot be read and close.
        static const QStringList editors{"DjelatnikForm",  "VoziloForm",       "GrupaForm",     "ServisForm",
                                         "OsiguranjeForm", "RegistracijaForm", "PeriodickiForm"};
        if (editors.contains(name))
            setTag(window, -1);
        minimizeAndRestore(window, name);
        EXPECT_FALSE(editors.contains(name) && !prompts.messages.isEmpty())
            << qPrintable(name) << ": " << qPrintable(prompts.messages.join(u'\n'));
    }
    for (const char *className : {"TDayForm", "TfrmRucniUnos", "TATRUnos"}) {
        QWidget *window = CreateOnDemand(QString::fromLatin1(className), Form1);
        window->setWindowFlag(Qt::Window, true);
        minimizeAndRestore(window, QString::fromLatin1(className));
        delete window;
    }
    EXPECT_GT(tried, 40);
    for (const char *editor : {"ServisForm", "OsiguranjeForm", "RegistracijaForm", "PeriodickiForm"})
        EXPECT_TRUE(triedNames.contains(QLatin1String(editor))) << editor << " was not tried";
}

} // namespace
