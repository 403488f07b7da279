// Every window that stores a record, closed as a user closes it with typed changes not stored: it asks first.
// "Da" stores them and closes, "Ne" closes without them, "Odustani" (or Esc on the question) keeps the window
// open with what was typed. Closed without a change it asks nothing.
#include "app/mainWindow.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/kaznaDef.h"
#include "registers/ui/fleetRecordForm.h"
#include "registers/ui/grupa.h"
#include "registers/ui/vozilo.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/windowOpening.h"
#include "tests/support/startedProgram.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Fields are separated by "||". Ana carries the number 4 in her third field and Alfa the number 7
// in its second; newInspection sets the same two numbers on the window, so these have to change
// together.
const QStringList inspectors{QStringLiteral("Ana||Horvat||4||111||tel 1||1")};
const QStringList companies{QStringLiteral("Alfa prijevoz||7||123||Zagreb||Ilica 1||Marko Alfić||1")};

// How the user closes the window.
enum class Gesture { CancelButton, TitleBarX, Esc };

// One row of the table the first test runs through. open has to call drive while the window stands
// open and return only when the window is gone or let go, because the test reads the outcome
// straight after it.
struct Editor {
    const char *name;
    // Opens the window as its opener does and runs drive while it stands open and active.
    std::function<void(const std::function<void(QWidget *)> &drive)> open;
    // Types the change a user makes; the field whose text shows it.
    std::function<QWidget *(QWidget *)> type;
    QString typed;             // what that field then shows
    QString stored;            // counts the records holding the change
    QString cancelButton;      // the object name of its cancel button
    // Esc is left out for some windows, so the gestures are listed for each row and not taken from
    // the whole enum.
    std::vector<Gesture> ways; // the gestures that close it
};

// A modal editor as its opener runs it: drive once it is open and active, then let it go.
void runModal(QDialog *dialog, const std::function<void(QWidget *)> &drive)
{
    // Queued before exec, which blocks until the dialog closes, so the drive runs in the dialog's
    // own event loop. With the dialog as context, the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, dialog, [dialog, drive] {
        dialog->activateWindow();
        (void)QTest::qWaitForWindowActive(dialog);
        drive(dialog);
        // When the question was answered with Cancel the dialog is still open, and exec would not
        // return without this.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected); // past the question: the case is over
    });
    dialog->exec();
}

// A modeless window, freed when closed.
void runModeless(QWidget *window, const std::function<void(QWidget *)> &drive)
{
    // Becomes null if the window is deleted during the drive, and deleting null does nothing, so
    // the window is not freed twice.
    QPointer<QWidget> guard(window);
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    drive(window);
    delete guard.data();
    // A window that asked for deleteLater on closing waits for an event loop, and none runs here.
    // Sending these events now frees it before the next case opens its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString textOf(QWidget *field)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        return plain->toPlainText();
    // The cast is unchecked: a field handed in here that is no QPlainTextEdit must be a QLineEdit.
    return static_cast<QLineEdit *>(field)->text();
}

// Typed at the end of what the field shows.
void typeInto(QWidget *field, const QString &text)
{
    // Sends real key events, because setText does not count as typing for a line edit and does not
    // emit textEdited. End puts the cursor behind the existing text, so typing " TGX" into "MAN"
    // gives "MAN TGX" and not a replaced text.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
}

class ClosingQuestions : public StartedProgramTest {
protected:
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }

    // A new inspection of Alfa by Ana, as the inspection list opens it.
    TInspekcijaForm *newInspection(int id)
    {
        // Serves for stored inspections too: -1 as id stands for a new one, any other value for
        // the record with that ID. Lists, tag and both numbers are set before the window is shown.
        // The caller closes the window it gets back.
        auto *window = new TInspekcijaForm(Form1);
        window->SetChoiceLists(inspectors, companies);
        setTag(window, id);
        window->CompanyId = 7;
        window->InspectorId = 4;
        showModeless(window);
        return window;
    }
};

// Runs 18 pairs of window and gesture with three answers each, which makes 54 cases, and then
// opens and closes each of the seven windows once without a change. The records made first are
// shared by all cases, so whatever a case changes in them has to be put back.
TEST_F(ClosingQuestions, EveryRecordWindowAsksBeforeItLosesTypedChanges)
{
    CurrentSession.LogonUserId = 4;
    // Vehicle 3 is the record the vehicle editor changes and the one the new registration belongs
    // to; driver 8 below is used by the attestation.
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (3,'MAN','ZG-1',1)"));
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,VOZAC,AKTIVNOALL) "
                                        "VALUES (8,'Ivo Ivić','Ivo','Ivić',1,1)"));
    // A stored inspection, made as a user makes one.
    TInspekcijaForm *first = newInspection(-1);
    first->Mjesto->setText(QStringLiteral("Split"));
    QTest::mouseClick(first->Button2, Qt::LeftButton); // "Dodaj", "Ne" to going on with the details
    // Frees the first inspection window if its closing left it waiting for deletion, so that it is
    // not around during the cases.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The inspection just stored is the latest one, so the highest ID is its own.
    const int inspection = count(QStringLiteral("SELECT MAX(ID) FROM INSPEKCIJA"));
    // Stops here if nothing was stored, since the row for the stored inspection would have no
    // record to open. The messages shown so far are printed as the reason.
    ASSERT_GT(inspection, 0) << prompts.messages.join(u'\n').toStdString();
    prompts.questions.clear();

    // Each row's open, type and query belong together: type casts the window to the class that
    // row's open shows, and the query looks for exactly the text that type enters.
    const std::vector<Editor> editors = {
        {"the vehicle editor",
         [](const auto &drive) {
             // The global form is used again for each case, so the tag is set before each opening:
             // 3 for the stored vehicle here, -1 for a new record in the rows below.
             setTag(VoziloForm, 3);
             runModal(VoziloForm, drive);
         },
         [](QWidget *w) {
             auto *e = static_cast<TVoziloForm *>(w);
             typeInto(e->Tip, QStringLiteral(" TGX"));
             return e->Tip;
         },
         QStringLiteral("MAN TGX"),
         QStringLiteral("SELECT COUNT(*) FROM VOZILO WHERE MARKAITIP='MAN TGX'"),
         QStringLiteral("BitBtn2"),
         {Gesture::CancelButton, Gesture::TitleBarX, Gesture::Esc}},
        {"a new company",
         [](const auto &drive) {
             setTag(GrupaForm, -1);
             runModal(GrupaForm, drive);
         },
         [](QWidget *w) {
             auto *e = static_cast<TgrupaForm *>(w);
             typeInto(e->Ime, QStringLiteral("Beta d.o.o."));
             return e->Ime;
         },
         QStringLiteral("Beta d.o.o."),
         QStringLiteral("SELECT COUNT(*) FROM GRUPE WHERE NAZIV='Beta d.o.o.'"),
         QStringLiteral("BitBtn2"),
         {Gesture::CancelButton, Gesture::TitleBarX}},
        {"a new registration",
         [](const auto &drive) {
             setTag(RegistracijaForm, -1);
             // The vehicle is set beforehand and not picked by the user; the query checks through
             // VOZILOID=3 that it reached the stored record.
             RegistracijaForm->PresetVehicleId = 3;
             runModal(RegistracijaForm, drive);
         },
         [](QWidget *w) {
             auto *e = static_cast<TFleetRecordForm *>(w);
             typeInto(e->Djelatnik, QStringLiteral("Marko"));
             return e->Djelatnik;
         },
         QStringLiteral("Marko"),
         QStringLiteral("SELECT COUNT(*) FROM VEVID WHERE DJELATNIK='Marko' AND VOZILOID=3"),
         QStringLiteral("BitBtn2"),
         {Gesture::CancelButton, Gesture::TitleBarX}},
        {"a new attestation",
         [](const auto &drive) {
             AttestationRequest day;
             // The request says which driver and day the attestation is for; Open hands back a
             // modeless window, so this row goes through runModeless.
             day.tag = -2;
             day.driverId = 8;
             day.day = QDate(2024, 6, 3);
             runModeless(TPAktivnostiForm::Open(Form1, day), drive);
         },
         [](QWidget *w) {
             auto *e = static_cast<TPAktivnostiForm *>(w);
             // An item view takes its mouse events on the viewport, and visualItemRect gives
             // coordinates in that viewport. The second activity, row 1, is clicked, and the query
             // expects it back as TIP=1.
             QTest::mouseClick(e->AktivnostLista->viewport(), Qt::LeftButton, {},
                               e->AktivnostLista->visualItemRect(e->AktivnostLista->item(1)).center());
             // typeInto adds to what is there, so the field is emptied first to make sure it holds
             // "Zadar" alone.
             e->MjestoPotvrde->clear();
             typeInto(e->MjestoPotvrde, QStringLiteral("Zadar"));
             return e->MjestoPotvrde;
         },
         QStringLiteral("Zadar"),
         QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA WHERE MJESTO='Zadar' AND TIP=1"),
         QStringLiteral("BitBtn2"),
         {Gesture::CancelButton, Gesture::TitleBarX, Gesture::Esc}},
        {"a new inspection",
         [this](const auto &drive) { runModeless(newInspection(-1), drive); },
         [](QWidget *w) {
             auto *e = static_cast<TInspekcijaForm *>(w);
             typeInto(e->Mjesto, QStringLiteral("Rijeka"));
             return e->Mjesto;
         },
         QStringLiteral("Rijeka"),
         QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA WHERE MJESTO1='Rijeka'"),
         QStringLiteral("Button1"),
         {Gesture::CancelButton, Gesture::TitleBarX}},
        {"a stored inspection",
         [this, inspection](const auto &drive) { runModeless(newInspection(inspection), drive); },
         [](QWidget *w) {
             auto *e = static_cast<TInspekcijaForm *>(w);
             // The description is set back to empty after each case, so the field shows just the
             // typed word, without leftovers of an earlier save.
             typeInto(e->Opis, QStringLiteral("Redovni"));
             return e->Opis;
         },
         QStringLiteral("Redovni"),
         QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA WHERE OPIS='Redovni'"),
         QStringLiteral("Button1"),
         {Gesture::CancelButton, Gesture::TitleBarX, Gesture::Esc}},
        {"a new fine definition",
         [](const auto &drive) {
             // EditDefinition runs the dialog itself, so runModal cannot be used and its steps are
             // repeated here. The lambda reads KaznaDefForm only when the timer fires, by which
             // time EnsureKaznaDefForm has been called.
             QTimer::singleShot(0, [drive] {
                 (void)QTest::qWaitForWindowActive(KaznaDefForm);
                 drive(KaznaDefForm);
                 if (KaznaDefForm->isVisible())
                     KaznaDefForm->done(QDialog::Rejected);
             });
             EnsureKaznaDefForm()->EditDefinition(-1);
         },
         [](QWidget *w) {
             auto *e = static_cast<TKaznaDefForm *>(w);
             // All three fields are filled so that the definition can be stored when the answer is
             // Save; an empty article, for one, is refused. The code typed here is what the query
             // finds as IDD=20.
             typeInto(e->Sifra, QStringLiteral("20"));
             typeInto(e->Clanak, QStringLiteral("36"));
             typeInto(e->Opis, QStringLiteral("Prekoracenje"));
             return e->Sifra;
         },
         QStringLiteral("20"),
         QStringLiteral("SELECT COUNT(*) FROM KAZNADEF WHERE IDD=20"),
         QStringLiteral("Button1"),
         {Gesture::CancelButton, Gesture::TitleBarX, Gesture::Esc}},
    };

    const ui::CloseAnswer answers[] = {ui::CloseAnswer::Cancel, ui::CloseAnswer::Discard, ui::CloseAnswer::Save};
    for (const Editor &editor : editors) {
        for (const Gesture way : editor.ways) {
            for (const ui::CloseAnswer answer : answers) {
                // Names the window, the gesture and the number of the answer, so a failure among
                // so many cases can be traced to its own.
                const std::string what = std::string(editor.name) + ", closed by "
                                         + (way == Gesture::CancelButton ? editor.cancelButton.toStdString()
                                            : way == Gesture::TitleBarX  ? "its X"
                                                                         : "Esc")
                                         + ", answered " + std::to_string(int(answer));
                // New companies, registrations, attestations and inspections from earlier cases
                // stay in the database. Only the difference counts: after one saved "Beta d.o.o."
                // the next save goes from 1 to 2.
                const int before = count(editor.stored);
                prompts.questions.clear();
                prompts.closeAnswers.clear();
                // Exactly one reply is queued for the one question expected; leftovers of the
                // previous case are cleared first.
                prompts.closeAnswers.enqueue(answer);
                // Kept outside the drive, because the window may already be freed when open
                // returns and the checks run.
                bool stayed = false, closedUnasked = false;
                QString shown;
                editor.open([&](QWidget *window) {
                    // Nothing typed: nothing asked (the X) is checked after the cases.
                    QWidget *field = editor.type(window);
                    if (way == Gesture::CancelButton)
                        QTest::mouseClick(window->findChild<QPushButton *>(editor.cancelButton), Qt::LeftButton);
                    else if (way == Gesture::TitleBarX)
                        window->close();
                    else
                        QTest::keyClick(field, Qt::Key_Escape);
                    // Read inside the drive, before runModal dismisses a dialog that stayed open
                    // or runModeless deletes the window. A window that closes with deleteLater
                    // still exists at this point, so its field can still be read.
                    stayed = window->isVisible();
                    shown = textOf(field);
                    closedUnasked = prompts.questions.isEmpty();
                });
                EXPECT_FALSE(closedUnasked) << what;
                EXPECT_EQ(prompts.questions.size(), 1) << what;
                // Only Cancel keeps the window open; both Discard and Save have to close it.
                EXPECT_EQ(stayed, answer == ui::CloseAnswer::Cancel) << what;
                if (stayed) {
                    EXPECT_EQ(shown, editor.typed) << what << ": what was typed stays";
                }
                // Save has to add exactly one matching record. Cancel and Discard have to add
                // none, which also shows that nothing was stored before the question was answered.
                EXPECT_EQ(count(editor.stored) - before, answer == ui::CloseAnswer::Save ? 1 : 0) << what;
                EXPECT_TRUE(prompts.messages.isEmpty()) << what << prompts.messages.join(u'\n').toStdString();
                // Cleared after the check, so that one case with an unexpected message does not
                // make all later ones fail as well.
                prompts.messages.clear();
                // A stored change is taken back, so that the next case types it again.
                DataModule1->ExecSql(QStringLiteral("UPDATE VOZILO SET MARKAITIP='MAN' WHERE IDVOZ=3"));
                DataModule1->ExecSql(QStringLiteral("UPDATE INSPEKCIJA SET OPIS='' WHERE ID=%1").arg(inspection));
                // The stored definition goes, because the next case types the same code 20 and
                // counts it again.
                DataModule1->ExecSql(QStringLiteral("DELETE FROM KAZNADEF WHERE IDD=20"));
            }
        }
        // Opened and closed without a change: no question.
        prompts.questions.clear();
        // No reply is queued here, since an unchanged window is expected to close without asking.
        prompts.closeAnswers.clear();
        editor.open([](QWidget *window) { window->close(); });
        EXPECT_TRUE(prompts.questions.isEmpty()) << editor.name << ": " << prompts.questions.join(u'\n').toStdString();
    }
}

// The fine definition's refusal names the field that is wrong and puts the cursor there.
TEST_F(ClosingQuestions, TheFineDefinitionNamesTheFieldItRefuses)
{
    // Queued before EditDefinition, which does not return until the dialog closes.
    QTimer::singleShot(0, [this] {
        TKaznaDefForm *e = KaznaDefForm;
        (void)QTest::qWaitForWindowActive(e);
        typeInto(e->Sifra, QStringLiteral("2a"));
        typeInto(e->Clanak, QStringLiteral("36"));
        typeInto(e->Opis, QStringLiteral("Prekoracenje"));
        // Refused because "2a" is no whole number: the window stays open and the cursor goes to
        // the code, although typing had ended in the description.
        QTest::mouseClick(e->Button2, Qt::LeftButton);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->focusWidget(), e->Sifra);
        // The code is put right before the article is emptied, so that the second refusal can only
        // be about the article.
        e->Sifra->setText(QStringLiteral("20"));
        e->Clanak->clear();
        QTest::mouseClick(e->Button2, Qt::LeftButton);
        EXPECT_EQ(e->focusWidget(), e->Clanak);
        // The typed definition is still not stored, so closing asks. Discard lets the dialog go,
        // and EditDefinition returns.
        prompts.closeAnswers.enqueue(ui::CloseAnswer::Discard);
        e->close();
    });
    EnsureKaznaDefForm()->EditDefinition(-1);
    // One message for each refusal, in the order they came; the first also quotes the text that
    // was typed.
    EXPECT_EQ(prompts.messages, QStringList({QString::fromUtf8("Polje „Šifra“: „2a“ nije cijeli broj."),
                                             QString::fromUtf8("Polje „Članak“ nije upisano.")}));
    // Counts the whole table, so neither refused attempt nor the discarded close may have stored a
    // definition.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KAZNADEF")), 0);
}

} // namespace
