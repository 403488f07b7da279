// The fine windows on a started program: definitions made in "Kazne" and picked, a new fine made from a definition
// for an inspection with its defaults, a stored fine saved unchanged and changed, a missing definition refused.
#include "app/mainWindow.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/kaznaDef.h"
#include "inspections/ui/kaznaDefList.h"
#include "inspections/ui/kaznaInspekcija.h"
#include "platform/ui/desktopOpen.h"
#include "platform/xlsx/xlsxTemplate.h"
#include "registers/ui/registerGrid.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/ownerDraw.h"
#include "tests/inspections/fineFixture.h"
#include "tests/inspections/inspectionReport.h"
#include "tests/support/startedProgram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Runs step once the window is the active modal one (the caller then blocks in its exec()).
void whenModal(std::function<QWidget *()> window, std::function<void()> step)
{
    // The timer has no parent and must outlive this call, because the window it waits for opens
    // only later. It polls from inside the event loop that exec() runs.
    auto *timer = new QTimer;
    timer->setInterval(5);
    // Everything is captured by value, since this function has returned by the time the timer
    // fires. The window comes as a function so that the global pointer is read at each tick; when
    // the step is armed, the form may not exist yet.
    QObject::connect(timer, &QTimer::timeout, [timer, window, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal != window())
            return;
        // Stopped before the step runs: a step may open another modal window with its own event
        // loop, and a running timer could then start the same step again. The timer is deleted
        // later because this code runs inside its own signal.
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

class FineWindows : public StartedProgramTest {
protected:
    void SetUp() override
    {
        // The base class has to start the program first, as the main window and the data module
        // are used right below. A fatal assertion in there would only leave the base method, so
        // both pointers are checked again here.
        StartedProgramTest::SetUp();
        ASSERT_TRUE(DataModule1 && Form1);
        TDataModule1 &data = *DataModule1;
        fineFixture::inspector(data, 7, QStringLiteral("Ana"), QStringLiteral("Horvat"));
        fineFixture::inspection(data, 40, QStringLiteral("12/2024"));
        // The inspector was added after the program had started, so the session's lists are read
        // again; the fine window is expected to offer and preselect inspector 7.
        session().LoadSessionLists();
        definition = fineFixture::definition(data, 12, QStringLiteral("34"), 1, QStringLiteral("a)"), 150,
                                             QStringLiteral("KM"), inspections::LegalPerson | inspections::Driver,
                                             QStringLiteral("Prekoračenje vremena vožnje"));
    }

    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    QString row(const QString &sql)
    {
        QStringList rows;
        DataModule1->QueryList(sql, QStringLiteral("|"), rows);
        return rows.value(0);
    }
    // Stands for what an inspection hands to a new fine. The definition id is a parameter so that
    // a test can also pass one that does not exist, such as 9999.
    TKaznaInspekcijaForm::NewFine newFine(int definitionId) const
    {
        TKaznaInspekcijaForm::NewFine f;
        f.inspectionId = 40;
        f.definitionId = definitionId;
        f.inspectionDate = QDate(2024, 5, 3);
        f.locationIndex = 5;
        // With a single driver the fine window selects him by itself; with two it leaves the
        // choice open, which the driver test relies on.
        f.driverRows = {QStringLiteral("Kovač Marko||11")};
        f.inspectorId = 7;
        f.responsiblePerson = QStringLiteral("Ivo Ivić");
        f.runningNumber = 3;
        return f;
    }

    int definition = -1;
};

TEST_F(FineWindows, DefinitionsAreMadeInKazneAndPicked)
{
    QAction *kazne = Form1->findChild<QAction *>(QStringLiteral("Action26"));
    ASSERT_TRUE(kazne && kazne->isEnabled());
    QStringList seen;
    // The steps are nested like the windows: this one runs once the list is open, arms the step
    // for the editor and then opens the editor. Each step must be armed before the call that opens
    // its window, because that call returns only when the window has closed.
    whenModal([] { return KazneDefForm; },
              [&] {
                  whenModal([] { return KaznaDefForm; },
                            [&] {
                                KaznaDefForm->Sifra->setText(QStringLiteral("20"));
                                KaznaDefForm->Clanak->setText(QStringLiteral("36"));
                                KaznaDefForm->Stavak->setText(QStringLiteral("3"));
                                KaznaDefForm->Tocka->setText(QStringLiteral("b)"));
                                KaznaDefForm->Iznos->setText(QStringLiteral("1500"));
                                KaznaDefForm->VO->setChecked(true);
                                KaznaDefForm->OO->setChecked(true);
                                QTest::mouseClick(KaznaDefForm->Button2,
                                                  Qt::LeftButton); // no description: refused, stays open
                                // Results are only collected here and compared after the menu
                                // action has returned, so a mismatch cannot leave a modal window
                                // open.
                                seen << QString::number(KaznaDefForm->isVisible());
                                KaznaDefForm->Opis->setPlainText(QStringLiteral("Nema zapisa o odmoru"));
                                QTest::mouseClick(KaznaDefForm->Button2, Qt::LeftButton);
                            });
                  // Blocks until the inner step has saved the definition, so the tab title read
                  // next already counts the new one: the one from SetUp plus this one gives 2.
                  KazneDefForm->BitBtn1Click();
                  // Opened from the menu, the list is only for maintaining definitions, so the
                  // pick button must be hidden; pick mode further down uses that button.
                  seen << KazneDefForm->PageControl1->tabText(0) << QString::number(KazneDefForm->Odaberi->isVisible());
                  // Closes the list; without it trigger() below would not return.
                  QTest::mouseClick(KazneDefForm->Button1, Qt::LeftButton);
              });
    kazne->trigger();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Polje „Opis“ nije upisano.")}); // the field named
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("1"), QStringLiteral("Popis definiranih kazni [2]"), QStringLiteral("0")}));
    // The ticked driver and responsible person give TKODEF 4 + 8 = 12 and the text V,OL. No
    // currency was typed, so HRK is the default, and DEF is 0 for a definition made by hand.
    EXPECT_EQ(
        row(QStringLiteral("SELECT IDD,CLAN,SCLAN,STAVAK,TOCKA,TKO,TKODEF,IZNOS,VALUTA,OPISFULL,DEF FROM KAZNADEF "
                           "WHERE IDD=20")),
        QStringLiteral("20|36|36|3|b)|V,OL|12|1500|HRK|Nema zapisa o odmoru|0"));

    // Pick mode: the chosen row ends the dialog with its definition.
    ASSERT_EQ(seen.value(1), QStringLiteral("Popis definiranih kazni [2]"));
    whenModal([] { return KazneDefForm; },
              [&] {
                  RegisterGrid *grid = KazneDefForm->NG;
                  // The list now holds two definitions, so the row is looked up by the number in
                  // its first column instead of by position.
                  for (int r = 0; r < grid->rowCount(); ++r)
                      if (grid->rows()->index(r, 0).data().toString() == QLatin1String("12"))
                          grid->setCurrentIndex(grid->rows()->index(r, 0));
                  QTest::mouseClick(KazneDefForm->Odaberi, Qt::LeftButton);
              });
    // The result is the row id of the definition, not the number 12 shown in the list.
    EXPECT_EQ(EnsureKazneDefForm()->PickDefinition(), definition);
}

// The definition's amount: what cannot be read stays as typed and the save names the field; nothing is stored.
TEST_F(FineWindows, ADefinitionAmountThatCannotBeReadIsRefusedNamed)
{
    // A null message marks a case that must be saved. The text -5 is a readable number, so it is
    // first tidied to -5,00 and then refused for its range, while 12x stays as typed. In 1.500,5
    // the dot separates thousands and the comma decimals, so 1500,5 is stored.
    struct Case {
        const char *amount, *shown, *message;
    };
    const Case cases[] = {
        {"12x", "12x", "Polje „Propisani iznos“: „12x“ nije broj."},
        {"-5", "-5,00", "Polje „Propisani iznos“: „-5,00“ nije između 0 i 1.000.000.000.000."},
        {"1.500,5", "1.500,50", nullptr},
    };
    for (const Case &c : cases) {
        TKaznaDefForm editor(Form1);
        QStringList seen;
        // Fires once the editor's own event loop runs inside EditDefinition below. With the editor
        // as context, the call is dropped if the editor is gone first.
        QTimer::singleShot(0, &editor, [&] {
            editor.Sifra->setText(QStringLiteral("21"));
            editor.Clanak->setText(QStringLiteral("37"));
            editor.Opis->setPlainText(QStringLiteral("Opis"));
            editor.Iznos->setFocus();
            editor.Iznos->setText(QString::fromUtf8(c.amount));
            editor.Opis->setFocus(); // leaving the field tidies what reads
            // Sent by hand as well, so that the tidying does not depend on the focus change being
            // delivered; tidying a tidied amount again must leave it as it is.
            emit editor.Iznos->editingFinished();
            seen << editor.Iznos->text();
            // Only messages from the save itself may remain for the comparison below.
            prompts.messages.clear();
            QTest::mouseClick(editor.Button2, Qt::LeftButton);
            seen << QString::number(editor.isVisible());
            // After a refusal the editor is still open, and rejecting it is what lets
            // EditDefinition return. After a good save it has closed already, so there is no third
            // entry.
            if (editor.isVisible()) {
                seen << QString::number(editor.focusWidget() == editor.Iznos);
                editor.reject();
            }
        });
        editor.EditDefinition(-1);
        // Fatal, because the entries are read by index below and would be missing if the step had
        // not run.
        ASSERT_GE(seen.size(), 2) << c.amount;
        EXPECT_EQ(seen[0], QString::fromUtf8(c.shown)) << "what cannot be read is kept as typed";
        if (c.message) {
            EXPECT_EQ(seen.mid(1), (QStringList{QStringLiteral("1"), QStringLiteral("1")})) << c.amount;
            EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KAZNADEF WHERE IDD=21")), 0) << c.amount;
        } else {
            EXPECT_EQ(seen[1], QStringLiteral("0"));
            EXPECT_EQ(row(QStringLiteral("SELECT IZNOS FROM KAZNADEF WHERE IDD=21")), QStringLiteral("1500,5"));
        }
    }
}

TEST_F(FineWindows, NewFineFromADefinitionThenSavedUnchangedAndChanged)
{
    // A window that is saved deletes itself, which turns this pointer null; a plain pointer would
    // be left dangling.
    QPointer<TKaznaInspekcijaForm> window = new TKaznaInspekcijaForm(Form1);
    int closedFor = 0;
    // The signal carries the id of the inspection, 40, and not that of the fine, so the new fine's
    // id has to be read from the table.
    QObject::connect(window, &TKaznaInspekcijaForm::Closed, [&](int id) { closedFor = id; });
    window->OpenNew(newFine(definition));
    EXPECT_EQ(window->DatKontrola->date(), QDate(2024, 5, 3));
    // Only the inspection date was given; the date of the infringement starts out the same.
    EXPECT_EQ(window->DatPrekrsaj->date(), QDate(2024, 5, 3));
    EXPECT_EQ(window->GdjeCombo->currentIndex(), 5);
    EXPECT_FALSE(window->VriPoc->isEnabled());
    EXPECT_EQ(window->Iznos->text() + window->Valuta->text(), QStringLiteral("150,00KM"));
    EXPECT_EQ(window->Clanak->text(), QStringLiteral("34, st.1 t.a)"));
    // The ticks come from the definition's liable flags: legal person and driver, and no others.
    EXPECT_TRUE(window->PO->isChecked() && window->VO->isChecked() && !window->SR->isChecked());
    EXPECT_EQ(window->VozacCombo->currentText(), QStringLiteral("Kovač Marko||11"));
    EXPECT_FALSE(window->RadionicaCombo->isEnabled());
    // The inspector's id is the third part of the list text, with parts separated by a double bar.
    EXPECT_EQ(window->InspektoriList->currentText().section(QStringLiteral("||"), 2, 2), QStringLiteral("7"));
    EXPECT_EQ(window->rbr->text() + window->Odgovoran->text(), QStringLiteral("3Ivo Ivić"));

    window->Iznos->setText(QStringLiteral("1234,5"));
    // Setting the text from code does not end the editing of a field, so the exit handler is
    // called directly. It regroups 1234,5 as 1.234,50, while the table below still gets the plain
    // number.
    window->IznosExit();
    EXPECT_EQ(window->Iznos->text(), QStringLiteral("1.234,50"));
    // The time starts switched off; a double click on its label turns it on. The exit handler then
    // reads the four digits 1405 as 14:05.
    window->VriPocLabelDblClick();
    window->VriPoc->setText(QStringLiteral("1405"));
    window->VriPocExit();
    EXPECT_EQ(window->VriPoc->text(), QStringLiteral("14:05"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(closedFor, 40);
    const int id = count(QStringLiteral("SELECT MAX(ID) FROM IKAZNA"));
    EXPECT_EQ(row(QStringLiteral("SELECT IIZNOS,IDVOZAC,SVOZAC,RBR,GDJEN,VRI FROM IKAZNA WHERE ID=%1").arg(id)),
              QStringLiteral("1234,5|11|Kovač Marko||11|3|5|03.05.2024. 14:05:00"));

    // Stored: the driver is not among the inspection's drivers any more, yet it shows; unchanged saves nothing.
    window = new TKaznaInspekcijaForm(Form1);
    window->OpenStored(id);
    EXPECT_EQ(window->VozacCombo->currentText(), QStringLiteral("Kovač Marko||11"));
    EXPECT_EQ(window->VriPoc->text(), QStringLiteral("14:05"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QApplication::processEvents();
    // Saving without changes closes the window as well, after the message.
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(prompts.messages.contains(QStringLiteral("Nije bilo nikakvih promjena u zapisu!")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD")), 0);

    window = new TKaznaInspekcijaForm(Form1);
    window->OpenStored(id);
    window->PlacenoCombo->setCurrentIndex(1);
    window->VO->setChecked(false); // unchecked: no driver stored though one is chosen
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QApplication::processEvents();
    // The driver's 4 is gone from the earlier 6, which leaves ITKO at 2, and both driver columns
    // are empty.
    EXPECT_EQ(row(QStringLiteral("SELECT PLACENO,IDVOZAC,SVOZAC,ITKO FROM IKAZNA WHERE ID=%1").arg(id)),
              QStringLiteral("1|||2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD")), 1);
}

TEST_F(FineWindows, AnAmountOrATimeThatCannotBeReadIsRefusedNamed)
{
    // An empty time means the time stays switched off. Unlike the definition editor, this window
    // leaves -5 as typed when the field is left, so the message quotes it without decimals.
    struct Case {
        const char *amount, *shown, *time, *message;
    };
    const Case cases[] = {
        {"12x", "12x", "", "Polje „Iznos“: „12x“ nije broj."},
        {"-5", "-5", "", "Polje „Iznos“: „-5“ nije između 0 i 1.000.000.000.000."},
        {"150", "150,00", "25:99", "Polje „Vrijeme“: „25:99“ nije vrijeme (hh:mm)."},
    };
    for (const Case &c : cases) {
        QPointer<TKaznaInspekcijaForm> window = new TKaznaInspekcijaForm(Form1);
        window->OpenNew(newFine(definition));
        window->Iznos->setText(QString::fromUtf8(c.amount));
        window->IznosExit();
        EXPECT_EQ(window->Iznos->text(), QString::fromUtf8(c.shown)) << "what cannot be read is kept as typed";
        if (*c.time) {
            window->VriPocLabelDblClick();
            window->VriPoc->setText(QString::fromUtf8(c.time));
            window->VriPocExit();
        }
        prompts.messages.clear();
        QTest::mouseClick(window->Button2, Qt::LeftButton);
        QApplication::processEvents();
        // Fatal, because the window is used again below; a refused save must leave it open.
        ASSERT_FALSE(window.isNull()) << c.message;
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA")), 0) << c.message;
        // Refused windows stay open, so each case removes its own before the next one starts.
        delete window;
    }
}

// "Vozač" ticked with no driver chosen is refused with the list in view; a click on the switched-off time takes
// the cursor there, so what is typed next is the time and not more of the registration.
TEST_F(FineWindows, ADriverFineNeedsItsDriverAndAClickReachesTheTime)
{
    TKaznaInspekcijaForm::NewFine f = newFine(definition);
    // With two drivers none is preselected, while the definition still ticks the driver; that is
    // exactly the state the save must refuse.
    f.driverRows = {QStringLiteral("Kovač Marko||11"), QStringLiteral("Babić Ana||12")};
    QPointer<TKaznaInspekcijaForm> window = new TKaznaInspekcijaForm(Form1);
    window->OpenNew(f);
    ASSERT_TRUE(window->VO->isChecked());
    ASSERT_EQ(window->VozacCombo->currentIndex(), -1);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(prompts.messages.value(0), QStringLiteral("Označen je vozač kao osoba u prekršaju, ali vozač nije "
                                                        "odabran!\rOdaberite vozača ili uklonite oznaku „Vozač”."));
    // The driver list sits on another page than the one the user may be looking at, so the refusal
    // has to bring that page to the front as well as set the focus.
    EXPECT_EQ(window->PageControl1->currentWidget(), window->VozacCombo->parentWidget());
    EXPECT_EQ(window->focusWidget(), window->VozacCombo);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA")), 0);

    window->VozacCombo->setCurrentIndex(1);
    // Back to the first page, where the registration and the time are; the refusal had switched
    // pages.
    window->PageControl1->setCurrentIndex(0);
    window->RegOznaka->setFocus();
    QTest::keyClicks(window->RegOznaka, QStringLiteral("ZG-5678-CD"));
    ASSERT_FALSE(window->VriPoc->isEnabled());
    QTest::mouseClick(window->VriPoc, Qt::LeftButton);
    EXPECT_TRUE(window->VriPoc->isEnabled());
    ASSERT_EQ(window->focusWidget(), window->VriPoc);
    // The keys go to whichever field has the focus, not to the time by name. Had the click left
    // the cursor in the registration, 14:35 would have ended up in REG below.
    QTest::keyClicks(window->focusWidget(), QStringLiteral("14:35"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(row(QStringLiteral("SELECT IDVOZAC,REG,VRI FROM IKAZNA")),
              QStringLiteral("12|ZG-5678-CD|03.05.2024. 14:35:00"));
}

TEST_F(FineWindows, AWindowClosedWithTheCursorInAFieldRunsNoHandlerWhileItIsDestroyed)
{
    // The field loses the focus as the window goes; its handler must not run on what is left of the window. Each
    // handler would tidy the typed text, so a text changed during the destruction shows that it ran (the sanitizer
    // build also reports the reading of the freed window).
    const struct {
        // A pointer to member lets one loop run the same steps for all three fields.
        QLineEdit *TKaznaInspekcijaForm::*field;
        const char *typed;
    } cases[] = {
        {&TKaznaInspekcijaForm::Iznos, "12"},
        {&TKaznaInspekcijaForm::rbr, "x"},
        {&TKaznaInspekcijaForm::VriPoc, "12"},
    };
    for (const auto &c : cases) {
        auto *window = new TKaznaInspekcijaForm(Form1);
        window->OpenNew(newFine(definition));
        // The time starts switched off, and a disabled field cannot take the focus.
        window->VriPoc->setEnabled(true);
        window->show();
        window->activateWindow();
        // The field really holds the focus only in an active window, and the window system
        // activates it in its own time. Without the wait, the destruction might not take any focus
        // away and the test would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        QLineEdit *field = window->*c.field;
        field->setFocus();
        // A new fine fills some fields in advance, such as the amount 150,00, so the field is
        // emptied before typing.
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QApplication::processEvents();
        ASSERT_EQ(field->text(), QString::fromLatin1(c.typed));
        QStringList tidied;
        // Connected after the typing, so that only changes made during the destruction are
        // recorded. The list is declared before the delete and outlives the window.
        QObject::connect(field, &QLineEdit::textChanged, [&tidied](const QString &text) { tidied << text; });
        delete window;
        EXPECT_EQ(tidied, QStringList()) << c.typed;
        // The window it belongs to has the focus again before the next one opens.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }));
    }
    prompts.messages.clear();
}

TEST_F(FineWindows, AMissingDefinitionIsRefusedAndTheWindowStaysOpen)
{
    auto *window = new TKaznaInspekcijaForm(Form1);
    window->OpenNew(newFine(9999));
    EXPECT_EQ(window->Sifra->text(), QString());
    // Without a definition no currency is copied, unlike the KM seen for an existing one.
    EXPECT_EQ(window->Valuta->text(), QStringLiteral("HRK")); // the regional currency stays
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.last().startsWith(QStringLiteral("Odabrana definicija prekršaja ne postoji")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA")), 0);
    window->close();
}

TEST_F(FineWindows, TheInspectionWindowAddsAFineFromADefinitionAndWritesItsReport)
{
    // The definition ticks the driver, so the inspection needs one on record: being the only one,
    // he is preselected and the save is not refused.
    fineFixture::driver(*DataModule1, 1, 40, 11, QStringLiteral("Marko"), QStringLiteral("Kovač"), QVariant(),
                        QVariant(), 1);
    QPointer<TInspekcijaForm> form = TInspekcijaForm::OpenStored(Form1, 40);
    ASSERT_TRUE(form);
    // Armed first, because the click handler below blocks in the definition list until a row is
    // picked. Only one definition is stored here, so the first row is the right one.
    whenModal([] { return KazneDefForm; },
              [] {
                  KazneDefForm->NG->setCurrentIndex(KazneDefForm->NG->rows()->index(0, 0));
                  QTest::mouseClick(KazneDefForm->Odaberi, Qt::LeftButton);
              });
    form->BitBtn4Click();
    // The fine window is not modal and is still open when the handler returns; it is found as a
    // child of the inspection window.
    QPointer<TKaznaInspekcijaForm> fine = form->findChild<TKaznaInspekcijaForm *>();
    ASSERT_TRUE(fine && fine->isVisible());
    // Each window belongs to the one that opened it, so the focus goes back there when it closes: the window
    // system is told so only for a dialog-type window. Both keep their minimize and maximize buttons.
    for (const auto &[window, opener] : {std::pair<QWidget *, QWidget *>(fine, form), {form, Form1}}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->windowType(), Qt::Dialog);
        EXPECT_TRUE(window->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
        // The native window is used on the next line, so its absence has to end the test.
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->transientParent(), opener->windowHandle());
    }
    EXPECT_EQ(fine->DefinitionId, definition);
    EXPECT_EQ(fine->VozacCombo->currentText(), QStringLiteral("Kovač Marko||11"));
    QTest::mouseClick(fine->Button2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(fine.isNull());
    EXPECT_EQ(form->IKazne->rowCount(), 1); // the fine list was read again

    // Holds the program folder for the report and is removed with its contents at the end of the
    // test, so the workbook must be read before that.
    QTemporaryDir program;
    const QStringList opened = WriteInspectionReport(form, program);
    ASSERT_EQ(opened.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(opened[0].startsWith(program.filePath(QStringLiteral("Obrasci/Inspekcija/"))));
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(opened[0]));
    // Two cells are joined without a separator: the driver's surname and the fine's article, which
    // here shows both paragraph and point.
    EXPECT_EQ(book.text(2, 4, 1) + book.text(3, 4, 5), QStringLiteral("Kovaččl. 34, st.1 t.a)"));
    form->close();
}

// A definition without a paragraph (stored as -1, as the built-in set and the editor store it) and without a point
// reads "čl. 19" wherever it is shown: the definitions list, the fine window, the inspection's fine list and both fine
// sheets of the report. What is stored stays.
TEST_F(FineWindows, ADefinitionWithoutAParagraphShowsNoneAnywhere)
{
    fineFixture::driver(*DataModule1, 1, 40, 11, QStringLiteral("Marko"), QStringLiteral("Kovač"), QVariant(),
                        QVariant(), 1);
    const int noParagraph =
        fineFixture::definition(*DataModule1, 19, QStringLiteral("19"), -1, QString(), 80, QStringLiteral("KM"),
                                inspections::Driver, QStringLiteral("Nema potvrde o aktivnostima"));
    QPointer<TInspekcijaForm> form = TInspekcijaForm::OpenStored(Form1, 40);
    ASSERT_TRUE(form);
    QStringList listed;
    whenModal([] { return KazneDefForm; },
              [&] {
                  // The list is read while it is open: number, article, paragraph and point of the
                  // row numbered 19. The last two must be empty texts, not -1. The same row is
                  // then picked for the new fine.
                  RegisterGrid *grid = KazneDefForm->NG;
                  for (int r = 0; r < grid->rowCount(); ++r)
                      if (grid->rows()->index(r, 0).data().toString() == QLatin1String("19")) {
                          for (int c = 0; c < 4; ++c)
                              listed << grid->rows()->index(r, c).data().toString();
                          grid->setCurrentIndex(grid->rows()->index(r, 0));
                      }
                  QTest::mouseClick(KazneDefForm->Odaberi, Qt::LeftButton);
              });
    form->BitBtn4Click();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("19"), QStringLiteral("19"), QString(), QString()}));
    QPointer<TKaznaInspekcijaForm> fine = form->findChild<TKaznaInspekcijaForm *>();
    ASSERT_TRUE(fine && fine->isVisible());
    ASSERT_EQ(fine->DefinitionId, noParagraph);
    EXPECT_EQ(fine->Clanak->text(), QStringLiteral("19"));
    QTest::mouseClick(fine->Button2, Qt::LeftButton);
    QApplication::processEvents();
    // Fatal, because the cells read next do not exist in an empty table.
    ASSERT_EQ(form->IKazne->rowCount(), 1);
    EXPECT_EQ(form->IKazne->item(0, inspections::FineArticle)->text(), QStringLiteral("19 - 19"));
    EXPECT_EQ(form->IKazne->item(0, inspections::FineArticleShort)->text(), QStringLiteral("čl. 19"));
    // Only the display leaves the paragraph out; the fine's own copy still holds -1.
    EXPECT_EQ(row(QStringLiteral("SELECT STAVAK FROM IKAZNA")), QStringLiteral("-1"));

    QTemporaryDir program;
    const QStringList opened = WriteInspectionReport(form, program);
    ASSERT_EQ(opened.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    xlsx::TemplateWorkbook book;
    ASSERT_TRUE(book.open(opened[0]));
    // These are the two fine sheets of the report, and each has to leave the paragraph out for
    // itself.
    EXPECT_EQ(book.text(3, 4, 5), QStringLiteral("čl. 19"));
    EXPECT_EQ(book.text(5, 4, 5), QStringLiteral("čl. 19"));
    form->close();
}

// Obrada - kazne › Dodaj › Odaberi › Snimi: the inspection window, still in front of the main window, gets the
// focus back, so what the user types next goes there.
TEST_F(FineWindows, AfterAFineIsSavedTheInspectionWindowHasTheFocus)
{
    fineFixture::driver(*DataModule1, 1, 40, 11, QStringLiteral("Marko"), QStringLiteral("Kovač"), QVariant(),
                        QVariant(), 1);
    QPointer<TInspekcijaForm> form = TInspekcijaForm::OpenStored(Form1, 40);
    ASSERT_TRUE(form);
    form->activateWindow();
    // The inspection window has to be active at the start, so that there is a focus to come back
    // to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->Button3, Qt::LeftButton); // "Obrada"
    form->PageControl1->setCurrentWidget(form->Obrada2Sheet);
    ASSERT_TRUE(form->BitBtn4->isEnabled());
    // The second round starts from the focus the first one gave back, so it also shows that the
    // window can still be used for another fine.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        whenModal([] { return KazneDefForm; },
                  [] {
                      KazneDefForm->NG->setCurrentIndex(KazneDefForm->NG->rows()->index(0, 0));
                      QTest::mouseClick(KazneDefForm->Odaberi, Qt::LeftButton);
                  });
        // A real click is used instead of calling the handler, so that the focus moves as it does
        // for a user.
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        QPointer<TKaznaInspekcijaForm> fine = form->findChild<TKaznaInspekcijaForm *>();
        ASSERT_TRUE(fine && fine->isVisible());
        // The fine window must truly have been active first, or finding the inspection window
        // active afterwards would not show that the focus came back.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fine));
        QTest::mouseClick(fine->Button2, Qt::LeftButton);
        // Carries out the pending deletion of the saved window at once, so the next check finds it
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(fine.isNull()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
        // The window system answers the activation in its own time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.data(); }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        // An active window alone is not enough: some field must hold the focus, and it must be one
        // in the inspection window, for typed keys to arrive there.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->window(), form.data())
            << QApplication::focusWidget()->window()->objectName().toStdString() << " "
            << QApplication::focusWidget()->window()->metaObject()->className();
    }
    // One fine from each round.
    EXPECT_EQ(form->IKazne->rowCount(), 2);
    form->close();
}

} // namespace
