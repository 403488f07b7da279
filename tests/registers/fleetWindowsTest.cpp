// The fleet windows opened from the main window on a real database: a service and an insurance entered through
// their editors and listed at once with their totals, the other-item editor's refusal without a vehicle, a row
// deleted from its list, and the start-up expiry check showing the main window's warning panel.
#include "app/mainWindow.h"
#include "app/startup.h"
#include "platform/ui/reportPreviewDialog.h"
#include "platform/ui/reportPreviewPane.h"
#include "registers/ui/fleetListForm.h"
#include "registers/ui/fleetRecordForm.h"
#include "registers/ui/statusProvjera.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "tests/support/dateClicks.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/startedProgram.h"
#include "tests/support/tempDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Waits for a modal dialog from inside its own event loop. The timer looks at the active modal
// window every 5 ms and, at the first one that picks accepts, runs step once. Call it before the
// line that opens the dialog: that line blocks until the dialog closes, and the ticks arrive
// meanwhile.
void whenModalIs(std::function<bool(QWidget *)> picks, std::function<void()> step)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, picks, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !picks(modal))
            return;
        // Stopped before step runs, because step can enter another event loop and a further tick
        // there would start it a second time on the same dialog. deleteLater leaves the timer, and
        // the lambda with its captures, in place until this tick is over.
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

// Matches by pointer, so the form must already exist when this is called. The steps passed in the
// tests capture locals by reference and therefore have to run before the test returns.
void whenModal(QWidget *window, std::function<void()> step)
{
    whenModalIs([window](QWidget *modal) { return modal == window; }, std::move(step));
}

// The text of the previewed report's pages, once the preview opens; the preview is closed.
void whenPreviewed(QStringList &pages)
{
    // The preview is recognised by its type, since the tests hold no pointer to it. The list is
    // captured by reference and must outlive the preview.
    whenModalIs([](QWidget *modal) { return qobject_cast<ui::ReportPreviewDialog *>(modal) != nullptr; },
                [&pages] {
                    // The cast needs no check: the predicate accepted this same active modal
                    // window earlier in the same tick.
                    auto *preview = static_cast<ui::ReportPreviewDialog *>(QApplication::activeModalWidget());
                    // One entry is appended per page, so the size of the list is also the report's
                    // page count.
                    for (const report::Page &page : preview->Pane->document().pages)
                        pages << page.textLines().join(QLatin1Char('\n'));
                    // Ends the preview's event loop; without it the call that opened the preview
                    // would not return to the test.
                    preview->reject();
                });
}

// Gives the tests a started program whose database holds one active vehicle, number 5 with
// registration ZG-555-AB. The tests find it in the combo boxes by registration and in VEVID by
// VOZILOID.
class FleetWindows : public StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // looked up here before the data module is used.
        if (HasFatalFailure())
            return;
        DataModule1->ExecSql(
            "INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (5,'Mercedes Actros','ZG-555-AB',1)");
    }

    // Finds the row by the registration within its text, as the combo's order does not follow the
    // vehicle numbers. Without a match it returns -1, which setCurrentIndex takes as no selection,
    // so the editor is then left without a vehicle.
    static int vehicleIndex(TFleetRecordForm *editor, const QString &registration)
    {
        for (int i = 0; i < editor->VoziloCombo->count(); ++i)
            if (editor->VoziloCombo->itemText(i).contains(registration))
                return i;
        return -1;
    }
};

} // namespace

// Takes a service and an insurance from the menu action through list, editor, database and totals,
// then into the printed recapitulation. Both kinds share the table VEVID and differ by TIP, which
// is 0 for a service.
TEST_F(FleetWindows, AServiceAndAnInsuranceEnteredShowInTheirListsWithTotals)
{
    ASSERT_TRUE(ServisiForm && ServisForm && OsiguranjaForm && OsiguranjeForm);
    Form1->action("Action31")->trigger();
    ASSERT_TRUE(ServisiForm->isVisible());
    EXPECT_EQ(ServisiForm->rows()->rowCount(), 0);
    ServisiForm->BitBtn3Click();
    EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("Nema podataka za snimanje!")})) << "and no file dialog";

    // Armed before BitBtn2Click below, which returns only after the editor has closed.
    whenModal(ServisForm, [&] {
        EXPECT_EQ(ServisForm->BitBtn1->text(), QStringLiteral("Dodaj"));
        ServisForm->VoziloCombo->setCurrentIndex(vehicleIndex(ServisForm, QStringLiteral("ZG-555-AB")));
        ServisForm->StanjeKm->setText(QStringLiteral("1000"));
        ServisForm->StanjeKm2->setText(QStringLiteral("800"));
        // The exit handler is called by hand because setText does not emit editingFinished. The
        // second reading, 800, is below the first, 1000, and the difference comes out as 0,00
        // instead of -200.
        ServisForm->StanjeKm2Exit();
        EXPECT_EQ(ServisForm->DeltaKm->text(), QStringLiteral("0,00"));
        ServisForm->DeltaKm->setText(QStringLiteral("500"));
        // The calculation also runs the other way: 1000 plus a difference of 500 puts 1500,00 in
        // the second reading, which replaces the 800.
        ServisForm->DeltaKmExit();
        EXPECT_EQ(ServisForm->StanjeKm2->text(), QStringLiteral("1500,00"));
        ServisForm->CijenaUk->setText(QStringLiteral("1250,50"));
        ServisForm->RSati->setText(QStringLiteral("2,5"));
        ServisForm->Firma->setEditText(QStringLiteral("Auto Čakovec"));
        ServisForm->ShortOpis->setText(QStringLiteral("Zamjena ulja"));
        QTest::mouseClick(ServisForm->BitBtn1, Qt::LeftButton);
    });
    ServisiForm->BitBtn2Click();
    ASSERT_EQ(ServisiForm->rows()->rowCount(), 1);
    EXPECT_EQ(ServisiForm->rows()->index(0, 1).data().toString(), QStringLiteral("ZG-555-AB"));
    // With a single row the totals equal its own figures, regrouped for display: 1250,50 typed
    // becomes 1.250,50, and 2,5 hours become 2,50.
    EXPECT_EQ(ServisiForm->ServisiUk->text(), QStringLiteral("1.250,50"));
    EXPECT_EQ(ServisiForm->ServisiSati->text(), QStringLiteral("2,50"));
    // Checks that the reading derived from the difference was stored, not the 800 typed first.
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM VEVID WHERE TIP=0 AND VOZILOID=5 AND STANJEKM2=1500"), 1);

    Form1->action("Action32")->trigger();
    whenModal(OsiguranjeForm, [&] {
        OsiguranjeForm->VoziloCombo->setCurrentIndex(vehicleIndex(OsiguranjeForm, QStringLiteral("ZG-555-AB")));
        // Index 1 is the entry the list later names "Kasko osiguranje" in column 7.
        OsiguranjeForm->OsiguranjeTip->setCurrentIndex(1);
        OsiguranjeForm->DaSljedeci->setChecked(true);
        OsiguranjeForm->CijenaUk->setText(QStringLiteral("3000"));
        OsiguranjeForm->Firma->setEditText(QStringLiteral("Croatia osiguranje"));
        QTest::mouseClick(OsiguranjeForm->BitBtn1, Qt::LeftButton);
    });
    OsiguranjaForm->BitBtn2Click();
    ASSERT_EQ(OsiguranjaForm->rows()->rowCount(), 1);
    EXPECT_EQ(OsiguranjaForm->rows()->index(0, 7).data().toString(), QStringLiteral("Kasko osiguranje"));
    EXPECT_EQ(OsiguranjaForm->ServisiUk->text(), QStringLiteral("3.000,00"));
    EXPECT_EQ(OsiguranjaForm->NumStavki->text(), QStringLiteral("1"));

    // The recapitulation sums up as the list does.
    QStringList pages;
    whenPreviewed(pages);
    ServisiForm->BitBtn4Click();
    ASSERT_EQ(pages.size(), 1);
    // The expected line is built from the list's own total labels, "2,50" and "1.250,50", so the
    // report and the window cannot drift apart unnoticed.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ukupno sati/cijena: ") + ServisiForm->ServisiSati->text()
                                  + QLatin1Char(' ') + ServisiForm->ServisiUk->text()))
        << qPrintable(pages[0]);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Broj stavki u popisu: 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Str. 1 od 1")));
    // whenPreviewed appends, so the service report's page has to go before the insurance report is
    // read.
    pages.clear();
    whenPreviewed(pages);
    OsiguranjaForm->BitBtn4Click();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Rekapitulacija osiguranja vozila")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ukupno: 3.000,00"))) << qPrintable(pages[0]);

    // Deleting asks first and then removes the marked row.
    prompts.answers.enqueue(true);
    // The answer is queued beforehand because the question is asked and answered within this call.
    // The test selects no row itself: the one left by the save has to count as marked.
    ServisiForm->DeleteClick();
    EXPECT_EQ(ServisiForm->rows()->rowCount(), 0);
    // The TIP=0 filter keeps the insurance entered above, which is in the same table, out of the
    // count.
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM VEVID WHERE TIP=0"), 0);
    EXPECT_EQ(prompts.questions.value(0),
              QStringLiteral("Jeste li sigurni da želite obrisati označeni servis iz evidencije?"));
}

// Runs one table of bad inputs through four checks: not a number, out of range, not a whole
// number, and an end date before its start. The message has to name the field and quote what was
// typed.
TEST_F(FleetWindows, InputThatCannotBeReadIsRefusedNamedAndNothingIsWritten)
{
    // One refusal: the editor to use, the step that spoils an otherwise acceptable entry, and the
    // exact UTF-8 message expected, which also labels a failure.
    struct Case {
        TFleetRecordForm *editor;
        std::function<void(TFleetRecordForm *)> type;
        const char *message;
    };
    const Case cases[] = {
        {ServisForm, [](TFleetRecordForm *e) { e->StanjeKm->setText("12o00"); },
         "Polje „Stanje km“: „12o00“ nije broj."},
        {ServisForm, [](TFleetRecordForm *e) { e->RSati->setText("2,5,"); }, "Polje „Radnih sati“: „2,5,“ nije broj."},
        {OsiguranjeForm, [](TFleetRecordForm *e) { e->CijenaUk->setText("12a"); },
         "Polje „Ukupni iznos“: „12a“ nije broj."},
        {OsiguranjeForm, [](TFleetRecordForm *e) { e->PDV->setText("-1"); },
         "Polje „Ukupno PDV“: „-1“ nije između 0 i 1.000.000.000.000."},
        {PeriodickiForm, [](TFleetRecordForm *e) { e->TrajeNovo->setText("abc"); },
         "Polje „Traje (mjeseci)“: „abc“ nije cijeli broj."},
        {RegistracijaForm,
         [](TFleetRecordForm *e) {
             // The two dates are one day apart, 1 March against 28 February 2025, the smallest
             // step that puts the end before the start.
             e->Datum->setDate(QDate(2025, 3, 1));
             e->SljedeciDatum->setDate(QDate(2025, 2, 28));
         },
         "„Vrijedi do“ (28.02.2025.) je prije „Datum“ (01.03.2025.)."},
        {ServisForm,
         [](TFleetRecordForm *e) {
             e->Datum->setDate(QDate(2025, 3, 1));
             e->DaSljedeci->setChecked(true);
             e->SljedeciDatum->setDate(QDate(2024, 3, 1));
         },
         "„Datum sljedećeg servisa“ (01.03.2024.) je prije „Datum servisa“ (01.03.2025.)."},
    };
    for (const Case &c : cases) {
        // Tag -1 makes the editor start a new record. It is set again for every case because the
        // same editor serves several of them.
        setTag(c.editor, -1);
        c.editor->PresetVehicleId = 5;
        // Shown with show() and not exec(), so the loop keeps control and can call the save
        // handler directly.
        c.editor->show();
        // A vehicle is chosen so that its absence cannot be the reason for the refusal.
        c.editor->VoziloCombo->setCurrentIndex(vehicleIndex(c.editor, QStringLiteral("ZG-555-AB")));
        c.type(c.editor);
        // Leaving a field keeps what cannot be read as it was typed.
        for (QLineEdit *edit : c.editor->findChildren<QLineEdit *>())
            emit edit->editingFinished();
        // Cleared after the fields are left and just before saving, so the comparison below covers
        // the save alone and allows exactly one message.
        prompts.messages.clear();
        EXPECT_FALSE(c.editor->BitBtn1Click()) << c.message;
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
        // Counts the whole table, which the cases share: a row written by one case would fail the
        // later ones too.
        EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM VEVID"), 0) << c.message;
        c.editor->hide();
    }
}

// Follows the end date through three states: computed freely, set by hand and kept after a "no",
// then replaced after a "yes".
TEST_F(FleetWindows, AComputedValidityReplacesATypedOneOnlyWhenAsked)
{
    TFleetRecordForm *editor = PeriodickiForm;
    setTag(editor, -1);
    editor->PresetVehicleId = 5;
    editor->show();
    editor->Datum->setDate(QDate(2025, 1, 31));
    editor->TrajeNovo->setText(QStringLiteral("12"));
    editor->TrajeNovoExit();
    // 31 January 2025 plus 12 months. No answer was queued, and the count of one question further
    // down confirms that this first computation asked nothing.
    EXPECT_EQ(editor->SljedeciDatum->date(), QDate(2026, 1, 31)) << "computed while the user set none";
    editor->SljedeciDatum->setDate(QDate(2026, 6, 30)); // typed by the user
    editor->TrajeNovo->setText(QStringLiteral("24"));
    prompts.answers.enqueue(false);
    editor->TrajeNovoExit();
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions[0].startsWith(QString::fromUtf8("„Vrijedi do“ je upisan ručno (30.06.2026.)")))
        << qPrintable(prompts.questions[0]);
    EXPECT_EQ(editor->SljedeciDatum->date(), QDate(2026, 6, 30));
    // Leaving the start date triggers the same computation as leaving the months. The date still
    // counts as set by hand after the refusal, so the question comes again; now 31 January 2025
    // plus 24 months gives 31 January 2027.
    prompts.answers.enqueue(true);
    editor->DatumExit();
    EXPECT_EQ(editor->SljedeciDatum->date(), QDate(2027, 1, 31));
    // Unreadable months compute nothing and stay for the save to name.
    editor->TrajeNovo->setText(QStringLiteral("abc"));
    editor->TrajeNovoExit();
    EXPECT_EQ(editor->TrajeNovo->text(), QStringLiteral("abc"));
    EXPECT_EQ(editor->SljedeciDatum->date(), QDate(2027, 1, 31));
    editor->hide();
}

// "Registracija vozila" as a user fills in its dates: "Vrijedi do" takes typing at a click into its year while the
// cursor stood in "Vrijeme", and two parts of "Datum" edited one after the other each keep their digits.
TEST_F(FleetWindows, TheRegistrationsDatesTakeTypingWhereTheyAreClicked)
{
    TFleetRecordForm *editor = RegistracijaForm;
    QTime time;
    whenModal(editor, [&] {
        editor->activateWindow();
        // Key presses reach a focused field only in an active window, so the steps below depend on
        // this wait.
        if (!QTest::qWaitForWindowActive(editor)) {
            ADD_FAILURE() << "the editor never came to the front";
            // Closing the dialog before leaving the step lets exec() below return; otherwise the
            // test would hang instead of failing.
            editor->reject();
            return;
        }
        editor->VoziloCombo->setCurrentIndex(vehicleIndex(editor, QStringLiteral("ZG-555-AB")));
        editor->Datum->setDate(QDate(2026, 12, 14));
        editor->SljedeciDatum->setDate(QDate(2027, 12, 14));
        // Remembered to be compared after the save: digits that went to the time field, which has
        // the focus just before the click, would change it.
        time = editor->Vrijeme->time();
        editor->Vrijeme->setFocus(Qt::TabFocusReason);
        // Position 8 of "14.12.2027." lies in the year, which takes up characters 6 to 9.
        clickInDate(editor->SljedeciDatum, 8);
        EXPECT_EQ(QApplication::focusWidget(), editor->SljedeciDatum);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2028"));
        EXPECT_EQ(editor->SljedeciDatum->text(), QStringLiteral("14.12.2028."));

        clickInDate(editor->Datum, 0, true);
        QTest::keyClicks(editor->Datum, QStringLiteral("15"));
        // Position 4 lies in the month. The day typed just before must survive this second edit,
        // so 14.12.2026. becomes 15.12.2026. and then 15.03.2026.
        clickInDate(editor->Datum, 4, true);
        QTest::keyClicks(editor->Datum, QStringLiteral("03"));
        EXPECT_EQ(editor->Datum->text(), QStringLiteral("15.03.2026."));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        if (editor->isVisible())
            editor->reject(); // a refused save fails below
    });
    setTag(editor, -1);
    editor->PresetVehicleId = 5;
    EXPECT_EQ(editor->exec(), QDialog::Accepted);
    EXPECT_EQ(editor->Vrijeme->time(), time);
    QStringList rows;
    // QueryList gives one string per row with the columns joined by the separator, so a single
    // comparison checks both the dates and that exactly one row was written.
    DataModule1->QueryList("SELECT DOD,DDO FROM VEVID", "|", rows);
    EXPECT_EQ(rows, QStringList({"15.03.2026.|14.12.2028."}));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

TEST_F(FleetWindows, DetailsTakeNoMoreThanTheirColumn)
{
    TFleetRecordForm *editor = ServisForm;
    setTag(editor, -1);
    editor->show();
    editor->Opis->setFocus();
    // The 2000 characters arrive in one insertion and are cut to the first 220, not refused as a
    // whole.
    editor->Opis->insertPlainText(QString(2000, u'x')); // a paste
    EXPECT_EQ(editor->Opis->toPlainText().size(), 220);
    EXPECT_EQ(editor->Opis->toolTip(), QString::fromUtf8("Najviše 220 znakova."));
    editor->hide();
}

TEST_F(FleetWindows, TheOtherItemEditorSavesNothingWithoutAVehicle)
{
    ASSERT_TRUE(PeriodickiForm);
    // Recorded inside the step, because the dialog is closed by the time exec() returns.
    bool stayed = false;
    whenModal(PeriodickiForm, [&] {
        PeriodickiForm->Datum->setDate(QDate(2025, 1, 31));
        PeriodickiForm->NazivNovo->setText(QStringLiteral("  Provjera pojasa  "));
        PeriodickiForm->TrajeNovo->setText(QStringLiteral("1"));
        PeriodickiForm->TrajeNovoExit();
        // One month after 31 January 2025 is clamped to the last day of February, the 28th.
        EXPECT_EQ(PeriodickiForm->SljedeciDatum->date(), QDate(2025, 2, 28));
        EXPECT_FALSE(PeriodickiForm->BitBtn1Click());
        stayed = PeriodickiForm->isVisible();
        // Nothing but the vehicle changes between the two attempts, so its absence alone explains
        // the refusal.
        PeriodickiForm->VoziloCombo->setCurrentIndex(vehicleIndex(PeriodickiForm, QStringLiteral("ZG-555-AB")));
        EXPECT_TRUE(PeriodickiForm->BitBtn1Click());
    });
    setTag(PeriodickiForm, -1);
    // No vehicle is offered in advance, so the first save meets an empty choice.
    PeriodickiForm->PresetVehicleId = -1;
    EXPECT_EQ(PeriodickiForm->exec(), QDialog::Accepted);
    EXPECT_TRUE(stayed);
    QStringList rows;
    DataModule1->QueryList("SELECT OPIS2,PODTIP,DDO FROM VEVID WHERE TIP=100", "|", rows);
    // The spaces typed around the name are gone in the stored row.
    EXPECT_EQ(rows, QStringList({"Provjera pojasa|1|28.02.2025."}));
}

TEST_F(FleetWindows, TheStartUpCheckShowsThePanelWhenAnItemIsDue)
{
    ASSERT_TRUE(StatusProvjeraForm);
    // The due date is counted from the real current date, three days ahead, because this test does
    // not replace the check's clock.
    DataModule1->ExecSql(QStringLiteral("INSERT INTO VEVID (TIP,PODTIP,DATUM,DOD,DDO,VOZILOID,REGOZNAKA) VALUES "
                                        "(2,0,'2025-01-01','2025-01-01','%1',5,'ZG-555-AB')")
                             .arg(QDate::currentDate().addDays(3).toString(Qt::ISODate)));
    opcijeForm->AutoStatus->setChecked(true);
    Form1->hide();
    Form1->IstekPanel->hide();
    // The start-up check belongs to the first showing. Hiding the window and setting the flag
    // again lets the next show() go through it with the item in place.
    Form1->FirstShow = true;
    Form1->show();
    // Runs the event loop briefly so that work put off by the showing can finish before the panel
    // is checked.
    QTest::qWait(20);
    EXPECT_TRUE(Form1->IstekPanel->isVisible());
    EXPECT_EQ(StatusProvjeraForm->VisibleItems.size(), 1u);
    EXPECT_TRUE(StatusProvjeraForm->windowTitle().contains(QStringLiteral("[vidljivo = 1 | ukupno =1]")));
}

// Whether any pixel of the cell is close to the colour.
bool cellHasColour(QAbstractItemView *view, const QModelIndex &index, QColor colour)
{
    const QImage shot = view->viewport()->grab().toImage();
    // visualRect answers in viewport coordinates, which is why the viewport is grabbed and not the
    // whole view.
    const QRect cell = view->visualRect(index);
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The three channel differences are added and must stay below 30, which admits
            // slightly blended text edges: (10,10,250) against pure blue gives 10+10+5=25 and
            // matches.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 30)
                return true;
        }
    return false;
}

TEST_F(FleetWindows, TheExpiryCheckMarksItemsDoneAndHidesThemAtTheNextScan)
{
    ASSERT_TRUE(StatusProvjeraForm);
    // Against the fixed date of 10 March 2026 these fall due on 8 March, already past, and 15
    // March, still ahead.
    for (int days : {-2, 5})
        DataModule1->ExecSql(QStringLiteral("INSERT INTO VEVID (TIP,PODTIP,DATUM,DOD,DDO,VOZILOID) VALUES "
                                            "(1,0,'2025-01-01','2025-01-01','%1',5)")
                                 .arg(QDate(2026, 3, 10).addDays(days).toString(Qt::ISODate)));
    // Replaced before the scan, so that the result does not depend on the day the test runs.
    StatusProvjeraForm->Today = [] { return QDate(2026, 3, 10); };
    setTag(StatusProvjeraForm, -1);
    StatusProvjeraForm->show();
    StatusProvjeraForm->ScanItems(-1);
    ASSERT_EQ(StatusProvjeraForm->VTStavke->topLevelItemCount(), 2);
    QTreeWidgetItem *first = StatusProvjeraForm->VTStavke->topLevelItem(0);
    EXPECT_EQ(first->text(2), QStringLiteral("Osiguranje [Obavezno osiguranje]"));
    EXPECT_FALSE(first->font(3).bold()) << "past due";
    EXPECT_TRUE(StatusProvjeraForm->VTStavke->topLevelItem(1)->font(3).bold()) << "within the warning days";
    // The make and type follow the registration in blue.
    StatusProvjeraForm->VTStavke->clearSelection();
    // A selected or current row may be painted in highlight colours, which would hide the blue
    // being looked for.
    StatusProvjeraForm->VTStavke->setCurrentItem(nullptr);
    const QModelIndex vehicle = StatusProvjeraForm->VTStavke->model()->index(1, 0);
    EXPECT_TRUE(cellHasColour(StatusProvjeraForm->VTStavke, vehicle, QColor(Qt::blue)));
    StatusProvjeraForm->VTStavke->setCurrentItem(first);
    // Mark works on the current item, hence the selection just above. It writes ALERT and the
    // fixed date as FINDATUM at once, while the row stays in the list.
    StatusProvjeraForm->Mark(registers::DueMark::DoneToday);
    EXPECT_EQ(first->text(5), QStringLiteral("DA")) << "stays listed until the next scan";
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM VEVID WHERE ALERT=1 AND FINDATUM='2026-03-10'"), 1);
    // Changing the filter scans again. The item marked done drops out of the visible count but
    // remains in the total, giving 1 of 2.
    StatusProvjeraForm->FilterComboChange();
    EXPECT_EQ(StatusProvjeraForm->VTStavke->topLevelItemCount(), 1);
    EXPECT_TRUE(StatusProvjeraForm->windowTitle().endsWith(QStringLiteral("[vidljivo = 1 | ukupno =2]")));
    StatusProvjeraForm->hide();
}

// The service editor lists the vehicles by make and registration in Croatian order, as the vehicle register does,
// not in the order they were added.
TEST_F(FleetWindows, TheServiceEditorListsVehiclesInCroatianOrder)
{
    // The order of adding differs from the order expected. Čelik belongs between Citroen and DAF,
    // where plain character codes would put it last, and the two Mercedes are decided by
    // registration, OS before ZG.
    for (const char *sql :
         {"INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (6,'DAF XF','ZG-1-A',1)",
          "INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (7,'Citroen Jumper','ST-2-B',1)",
          "INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (8,'Čelik K','RI-3-C',1)",
          "INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (9,'Mercedes Actros','OS-4-D',1)"})
        DataModule1->ExecSql(QString::fromUtf8(sql));
    Form1->action("Action31")->trigger();
    ASSERT_TRUE(ServisiForm->isVisible());
    QStringList shown;
    whenModal(ServisForm, [&] {
        for (int i = 0; i < ServisForm->VoziloCombo->count(); ++i) {
            const QString row = ServisForm->VoziloCombo->itemText(i);
            // The combo's text holds its fields separated by "||"; the first two, make and
            // registration, are compared.
            shown << row.section(QStringLiteral("||"), 0, 0) + QLatin1Char(' ')
                         + row.section(QStringLiteral("||"), 1, 1);
        }
        // Closes the editor without saving, so the click that opened it can return.
        ServisForm->reject();
    });
    QTest::mouseClick(ServisiForm->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(shown, (QStringList{"Citroen Jumper ST-2-B", QString::fromUtf8("Čelik K RI-3-C"), "DAF XF ZG-1-A",
                                  "Mercedes Actros OS-4-D", "Mercedes Actros ZG-555-AB"}));
}
