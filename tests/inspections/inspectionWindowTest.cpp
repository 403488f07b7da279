// The inspection window and its driver dialog offscreen on a real database: a new inspection of a company stored,
// taken into processing and given drivers; copies that keep the data as it stood; the company choice; refusals,
// failures that keep the input, and the fine windows that hold the window open.
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspekcijaPopis.h"
#include "inspections/ui/vozacInspekcija.h"
#include "platform/ui/desktopOpen.h"
#include "platform/xlsx/xlsxTemplate.h"
#include "shell/core/session.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "tests/inspections/inspectionReport.h"
#include "tests/support/dateClicks.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Works the inspection window directly, without the main window, against a temporary database. The
// fixture hands each form its choice lists and replaces the form's driver source and driver picker
// with scripted ones, while questions are answered from a queue in prompts. Answers and picks are
// queued before the click that needs them, because the dialogs block. The tests then compare the
// database, the collected messages and whether the form has deleted itself.
const QStringList inspectors{QStringLiteral("Ana||Horvat||4||111||tel 1||1"),
                             QStringLiteral("Ivo||Neaktivan||5||222||||0")};
// Name and id come first in a company row, and the fifth field is the street that fills AdrUlica.
// An inspector row carries the id third; the ids 4, 7 and 8 are what the tests use as
// DEFINSPEKTOR, DEFTVRTKA and CompanyId.
const QStringList companies{QStringLiteral("Alfa prijevoz||7||123||Zagreb||Ilica 1||Marko Alfić||1"),
                            QStringLiteral("Beta servis||8||456||Split||Riva 2||Petra Betić||2")};

// The replaced hooks, the session and the settings folder are global to the program, so TearDown
// has to put back what SetUp changes or the next test would inherit it.
class InspectionWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // an open database.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(db.folder());
        // Id 4 belongs to Ana Horvat in the inspector rows, which makes her the preselected
        // inspector of new inspections.
        CurrentSession.LogonUserId = 4;
        // Kovač stands before Babić on purpose: the form has to sort them by surname. Companies
        // other than 7 have no drivers.
        TInspekcijaForm::CompanyDrivers = [](int companyId) {
            return companyId == 7 ? QStringList{QStringLiteral("Ivo||Kovač||11||1111||091||1||C1"),
                                                QStringLiteral("Ana||Babić||12||2222||092||1||C2")}
                                  : QStringList();
        };
        // Records what was offered and returns the row at the next queued index. An empty queue or
        // an index out of range gives an empty string, so no driver is picked.
        TInspekcijaForm::PickDriver = [this](QWidget *, const QString &caption, const QStringList &rows) {
            captions << caption;
            offered = rows;
            return picks.isEmpty() ? QString() : rows.value(picks.dequeue());
        };
    }
    void TearDown() override
    {
        // The windows go first, while the hooks, the session and the database they use still
        // stand. A form that already deleted itself has left a null pointer here, and deleting
        // null does nothing.
        for (const QPointer<TInspekcijaForm> &w : std::as_const(windows))
            delete w.data();
        TInspekcijaForm::CompanyDrivers = {};
        TInspekcijaForm::PickDriver = {};
        CurrentSession = Session();
        SetSettingsFolder(QString());
    }

    // A tag of -1 opens a new inspection and another value the stored one with that id. Lists, tag
    // and company are set before show(), because the tests read the filled fields directly after
    // it. The fixture deletes the form if it is still there at the end.
    TInspekcijaForm *open(int tag, int companyId = -1, const QStringList &companyRows = companies,
                          const QStringList &inspectorRows = inspectors)
    {
        auto *form = new TInspekcijaForm;
        form->SetChoiceLists(inspectorRows, companyRows);
        form->setProperty("Tag", tag);
        form->CompanyId = companyId;
        form->show();
        windows << form;
        return form;
    }
    // Answers the driver dialog when it opens: fill it, then "Snimi" or "Otkaži".
    void answerDialog(TInspekcijaForm *form, std::function<void(TVozacInspekcijaForm *)> fill, bool save = true)
    {
        // Must be called before the click that opens the dialog, since that click blocks until the
        // dialog is answered. The dialog is asked for when the timer fires, not now, and with form
        // as context the timer is dropped if the form goes first. An empty fill leaves the dialog
        // as it opened.
        QTimer::singleShot(0, form, [form, fill, save] {
            TVozacInspekcijaForm *dialog = form->DriverDialog();
            if (fill)
                fill(dialog);
            (save ? dialog->Button2 : dialog->Button1)->click();
        });
    }
    void addDriver(TInspekcijaForm *form, int pick, const QString &contact)
    {
        // The pick is an index into the rows as offered, sorted by surname: 0 is Babić and 1 is
        // Kovač. Both the pick and the dialog's answer have to be in place before the click.
        picks.enqueue(pick);
        answerDialog(form, [contact](TVozacInspekcijaForm *d) { d->VKontakt->setText(contact); });
        form->BitBtn1->click();
    }
    static bool gone(const QPointer<TInspekcijaForm> &form)
    {
        // A form that deletes itself on closing waits for the event loop; sending the pending
        // deletions makes the null check valid at once. A form that refused to close stays and
        // gives false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }
    int count(const QString &sql) { return db.module().QueryInt(sql); }
    // Columns are joined by "|" and rows by "/", so two rows of two columns read "a|b/c|d".
    QString text(const QString &sql)
    {
        QStringList rows;
        db.module().QueryList(sql, QStringLiteral("|"), rows);
        return rows.join(QLatin1Char('/'));
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QQueue<int> picks;
    QStringList captions;
    QStringList offered; // the rows of the last driver pick
    // Guarded pointers, because many tests let a form delete itself before TearDown.
    QList<QPointer<TInspekcijaForm>> windows;
};

TEST_F(InspectionWindow, NewInspectionOfACompanyIsStoredThenGetsItsDriversOnOk)
{
    QPointer<TInspekcijaForm> form = open(-1, 7);
    // With no inspection stored, numbering starts at 1.
    EXPECT_EQ(form->Oznaka->text(), QStringLiteral("1"));
    EXPECT_EQ(form->TvrtkeList->currentIndex(), 0);
    EXPECT_EQ(form->AdrUlica->text(), QStringLiteral("Ilica 1"));
    EXPECT_EQ(form->InspektoriList->currentIndex(), 0); // the logged-on inspector
    EXPECT_EQ(form->Button2->text(), QStringLiteral("Dodaj"));
    // Processing needs a stored inspection, so its tab stays hidden until the first save.
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->ObradaSheet)));
    form->Mjesto->setText(QStringLiteral("Čakovec"));
    form->VriPoc->setText(QStringLiteral("08:15"));
    // The enabled state tells the form that a start time is given; it ends up as VPOC 1 in the row
    // compared below.
    form->VriPoc->setEnabled(true);
    prompts.answers.enqueue(true); // go on to the drivers
    form->Button2->click();
    ASSERT_EQ(prompts.questions.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    // The form stays open after a Yes and now carries the id of its new row, which the later
    // checks use.
    const int id = form->InspectionId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(form->Button2->text(), QStringLiteral("U redu"));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->ObradaSheet);
    EXPECT_FALSE(form->Oznaka->isEnabled());
    // Company and inspector are stored twice over: as links (7 and 4) and as copies of their names
    // and address. The copies are what later changes to the registers must not touch.
    EXPECT_EQ(
        text(QStringLiteral("SELECT MJESTO1,TNAZIV,TADRESA,IIME,IPRE,DEFTVRTKA,DEFINSPEKTOR,VPOC FROM INSPEKCIJA")),
        QStringLiteral("Čakovec|Alfa prijevoz|Ilica 1|Ana|Horvat|7|4|1"));

    // The company's drivers are offered by surname, whatever order their links have; the dialog shows no timing.
    QString info = QStringLiteral("?");
    // Index 1 of the sorted rows is Kovač, so he is added first and Babić second.
    picks.enqueue(1);
    answerDialog(form, [&info](TVozacInspekcijaForm *d) {
        info = d->DVInfo->text();
        d->VKontakt->setText(QStringLiteral("091 555"));
    });
    form->BitBtn1->click();
    EXPECT_EQ(offered, QStringList({QStringLiteral("Ana||Babić||12||2222||092||1||C2"),
                                    QStringLiteral("Ivo||Kovač||11||1111||091||1||C1")}));
    // The variable starts as "?", so an empty text also proves that the dialog was opened and
    // read.
    EXPECT_EQ(info, QString());
    addDriver(form, 0, QStringLiteral("092 555"));
    EXPECT_EQ(captions.value(0),
              QStringLiteral("Odaberite vozača (tvrtka Alfa prijevoz) nad kojim provodite inspekciju"));
    // No dialog answer is queued here, because a driver already in the list is refused before the
    // dialog opens.
    picks.enqueue(0);
    form->BitBtn1->click(); // the same driver again
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Odabrani vozač je već uveden u okviru ove inspekcije!"));
    picks.enqueue(1);
    answerDialog(form, {}, false); // a cancelled dialog adds nothing
    form->IVozaci->selectRow(1);
    form->BitBtn3->click();
    // Row 1 is Babić, the second one added; the cancelled dialog leaves the row count and her
    // contact as they were.
    ASSERT_EQ(form->IVozaci->rowCount(), 2);
    EXPECT_EQ(form->IVozaci->item(1, 14)->text(), QStringLiteral("092 555"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IVOZAC")), 0); // nothing until "U redu"

    form->Button2->click();
    EXPECT_TRUE(gone(form));
    // The rows are ordered by driver id, so Kovač (11) comes before Babić (12), each with the
    // contact typed for him or her. The arg() call puts the inspection's id in both places.
    EXPECT_EQ(text(QStringLiteral("SELECT IDINSPEKCIJA,IDVOZAC,PRE,KONTAKT,OIB FROM IVOZAC ORDER BY IDVOZAC")),
              QStringLiteral("%1|11|Kovač|091 555|1111/%1|12|Babić|092 555|2222").arg(id));

    // Found again from the pick list, with its drivers; a change in basic mode leaves a history row.
    TInspekcijaPopisForm list;
    // The list is never shown here, so it is filled by hand.
    ASSERT_TRUE(list.Reload());
    ASSERT_EQ(list.Popis->rowCount(), 1);
    EXPECT_EQ(list.Popis->item(0, 2)->text(), QStringLiteral("Alfa prijevoz"));
    // Nothing was selected by the test, so the reloaded list must offer its row as the selected
    // one.
    EXPECT_EQ(list.SelectedId(), id);
    QPointer<TInspekcijaForm> again = open(list.SelectedId());
    EXPECT_EQ(again->IVozaci->rowCount(), 2);
    EXPECT_EQ(again->VriPoc->text(), QStringLiteral("08:15"));
    // A stored inspection opens in basic mode, where drivers are shown but cannot be added.
    EXPECT_FALSE(again->BitBtn1->isEnabled());
    again->Mjesto->setText(QStringLiteral("Varaždin"));
    again->Button2->click();
    EXPECT_TRUE(gone(again));
    // The history row keeps the value from before the change, while the inspection itself holds
    // the new one.
    EXPECT_EQ(text(QStringLiteral("SELECT MJESTO1 FROM INSPEKCIJA_MOD")), QStringLiteral("Čakovec"));
    EXPECT_EQ(text(QStringLiteral("SELECT MJESTO1 FROM INSPEKCIJA")), QStringLiteral("Varaždin"));
}

TEST_F(InspectionWindow, CopiesKeepTheDataAsItStoodAtTheLastSave)
{
    TInspekcijaForm *form = open(-1, 7);
    // A disabled date is stored as empty, which the DDO column of the history row confirms at the
    // end.
    form->DatDo->setEnabled(false);
    form->Button2->click(); // No: the window closes
    // The id is read from the table because the form may already be gone and must not be touched
    // any more.
    const int id = count(QStringLiteral("SELECT ID FROM INSPEKCIJA"));
    ASSERT_GT(id, 0);

    // The registers change; the stored copies do not, until the inspection is saved again.
    const QStringList newInspectors{QStringLiteral("Ana||Horvat-Kos||4||111||tel 2||1")};
    const QStringList newCompanies{QStringLiteral("Alfa prijevoz||7||123||Zagreb||Vukovarska 9||Marko Alfić||1")};
    // The ids 4 and 7 stay the same while surname, contact and street differ, so the links still
    // match and just the copies can tell old from new.
    QPointer<TInspekcijaForm> stored = open(id, -1, newCompanies, newInspectors);
    EXPECT_EQ(stored->IPrezime->text(), QStringLiteral("Horvat"));
    EXPECT_EQ(stored->IKontakt->text(), QStringLiteral("tel 1"));
    EXPECT_EQ(stored->AdrUlica->text(), QStringLiteral("Ilica 1"));
    EXPECT_FALSE(stored->DatDo->isEnabled());
    // An empty end date is shown disabled and set to the day before the start: a start on 10.05.
    // would show 09.05.
    EXPECT_EQ(stored->DatDo->date(), stored->DatPoc->date().addDays(-1));
    stored->Button2->click();
    EXPECT_TRUE(gone(stored));
    // The inspector copy is taken from the chosen inspector again; the company's is what the window shows.
    EXPECT_EQ(text(QStringLiteral("SELECT IPRE,IKONTAKT,TADRESA FROM INSPEKCIJA")),
              QStringLiteral("Horvat-Kos|tel 2|Ilica 1"));
    // The history row holds the copies of the first save. The bar at the end is followed by the
    // empty DDO.
    EXPECT_EQ(text(QStringLiteral("SELECT IPRE,IKONTAKT,DDO FROM INSPEKCIJA_MOD")), QStringLiteral("Horvat|tel 1|"));
    // There were two saves, the insert and the change, but just one row of this kind is expected.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE OP='S-DATA'")), 1);
}

TEST_F(InspectionWindow, NoCompanyIsChosenUnlessGivenAndNoneIsSaved)
{
    TInspekcijaForm *form = open(-1);
    EXPECT_EQ(form->TvrtkeList->currentIndex(), -1);
    form->Button2->click();
    // value(0) gives an empty text when no message came, so the check fails cleanly instead of
    // reading past the end.
    EXPECT_EQ(prompts.messages.value(0), QStringLiteral("Niste unijeli neophodne podatke - obavezan je unos oznake i "
                                                        "izbor inspektora, te izbor tvrtke!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA")), 0);

    // A stored inspection whose company is gone selects none either.
    db.module().ExecSql(QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,DEFTVRTKA,DEFINSPEKTOR,TNAZIV,DVPOC,VPOC) "
                                       "VALUES (3,'3',99,4,'Gone','2024-03-05 00:00',0)"));
    TInspekcijaForm *loaded = open(3);
    // Company 99 is not among the offered rows, so the box must stay without a choice and not fall
    // back to the first company.
    EXPECT_EQ(loaded->TvrtkeList->currentIndex(), -1);
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Problem kod učitavanja - nepoznata tvrtka?!"));
    loaded->Button2->click();
    // The click must leave the stored link at 99; no empty choice may replace it.
    EXPECT_EQ(text(QStringLiteral("SELECT DEFTVRTKA FROM INSPEKCIJA")), QStringLiteral("99"));
}

TEST_F(InspectionWindow, AnotherCompanyRefusedKeepsThePreviousChoiceWhole)
{
    db.module().ExecSql(QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,DEFTVRTKA,DEFINSPEKTOR,TNAZIV,TADRESA,DVPOC,"
                                       "VPOC) VALUES (3,'3',7,4,'Alfa prijevoz','Stara 5','2024-03-05 00:00',0)"));
    // A driver of company 7 is already on the inspection when the company is changed.
    db.module().ExecSql(QStringLiteral("INSERT INTO IVOZAC (ID,IDINSPEKCIJA,IDVOZAC,DEL,IME,PRE) "
                                       "VALUES (1,3,11,0,'Ivo','Kovač')"));
    TInspekcijaForm *form = open(3);
    // Setting the index in code moves the box but does not count as a user's choice, so the
    // handler is called by hand after it.
    form->TvrtkeList->setCurrentIndex(1);
    form->TvrtkeListSelect(1); // answered No
    EXPECT_TRUE(prompts.questions.value(0).startsWith(QStringLiteral("Jeste li sigurni?")));
    EXPECT_EQ(form->TvrtkeList->currentIndex(), 0);
    // "Stara 5" exists only in the stored inspection, while the company row says "Ilica 1".
    // Finding it here shows that the refused change kept the inspection's own copy and did not
    // read the register again.
    EXPECT_EQ(form->AdrUlica->text(), QStringLiteral("Stara 5"));
    prompts.answers.enqueue(true);
    form->TvrtkeList->setCurrentIndex(1);
    form->TvrtkeListSelect(1);
    EXPECT_EQ(form->TvrtkeList->currentIndex(), 1);
    // With Yes the address comes from the newly chosen company's row.
    EXPECT_EQ(form->AdrUlica->text(), QStringLiteral("Riva 2"));
}

TEST_F(InspectionWindow, FailedSavesSayWhyAndKeepWhatWasTyped)
{
    QPointer<TInspekcijaForm> form = open(-1, 7);
    form->Mjesto->setText(QStringLiteral("Pula"));
    {
        // The failure lasts as long as this object, so the block limits it to one click and the
        // next save can succeed.
        InjectedFailure refuse(db.module(), QStringLiteral("INSPEKCIJA"));
        form->Button2->click();
    }
    ASSERT_FALSE(gone(form));
    EXPECT_TRUE(prompts.messages.value(0).startsWith(
        QStringLiteral("Došlo je do pogreške tijekom pohrane podataka u evidenciju!")));
    // The id must stay -1 after the failure; the next click then still stores a new inspection.
    EXPECT_EQ(form->InspectionId(), -1);
    EXPECT_EQ(form->Mjesto->text(), QStringLiteral("Pula"));

    prompts.answers.enqueue(true);
    form->Button2->click();
    ASSERT_GT(form->InspectionId(), 0);
    addDriver(form, 0, QString());
    {
        // Here the log table refuses the write, not the driver table. The drivers must be held
        // back with it, so IVOZAC is still empty afterwards while the window keeps its row.
        InjectedFailure refuse(db.module(), QStringLiteral("RADLOG"));
        form->Button2->click();
    }
    ASSERT_FALSE(gone(form));
    EXPECT_EQ(form->IVozaci->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IVOZAC")), 0);
    // The same click without the failure stores the driver kept in the window, with nothing
    // entered again.
    form->Button2->click();
    EXPECT_TRUE(gone(form));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IVOZAC")), 1);
}

// The month of "Od" double-clicked takes the two digits typed as the month; a year of two digits typed into the
// inspection's date is refused at "Dodaj" with the field named, and no inspection is stored.
TEST_F(InspectionWindow, APartOfADateTakesWhatIsTypedAndAYearNeedsFourDigits)
{
    TInspekcijaForm *form = open(-1, 7);
    // The keyboard steps below need a window that is on screen and active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QApplication::setActiveWindow(form);
    // Climbs from the date edit through its parents until one is a page of the tab control, and
    // brings that page to the front; indexOf gives -1 for widgets that are not pages.
    for (QWidget *w = form->DatOd; w; w = w->parentWidget())
        if (form->PageControl1->indexOf(w) >= 0)
            form->PageControl1->setCurrentWidget(w);
    form->DatOd->setEnabled(true);
    form->DatOd->setDate(QDate(2026, 3, 14));
    form->DatOd->setFocus();
    // Position 4 of "14.03.2026." is the second digit of the month, so the double click selects
    // "03".
    clickInDate(form->DatOd, 4, true);
    EXPECT_EQ(form->DatOd->findChild<QLineEdit *>()->selectedText(), QStringLiteral("03"));
    QTest::keyClicks(form->DatOd, QStringLiteral("05"));
    // The text already shows the new month while the edit has the focus; Tab then completes the
    // entry, and the date is checked after it.
    EXPECT_EQ(form->DatOd->text(), QStringLiteral("14.05.2026."));
    QTest::keyClick(form->DatOd, Qt::Key_Tab);
    EXPECT_EQ(form->DatOd->date(), QDate(2026, 5, 14));

    form->DatZahtjeva->setDate(QDate(2026, 12, 14));
    form->DatZahtjeva->setFocus();
    // Position 8 of "14.12.2026." lies in the year. The typed "19" replaces all four digits and
    // leaves "14.12.19.".
    clickInDate(form->DatZahtjeva, 8);
    QTest::keyClicks(form->DatZahtjeva, QStringLiteral("19"));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages,
              QStringList{QString::fromUtf8("Polje „Datum“: „14.12.19.“ nije datum (dd.mm.gggg.). "
                                            "Ispravite ga, ili tipkom Esc u polju vratite 14.12.2026.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA")), 0);
    // The refused text never became the date, so the last valid one is still there for Esc to
    // restore.
    EXPECT_EQ(form->DatZahtjeva->date(), QDate(2026, 12, 14));
}

// The inspector's copied data on "Ostalo" takes no typing and looks so, also after the focus passed through it.
TEST_F(InspectionWindow, TheInspectorCopyLooksReadOnly)
{
    db.module().ExecSql(QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,DEFTVRTKA,DEFINSPEKTOR,IIME,DVPOC,VPOC) "
                                       "VALUES (3,'3',7,4,'Ana','2024-03-05 00:00',0)"));
    TInspekcijaForm *form = open(3);
    form->PageControl1->setCurrentWidget(form->OstaloSheet);
    // The focus events are sent straight to each edit, so the check does not depend on which
    // window is active. Leaving an edit must not give it back the colour of an editable one.
    for (QLineEdit *edit : {form->IIme, form->IPrezime, form->IKontakt, form->IOIB, form->IID, form->IUnosID}) {
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QCoreApplication::sendEvent(edit, &in);
        QCoreApplication::sendEvent(edit, &out);
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
        // A background equal to the window's own is what makes the edit look read-only.
        EXPECT_EQ(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window))
            << edit->objectName().toStdString();
    }
    form->IIme->setFocus();
    QTest::keyClicks(form->IIme, QStringLiteral("x"));
    EXPECT_EQ(form->IIme->text(), QStringLiteral("Ana"));
}

TEST_F(InspectionWindow, AnOpenFineWindowHoldsTheInspectionOpen)
{
    db.module().ExecSql(QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,DEFTVRTKA,DEFINSPEKTOR,DVPOC,VPOC) "
                                       "VALUES (3,'3',7,4,'2024-03-05 00:00',0)"));
    QPointer<TInspekcijaForm> form = open(3);
    EXPECT_EQ(form->InspectionId(), 3);
    // The window for fine 5 is opened before that row exists, so the inspection's list can learn
    // of the fine only by reading the table again.
    QPointer<QWidget> fine = form->OpenFineWindow(5, -1);
    ASSERT_TRUE(fine && fine->isVisible());
    db.module().ExecSql(QStringLiteral("INSERT INTO IKAZNA (ID,IDINSPEKCIJA,DAT,IIZNOS) VALUES (5,3,'2024-03-02',40)"));
    form->close();
    EXPECT_TRUE(prompts.messages.last().startsWith(QStringLiteral("Otvoreni su prozori vezani uz prekršaje/kazne")));
    EXPECT_FALSE(gone(form));
    fine->close();
    ASSERT_FALSE(gone(form));
    EXPECT_EQ(form->IKazne->rowCount(), 1); // the closing reloaded the list
    // The stored amount 40 is shown as the total, with two decimals and a decimal comma.
    EXPECT_EQ(form->KUkupno->text(), QStringLiteral("40,00"));
    // With the fine window closed nothing holds the inspection any longer, and the same call now
    // ends it.
    form->close();
    EXPECT_TRUE(gone(form));
}

TEST_F(InspectionWindow, UnreadableTimesAndBackwardPeriodsAreRefusedNamed)
{
    // Each case spoils one entry of an otherwise complete inspection and names the full message
    // expected for it.
    struct Case {
        std::function<void(TInspekcijaForm *)> type;
        const char *message;
    };
    const Case cases[] = {
        {[](TInspekcijaForm *f) {
             f->VriPoc->setEnabled(true);
             f->VriPoc->setText("25:99");
         },
         "Polje „Vrijeme početka inspekcije“: „25:99“ nije vrijeme (hh:mm)."},
        {[](TInspekcijaForm *f) {
             f->VriKraj->setEnabled(true);
             f->VriKraj->setText("8:7x");
         },
         "Polje „Vrijeme dovršetka inspekcije“: „8:7x“ nije vrijeme (hh:mm)."},
        {[](TInspekcijaForm *f) {
             f->DatPoc->setDate(QDate(2024, 5, 10));
             f->DatKraj->setEnabled(true);
             f->DatKraj->setDate(QDate(2024, 5, 9));
         },
         "„Dovršetak inspekcije“ (09.05.2024.) je prije „Početak inspekcije“ (10.05.2024.)."},
        {[](TInspekcijaForm *f) {
             f->DatOd->setEnabled(true);
             f->DatOd->setDate(QDate(2024, 4, 1));
             f->DatDo->setEnabled(true);
             f->DatDo->setDate(QDate(2024, 3, 31));
         },
         "„Do“ (31.03.2024.) je prije „Od“ (01.04.2024.)."},
    };
    for (const Case &c : cases) {
        QPointer<TInspekcijaForm> form = open(-1, 7);
        c.type(form);
        // Emptied before the click, so the comparison below covers this case alone and also fails
        // on a second message.
        prompts.messages.clear();
        form->Button2->click();
        ASSERT_FALSE(gone(form));
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(form->InspectionId(), -1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA")), 0) << c.message;
        // Deleted here so that the next case starts with a fresh form; the fixture's guarded
        // pointer turns null, and TearDown does not delete it again.
        delete form;
    }
}

// Processing mode disables the basic tab; its moments are still what the form and the driver dialog read.
TEST_F(InspectionWindow, ProcessingModeKeepsTheMomentsOfTheDisabledBasicTab)
{
    QPointer<TInspekcijaForm> form = open(-1, 7);
    form->DatPoc->setDate(QDate(2024, 5, 6));
    form->VriPoc->setEnabled(true);
    form->VriPoc->setText(QStringLiteral("08:00"));
    form->DatKraj->setEnabled(true);
    form->DatKraj->setDate(QDate(2024, 5, 6));
    form->VriKraj->setEnabled(true);
    form->VriKraj->setText(QStringLiteral("12:30"));
    form->DatOd->setEnabled(true);
    form->DatOd->setDate(QDate(2024, 4, 1));
    form->DatDo->setEnabled(true);
    form->DatDo->setDate(QDate(2024, 4, 30));
    prompts.answers.enqueue(true); // on to the drivers
    form->Button2->click();
    ASSERT_GT(form->InspectionId(), 0) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    // Qt reports a widget as disabled when its parent is, so isEnabled() is now false for the
    // dates and times on this tab. Reading it as "not given" would lose them; the checks below
    // show that they are kept.
    ASSERT_FALSE(form->TabSheet1->isEnabled());

    bool periodOn = false;
    QDate periodFrom;
    picks.enqueue(0);
    // Capturing locals by reference works because the click below returns only after the dialog
    // has been answered.
    answerDialog(form, [&](TVozacInspekcijaForm *d) {
        periodOn = d->DatOd->isEnabled();
        periodFrom = d->DatOd->date();
    });
    form->BitBtn1->click();
    EXPECT_TRUE(periodOn);
    EXPECT_EQ(periodFrom, QDate(2024, 4, 1));

    QTemporaryDir program;
    const QStringList opened = WriteInspectionReport(form, program);
    ASSERT_EQ(opened.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(opened[0]));
    // Both moments appear with date and time, separated by two spaces, while the period further
    // down shows dates alone.
    EXPECT_EQ(book.text(1, 25, 4), QStringLiteral("06.05.2024.  08:00"));
    EXPECT_EQ(book.text(1, 26, 4), QStringLiteral("06.05.2024.  12:30"));
    EXPECT_EQ(book.text(1, 29, 4), QStringLiteral("01.04.2024."));
    EXPECT_EQ(book.text(1, 30, 4), QStringLiteral("30.04.2024."));
}

TEST_F(InspectionWindow, TimeEditsAreTidiedWhenLeft)
{
    // Digits without a colon are read as hours and minutes, so "830" becomes 08:30, and short
    // parts are padded, so "8:5" becomes 08:05. A single "0" empties the field, but "0000" is
    // midnight.
    const struct {
        const char *typed, *shown;
    } cases[] = {{"830", "08:30"},
                 {"8:5", "08:05"},
                 {"0", ""},
                 {"0000", "00:00"},
                 {"00:00", "00:00"},
                 // Not a time: kept as typed for the save to name, never emptied.
                 {"abc", "abc"},
                 {"25:99", "25:99"},
                 {"2599", "2599"},
                 {"12:75", "12:75"}};
    for (const auto &c : cases)
        EXPECT_EQ(inspectionui::TidyTimeText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
}

} // namespace
