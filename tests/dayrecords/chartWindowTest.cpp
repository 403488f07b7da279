// The chart window on a generated scan: prepared as the intake prepares it, its results read back, the start
// minute moved, the second day and its odometer, the grids' keys and the chart activity text.
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/atrUnos.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"
#include "tests/support/chartScanGenerator.h"
#include "tests/support/scriptedPrompts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFolder(dir.path()); }
    void TearDown() override
    {
        window.reset(); // it stores its position in the test's folder
        SetSettingsFolder(QString());
    }

    // One chart of a generated page, cut out and prepared as the intake does.
    TATRUnos *prepare(const QList<ChartRun> &day)
    {
        const QImage page = PaintChartPage(A4ChartPage(day, {}, 180, 300));
        QStringList rows;
        qint64 ms = 0;
        DetectChartDiscs(page, rows, ms);
        EXPECT_EQ(rows.size(), 1);
        auto *w = new TATRUnos;
        window.reset(w);
        const ChartCutOut cut = CutOutChart(page, 1, ChartRect::fromRow(rows.value(0)), OddSize(w->WorkWidth),
                                            OddSize(w->WorkHeight), CutOutOptions{});
        EXPECT_TRUE(cut.ok);
        w->ScanFileName = dir.filePath("Ravido_Zure 03.jpg");
        w->DiscRect = ChartRect::fromRow(rows.value(0));
        w->PageBitmap = page;
        w->TakeCutOut(cut);
        w->int1->setText("170");
        w->int2->setText("220");
        w->ChartSettingsFile = dir.filePath("atrpostavke.dat");
        w->PrepareChart();
        return w;
    }

    QStringList dayGrid(const TATRUnos *w, int day)
    {
        QStringList out;
        for (const ChartDayRow &r : w->DayRows(day))
            out << QString::number(r.grid.activity) + u' ' + r.grid.from + u'-' + r.grid.to;
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TATRUnos> window;
    ScriptedPrompts prompts;
};

} // namespace

TEST_F(ChartWindow, PreparedChartReadsItsDay)
{
    const QList<ChartRun> day = SampleWorkingDay(3);
    TATRUnos *w = prepare(day);
    EXPECT_EQ(w->windowTitle(), "Digitalizacija tahografskog listića - Ravido_Zure 03.jpg|1");
    EXPECT_LE(LargestBoundaryShift(day, RunsFromRows(w->Runs)), 2) << w->Runs.join(u' ').toStdString();
    EXPECT_GE(LargestBoundaryShift(day, RunsFromRows(w->Runs)), 0) << w->Runs.join(u' ').toStdString();
    EXPECT_TRUE(w->ICaption->text().contains("DIMX,DIMY = " + QString::number(w->WorkWidth)));
    EXPECT_EQ(w->StripBitmap.size(), QSize(1440, w->R2 - w->R1 + 2));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();

    // The sheet starts at the first activity: every run from there is day 1, the rest before it day 2 (dropped).
    const int start = RunsFromRows(w->Runs).at(1).start;
    EXPECT_EQ(w->StartMinute(), start);
    EXPECT_EQ(w->Pocetak->text(), MinutesToHHMM(start));
    EXPECT_EQ(w->AG1->rowCount(), w->Runs.size() - 1);
    EXPECT_EQ(w->AG2->rowCount(), 0);
    EXPECT_TRUE(w->DvodnevniPanel->isHidden());
    // Day 1 runs to midnight; its trailing rest is marked and not saved.
    EXPECT_EQ(w->DayRows(1).last().grid.to, "24:00");
    EXPECT_TRUE(w->DayRows(1).last().trailingRest);
    EXPECT_FALSE(w->DayRows(1).first().trailingRest);
    int driving = 0;
    for (const ChartRun &r : day)
        driving += r.activity == 3 ? r.end - r.start : 0;
    EXPECT_NEAR(w->SG1->item(3, 2)->text().toInt(), driving, 6);
    EXPECT_EQ(w->SumGrid->item(3, 2)->text(), w->SG1->item(3, 2)->text());
    EXPECT_EQ(w->ukVrijeme->text(), "24:00");

    // Geometry stored for the next chart of this size.
    ASSERT_TRUE(w->SaveChartGeometry());
    EXPECT_EQ(LoadChartGeometry(w->ChartSettingsFile, w->WorkWidth, w->WorkHeight).CX, w->CX);
}

TEST_F(ChartWindow, StartMinuteSplitsTheSheetIntoTwoDays)
{
    TATRUnos *w = prepare(SampleWorkingDay(1));
    const QList<ChartRun> runs = RunsFromRows(w->Runs);
    w->BitBtn25Click(); // 00:00: the whole sheet is day 1
    EXPECT_EQ(w->StartMinute(), 0);
    EXPECT_EQ(w->AG1->rowCount(), runs.size());
    w->BitBtn23Click(); // the next activity
    EXPECT_EQ(w->StartMinute(), runs.at(1).start);

    // Typed by hand inside a run of driving: the run is split, its first part goes to day 2.
    w->BitBtn24Click();
    EXPECT_FALSE(w->Pocetak->isReadOnly());
    const int inside = runs.at(2).start + 30;
    w->Pocetak->setText(MinutesToHHMM(inside));
    w->PocetakExit();
    EXPECT_TRUE(w->Pocetak->isReadOnly());
    EXPECT_EQ(w->StartMinute(), inside);
    EXPECT_EQ(dayGrid(w, 1).first(), "3 " + MinutesToHHMM(inside) + "-" + GridTimeText(runs.at(2).end));
    EXPECT_EQ(dayGrid(w, 2).last(), "3 " + MinutesToHHMM(runs.at(2).start) + "-" + MinutesToHHMM(inside));
    EXPECT_TRUE(w->TwoDays);
    EXPECT_FALSE(w->DvodnevniPanel->isHidden());
    EXPECT_FALSE(w->IgnoreDrugi->isHidden());
    EXPECT_FALSE(w->OdDoDvodnevni->text().isEmpty());

    // The odometer at the end of day 1 shares the distance by the days' minutes.
    w->Pocetno->setText("1000");
    w->Zavrsno->setText("1000");
    w->KmKrajDana->clear();
    w->Label15DblClick();
    EXPECT_TRUE(w->KmKrajDana->text().isEmpty());     // no distance: nothing to share
    w->Zavrsno->setText("1000" + QString::number(0)); // 10000
    w->Label15DblClick();
    const double expected = 1000 + w->Day1Minutes * 9000.0 / (w->Day1Minutes + w->Day2Minutes);
    EXPECT_EQ(w->KmKrajDana->text(), FormatAmount(QString::number(std::nearbyint(expected), 'f', 2)));

    // "Zanemari drugi dan" hides the second day's panel.
    w->IgnoreDrugi->setChecked(true);
    w->IgnoreDrugiClick();
    EXPECT_TRUE(w->DvodnevniPanel->isHidden());
    EXPECT_FALSE(w->SecondDayShown());

    // The chart activity text of day 2 and of the whole sheet.
    w->ExportActivities(ExportDay2);
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    EXPECT_TRUE(lines.first().startsWith("VELMORA||ATR||"));
    EXPECT_EQ(lines.at(2), "Aktivnost\tOd\tDo\tTrajanje\tOpis");
    EXPECT_EQ(lines.size(), 3 + w->DayRows(2).size());
    w->ExportActivities(ExportAll);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("VELMORA||ATR2||"));
    prompts.paths.enqueue(dir.filePath("listic.txt"));
    w->ExportActivities(ExportFile);
    EXPECT_TRUE(QFile::exists(dir.filePath("listic.txt")));
}

TEST_F(ChartWindow, TheIntakesDateGoesInOnceAndTheUsersCorrectionStays)
{
    TATRUnos *w = prepare({ChartRun{0, 1440, 0}});
    w->MultiScan = true;
    w->ChartDate = QDate(2024, 3, 2);
    w->show();
    EXPECT_EQ(w->Datum->date(), QDate(2024, 3, 2));
    w->Datum->setDate(QDate(2024, 3, 12));
    // The list of scans hides it while another chart is read and shows it again.
    w->hide();
    w->show();
    EXPECT_EQ(w->Datum->date(), QDate(2024, 3, 12));
}

TEST_F(ChartWindow, GridKeysAndABlankChart)
{
    // A chart without a trace reads as rest all day: one row 00:00 - 24:00 that counts a whole day.
    TATRUnos *w = prepare({ChartRun{0, 1440, 0}});
    EXPECT_EQ(w->Runs, QStringList{"0||1440||0"});
    EXPECT_EQ(dayGrid(w, 1), QStringList{"0 00:00-24:00"});
    EXPECT_EQ(w->vrijeme1->text(), "24:00");
    EXPECT_EQ(w->SG1->item(0, 2)->text(), "1440");

    // V adds a driving row that starts where the selected row ends; Ctrl+Delete asks first.
    ActivityRow night;
    night.from = "00:00";
    night.to = "06:00";
    w->AG1->setRows({night});
    w->AG1->setCurrentCell(0, 1);
    QTest::keyClick(w->AG1, Qt::Key_V);
    ASSERT_EQ(w->AG1->rowCount(), 2);
    EXPECT_EQ(dayGrid(w, 1).at(1), "3 06:00-");
    prompts.answers.enqueue(true);
    w->AG1->setCurrentCell(1, 1);
    QTest::keyClick(w->AG1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompts.questions, QStringList{"Obrisati redak?"});
    EXPECT_EQ(w->AG1->rowCount(), 1);
    EXPECT_EQ(w->vrijeme1->text(), "06:00");

    // Ctrl+V in the sheet's grid changes the row's activity and its sums; other keys type nothing.
    w->AGrid->setCurrentCell(0, 0);
    QTest::keyClick(w->AGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->SheetRows().first().activity, 3);
    EXPECT_EQ(w->SheetRows().first().classified, 0);
    EXPECT_EQ(w->SumGrid->item(3, 2)->text(), "1440");
    QTest::keyClick(w->AGrid, Qt::Key_5);
    EXPECT_EQ(w->SheetRows().first().activity, 3);

    // The grid's menu keys while it has the focus: Ctrl+B copies day 2 and leaves the row as it is, Ctrl+X
    // copies day 1, Ctrl+C the whole sheet.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->PageControl1->setCurrentWidget(w->TabListic);
    w->AGrid->setFocus();
    const auto copied = [&](Qt::Key key) {
        QApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        return QApplication::clipboard()->text().split("\r\n");
    };
    ASSERT_EQ(QApplication::focusWidget(), w->AGrid);
    const QStringList day2 = copied(Qt::Key_B);
    EXPECT_TRUE(day2.first().startsWith("VELMORA||ATR||"));
    EXPECT_EQ(day2.size(), 3); // the blank chart has no second day
    EXPECT_EQ(w->SheetRows().first().activity, 3);
    const QStringList day1 = copied(Qt::Key_X);
    EXPECT_TRUE(day1.first().startsWith("VELMORA||ATR||"));
    EXPECT_EQ(day1.size(), 4);
    EXPECT_TRUE(copied(Qt::Key_C).first().startsWith("VELMORA||ATR2||"));
    w->hide();

    // Nothing to copy from an empty sheet.
    w->AGrid->setRowCount(0);
    w->ExportActivities(ExportAll);
    EXPECT_EQ(prompts.messages.last(), "Nema podataka!");
}
