// Both analysis windows on a driver with known infringements in a real database: the run from the window gives
// the engine's lines, a result line leads to its day chart and the day list to the day view; the period kept
// when the driver has no records; the report built from the window; the date dialog's weeks.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/analysisSettings.h"
#include "analysis/core/resultLines.h"
#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "analysis/ui/analysisOpener.h"
#include "analysis/ui/izborDatum.h"
#include "dayrecords/ui/dayView.h"
#include "platform/text/dayNumber.h"
#include "reports/ui/dayListRow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/selectorRows.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"
#include "tests/support/analysisDatabaseFixture.h"
#include "tests/support/modalCloser.h"
#include "tests/support/paintedTexts.h"
#include "tests/support/pointerMoves.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>

#include <memory>

using namespace analysis;
using namespace analysis::testdb;

namespace {

constexpr int kDriver = 71;
constexpr int kDriverWithoutRecords = 72;
constexpr int kDriverOverTheClockChange = 73; // a Sunday of 25 hours (27.10.2024) between two of 24

class AnalysisWindows : public AnalysisDatabaseTest, public ::testing::WithParamInterface<Generation> {
protected:
    static void SetUpTestSuite()
    {
        AnalysisDatabaseTest::SetUpTestSuite();
        if (!database->isOpen())
            return;
        module().ExecSql(
            QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB) VALUES (71,'Šimić Željko','12345678903')"));
        module().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (72,'Čačić Đuro')"));
        // Monday: 4:31 of driving without a break; Tuesday: a short daily rest; Wednesday: 11 hours of driving.
        Records records(module());
        const auto dayOf = [&](int driver, int entry, int dayNumber, std::initializer_list<std::array<int, 3>> parts) {
            const int row = records.dayRow(entry, dayNumber);
            for (const auto &[from, to, activity] : parts)
                records.interval(row, driver, from, to, activity);
        };
        const int entry = records.entry(kDriver);
        dayOf(kDriver, entry, day(2024, 3, 18), {{{360, 631, 3}}, {{676, 720, 2}}, {{720, 960, 3}}});
        dayOf(kDriver, entry, day(2024, 3, 19), {{{120, 400, 3}}, {{445, 700, 3}}, {{745, 1300, 2}}});
        dayOf(kDriver, entry, day(2024, 3, 20), {{{300, 560, 3}}, {{605, 865, 3}}, {{910, 1050, 3}}});
        // Over the end of summer time: the clock reads 10:00 eleven hours after Sunday's midnight.
        module().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (73,'Horvat Ivan')"));
        const int autumn = records.entry(kDriverOverTheClockChange);
        dayOf(kDriverOverTheClockChange, autumn, day(2024, 10, 26), {{{0, 360, 0}}, {{360, 960, 2}}, {{960, 1440, 0}}});
        dayOf(kDriverOverTheClockChange, autumn, day(2024, 10, 27), {{{0, 600, 0}}, {{600, 1440, 2}}});
        dayOf(kDriverOverTheClockChange, autumn, day(2024, 10, 28), {{{0, 360, 0}}, {{360, 960, 3}}, {{960, 1440, 0}}});
        records.commit();
    }

    void SetUp() override
    {
        AnalysisDatabaseTest::SetUp();
        SetSettingsFolder(settingsDir.path());
        systemPrinters = TopcijeForm::PrinterNames;
        TopcijeForm::PrinterNames = [] { return QStringList(); };
        if (GetParam() == Generation::First)
            window = std::make_unique<TAnalizaForm>();
        else
            window = std::make_unique<TAnaliza2015Form>();
        window->resize(1100, 700);
    }
    void TearDown() override
    {
        window.reset();
        delete opcijeForm;
        opcijeForm = nullptr;
        TopcijeForm::PrinterNames = systemPrinters;
        SetSettingsFolder(QString());
    }

    void choosePeriod(QDate from, QDate to)
    {
        window->Dani1->setDate(from);
        window->Dani2->setDate(to);
    }
    // What the engine gives for the same driver, period and options.
    QStringList engineLines(int driver)
    {
        QStringList output;
        AnalysisWindowState state(GetParam());
        const AnalysisOptions options = window->RunOptions();
        if (GetParam() == Generation::First) {
            first::WindowLists lists;
            first::RunAnalysis(state, lists, source(), options, driver, true, d1, d2, output);
        } else {
            y2015::WindowLists lists;
            y2015::RunAnalysis(state, lists, source(), options, driver, true, d1, d2, output);
        }
        return output;
    }
    QStringList shownLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->analizaBox->count(); ++i)
            lines << window->analizaBox->item(i)->text();
        return lines;
    }
    int firstResultRow() const
    {
        for (int i = 0; i < window->analizaBox->count(); ++i)
            if (!IsHeaderLine(window->analizaBox->item(i)->text()))
                return i;
        return -1;
    }

    QTemporaryDir settingsDir;
    std::function<QStringList()> systemPrinters;
    std::unique_ptr<AnalysisWindow> window;
};

TEST_P(AnalysisWindows, RunFromTheWindowListsTheEnginesLinesAndLeadsToTheDayAndTheDayView)
{
    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->VIme->text(), QStringLiteral("Šimić Željko"));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    const QStringList lines = shownLines();
    EXPECT_EQ(lines, engineLines(kDriver));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(window->PageControl3->currentWidget(), window->TabResults);
    EXPECT_TRUE(window->ObradaPanel->isHidden());
    EXPECT_GT(window->orgTablica->rowCount(), 0);
    EXPECT_GT(window->obTablica2->rowCount(), 0);

    // A double click on a result line selects its day in the day list and shows the charts.
    const int row = firstResultRow();
    ASSERT_GE(row, 0);
    const int lineDay = int(ReadResultLine(lines[row]).day);
    QListWidget *list = window->analizaBox;
    list->scrollToItem(list->item(row));
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(window->PageControl3->currentWidget(), window->TabGraphic);
    ASSERT_NE(window->Dani->currentItem(), nullptr);
    EXPECT_EQ(window->Dani->currentItem()->data(Qt::UserRole).toInt(), lineDay);

    // A header line does nothing.
    window->PageControl3->setCurrentWidget(window->TabResults);
    window->analizaBoxDblClick(0);
    EXPECT_EQ(window->PageControl3->currentWidget(), window->TabResults);

    // A double click on the day opens the day view on that day.
    window->PageControl3->setCurrentWidget(window->TabGraphic);
    QListWidget *days = window->Dani;
    days->scrollToItem(days->currentItem());
    const QPoint dayCentre = days->visualItemRect(days->currentItem()).center();
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, dayCentre);
    QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, dayCentre);
    ASSERT_NE(window->LastDayView, nullptr);
    EXPECT_EQ(window->LastDayView->DriverId, kDriver);
    EXPECT_EQ(window->LastDayView->Day, lineDay);
    EXPECT_TRUE(window->LastDayView->isVisible());
    window->LastDayView->close();

    // The pointer over the chart: 00:00 at the chart's left edge, nothing left of it.
    window->PageControl3->setCurrentWidget(window->TabGraphic);
    days->viewport()->repaint();
    ASSERT_GT(window->ChartScale, 0);
    const int dayMiddle = days->visualItemRect(days->currentItem()).center().y();
    window->DaniMouseMove({window->ChartLeft, dayMiddle});
    EXPECT_EQ(window->Counter->text(), QStringLiteral("00:00"));
    window->DaniMouseMove({window->ChartLeft - 20, dayMiddle});
    EXPECT_TRUE(window->Counter->text().isEmpty());

    // The recorded day, Monday: its weekday in Croatian whatever the machine's language, its totals beside the
    // chart (8:31 of driving, 0:44 of other work).
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Select();
    ASSERT_GT(days->count(), 0);
    int monday = 0;
    while (monday < days->count() && days->item(monday)->data(Qt::UserRole).toInt() != day(2024, 3, 18))
        ++monday;
    ASSERT_LT(monday, days->count());
    const QStringList painted = PaintedRowTexts(days, monday);
    for (const char *text : {"18.03.2024.", "pon", "08:31", "00:44"})
        EXPECT_TRUE(painted.contains(QString::fromUtf8(text))) << text << ": " << painted.join(u' ').toStdString();
}

// The day summer time ends runs 25 hours in the day list: its rows follow each other on its own axis, and the
// pointer over it tells the clock (the repeated hour twice, 24:00 at its end); a day of 24 hours beside it keeps
// its own scale.
TEST_P(AnalysisWindows, TheDayTheClockGoesBackIsListedOnItsTwentyFiveHours)
{
    window->SetDriver(kDriverOverTheClockChange);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(1900, 700); // a pixel or more for every minute of the chart
    choosePeriod(QDate(2024, 10, 26), QDate(2024, 10, 28));
    window->BitBtn1Click();
    window->ComboBox1->setCurrentIndex(0);
    window->ComboBox1Select();
    QListWidget *days = window->Dani;
    ASSERT_TRUE(window->ShowDayInList(day(2024, 10, 27)));
    const QListWidgetItem *sunday = days->currentItem();
    EXPECT_EQ(DayAxisOf(sunday->data(kDayAxisRole)), (DayAxis{1500, 180, 60}));
    const QString fifth = GetParam() == Generation::Y2015 ? QStringLiteral("||0") : QString();
    EXPECT_EQ(sunday->data(Qt::UserRole + 1).toStringList(),
              QStringList({"0||660||0||0" + fifth, "660||1500||2||0" + fifth}));
    days->viewport()->repaint();
    ASSERT_GT(window->ChartScale, 0);
    const double width = std::round(window->ChartScale * window->ChartLength); // as wide as every row's
    ASSERT_GE(width, 1500);

    const auto timeAt = [&](int dayNumber, int axisMinute, int length) {
        ASSERT_TRUE(window->ShowDayInList(dayNumber));
        days->viewport()->repaint();
        const QRect row = days->visualItemRect(days->currentItem());
        MovePointer(days->viewport(),
                    QPoint(window->ChartLeft + int(std::ceil(axisMinute * width / length)), row.center().y()));
    };
    const struct {
        int day, minute, length;
        const char *shown;
    } cases[] = {
        {day(2024, 10, 27), 150, 1500, "02:30"}, // the first pass of the repeated hour
        {day(2024, 10, 27), 210, 1500, "02:30"}, // and its second
        {day(2024, 10, 27), 660, 1500, "10:00"}, {day(2024, 10, 27), 1500, 1500, "24:00"},
        {day(2024, 10, 28), 720, 1440, "12:00"}, {day(2024, 10, 26), 1440, 1440, "24:00"},
    };
    for (const auto &c : cases) {
        timeAt(c.day, c.minute, c.length);
        EXPECT_EQ(window->Counter->text(), QString::fromLatin1(c.shown)) << c.minute << " of " << c.length;
    }
    // Left of the charts: nothing.
    MovePointer(days->viewport(), QPoint(window->ChartLeft - 1, days->visualItemRect(sunday).center().y()));
    EXPECT_TRUE(window->Counter->text().isEmpty());
}

// The date edit loses focus and the day view goes only after the window's destructor: neither may reach the
// window then (the sanitizer build shows it).
TEST_P(AnalysisWindows, ClosesWithADayViewOpenAndTheStartDateBeingEdited)
{
    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->BitBtn1Click();
    ASSERT_TRUE(window->ShowDayInList(day(2024, 3, 19)));
    window->DaniDblClick();
    const QPointer<TDayForm> view = window->LastDayView;
    ASSERT_FALSE(view.isNull());

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Dani1->setFocus();
    QTest::keyClick(window->Dani1, Qt::Key_Up);
    ASSERT_TRUE(window->Dani1->hasFocus());
    window.reset();
    EXPECT_TRUE(view.isNull());
}

TEST_P(AnalysisWindows, ADriverWithoutRecordsKeepsThePeriodAndFindsNothing)
{
    opcijeForm = new TopcijeForm;
    opcijeForm->AnalizaDateCheck->setChecked(true);
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->SetDriver(kDriverWithoutRecords);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->Dani1->date(), QDate(2024, 3, 18));
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 3, 24));
    // The run's own answer: the 2015 run says it found nothing, the first run lists nothing.
    EXPECT_EQ(shownLines(), engineLines(kDriverWithoutRecords));
    if (GetParam() == Generation::Y2015) {
        EXPECT_EQ(shownLines(), QStringList{NoFindingsLine()});
    }
    window->Label2DblClick();
    EXPECT_EQ(window->Dani1->date(), QDate(2024, 3, 18));
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 3, 24));
    // One line: nothing to print.
    report::Document document;
    EXPECT_FALSE(window->PrintInfringementReport(&document));
}

// The hub opens the one analysis window for its driver. Opened again while it stands open or minimized, it
// shows the new driver: never the name of the one before over the new driver's run.
TEST_P(AnalysisWindows, OpenedAgainForAnotherDriverShowsThatDriver)
{
    window->SetDriver(kDriver);
    showModeless(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->BitBtn1Click();
    const QStringList run = shownLines();
    ASSERT_GT(run.size(), 2);

    // The same driver again: the chosen period and its run stay.
    window->SetDriver(kDriver);
    showModeless(window.get());
    EXPECT_EQ(shownLines(), run);
    EXPECT_EQ(window->Dani1->date(), QDate(2024, 3, 18));

    window->showMinimized();
    window->SetDriver(kDriverWithoutRecords);
    showModeless(window.get());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(window->VIme->text(), QStringLiteral("Čačić Đuro"));
    EXPECT_TRUE(shownLines().isEmpty());
    window->BitBtn1Click();
    EXPECT_EQ(shownLines(), engineLines(kDriverWithoutRecords));
}

TEST_P(AnalysisWindows, PeriodChecksAndTheDriversRecordDates)
{
    opcijeForm = new TopcijeForm;
    opcijeForm->AnalizaDateCheck->setChecked(true);
    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 3, 20));
    choosePeriod(QDate(2024, 3, 1), QDate(2024, 3, 2));
    window->Label2DblClick();
    EXPECT_EQ(window->Dani1->date(), QDate(2024, 3, 18));
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 3, 20));

    // The 1st of a month gives its last day; any other day leaves the end alone.
    choosePeriod(QDate(2024, 2, 1), QDate(2024, 2, 5));
    window->Dani1Exit();
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 2, 29));
    choosePeriod(QDate(2024, 2, 2), QDate(2024, 2, 5));
    window->Dani1Exit();
    EXPECT_EQ(window->Dani2->date(), QDate(2024, 2, 5));

    // Enter in the first date runs the analysis.
    window->analizaBox->clear();
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->Dani1->setFocus();
    QTest::keyClick(window->Dani1, Qt::Key_Return);
    EXPECT_EQ(shownLines(), engineLines(kDriver));

    // Any other tab prints its table: the accounting days, one row each.
    window->PageControl3->setCurrentWidget(window->TabDaily);
    window->DailyTabs->setCurrentWidget(window->obTablica2);
    report::Document tab;
    ASSERT_TRUE(window->PrintActiveTab(&tab));
    const QStringList printed = tab.pages[0].textLines();
    EXPECT_TRUE(printed.join(QLatin1Char('\n')).contains(window->obTablica2->item(0, 0)->text()));
    EXPECT_FALSE(tab.pages[0].find(QStringLiteral("Razdoblje")).empty());
    window->PageControl3->setCurrentWidget(window->TabSettings);
    EXPECT_FALSE(window->PrintActiveTab(&tab));

    prompts->messages.clear();
    choosePeriod(QDate(2024, 3, 24), QDate(2024, 3, 18));
    window->analizaBox->clear();
    window->BitBtn1Click();
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("Pogrešno definirani datumi!")});
    EXPECT_EQ(window->analizaBox->count(), 0);
}

TEST_P(AnalysisWindows, OptionBoxesAreKeptPerWindowAndTheRunReadsThem)
{
    window->InfoShow->setChecked(true);
    window->SCPGroup->setChecked(false);
    window->Prekidi2013->setChecked(false);
    EXPECT_TRUE(window->RunOptions().InfoShow);
    EXPECT_FALSE(window->RunOptions().Prekidi2013);
    window.reset();
    if (GetParam() == Generation::First)
        window = std::make_unique<TAnalizaForm>();
    else
        window = std::make_unique<TAnaliza2015Form>();
    EXPECT_TRUE(window->InfoShow->isChecked());
    EXPECT_FALSE(window->SCPGroup->isChecked());
    // Never stored off: the newest rules start on.
    EXPECT_TRUE(window->Prekidi2013->isChecked());
    EXPECT_TRUE(window->KorektObracunskiDan2013->isChecked());
}

TEST_P(AnalysisWindows, AFreshInstallTakesNoAvailabilityAsRestAndRunsAsTheSampleTool)
{
    // Nothing stored yet: availability is no rest, and the run's options are the ones the core gives for a
    // fresh install.
    EXPECT_FALSE(window->SpremnostOdmorUvijek->isChecked());
    EXPECT_TRUE(window->RunOptions() == FreshWindowOptions(CurrentSettings(), GetParam()));
    EXPECT_FALSE(FreshWindowOptions(CurrentSettings(), GetParam()).SpremnostOdmorUvijek);
    // A stored choice is still the user's.
    window.reset();
    WriteFormSetting(GetParam() == Generation::First ? QStringLiteral("AnalizaForm")
                                                     : QStringLiteral("Analiza2015Form"),
                     QStringLiteral("SpremnostOdmor"), 1);
    if (GetParam() == Generation::First)
        window = std::make_unique<TAnalizaForm>();
    else
        window = std::make_unique<TAnaliza2015Form>();
    EXPECT_TRUE(window->SpremnostOdmorUvijek->isChecked());
    EXPECT_TRUE(window->RunOptions().SpremnostOdmorUvijek);
}

TEST_P(AnalysisWindows, TheReportFromTheWindowAsksForTheCreationDateOnlyWhenTold)
{
    opcijeForm = new TopcijeForm;
    opcijeForm->TvNaziv->setText(QStringLiteral("Prijevoz Đurić d.o.o."));
    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->BitBtn1Click();

    // Both date options and the dialog cancelled: nothing is printed.
    opcijeForm->PrIspisiDatum->setChecked(true);
    opcijeForm->PrPitajDatum->setChecked(true);
    report::Document document;
    {
        ModalCloser closer;
        EXPECT_FALSE(window->PrintInfringementReport(&document));
        EXPECT_EQ(closer.closed.size(), 1);
    }
    // Only the date option: today's date without asking; the rows are the window's lines.
    opcijeForm->PrPitajDatum->setChecked(false);
    ASSERT_TRUE(window->PrintInfringementReport(&document));
    const report::Page &page = document.pages[0];
    EXPECT_EQ(page.find(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy."))).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("Prijevoz Đurić d.o.o.")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("12345678903")).size(), 1u);
    const ResultFields first = ReadResultLine(window->analizaBox->item(firstResultRow())->text());
    EXPECT_FALSE(page.find(first.text).empty());
}

TEST_P(AnalysisWindows, OpenedForAChosenDriver)
{
    SelectorForm = new TSelectorForm;
    // Nothing chosen: the window stays closed.
    {
        ModalCloser closer;
        EXPECT_FALSE(OpenAnalysisForChosenDriver(window.get()));
    }
    EXPECT_FALSE(window->isVisible());
    SelectorForm->DrawStyle = 1; // as the import's pick leaves it
    QString shown;
    QTimer::singleShot(50, SelectorForm, [&shown] {
        for (int i = 0; i < SelectorForm->ListSelect->count(); ++i)
            if (SelectorForm->ListSelect->item(i)->text().endsWith(QStringLiteral("||71"))) {
                SelectorForm->ListSelect->setCurrentRow(i);
                shown = selector::LookOfRow(SelectorForm->ListSelect->item(i)->text(), SelectorForm->DrawStyle,
                                            SelectorForm->ActiveFilterField)
                            .left;
            }
        SelectorForm->SelectButton->click();
    });
    EXPECT_TRUE(OpenAnalysisForChosenDriver(window.get()));
    EXPECT_EQ(shown, QStringLiteral("Šimić Željko")) << "drivers are listed by name";
    EXPECT_EQ(window->DriverId, kDriver);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->VIme->text(), QStringLiteral("Šimić Željko"));
    delete SelectorForm;
    SelectorForm = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, AnalysisWindows, ::testing::Values(Generation::First, Generation::Y2015),
                         [](const auto &param) { return param.param == Generation::First ? "First" : "Y2015"; });

// 2015 window: sums of marked interval rows, the same-day marking and its removal.
using Analysis2015Window = AnalysisWindows;

TEST_P(Analysis2015Window, MarkedRowsShowTheirTotals)
{
    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->BitBtn1Click();
    window->PageControl3->setCurrentWidget(window->TabTables);
    QTableWidget *grid = window->obrTablica;
    int monday = -1;
    for (int r = 0; r < grid->rowCount() && monday < 0; ++r)
        if (!grid->isRowHidden(r) && grid->item(r, 0)->text() == QStringLiteral("18.03.2024."))
            monday = r;
    ASSERT_GE(monday, 0);
    grid->selectRow(monday);
    EXPECT_TRUE(window->hintPanel->isHidden());
    grid->setCurrentCell(monday, 0);
    window->MarkSameDay(grid);
    EXPECT_FALSE(window->hintPanel->isHidden());
    // Monday: 08:31 of driving and 00:44 of other work.
    EXPECT_TRUE(window->hintLabel->text().contains(QStringLiteral("Vožnja 511 (08:31)")))
        << window->hintLabel->text().toStdString();
    EXPECT_TRUE(window->hintLabel->text().contains(QStringLiteral("Ostali rad 44 (00:44)")));
    window->ClearMarks(grid);
    EXPECT_TRUE(window->hintPanel->isHidden());
}

TEST_P(Analysis2015Window, AFreshInstallCountsWorkingTimeAsTheDirective)
{
    // Nothing stored: availability is no working time, other work is, and the time is summed.
    EXPECT_TRUE(window->RVSpremnostNe->isChecked());
    EXPECT_FALSE(window->RVOstaloNe->isChecked());
    EXPECT_FALSE(window->RVDirekt->isChecked());
    // The span rule still counts only the working-time activities, so their boxes stay open to the user.
    window->RVDirekt->click();
    EXPECT_TRUE(window->RVSpremnostNe->isEnabled());
    EXPECT_TRUE(window->RVOstaloNe->isEnabled());
    window->RVDirekt->click();

    window->SetDriver(kDriver);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    choosePeriod(QDate(2024, 3, 18), QDate(2024, 3, 24));
    window->BitBtn1Click();
    QTableWidget *grid = window->nocTablica;
    int counted = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == QStringLiteral("Obračunato r.v."))
            counted = c;
    ASSERT_GE(counted, 0);
    QString monday;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text().startsWith(QStringLiteral("18.03.2024")))
            monday = grid->item(r, counted)->text();
    // Monday: 08:31 of driving and 00:44 of other work.
    EXPECT_EQ(monday, QStringLiteral("09:15"));
}

INSTANTIATE_TEST_SUITE_P(Only2015, Analysis2015Window, ::testing::Values(Generation::Y2015));

// The calendar's week numbers are ISO weeks: week 53 in a long year, week 1 starting in December.
TEST(DateDialog, WeeksAcrossTheYearEnd)
{
    TizborDatum dialog;
    auto *view = dialog.MC1->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    const struct {
        QDate month;
        QList<int> weeks;
    } cases[] = {
        {QDate(2020, 12, 1), {49, 50, 51, 52, 53, 1}},
        {QDate(2021, 1, 1), {53, 1, 2, 3, 4, 5}},
        {QDate(2024, 12, 1), {48, 49, 50, 51, 52, 1}},
    };
    for (const auto &c : cases) {
        dialog.MC1->setSelectedDate(c.month);
        QList<int> weeks;
        for (int row = 1; row <= 6; ++row)
            weeks << view->model()->index(row, 0).data().toInt();
        EXPECT_EQ(weeks, c.weeks) << c.month.toString().toStdString();
    }
}

TEST(DateDialog, ConfirmGivesTheDateAndCancelNone)
{
    TizborDatum dialog;
    {
        ModalCloser closer;
        EXPECT_FALSE(dialog
                         .Ask(QStringLiteral("Datum izrade"), QStringLiteral("Podnaslov"), QStringLiteral("Odredi"),
                              QDate(2024, 3, 5))
                         .isValid());
    }
    EXPECT_EQ(dialog.BitBtn1->text(), QStringLiteral("Odredi"));
    QTimer::singleShot(0, &dialog, [&] { dialog.BitBtn1->click(); });
    EXPECT_EQ(dialog.Ask(QString(), QString(), QStringLiteral("Odredi"), QDate(2024, 3, 5)), QDate(2024, 3, 5));
}

} // namespace
