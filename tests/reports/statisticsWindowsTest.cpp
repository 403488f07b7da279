// The statistics, the activity chart and the vehicle usage window on a real database, opened the way the hub,
// the vehicle list and the search open them.
#include "dayrecords/ui/dayView.h"
#include "platform/ini/iniFile.h"
#include "platform/report/document.h"
#include "registers/ui/evidencijaVozac.h"
#include "reports/ui/activityGridParts.h"
#include "reports/ui/formaDijagram.h"
#include "reports/ui/formaStatistika.h"
#include "reports/ui/formaVStatistika.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/recordOpeners.h"
#include "tests/platform/report/reportFiles.h"
#include "tests/reports/reportsFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Each test gets its own database and windows, since they are members and not shared by the suite.
// Tests may therefore change dates, settings and selections freely.
class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // Sends the settings to the temporary database's folder, so the test that saves colours
        // writes its file there. TearDown resets it.
        SetSettingsFolder(db.folder());
        testdb::Records r(db.module());
        r.driver(1, QStringLiteral("Kovač Ivo"));
        r.driver(2, QStringLiteral("Babić Ana"));
        r.vehicle(7, QStringLiteral("ZG 1234-AB"));
        r.vehicle(8, QStringLiteral("RI 55-C"));
        const QDate monday(2024, 3, 4);
        // Driver 1 drives 240 minutes on Monday and 180 on Tuesday, and only rests on Thursday
        // 7.3. Driver 2 has just Monday, in the same vehicle 7 as driver 1, which gives that
        // vehicle a day of two drivers.
        int row = r.dayRow(1, monday, 1000, 1200);
        r.interval(row, 1, monday, 360, 600, Driving, 7);
        row = r.dayRow(2, monday);
        r.interval(row, 2, monday, 720, 900, Driving, 7);
        row = r.dayRow(1, monday.addDays(1), 1200, 1300);
        r.interval(row, 1, monday.addDays(1), 0, 300, Rest, 8);
        r.interval(row, 1, monday.addDays(1), 300, 420, Availability, 8);
        r.interval(row, 1, monday.addDays(1), 420, 600, Driving, 8);
        row = r.dayRow(1, monday.addDays(3));
        r.interval(row, 1, monday.addDays(3), 0, 1440, Rest, 8);
        // The openers reach the windows through these global pointers, so they must be set before
        // a test clicks anything.
        vStatistikaForm = &vehicles;
        VozacEvidencija = &hub;
        StatistikaForm = &statistics;
        DiagramForm = &chart;
    }
    void TearDown() override
    {
        // Cleared while the windows still exist, so that no global is left pointing to a destroyed
        // member.
        vStatistikaForm = nullptr;
        VozacEvidencija = nullptr;
        StatistikaForm = nullptr;
        DiagramForm = nullptr;
        SetSettingsFolder(QString());
    }

    // Members are destroyed in reverse order: the windows go first, then the database, then the
    // prompts. Keep the windows declared last.
    ScriptedPrompts prompts;
    TempDatabase db;
    TVozacEvidencija hub;
    TStatistikaForm statistics;
    TDiagramForm chart;
    TVStatistikaForm vehicles;
};

TEST_F(ReportWindows, HubOpensStatisticsOnItsDriver)
{
    hub.ShowDriver(1);
    hub.BitBtn9->click();
    ASSERT_TRUE(statistics.isVisible());
    EXPECT_EQ(statistics.VIme->text(), QStringLiteral("Kovač Ivo"));
    // The period ends on the driver's last recorded day; the rest-only day is no row.
    EXPECT_EQ(statistics.Dani2->date(), QDate(2024, 3, 7));
    // The opening period starts 60 days before the last recorded day, 7.3.
    EXPECT_EQ(statistics.Dani1->date(), QDate(2024, 1, 7));
    ASSERT_EQ(statistics.NG->rowCount(), 2);
    EXPECT_EQ(statistics.NG->item(1, 0)->text(), QStringLiteral("05.03.2024."));
    EXPECT_EQ(statistics.NG->item(1, 8)->text(), QStringLiteral("utorak"));
    // Tuesday's driving runs from minute 420 to 600, 180 minutes. With Monday's 240 the footer
    // shows 420 minutes, 07:00.
    EXPECT_EQ(statistics.NG->item(1, 1)->text(), QStringLiteral("03:00"));
    EXPECT_EQ(statistics.NGFooter->item(0, 1)->text(), QStringLiteral("07:00"));
    // Averages by weekday at first; the sums by month after a choice, without the database.
    EXPECT_EQ(statistics.NG2->rowCount(), 7);
    EXPECT_EQ(statistics.NG2->horizontalHeaderItem(0)->text(), QStringLiteral("U obračunu"));
    statistics.StatTip->setCurrentIndex(1);
    // QComboBox does not emit activated for a change made in code, so the handler is called
    // directly.
    statistics.StatTipSelect();
    // The period from 7.1. to 7.3. touches three months. January has no work but keeps its row,
    // with "---" in place of the dates.
    ASSERT_EQ(statistics.NG2->rowCount(), 3);
    EXPECT_EQ(statistics.NG2->item(2, 8)->text(), QStringLiteral("ožujak 2024"));
    EXPECT_EQ(statistics.NG2->item(0, 0)->text(), QStringLiteral("---"));

    // More than 1500 days: the message appears and the start moves to 1499 days before the end,
    // because both ends count.
    statistics.Dani1->setDate(QDate(2020, 1, 1));
    statistics.BitBtn1->click();
    EXPECT_EQ(prompts.messages.value(0), QStringLiteral("Maksimalno je moguće pregledati 1500 dana!"));
    EXPECT_EQ(statistics.Dani1->date(), QDate(2024, 3, 7).addDays(-1499));
}

// The statistics and the chart stand open, or minimized, when the hub opens them for another driver: they show
// that driver's name and days; opened again for the same driver they keep the period chosen.
TEST_F(ReportWindows, StatisticsAndTheChartOpenedAgainShowTheHubsNewDriver)
{
    hub.ShowDriver(1);
    hub.BitBtn9->click();
    hub.BitBtn8->click();
    ASSERT_EQ(statistics.NG->rowCount(), 2);
    ASSERT_EQ(chart.Chart1->days.size(), 2u);
    // Differs from the start the window sets itself, so the checks after the second opening show
    // whether the choice was kept.
    statistics.Dani1->setDate(QDate(2024, 3, 5));
    chart.Dani1->setDate(QDate(2024, 3, 5));
    hub.BitBtn9->click();
    hub.BitBtn8->click();
    EXPECT_EQ(statistics.Dani1->date(), QDate(2024, 3, 5));
    EXPECT_EQ(chart.Dani1->date(), QDate(2024, 3, 5));

    // Showing a minimized window again has to restore it as well as load the new driver.
    statistics.showMinimized();
    chart.showMinimized();
    hub.ShowDriver(2);
    hub.BitBtn9->click();
    hub.BitBtn8->click();
    EXPECT_FALSE(statistics.isMinimized());
    EXPECT_FALSE(chart.isMinimized());
    EXPECT_EQ(statistics.VIme->text(), QStringLiteral("Babić Ana"));
    EXPECT_EQ(chart.VIme->text(), QStringLiteral("Babić Ana"));
    // Driver 2's only day is 4.3., before the start of 5.3. chosen for driver 1. The single row
    // therefore also shows that a new driver gets a new period.
    EXPECT_EQ(statistics.NG->rowCount(), 1);
    EXPECT_EQ(chart.Chart1->days.size(), 1u);
}

TEST_F(ReportWindows, StatisticsDayTableReadsDateThenWeekday)
{
    // logicalIndex turns a position on screen into the column's own number, which
    // horizontalHeaderItem and item expect. The columns are moved only on screen.
    const QHeaderView *days = statistics.NG->horizontalHeader();
    EXPECT_EQ(statistics.NG->horizontalHeaderItem(days->logicalIndex(0))->text(), QStringLiteral("Datum"));
    EXPECT_EQ(statistics.NG->horizontalHeaderItem(days->logicalIndex(1))->text(), QStringLiteral("Dan"));
    const QHeaderView *groups = statistics.NG2->horizontalHeader();
    // The group name is column 8 but stands first. The cell checks in the other tests keep using 8
    // for it.
    EXPECT_EQ(groups->logicalIndex(0), 8);
    EXPECT_EQ(groups->logicalIndex(1), 0);
}

// Colours saved in the settings reach the open windows' bars without reopening them.
TEST_F(ReportWindows, BarsTakeTheColoursSavedInTheSettings)
{
    // A view returns null for a column without a delegate of its own, and then the view's general
    // delegate applies. The cast gives null for any other kind of delegate, which the assertion
    // below catches.
    auto barsOf = [](const QAbstractItemView *view, int column) {
        QAbstractItemDelegate *delegate = view->itemDelegateForColumn(column);
        return dynamic_cast<ActivityBarDelegate *>(delegate ? delegate : view->itemDelegate());
    };
    const ActivityBarDelegate *dayBars = barsOf(statistics.NG, 4);
    const ActivityBarDelegate *groupBars = barsOf(statistics.NG2, 4);
    const ActivityBarDelegate *vehicleBars = barsOf(vehicles.NG, VcBar);
    ASSERT_TRUE(dayBars && groupBars && vehicleBars);

    // Starts from the stored values so that only the three colours differ when the file is
    // written.
    settings::Values stored = StoredSettings();
    // The lowest byte is red, so 0x123456 is red 0x56, green 0x34, blue 0x12. Boje_T3 is checked
    // as driving, Boje_T1 as availability and Boje_T2 as work.
    stored.set(settings::Setting::Boje_T3, 0x123456); // blue, green, red
    stored.set(settings::Setting::Boje_T1, 0x0000FF);
    stored.set(settings::Setting::Boje_T2, 0x00FF00);
    ini::IniFile file(SettingsFilePath());
    settings::Write(file, stored);
    ASSERT_TRUE(file.save());
    // The signal carries no values, so the file is saved before it is sent. The delegates fetched
    // earlier are then checked, not fetched again.
    emit changes().settingsSaved();
    for (const ActivityBarDelegate *bars : {dayBars, groupBars, vehicleBars}) {
        EXPECT_EQ(bars->colors.driving, QColor(0x56, 0x34, 0x12));
        EXPECT_EQ(bars->colors.availability, QColor(Qt::red));
        EXPECT_EQ(bars->colors.work, QColor(Qt::green));
    }
}

TEST_F(ReportWindows, HubOpensTheChartAndItsViewsSwitch)
{
    hub.ShowDriver(1);
    hub.BitBtn8->click();
    ASSERT_TRUE(chart.isVisible());
    // The chart opens on a shorter period than the statistics: its start is 14 days before 7.3.
    EXPECT_EQ(chart.Dani1->date(), QDate(2024, 2, 22));
    // Monday and Tuesday; the rest-only Thursday gives no bar.
    ASSERT_EQ(chart.Chart1->days.size(), 2u);
    EXPECT_EQ(chart.Chart1->days[1].label, QStringLiteral("05.03"));
    EXPECT_EQ(chart.Chart1->days[1].availability, 120);
    EXPECT_EQ(chart.NG->rowCount(), 2);
    EXPECT_FALSE(chart.Chart1->view.stacked);
    // Here the change of index is enough to switch the view, without calling a handler.
    chart.ComboBox2->setCurrentIndex(1);
    EXPECT_TRUE(chart.Chart1->view.stacked);
    chart.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(chart.Chart1->view.depth, ChartDepth::Flat);
    // Leaves the chart as an image on the clipboard, replacing what was there.
    chart.Grafikipregleddana1Click();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());

    // From 6.1. to 7.3. is 62 days with both ends, over the limit of 60. The start is moved to
    // 8.1.
    chart.Dani1->setDate(QDate(2024, 1, 6));
    chart.BitBtn1->click();
    EXPECT_EQ(prompts.messages.value(0), QStringLiteral("Maksimalno je moguće pregledati 60 dana!"));
    EXPECT_EQ(chart.Dani1->date(), QDate(2024, 3, 7).addDays(-59));
}

TEST_F(ReportWindows, VehicleWindowFollowsItsOpeners)
{
    // The dates are set before the window is opened, so its first load already covers March.
    vehicles.Dani1->setDate(QDate(2024, 3, 1));
    vehicles.Dani2->setDate(QDate(2024, 3, 31));
    ShowVehicleStatistics(7, 7);
    ASSERT_TRUE(vehicles.isVisible());
    EXPECT_EQ(vehicles.Vozilo->count(), 2);
    EXPECT_EQ(vehicles.Vozilo->currentText(), QStringLiteral("ZG 1234-AB"));
    // Only Monday has intervals for vehicle 7, and its two drivers are the children of the day
    // row.
    ASSERT_EQ(vehicles.NG->topLevelItemCount(), 1);
    QTreeWidgetItem *day = vehicles.NG->topLevelItem(0);
    EXPECT_TRUE(day->isExpanded());
    EXPECT_EQ(day->childCount(), 2);
    EXPECT_EQ(day->child(1)->text(VcDate), QStringLiteral("Babić Ana"));
    EXPECT_EQ(vehicles.DTLabel->text(), QString()) << "no timing of the load is shown to the user";

    // "Vozačev izbornik" needs a row, and on a day of two drivers opens nothing.
    vehicles.Vozaevizbornik1Click();
    EXPECT_EQ(prompts.messages.value(0), QStringLiteral("Morate označiti redak s vozačem!"));
    // A day row stands for a driver only when the day has just one. With two the choice is open,
    // so the hub must stay hidden; the child row below names driver 2.
    vehicles.NG->setCurrentItem(day);
    vehicles.Vozaevizbornik1Click();
    EXPECT_FALSE(hub.isVisible());
    vehicles.NG->setCurrentItem(day->child(1));
    vehicles.Vozaevizbornik1Click();
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.driverId(), 2);
    vehicles.Pregledaktivnostivozaanadan1Click();
    // The day view is found among the children of the vehicle window, which is its parent.
    const auto *dayView = vehicles.findChild<TDayForm *>();
    ASSERT_NE(dayView, nullptr);
    EXPECT_EQ(dayView->DriverId, 2);
    // Days are numbers counted from 30.12.1899.
    EXPECT_EQ(dayView->Day, int(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 4))));

    // Another vehicle reloads; the same one stays as it is.
    vehicles.GrupirajTjedno->setChecked(true);
    ShowVehicleStatistics(8, 8);
    EXPECT_EQ(vehicles.Vozilo->currentText(), QStringLiteral("RI 55-C"));
    // Tuesday and Thursday: the rest-only day counts as use of the vehicle here, though the
    // statistics leave it out. Weekly grouping adds no rows to the tree. Both days have one
    // driver, and the first is expected closed, unlike the two-driver day above.
    ASSERT_EQ(vehicles.NG->topLevelItemCount(), 2);
    EXPECT_FALSE(vehicles.NG->topLevelItem(0)->isExpanded());
    // The current row serves as a marker: rebuilding the tree would lose it, so finding it
    // unchanged shows that nothing was reloaded.
    vehicles.NG->setCurrentItem(vehicles.NG->topLevelItem(1));
    ShowVehicleStatistics(8, 8);
    EXPECT_EQ(vehicles.NG->currentItem(), vehicles.NG->topLevelItem(1));

    // The export and the report of what is shown.
    QTemporaryDir dir;
    // Sends the export to a folder that is deleted with the test.
    vehicles.exportFolder = dir.path();
    vehicles.Grafikipregleddana1Click();
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.xlsx")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("RI 55-C ")));
    EXPECT_TRUE(prompts.messages.last().startsWith(QStringLiteral("Snimljeno kao XLS:")));
    const auto cells = XlsxCells(QDir(dir.path()).filePath(files[0]));
    // Keys are row and column. Row 0 is the header, row 1 Tuesday, row 2 its driver and row 3
    // Thursday.
    EXPECT_EQ(cells.at({1, 0}), QStringLiteral("05.03.2024."));
    EXPECT_EQ(cells.at({3, 0}), QStringLiteral("07.03.2024."));

    report::Document document;
    EXPECT_TRUE(vehicles.BitBtn2Click(&document));
    EXPECT_GE(document.pages.size(), 1u);
}

} // namespace
