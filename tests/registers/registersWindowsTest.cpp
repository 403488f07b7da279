// The register windows opened from the main window's actions on a real database: adding and changing a driver and
// a vehicle through their editors, the lists reloading at once, a failed save keeping the editor open, the
// clipboard copy, the printed list, and a company made, linked and deleted with its links.
#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "analysis/ui/analysisOpener.h"
#include "app/mainWindow.h"
#include "app/startup.h"
#include "dayrecords/core/chartArchive.h"
#include "platform/ui/reportPreviewDialog.h"
#include "registers/core/companyRegister.h"
#include "registers/ui/companyLinksWindow.h"
#include "registers/ui/djelatnici.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/evidencijaVozac.h"
#include "registers/ui/grupa.h"
#include "registers/ui/registerGrid.h"
#include "registers/ui/vozila.h"
#include "registers/ui/vozilo.h"
#include "reports/ui/djelatnikRazdobljeForma.h"
#include "reports/ui/formaDijagram.h"
#include "reports/ui/formaKalendar.h"
#include "reports/ui/formaStatistika.h"
#include "reports/ui/formaVStatistika.h"
#include "reports/ui/frmOverview.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "tests/support/injectedFailure.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs step once a modal window that the test picks is active (the caller then blocks in its exec()).
void whenModalIs(std::function<bool(QWidget *)> picks, std::function<void()> step)
{
    // exec() does not return until its window closes, so the step is set up beforehand and run by
    // a timer inside that window's own event loop. Both functions are captured by value because
    // this function returns before the timer fires; whatever a step itself captures by reference
    // must live until the window is closed.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, picks, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !picks(modal))
            return;
        // The timer stops before the step runs: a step often opens another modal window, whose
        // event loop would fire the timer again and repeat the step. deleteLater is used because
        // the timer owns the connection to the lambda now running.
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

// Call it before the line that opens the window. With nested windows each waiting step runs only
// when its own window is the active modal one, so an outer and an inner step can wait side by
// side.
void whenModal(QWidget *window, std::function<void()> step)
{
    whenModalIs([window](QWidget *modal) { return modal == window; }, std::move(step));
}

// A click through the window system, which drops it when a modal window blocks the button's window.
bool clickArrives(QAbstractButton *button)
{
    // The spy tells whether the click got through: a dropped click leaves the count at 0. The
    // window must already be shown, since the click is sent to its native handle.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QWidget *window = button->window();
    // A window cut to the screen scrolls: the button is brought into view first, as a user would.
    for (QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(button);
    // The position is the centre of the button in window coordinates, taken after the scrolling
    // above, which may have moved the button.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
    return clicked.count() == 1;
}

// Reads what the grid shows, in the order it shows it. A row or column outside the grid gives an
// empty string, because an invalid index has no data.
QString cell(const RegisterGrid *grid, int row, int column)
{
    return grid->rows()->index(row, column).data().toString();
}

class RegisterWindows : public StartedProgramTest {
protected:
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
};

TEST_F(RegisterWindows, DriversAddedAndChangedFromTheMainWindowShowAtOnce)
{
    ASSERT_TRUE(DjelatniciForm && DjelatnikForm);
    // The steps run inside nested event loops, so they mostly collect what they see, and it is
    // compared once the windows have closed. The order of the entries is the order of the indices
    // checked at the end.
    QStringList seen;
    whenModal(DjelatniciForm, [&] {
        TDjelatniciForm *list = DjelatniciForm;
        seen << list->PageControl1->tabText(0);

        // A new driver whose given names do not fit their column: the save fails and the editor stays.
        whenModal(DjelatnikForm, [&] {
            // These two choices are checked in the stored row at the end, as ZAP=1 and POT=1.
            DjelatnikForm->Zap->setCurrentIndex(1);
            DjelatnikForm->Potvrde->setChecked(true);
            DjelatnikForm->Ime->setText(QStringLiteral("Čičak Željko"));
            // 0x017D is the letter Ž; 65 of them are more than the column takes, so the fault
            // comes from the database and not from a check in the editor.
            DjelatnikForm->Ime1->setText(QString(65, QChar(0x017D)));
            DjelatnikForm->RadnoMjesto->setText(QStringLiteral("vozačica"));
            DjelatnikForm->MaticniBroj->setText(QStringLiteral("12ab"));
            // Setting the text from code does not move the focus, so the handler for leaving the
            // field is called by hand.
            DjelatnikForm->MaticniBrojExit();
            seen << DjelatnikForm->MaticniBroj->text();
            // The first attempt calls the handler directly to get its result. The editor must
            // still be visible, and still hold the typed name, for the correction that follows.
            EXPECT_FALSE(DjelatnikForm->BitBtn1Click());
            seen << QString::number(DjelatnikForm->isVisible()) << DjelatnikForm->Ime->text();
            DjelatnikForm->Ime1->setText(QStringLiteral("Željko"));
            // With the one bad field corrected, the same open editor saves. This time the real
            // button is clicked, and the editor closes, which lets the call that opened it return.
            QTest::mouseClick(DjelatnikForm->BitBtn1, Qt::LeftButton);
        });
        // Blocks until the editor has closed, so the next line already reads the reloaded list:
        // its title count and the name in the first row.
        list->BitBtn2Click();
        seen << list->PageControl1->tabText(0) << cell(list->DBGrid1, 0, 2);

        // The next new driver starts from an empty form.
        whenModal(DjelatnikForm, [&] {
            // The same editor object is used again, so its earlier choices could linger. No
            // employment is chosen, the signer box is clear and the button offers to add, not to
            // change.
            seen << QString::number(DjelatnikForm->Zap->currentIndex())
                 << QString::number(DjelatnikForm->Potvrde->isChecked()) << DjelatnikForm->BitBtn1->text();
            DjelatnikForm->reject();
        });
        list->BitBtn2Click();

        // The change starts from the stored driver, and the button text tells this mode from
        // adding.
        whenModal(DjelatnikForm, [&] {
            seen << DjelatnikForm->Ime->text() << DjelatnikForm->BitBtn1->text();
            DjelatnikForm->Kontakt->setText(QStringLiteral("091 222 333"));
            DjelatnikForm->Kartica->setText(QStringLiteral("HR0000012345678"));
            QTest::mouseClick(DjelatnikForm->BitBtn1, Qt::LeftButton);
        });
        list->BitBtn3Click();
        seen << cell(list->DBGrid1, 0, 4) << cell(list->DBGrid1, 0, 5);
        // The handler returns the text it copies. The copy puts a running number in front of the
        // grid's own columns, so the contact, grid column 4, is the sixth field of a copied line.
        seen << list->Kopirajtablicu2Click();

        // The printed list in its preview.
        whenModalIs([](QWidget *modal) { return qobject_cast<ui::ReportPreviewDialog *>(modal) != nullptr; },
                    [&] {
                        // The cast needs no further check, because the picking function above has
                        // already tested that the active modal window is a preview.
                        auto *preview = static_cast<ui::ReportPreviewDialog *>(QApplication::activeModalWidget());
                        seen << QString::number(preview->Pages ? 1 : 0);
                        preview->reject();
                    });
        list->BitBtn5Click();
        // The list has to be closed from within the step, or the action that opened it below would
        // never return.
        list->BitBtn1->click();
    });
    // Opens the list modally and returns after it has closed, so every step above has run by the
    // time the results are compared.
    Form1->action("Action2")->trigger();

    // Checked first because a step that did not run would leave too few entries for the indexing
    // below.
    ASSERT_EQ(seen.size(), 15) << qPrintable(seen.join("\n"));
    EXPECT_EQ(seen[0], QStringLiteral("Popis djelatnika [0]"));
    EXPECT_EQ(seen[1], QString()) << "a registry number with letters empties";
    EXPECT_EQ(seen[2], QStringLiteral("1"));
    EXPECT_EQ(seen[3], QStringLiteral("Čičak Željko")) << "what was typed stays";
    EXPECT_EQ(seen[4], QStringLiteral("Popis djelatnika [1]"));
    EXPECT_EQ(seen[5], QStringLiteral("Čičak Željko"));
    EXPECT_EQ(seen[6], QStringLiteral("-1"));
    EXPECT_EQ(seen[7], QStringLiteral("0"));
    EXPECT_EQ(seen[8], QStringLiteral("Dodaj"));
    EXPECT_EQ(seen[9], QStringLiteral("Čičak Željko"));
    EXPECT_EQ(seen[10], QStringLiteral("Promijeni"));
    EXPECT_EQ(seen[11], QStringLiteral("091 222 333"));
    EXPECT_EQ(seen[12], QStringLiteral("HR0000012345678"));
    EXPECT_EQ(seen[13], QStringLiteral("##\t#\tMBR\tPrezime i ime\tOIB\tKontakt\tKartica\r\n"
                                       "1\t1\t\tČičak Željko\t\t091 222 333\tHR0000012345678\r\n"));
    EXPECT_EQ(seen[14], QStringLiteral("1")) << "the printed list shows in the preview";
    // Only the save that failed may speak; the corrected save, the change, the copy and the print
    // leave no message.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(QStringLiteral("Spremanje nije uspjelo")));
    // The registry number that was emptied is stored as 0, just as in a save without one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI WHERE VOZAC=1 AND ZAP=1 AND POT=1 AND MBR='0'"), 1);
}

// Every list of names the user reads is in Croatian order: Č, Ć, Đ, Š, Ž where a reader looks for them.
TEST_F(RegisterWindows, ListsOfNamesAreInCroatianOrder)
{
    ASSERT_TRUE(DjelatniciForm && VozilaForm);
    // Exactly the reverse of the expected order, so a list sorted by id or by insertion fails. The
    // C pair matters most: by character code Č would come after Z, and with accents ignored the Č
    // name would come before the C name.
    const char *const names[] = {"Žužić Ana", "Zorić Ivo", "Šimić Ivo", "Sever Ana",
                                 "Đurić Ana", "Dukić Ana", "Čakić Ivo", "Cvitan Ivo"};
    int id = 500;
    for (const char *name : names) {
        // Raised before use, so the names get 501 to 508 and the last but one gets 507, the key
        // looked up at the end.
        ++id;
        DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,POT) VALUES (%1,'%2',1,1)")
                                 .arg(id)
                                 .arg(QString::fromUtf8(name)));
        // Both %1 are filled by the same arg() call, so the registration carries the id while the
        // name goes in as the make.
        DataModule1->ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA) VALUES (%1,'%2','ZG-%1')")
                                 .arg(id)
                                 .arg(QString::fromUtf8(name)));
        DataModule1->ExecSql(
            QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV) VALUES (%1,'%2')").arg(id).arg(QString::fromUtf8(name)));
    }
    const QStringList expected = {"Cvitan Ivo", "Čakić Ivo", "Dukić Ana", "Đurić Ana",
                                  "Sever Ana",  "Šimić Ivo", "Zorić Ivo", "Žužić Ana"};
    // Cuts the text before the first "||" from each item, which is the name in all the lists that
    // use this helper.
    const auto firstFields = [](const QStringList &rows) {
        QStringList first;
        for (const QString &row : rows)
            first << row.section(QStringLiteral("||"), 0, 0);
        return first;
    };
    const auto column = [](const RegisterGrid *grid, int c) {
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r)
            shown << cell(grid, r, c);
        return shown;
    };
    // The rows were inserted behind the windows' backs, without the notice a save gives, so both
    // lists are loaded by hand.
    DjelatniciForm->LoadList();
    VozilaForm->LoadList();
    const std::pair<const char *, QStringList> lists[] = {
        {"driver register", column(DjelatniciForm->DBGrid1, 2)},
        {"vehicle register", column(VozilaForm->DBGrid1, 2)},
        {"companies", firstFields(registers::CompanyItems(*DataModule1))},
        {"linkable drivers", firstFields(registers::LinkableItems(*DataModule1, registers::LinkKind::Drivers))},
        {"chart drivers", firstFields(ChartDriverRows(*DataModule1, false, -1))},
        {"scan drivers", firstFields(ScanDialogDriverRows(*DataModule1, false))},
    };
    for (const auto &[what, shown] : lists)
        EXPECT_EQ(shown, expected) << what;
    // The grid's row number and current record follow the shown order.
    EXPECT_EQ(cell(DjelatniciForm->DBGrid1, 1, 0), QStringLiteral("2"));
    // Selects the second shown row. If the grid took its current record from the unsorted query,
    // the name and the key would belong to another row.
    DjelatniciForm->DBGrid1->setCurrentIndex(DjelatniciForm->DBGrid1->rows()->index(1, 0));
    EXPECT_EQ(DjelatniciForm->DBGrid1->currentValue(QStringLiteral("IMEPREZIME")), QStringLiteral("Čakić Ivo"));
    EXPECT_EQ(DjelatniciForm->DBGrid1->currentKey(), 507);
}

TEST_F(RegisterWindows, VehiclesAddedAndChangedFromTheMainWindow)
{
    ASSERT_TRUE(VozilaForm && VoziloForm);
    QStringList seen;
    whenModal(VozilaForm, [&] {
        TVozilaForm *list = VozilaForm;
        seen << list->Uvjet->currentText();
        whenModal(VoziloForm, [&] {
            // The empty form is saved first: without a make the handler returns false and the
            // editor stays open. The seat count read here is the 2 a new vehicle starts with.
            seen << QString::number(VoziloForm->BitBtn1Click()) << VoziloForm->BrojSjedala->text();
            VoziloForm->Tip->setText(QStringLiteral("Scania R450"));
            VoziloForm->Oznaka->setText(QStringLiteral("ZG-1234-AB"));
            // The position in the list is also the stored kind: 8 shows as "Tegljač" in the grid
            // and is found as VRSTA=8 at the end.
            VoziloForm->Vrsta->setCurrentIndex(8);
            VoziloForm->masa->setText(QStringLiteral("12.500,75"));
            QTest::mouseClick(VoziloForm->BitBtn1, Qt::LeftButton);
        });
        list->BitBtn2Click();
        // Taken after the editor has closed: the title count, the kind in column 7 and the total
        // number of vehicles have all followed the save.
        seen << list->PageControl1->tabText(0) << cell(list->DBGrid1, 0, 7) << list->UkVozila->text();

        whenModal(VoziloForm, [&] {
            seen << VoziloForm->windowTitle() << VoziloForm->masa->text();
            // Clears the activity mark, which the final query finds as AKTIVNOALL=0.
            VoziloForm->CheckBox1->setChecked(false);
            QTest::mouseClick(VoziloForm->BitBtn1, Qt::LeftButton);
        });
        list->BitBtn3Click();
        // The list still shows inactive vehicles, so the row is there with its mark off while the
        // count of active vehicles has dropped to 0.
        seen << cell(list->DBGrid1, 0, 2) << QString::number(list->DBGrid1->activeAt(0)) << list->VAkVozila->text();
        // Limits the list to active vehicles, and the only one is now inactive, so the title count
        // goes to 0.
        list->Aktiv->click();
        seen << list->PageControl1->tabText(0);
        list->reject();
    });
    Form1->action("Action3")->trigger();

    ASSERT_EQ(seen.size(), 12) << qPrintable(seen.join("\n"));
    EXPECT_EQ(seen[0], QStringLiteral("Sva vozila"));
    EXPECT_EQ(seen[1], QStringLiteral("0")) << "a blank make is refused";
    EXPECT_EQ(seen[2], QStringLiteral("2"));
    EXPECT_EQ(seen[3], QStringLiteral("Popis vozila [1]"));
    EXPECT_EQ(seen[4], QStringLiteral("Tegljač"));
    EXPECT_EQ(seen[5], QStringLiteral("1"));
    // Only the beginning of the title is compared, since the id in it is given by the database.
    EXPECT_TRUE(seen[6].startsWith(QStringLiteral("Podaci o vozilu [ID=")));
    EXPECT_EQ(seen[7], QStringLiteral("12.500,75"));
    EXPECT_EQ(seen[8], QStringLiteral("Scania R450"));
    EXPECT_EQ(seen[9], QStringLiteral("0")) << "shown inactive";
    EXPECT_EQ(seen[10], QStringLiteral("0"));
    EXPECT_EQ(seen[11], QStringLiteral("Popis vozila [0]"));
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Niste unijeli marku i tip vozila!")});
    // The mass typed as "12.500,75" is matched as a number here, so a lost dot or comma would find
    // no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO WHERE AKTIVNOALL=0 AND VRSTA=8 AND MASA=12500.75"), 1);
}

TEST_F(RegisterWindows, TheModalListsOpenTheHubAndTheVehicleStatisticsReadyForInput)
{
    ASSERT_TRUE(DjelatniciForm && VozilaForm && VozacEvidencija && vStatistikaForm);
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (5,'Horvat Ivo',1)"));
    DataModule1->ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,OZNAKA,MARKAITIP) VALUES (6,'ZG-6-A','MAN')"));
    // Pairs each modal list with the grid that needs a current row, the call that opens a second
    // window from it, and the window expected to open.
    struct Case {
        QWidget *list;
        RegisterGrid *grid;
        std::function<void()> open;
        QWidget *opened;
    };
    const QList<Case> cases = {
        {DjelatniciForm, DjelatniciForm->DBGrid1, [] { DjelatniciForm->Vozaevizbornik1Click(); }, VozacEvidencija},
        {VozilaForm, VozilaForm->DBGrid1, [] { VozilaForm->Aktivnostiuzvozilo1Click(); }, vStatistikaForm},
    };
    for (const Case &c : cases) {
        QWidget *takesInput = nullptr;
        // Opening is followed by processEvents so that the new window is really shown before the
        // active modal window is read. Both windows are then closed, the upper one first, which
        // lets showModal below return.
        whenModal(c.list, [&] {
            c.grid->setCurrentIndex(c.grid->rows()->index(0, 0));
            c.open();
            QApplication::processEvents();
            takesInput = QApplication::activeModalWidget();
            c.opened->close();
            c.list->close();
        });
        showModal(c.list);
        // If the opened window were not modal itself, the list beneath would still be the active
        // modal window and would swallow all input meant for the new one.
        EXPECT_EQ(takesInput, c.opened) << c.opened->objectName().toStdString();
    }
    // Opened with no modal window under it, it blocks nothing.
    MatchOpenerModality(VozacEvidencija);
    EXPECT_EQ(VozacEvidencija->windowModality(), Qt::NonModal);
}

TEST_F(RegisterWindows, EveryWindowTheHubOpensFromTheModalDriverListTakesClicks)
{
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (5,'Horvat Ivo',1)"));
    // Either of two forms may serve as the analysis window. Which one is visible is decided at
    // each call, so it has to be asked after the hub has opened it and not when the table is
    // built.
    const auto analysis = [] {
        return Analiza2015Form->isVisible() ? static_cast<AnalysisWindow *>(Analiza2015Form)
                                            : static_cast<AnalysisWindow *>(AnalizaForm);
    };
    // The button is kept as a member pointer and the windows as functions, so each is looked up at
    // the moment of use.
    struct Case {
        QPushButton *TVozacEvidencija::*opens;
        std::function<QWidget *()> window;
        std::function<QAbstractButton *()> refresh;
    };
    const QList<Case> cases = {
        {&TVozacEvidencija::BitBtn3, [] { return CalendarForm; }, [] { return CalendarForm->BitBtn1; }},
        {&TVozacEvidencija::BitBtn5, [] { return RazdobljeForm; }, [] { return RazdobljeForm->BitBtn1; }},
        {&TVozacEvidencija::BitBtn6, [] { return frmOverview; }, [] { return frmOverview->BitBtn2; }},
        {&TVozacEvidencija::BitBtn7, analysis, [analysis] { return analysis()->BitBtn1; }},
        {&TVozacEvidencija::BitBtn8, [] { return DiagramForm; }, [] { return DiagramForm->BitBtn1; }},
        {&TVozacEvidencija::BitBtn9, [] { return StatistikaForm; }, [] { return StatistikaForm->BitBtn1; }},
    };
    // The second time every one of them is already open from the main window when the hub opens it again.
    for (const bool alreadyOpen : {false, true}) {
        // The analysis is opened through its own function because that call decides which of the
        // two forms is shown; the others can be shown directly. A window already open without
        // modality must still become usable when the modal hub opens it again.
        if (alreadyOpen) {
            for (QWidget *w : QList<QWidget *>{CalendarForm, RazdobljeForm, frmOverview, DiagramForm, StatistikaForm})
                showModeless(w);
            OpenAnalysisForDriver(5);
        }
        whenModal(DjelatniciForm, [&] {
            DjelatniciForm->DBGrid1->setCurrentIndex(DjelatniciForm->DBGrid1->rows()->index(0, 0));
            DjelatniciForm->Vozaevizbornik1Click();
            QApplication::processEvents();
            for (const Case &c : cases) {
                // This also checks the way back: from the second case on, the hub must take clicks
                // again after the window it opened has been closed.
                EXPECT_TRUE(clickArrives(VozacEvidencija->*c.opens)) << alreadyOpen;
                QApplication::processEvents();
                QWidget *opened = c.window();
                ASSERT_TRUE(opened && opened->isVisible()) << alreadyOpen;
                // A click on a button inside the opened window is the real proof that no modal
                // window beneath blocks it.
                EXPECT_TRUE(clickArrives(c.refresh())) << opened->objectName().toStdString() << " " << alreadyOpen;
                QApplication::processEvents();
                // Closed before the next case, so that the hub is once more the window that takes
                // input.
                opened->close();
            }
            VozacEvidencija->close();
            DjelatniciForm->close();
        });
        showModal(DjelatniciForm);
        // A window left modal here would block the second round and whatever runs after it.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The clicks ran whatever those buttons do, and the messages from that are not what is tested
    // here.
    prompts.messages.clear();
}

TEST_F(RegisterWindows, VehicleNumbersThatCannotBeReadAreRefusedNamed)
{
    struct Case {
        QLineEdit *TVoziloForm::*field;
        const char *typed, *message;
    };
    // Each row breaks one field in one way: no number at all, no whole number, or a number out of
    // range. The message must name the field and quote the text as typed.
    const Case cases[] = {
        {&TVoziloForm::masa, "abc", "Polje „Masa“: „abc“ nije broj."},
        {&TVoziloForm::GodPro, "19x5", "Polje „Godina proizvodnje“: „19x5“ nije cijeli broj."},
        {&TVoziloForm::Ukupno, "99999999999", "Polje „Ukupna masa“: „99999999999“ nije između 0 i 999.999."},
        {&TVoziloForm::BrojSjedala, "2a", "Polje „Broj sjedala“: „2a“ nije cijeli broj."},
        {&TVoziloForm::GodPrveReg, "1850", "Polje „Godina prve registracije“: „1850“ nije između 1900 i %1."},
    };
    for (const Case &c : cases) {
        // The tag carries the id of the vehicle to edit, and -1 means a new one. It is set before
        // the window is shown. Each round expects exactly one message, which holds only if showing
        // the form this way clears the bad field of the round before.
        setTag(VoziloForm, -1);
        // Shown without exec(), so the save handler can be called in line and no step has to wait
        // for a modal window.
        VoziloForm->show();
        VoziloForm->Tip->setText(QStringLiteral("Scania R450"));
        VoziloForm->Oznaka->setText(QString::fromUtf8("ZG-1234-ČŠ"));
        (VoziloForm->*c.field)->setText(QString::fromLatin1(c.typed));
        prompts.messages.clear();
        EXPECT_FALSE(VoziloForm->BitBtn1Click()) << c.typed;
        // Only the last message has a %1, for the latest allowed year, which is next year. For the
        // others arg() finds no place to fill and returns the text unchanged.
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message).arg(QDate::currentDate().year() + 1)});
        EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 0) << c.typed;
        EXPECT_TRUE(VoziloForm->isVisible()) << "the editor stays open with what was typed";
        VoziloForm->hide();
    }
    // A note longer than its column is limited as it is pasted, not cut at the save.
    VoziloForm->Napomena->insertPlainText(QString(5000, u'n'));
    EXPECT_EQ(VoziloForm->Napomena->toPlainText().size(), 4000);
}

TEST_F(RegisterWindows, ACompanyMadeLinkedAndDeletedWithItsLinks)
{
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB) VALUES (5,'Horvat Ivo','123')"));
    DataModule1->ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA) VALUES (6,'MAN','ST-1-A')"));
    Form1->action("TvrtkeVozaciAction")->trigger();
    ASSERT_TRUE(TvrtkeVozaci && TvrtkeVozaci->isVisible());
    TTvrtkeVozaci *w = TvrtkeVozaci;
    EXPECT_EQ(w->VPopis->count(), 1);
    w->VPopisDblClick(); // no company yet: nothing
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRVOZACI"), 0);

    // The first attempt has no name and is refused with the message checked at the end of the
    // test; the second, in the same open editor, stores the company.
    whenModal(GrupaForm, [&] {
        EXPECT_FALSE(GrupaForm->BitBtn1Click());
        GrupaForm->Ime->setText(QStringLiteral("Prijevoz Šušnjar"));
        GrupaForm->TvKartica->setText(QStringLiteral("HRC123"));
        QTest::mouseClick(GrupaForm->BitBtn1, Qt::LeftButton);
    });
    w->BitBtn3Click();
    ASSERT_EQ(w->TPopis->count(), 1);
    // The new company has to be the current row, because a double click on a driver links that
    // driver to the current company.
    EXPECT_EQ(w->TPopis->currentRow(), 0);
    w->VPopisDblClick();
    w->VPopisDblClick();
    ASSERT_EQ(w->Popis->count(), 1) << "a pair is linked once";
    EXPECT_TRUE(w->Popis->item(0)->text().startsWith(QStringLiteral("Horvat Ivo||")));

    // The second links window opens while the first is still open. It must list the company made
    // there and have it current, since the double click below links without choosing a company.
    Form1->action("TvrtkeVozilaAction")->trigger();
    ASSERT_TRUE(TvrtkeVozila && TvrtkeVozila->isVisible());
    EXPECT_EQ(TvrtkeVozila->TPopis->count(), 1);
    TvrtkeVozila->VPopisDblClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRVOZILO"), 1);

    // Queued before the deletion, which asks for confirmation and takes its answer from this
    // queue.
    prompts.answers.enqueue(true);
    w->BitBtn4Click();
    EXPECT_EQ(prompts.questions,
              QStringList{QStringLiteral("Jeste li sigurni da želite obrisati tvrtku? Podatke nije moguće vratiti!")});
    // Neither list was reloaded by hand: the window has to drop the company and its linked driver
    // by itself.
    EXPECT_EQ(w->TPopis->count(), 0);
    EXPECT_EQ(w->Popis->count(), 0);
    // One sum over the company and both link tables: 0 means that the links made in the other
    // window went as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRUPE") + count("SELECT COUNT(*) FROM GRVOZACI")
                  + count("SELECT COUNT(*) FROM GRVOZILO"),
              0);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Niste unijeli naziv tvrtke!")});
}

} // namespace

namespace {

TEST(DriverEditor, NameAidsAndTheJobTitleRule)
{
    TDjelatnikForm editor;
    // The spaces around the name are there to show which aids trim: filling and swapping do not,
    // tidying does.
    editor.Ime1->setText(QStringLiteral(" Željko "));
    editor.Pre1->setText(QStringLiteral("Čičak"));
    // Leaving the surname field joins the surname, one space and the given names. The given names
    // begin with a space of their own, hence the two spaces in the middle and the one at the end.
    editor.Pre1Exit();
    EXPECT_EQ(editor.Ime->text(), QStringLiteral("Čičak  Željko ")) << "only an empty name is filled, untrimmed";
    // Tidies the full name: the outer spaces go and the double one inside becomes single.
    editor.Image2Click();
    EXPECT_EQ(editor.Ime->text(), QStringLiteral("Čičak Željko"));
    // Swaps the two name parts as they stand, spaces included.
    editor.Image1Click();
    EXPECT_EQ(editor.Ime1->text(), QStringLiteral("Čičak"));
    EXPECT_EQ(editor.Pre1->text(), QStringLiteral(" Željko "));
    editor.Pre1Exit();
    EXPECT_EQ(editor.Ime->text(), QStringLiteral("Čičak Željko")) << "a name already there stays";

    const std::pair<const char *, bool> titles[] = {{"VOZAČICA", true}, {"vozac", true}, {"vozač kamiona", false}};
    for (const auto &[title, ticks] : titles) {
        // Cleared in every round so that a tick can only come from the title being tried, not from
        // the one before.
        editor.Vozac->setChecked(false);
        editor.RadnoMjesto->setText(QString::fromUtf8(title));
        editor.RadnoMjestoExit();
        EXPECT_EQ(editor.Vozac->isChecked(), ticks) << title;
    }
    // The title left from the loop is "vozač kamiona", which is no driver title, so the handler
    // would have reason to clear the box if it ever did.
    editor.Vozac->setChecked(true);
    editor.RadnoMjestoExit();
    EXPECT_TRUE(editor.Vozac->isChecked()) << "the rule never clears the box";
}

// Dates the office does not know stay unknown: saving other changes stores none, and Delete empties a known one.
TEST(DriverEditor, UnknownDatesStayBlankAndAreStoredAsNone)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen());
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,ZAPOD,DATROD) VALUES "
                                        "(101,'Bez Datuma',1,NULL,NULL)"));
    // The ids of both stored drivers are above 100. This leaves the numbers below 100 to the
    // driver added later, which is found by that limit.
    DataModule1->ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,ZAPOD,DATROD) VALUES "
                                        "(102,'S Datumima',1,'2010-03-01','1980-07-15')"));
    struct Case {
        int id;
        bool clearBirth;
        const char *stored; // ZAPOD|DATROD as stored after the save, "-" for none
    };
    // One driver without dates, one with both, the same one with the birth date deleted, and a new
    // one whose dates are never touched. The second case must run before the third, which removes
    // the date for good.
    const Case cases[] = {
        {101, false, "-|-"}, {102, false, "2010-03-01|1980-07-15"}, {102, true, "2010-03-01|-"}, {-1, false, "-|-"}};
    for (const Case &c : cases) {
        TDjelatnikForm editor;
        setTag(&editor, c.id);
        QStringList shown;
        // Runs once the event loop of exec() has started, so the form is loaded by then. Tying it
        // to the editor cancels it if the editor goes first.
        QTimer::singleShot(0, &editor, [&] {
            shown << editor.DatZaposlen->text().trimmed() << editor.DRodenja->text().trimmed();
            if (c.id == -1)
                editor.Ime->setText(QStringLiteral("Novi Vozač"));
            editor.Kontakt->setText(QStringLiteral("091 222 333"));
            if (c.clearBirth) {
                // The key press is meant for the date field, so the field gets the focus first, as
                // it would for a user.
                editor.DRodenja->setFocus();
                QTest::keyClick(editor.DRodenja, Qt::Key_Delete);
            }
            if (!editor.BitBtn1Click())
                editor.reject(); // a refused save fails the case below
        });
        // A refused save ends in reject() above, so exec() still returns and the case fails here
        // instead of hanging.
        EXPECT_EQ(editor.exec(), QDialog::Accepted) << c.id;
        if (c.id != 102) {
            EXPECT_EQ(shown, (QStringList{QString(), QString()})) << "unknown dates show blank, not today";
        }
        // The editor does not hand back the id of a new driver, so it is looked up as the highest
        // one below 100.
        const int id = c.id == -1
                           ? DataModule1->QueryInt(QStringLiteral("SELECT MAX(IDDJ) FROM DJELATNICI WHERE IDDJ<100"))
                           : c.id;
        QStringList stored;
        // The "-" stands for NULL, which would otherwise look the same as an empty text. The cast
        // gives each date as year, month and day.
        DataModule1->QueryList(QStringLiteral("SELECT COALESCE(CAST(ZAPOD AS VARCHAR(10)),'-'),"
                                              " COALESCE(CAST(DATROD AS VARCHAR(10)),'-') FROM DJELATNICI WHERE IDDJ=")
                                   + QString::number(id),
                               QStringLiteral("|"), stored);
        EXPECT_EQ(stored, QStringList{QString::fromLatin1(c.stored)}) << c.id << " clear " << c.clearBirth;
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join("\n"));
}

TEST(DriverEditor, AMissingEmployeeClosesWithTheMessage)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen());
    TDjelatnikForm editor;
    setTag(&editor, 99);
    // No step is waiting to close the window, so the editor must give up by itself when the driver
    // is not found; otherwise exec() would never return.
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Pogreška prilikom pristupa podacima!")});
}

} // namespace
