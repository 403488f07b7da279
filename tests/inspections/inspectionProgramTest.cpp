// The inspection entries of the main window in the started program: "Nova" opens a new inspection with the
// session's companies and inspectors, "Pregled i obrada" lists the stored inspections and opens the chosen one.
#include "app/mainWindow.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspekcijaPopis.h"
#include "inspections/ui/inspektorPodaci.h"
#include "inspections/ui/kaznaDefList.h"
#include "registers/core/companyRegister.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/ownerDraw.h"
#include "tests/support/startedProgram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Drives the main window of the started program by triggering its actions by name and checking the
// windows that appear. A test writes its rows through DataModule1, sets the logged-on user in
// CurrentSession where that matters, and then triggers the action. Inspection windows are not
// modal and are found afterwards with openInspections(). Modal windows block the trigger, so the
// steps that work them are queued on a timer before it and hand their findings back through
// captured variables.
class InspectionEntries : public StartedProgramTest {
protected:
    // Hidden forms are skipped, so a form that has been closed but still waits for its deletion
    // does not count as open.
    static QList<TInspekcijaForm *> openInspections()
    {
        QList<TInspekcijaForm *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TInspekcijaForm *>(w); form && form->isVisible())
                found << form;
        return found;
    }
};

TEST_F(InspectionEntries, NewAndStoredInspectionsOpenFromTheMainWindow)
{
    // Form1 and the actions on it are dereferenced without further checks, so a missing main
    // window ends the test here.
    ASSERT_TRUE(Form1);
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV,ADRESA,GRAD) VALUES (7,'Alfa prijevoz','Ilica 1',"
                       "'Zagreb')"));
    DataModule1->ExecSql(QStringLiteral("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                                        "VALUES (4,'ana','x',1,0,'Ana','Horvat')"));
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,ONUM,DEFTVRTKA,DEFINSPEKTOR,TNAZIV,DVPOC,VPOC,"
                       "DATUM) VALUES (3,'3',3,7,4,'Alfa prijevoz','2024-03-05 00:00',0,'2024-03-05')"));
    // The rows above went in by plain SQL, so the session's lists are loaded by hand before an
    // inspection window reads them.
    session().LoadSessionLists();

    Form1->action(QStringLiteral("Action24"))->trigger();
    QList<TInspekcijaForm *> open = openInspections();
    ASSERT_EQ(open.size(), 1);
    // An id of -1 marks an inspection that has not been stored yet.
    EXPECT_EQ(open.at(0)->InspectionId(), -1);
    EXPECT_EQ(open.at(0)->TvrtkeList->count(), 1);
    // The single company is offered but not chosen; the user has to pick it even when there is no
    // alternative.
    EXPECT_EQ(open.at(0)->TvrtkeList->currentIndex(), -1);
    // The stored inspection carries number 3, so the new one proposes 4.
    EXPECT_EQ(open.at(0)->Oznaka->text(), QStringLiteral("4"));
    open.at(0)->close();
    // A deferred deletion waits for an event loop to carry it out. Sending the pending ones here
    // removes a form that deletes itself on closing before the next part begins.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int listed = 0;
    // Queued before the trigger because the pick list blocks inside it; the timer then fires in
    // the list's own event loop. If another window or none is modal at that moment, listed stays 0
    // and the check after the trigger fails.
    QTimer::singleShot(0, [&listed] {
        auto *list = qobject_cast<TInspekcijaPopisForm *>(QApplication::activeModalWidget());
        if (!list)
            return;
        // Counted before the click, since opening the inspection ends the list. No row is selected
        // by the test, so the list must already have one chosen for the button to work on.
        listed = list->Popis->rowCount();
        list->Otvori->click();
    });
    Form1->action(QStringLiteral("Action25"))->trigger();
    EXPECT_EQ(listed, 1);
    open = openInspections();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->InspectionId(), 3);
    // The stored DEFTVRTKA 7 finds its company at index 0, unlike the new inspection above, which
    // started at -1.
    EXPECT_EQ(open.at(0)->TvrtkeList->currentIndex(), 0);
    open.at(0)->close();
}

// Runs step on the modal window of type T once it is up (the trigger then blocks in its exec()).
template <typename T>
void whenModal(std::function<void(T *)> step)
{
    // The timer has no parent and lives on the heap because it must outlast this function. It
    // polls every 5 ms and ignores modal windows of other types, so call this before the trigger
    // that opens the window.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stopped before the step runs: the step may process events itself, and a running timer
        // would then start it a second time. The deletion is deferred because the timer is still
        // delivering its signal to this very lambda.
        timer->stop();
        timer->deleteLater();
        step(window);
    });
    timer->start();
}

TEST_F(InspectionEntries, OnAFreshDatabaseTheBuiltInAccountAddsAnInspectorAndTheListsFollowTheWrites)
{
    ASSERT_TRUE(Form1);
    QAction *mine = Form1->action(QStringLiteral("InspektorPodaci"));
    ASSERT_TRUE(mine && mine->isEnabled());
    // The table holds no inspector yet, so the session is set up by hand as the built-in account
    // with administrator rights.
    CurrentSession.LogonUserId = -1000;
    CurrentSession.LogonIsAdmin = true;
    // Collects the findings as text, with "1" and "0" for the flags, so that one comparison after
    // the trigger covers values and order. If the window never comes up, the list stays empty and
    // the comparison fails.
    QStringList seen;
    whenModal<TInspektorPodaciForm>([&seen](TInspektorPodaciForm *w) {
        seen << QString::number(w->Popis->isVisible()) << w->Info->text();
        w->Ime->setText(QStringLiteral("Ana"));
        w->Prezime->setText(QStringLiteral("Horvat"));
        w->Korisnik->setText(QStringLiteral("ana"));
        w->Lozinka->setText(QStringLiteral("tajna"));
        w->Lozinka2->setText(QStringLiteral("tajna"));
        QTest::mouseClick(w->Snimi, Qt::LeftButton);
        seen << w->Info->text() << QString::number(w->Popis->count());
        w->Zatvori->click();
    });
    mine->trigger();
    EXPECT_EQ(seen, (QStringList{"1", QStringLiteral("Novi inspektor: upišite podatke i lozinku pa \"Snimi\"."),
                                 QStringLiteral("Podaci su snimljeni."), "1"}));
    // LoadSessionLists is not called between the save and this check, so the size of 1 must come
    // from the save itself.
    EXPECT_EQ(session().InspectorList.size(), 1) << "the session's list follows the save";

    // A company saved anywhere reaches the next inspection without a restart.
    registers::CompanyRecord company;
    company.name = QStringLiteral("Alfa prijevoz");
    // The id -1 adds a new company instead of changing an existing one.
    ASSERT_TRUE(registers::SaveCompany(*DataModule1, -1, company).ok);
    Form1->action(QStringLiteral("Action24"))->trigger();
    const QList<TInspekcijaForm *> open = openInspections();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->TvrtkeList->count(), 1);
    EXPECT_EQ(open.at(0)->InspektoriList->count(), 1);
    open.at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The inspector himself: his own row only, his name and rights not his to change.
    CurrentSession.LogonUserId = DataModule1->QueryInt(QStringLiteral("SELECT ID FROM INSPEKTOR"));
    CurrentSession.LogonIsAdmin = false;
    seen.clear();
    whenModal<TInspektorPodaciForm>([&seen](TInspektorPodaciForm *w) {
        // The second pass expects "0", "1", "0": the list of inspectors hidden, the user name
        // read-only and the active flag disabled. The surname shows that his own row was loaded.
        seen << QString::number(w->Popis->isVisible()) << QString::number(w->Korisnik->isReadOnly())
             << QString::number(w->Aktivan->isEnabled()) << w->Prezime->text();
        w->Kontakt->setText(QStringLiteral("091 555 1234"));
        QTest::mouseClick(w->Snimi, Qt::LeftButton);
        w->Zatvori->click();
    });
    mine->trigger();
    EXPECT_EQ(seen, (QStringList{"0", "1", "0", QStringLiteral("Horvat")}));
    QStringList row;
    // The step typed a contact and no password, so the row must show the new contact beside the
    // unchanged user name, password and active flag.
    DataModule1->QueryList(QStringLiteral("SELECT USR,PSWD,AKT,KONTAKT FROM INSPEKTOR"), QStringLiteral("|"), row);
    EXPECT_EQ(row, QStringList{QStringLiteral("ana|tajna|1|091 555 1234")});
}

TEST_F(InspectionEntries, AnEmptyFineDefinitionListSaysHowToFillIt)
{
    bool hinted = false;
    whenModal<TKazneDefForm>([&hinted](TKazneDefForm *w) {
        hinted = w->EmptyHint->isVisible() && w->EmptyHint->text().contains(QStringLiteral("BiH kazne"));
        // Closing the window lets the blocked trigger return.
        w->Button1->click();
    });
    Form1->action(QStringLiteral("Action26"))->trigger();
    EXPECT_TRUE(hinted);
}

// Companies added in Podaci while a new inspection stands open reach its "Naziv" list; the choice made there and
// everything typed stay as they were, and the inspection is saved under the chosen company.
TEST_F(InspectionEntries, AnOpenInspectionOffersCompaniesAddedMeanwhileAndKeepsWhatWasTyped)
{
    ASSERT_TRUE(Form1);
    DataModule1->ExecSql(QStringLiteral("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                                        "VALUES (4,'ana','x',1,0,'Ana','Horvat')"));
    session().LoadSessionLists();
    // The logged-on inspector is the one a new inspection preselects; without an inspector the
    // save at the end would be refused.
    CurrentSession.LogonUserId = 4;
    Form1->action(QStringLiteral("Action24"))->trigger();
    const QList<TInspekcijaForm *> open = openInspections();
    ASSERT_EQ(open.size(), 1);
    TInspekcijaForm *form = open.at(0);
    ASSERT_EQ(form->TvrtkeList->count(), 0);
    // Focus and typed keys go where a user's would only once the form is the active window.
    ASSERT_TRUE(QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }));
    form->Mjesto->setFocus();
    QTest::keyClicks(form->Mjesto, QStringLiteral("Sesvete"));
    QTest::keyClick(form->Mjesto, Qt::Key_Tab);
    // Tab must lead from the place to the description, which checks the tab order along the way.
    ASSERT_EQ(QApplication::focusWidget(), form->Opis);
    QTest::keyClicks(form->Opis, QStringLiteral("Redovni nadzor"));

    const auto addCompany = [](const QString &name, const QString &city) {
        registers::CompanyRecord company;
        company.name = name;
        company.city = city;
        const registers::SaveResult saved = registers::SaveCompany(*DataModule1, -1, company);
        // A failed assertion here leaves the lambda and not the test, so the counts checked after
        // each call are what stop the test.
        ASSERT_TRUE(saved.ok);
    };
    addCompany(QStringLiteral("Beta prijevoz"), QStringLiteral("Split"));
    ASSERT_EQ(form->TvrtkeList->count(), 1);
    EXPECT_EQ(form->TvrtkeList->currentIndex(), -1) << "none chosen until the user chooses";
    form->TvrtkeList->setFocus();
    // The arrow key moves from no choice to index 0 as a user's choice would, so the company's
    // city is filled in as well.
    QTest::keyClick(form->TvrtkeList, Qt::Key_Down);
    ASSERT_EQ(form->TvrtkeList->currentIndex(), 0);
    EXPECT_EQ(form->AdrMjesto->text(), QStringLiteral("Split"));
    form->AdrUlica->setFocus();
    QTest::keyClicks(form->AdrUlica, QStringLiteral("Riva 2"));

    // A second company sorts before the chosen one.
    addCompany(QStringLiteral("Alfa prijevoz"), QStringLiteral("Zagreb"));
    ASSERT_EQ(form->TvrtkeList->count(), 2);
    // "Alfa" takes index 0 and moves the chosen "Beta" to 1, so the choice is checked by the name
    // in the row and not by its index.
    EXPECT_EQ(GetField(form->TvrtkeList->currentText(), 1), QStringLiteral("Beta prijevoz"));
    EXPECT_EQ(form->Mjesto->text(), QStringLiteral("Sesvete"));
    EXPECT_EQ(form->Opis->text(), QStringLiteral("Redovni nadzor"));
    EXPECT_EQ(form->AdrMjesto->text(), QStringLiteral("Split"));
    EXPECT_EQ(form->AdrUlica->text(), QStringLiteral("Riva 2"));

    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QStringList saved;
    // The join goes through the stored company id, so "Beta prijevoz" proves that the link was
    // saved and not just a copied name.
    DataModule1->QueryList(QStringLiteral("SELECT I.MJESTO1, I.TADRESA, G.NAZIV FROM INSPEKCIJA I JOIN GRUPE G ON "
                                          "G.IDGR = I.DEFTVRTKA"),
                           QStringLiteral("|"), saved);
    EXPECT_EQ(saved, QStringList{QStringLiteral("Sesvete|Riva 2|Beta prijevoz")})
        << prompts.messages.join('\n').toStdString();
    for (TInspekcijaForm *left : openInspections())
        left->close();
}

} // namespace
