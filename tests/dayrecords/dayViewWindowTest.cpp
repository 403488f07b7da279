// The day view on a day of an imported sample card, its print into the preview, and the preview's zoom steps
// and printer choice.
#include "dayrecords/ui/dayView.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/report/printing.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/reportPreviewPane.h"
#include "reports/ui/frmPrintPreview.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "tests/support/modalCloser.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Tests that drive the day view and the print preview as a user would, with clicks, mouse moves
// and menu actions, against a temporary database. Days come either from an imported sample card or
// from a few inserted rows, and what the windows show is compared with the stored records. The
// fixture opens the database and publishes a preview through the program's global pointer, which
// the day view's print button fills. Small helper objects replace the printer list, the settings
// window and the print function for their lifetime and put the earlier state back, so they must be
// created before the action that uses them.
struct TickEverything : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &candidates) override { return candidates.isEmpty() ? -1 : 0; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

// The settings window with two printers, the second one chosen for the graphic print.
class PrinterSettings {
public:
    // The printer list is replaced before the window is built, so that index 0 means "Pisač A" and
    // index 1 "Pisač B" whatever printers the machine has. The settings folder is moved first as
    // well, so the window works on a temporary directory.
    PrinterSettings()
    {
        SetSettingsFolder(dir.path());
        systemPrinters = TopcijeForm::PrinterNames;
        TopcijeForm::PrinterNames = [] { return QStringList{"Pisač A", "Pisač B"}; };
        opcijeForm = new TopcijeForm;
        opcijeForm->EVPrinter->setCurrentIndex(0);
        opcijeForm->GRPrinter->setCurrentIndex(1);
    }
    // The global pointer is cleared together with the window, so later code doesn't find a deleted
    // one. The folder setting is changed back here in the body, before the member `dir` is
    // destroyed and removes its directory.
    ~PrinterSettings()
    {
        delete opcijeForm;
        opcijeForm = nullptr;
        TopcijeForm::PrinterNames = systemPrinters;
        SetSettingsFolder(QString());
    }

private:
    QTemporaryDir dir;
    std::function<QStringList()> systemPrinters;
};

// Every print goes into a list instead of to a printer.
class PrintedJobs {
public:
    // The replacement captures `this`, so printing through it is only valid while this object
    // lives. It reports success and leaves the error text alone.
    PrintedJobs()
    {
        previous = report::printFunction();
        report::printFunction() = [this](const report::Document &doc, const report::PrintJob &job, QString &) {
            jobs.push_back(job);
            pages.push_back(doc.pageCount());
            return true;
        };
    }
    ~PrintedJobs() { report::printFunction() = previous; }
    std::vector<report::PrintJob> jobs;
    // Runs parallel to `jobs`: pages[i] is the page count of the document printed as jobs[i].
    std::vector<int> pages;

private:
    report::PrintFunction previous;
};

// The index of the grid's column of that caption.
int column(const QTableWidget *grid, const QString &caption)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c) && grid->horizontalHeaderItem(c)->text() == caption)
            return c;
    // A missing caption gives -1, which a caller would pass on as a column. A hidden column is
    // still found, which the checks on the "GMT" column rely on.
    return -1;
}

// A cell without an item reads as an empty text, so a comparison fails with a message instead of
// crashing on a null item.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

class DayViewWindow : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown. `preview` is then still null,
    // and deleting null does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        preview = new TuplatnicePrintPreview;
        uplatnicePrintPreview = preview;
    }
    void TearDown() override { delete preview; }

    // Imports the sample card; the driver and the stored day with the most intervals.
    bool importSampleDay(int &driver, int &day)
    {
        const QString sample = samplesDir() + "/ddd/card-gen1-es-2007.ddd";
        // Without a samples folder the path would start at the root of the file system, so the
        // folder is checked as well as the file. On this return both outputs are untouched.
        if (samplesDir().isEmpty() || !QFileInfo::exists(sample))
            return false;
        const QString file = QDir(work.path()).filePath("card.ddd");
        // EXPECT is used instead of ASSERT because gtest's fatal assertions need a function
        // returning void. The import works on a copy, and QFile::copy takes over the permissions
        // of the source, so a read-only sample is made writable next.
        EXPECT_TRUE(QFile::copy(sample, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        CardImportOptions options;
        options.zone = 1;
        options.moveFile = false;
        options.fromLastStored = false;
        CardImport card;
        card.Zone = options.zone;
        EXPECT_TRUE(LoadCardFile(card, file, options));
        TickEverything answers;
        EXPECT_EQ(StoreCardImport(*DataModule1, card, options, answers).outcome, CardStoreOutcome::Stored);
        driver = card.DriverId;
        QStringList rows;
        // The date is turned into a day number by counting from 1899-12-30, so 1900-01-01 gives 2;
        // SetDay takes the same number. Ordering by the count downwards and then by the day makes
        // the choice repeatable: of two days with equally many intervals the earlier one wins.
        DataModule1->QueryList(
            "SELECT FIRST 1 CAST(D.DATUM AS DATE) - CAST('1899-12-30' AS DATE), COUNT(*) FROM SATIUNOS S "
            "JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.IDVOZAC="
                + QString::number(driver) + " GROUP BY 1 ORDER BY 2 DESC, 1",
            "||", rows);
        if (rows.isEmpty())
            return false;
        // GetField counts its fields from 1, so this is the day number and field 2 would be the
        // count.
        day = GetField(rows[0], 1).toInt();
        return true;
    }

    // Members are destroyed in reverse order, so the scripted prompts are there before the
    // database opens and until after it is closed.
    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    TuplatnicePrintPreview *preview = nullptr;
};

TEST_F(DayViewWindow, ShowsTheStoredIntervalsAndTheirSums)
{
    int driver = 0, day = 0;
    if (!importSampleDay(driver, day))
        GTEST_SKIP() << "sample downloads not present";
    TDayForm form;
    form.SetDay(driver, day);
    form.resize(1600, 700); // more than a pixel per minute
    form.show();
    // The chart's scale and the mouse positions used further down depend on the real size of the
    // shown window, so the test waits for it to appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The expected rows are read straight from the table, by date instead of day number, so a
    // wrong conversion in the form would show up. The sort order has to match the grid, because
    // the rows are compared by index.
    QStringList stored;
    DataModule1->QueryList("SELECT S.TOD, S.TDO, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE "
                           "S.IDVOZAC="
                               + QString::number(driver) + " AND CAST(D.DATUM AS DATE)='"
                               + text::dateOfDay(day).toString(Qt::ISODate) + "' ORDER BY S.TOD, S.TDO",
                           "||", stored);
    ASSERT_GT(stored.size(), 3);
    ASSERT_EQ(form.aGrid2->rowCount(), stored.size());
    // Indexed by the stored TAKT value, 0 to 3. The same index picks the sum below and the row of
    // the totals grid.
    const char *names[] = {"Odmor", "Spremnost", "Ostali rad", "Vožnja"};
    int sums[4] = {0, 0, 0, 0};
    for (int i = 0; i < stored.size(); ++i) {
        const int from = GetField(stored[i], 1).toInt(), to = GetField(stored[i], 2).toInt();
        const int activity = GetField(stored[i], 3).toInt();
        EXPECT_EQ(cellText(form.aGrid2, i, 0), QString::fromUtf8(names[activity])) << i;
        // For an interval stored as 0 to 0 the start and end cells are not compared; its length is
        // still checked and adds nothing to the sums.
        if (from != 0 || to != 0) {
            EXPECT_EQ(cellText(form.aGrid2, i, 1), MinutesToHHMM(from)) << i;
            EXPECT_EQ(cellText(form.aGrid2, i, 2), MinutesToHHMM(to)) << i;
        }
        EXPECT_EQ(cellText(form.aGrid2, i, 3), MinutesToHHMM(to - from)) << i;
        sums[activity] += to - from;
    }
    // The totals grid against the rows and against the day's stored sums.
    QStringList daySums;
    DataModule1->QueryList("SELECT SUM(S1), SUM(S2), SUM(S3), SUM(S4) FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS "
                           "WHERE U.IDVOZAC="
                               + QString::number(driver) + " AND CAST(D.DATUM AS DATE)='"
                               + text::dateOfDay(day).toString(Qt::ISODate) + "'",
                           "||", daySums);
    ASSERT_EQ(form.SumGrid2->rowCount(), 8);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(cellText(form.SumGrid2, a, 2), QString::number(sums[a])) << a;
        // The grid's rows count from 0 and GetField from 1, so activity 0 is compared with S1 and
        // activity 3 with S4.
        EXPECT_EQ(cellText(form.SumGrid2, a, 2), GetField(daySums[0], a + 1)) << a;
    }
    EXPECT_EQ(form.UkVrijeme2->text(), MinutesToHHMM(sums[0] + sums[1] + sums[2] + sums[3]));
    EXPECT_FALSE(form.VIme->text().isEmpty());
    EXPECT_EQ(form.VDatumi->text(), text::dateOfDay(day).toString("dd.MM.yyyy."));
    EXPECT_GE(form.UnosiGrid->rowCount(), 1);
    EXPECT_EQ(cellText(form.UnosiGrid, 0, 2), "Digitalni tahograf");

    // The mouse over the chart tells the minute under it.
    QTest::mouseMove(form.PB, QPoint(form.ChartLeft + int(std::ceil(form.MinuteScale * 720)), form.PB->height() / 2));
    // Rounding up keeps the pointer inside minute 720. At 1.09 pixels per minute the minute starts
    // at 784.8: pixel 785 is minute 720.2, while pixel 784 would still be 719.3 and show 11:59.
    // This needs more than one pixel per minute, hence the wide window.
    EXPECT_EQ(form.Counter->text(), "12:00");
    // In the margin before the chart there is no minute to show, so the text must be emptied and
    // not stay at 12:00.
    QTest::mouseMove(form.PB, QPoint(2, form.PB->height() / 2));
    EXPECT_TRUE(form.Counter->text().isEmpty());

    // "Ispiši" fills the preview with the day report and shows it, its table as wide as the grid's columns on
    // screen ("Posada" always 70).
    form.aGrid2->setColumnWidth(0, 180);
    PrinterSettings settings;
    // It has to exist before the click: the preview opens as a modal window, and the click doesn't
    // return until something closes it.
    ModalCloser closer;
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(closer.closed, QStringList({"uplatnicePrintPreview"}));
    const report::Document &doc = preview->PP->document();
    ASSERT_GE(doc.pageCount(), 1);
    // The table heading is recognised by its grey fill. If several rectangles have that fill the
    // last one is kept, and an empty one means that none was found.
    QRectF heading;
    for (const report::RectItem *r : doc.pages[0].rects())
        if (r->fill == QColor(0xAA, 0xAA, 0xAA))
            heading = r->rect;
    ASSERT_FALSE(heading.isEmpty());
    const double widths = 180 + 55 + 57 + 65 + 55 + 70 + 70 + 100;
    const double odCentre = doc.pages[0].find("Od").at(0)->rect.center().x();
    // The position is compared as a share of the heading's width, so the scale of the page doesn't
    // matter. The widths add up to 652 and the middle of "Od" lies at 207.5, a share of about
    // 0.318; the tolerance of 0.01 is some 6.5 screen pixels.
    EXPECT_NEAR((odCentre - heading.left()) / heading.width(), (180 + 55 / 2.0) / widths, 0.01);
    EXPECT_EQ(doc.pages[0].find("Pregled radnih aktivnosti vozača").size(), 1u);
    EXPECT_EQ(doc.pages.back().find("Sumarno").size(), 1u);
    EXPECT_EQ(doc.pages[0].find(form.VIme->text()).size(), 1u);
    EXPECT_EQ(preview->PrinterChoice, 1);
    // "Pisač B" is index 1 of GRPrinter, so the day view took the printer for the graphic print
    // and not the one in EVPrinter.
    EXPECT_EQ(preview->ProgramPrinter, "Pisač B");
    EXPECT_TRUE(preview->ProgramJobTitle.endsWith(" DRAVEX Dnevni izvjestaj"));
}

// A card day as an import stores it: its intervals carry no kilometres and no vehicle (-1, "N/A" in the import),
// the day its distance. The day view shows what the import showed: "N/A", and the day's 57 km in its totals.
TEST_F(DayViewWindow, ACardDayShowsItsDistanceAndItsUnknownVehicle)
{
    TDataModule1 &m = *DataModule1;
    m.ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'Ivo Ivić')");
    m.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP, DV) VALUES (11, 7, 1, 1, '2024-02-03 09:15:00')");
    m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM, DKM) VALUES (1, 11, '2024-02-01', 57)");
    // Start, end and activity in minutes of the day: 120 minutes of driving between two rests,
    // without a gap from 0 to 1440. KM is left out, so the intervals carry no distance.
    for (const char *values : {"0, 360, 0", "360, 480, 3", "480, 1440, 0"})
        m.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, IDVOZILO, SCP, TOD, TDO, TAKT) "
                                 "VALUES (1, 7, -1, 0, %1)")
                      .arg(QString::fromLatin1(values)));
    TDayForm form;
    form.SetDay(7, text::dayNumber(QDate(2024, 2, 1)));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.aGrid2->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cellText(form.aGrid2, row, column(form.aGrid2, "Vozilo")), "N/A") << row;
    EXPECT_TRUE(form.aGrid2->isColumnHidden(column(form.aGrid2, "GMT"))); // a day of one offset
    EXPECT_EQ(form.Predeno->text(), "57,00");
    EXPECT_EQ(form.ukKm2->text(), "57");
    // The day's 57 km over the two hours driven from 360 to 480 make 28.5 km per hour.
    EXPECT_EQ(form.prosjek2->text(), "28,50");
}

// A day where the clock of a +3 zone setting meets that of +2 has 00:00-01:00 twice: each row shows its offset,
// the chart runs the day's 25 hours and the time under the pointer is the day's clock.
TEST_F(DayViewWindow, ADayOfTwoOffsetsShowsItsOffsetsAndItsLength)
{
    TDataModule1 &m = *DataModule1;
    m.ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME) VALUES (7, 'Ivo Ivić')");
    m.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP, DV) VALUES (11, 7, 1, 1, '2024-02-13 09:15:00')");
    m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (1, 11, '2024-02-10')");
    // Start, end, activity and offset. The +2 row from 0 is inserted before the +3 row from 0, so
    // the expected listing can't come from the order of insertion. The lengths are 30, 60 and 1410
    // minutes, 1500 together.
    for (const char *values : {"0, 30, 0, 2", "0, 60, 3, 3", "30, 1440, 0, 2"})
        m.ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, IDVOZILO, SCP, TOD, TDO, TAKT, GMT) "
                                 "VALUES (1, 7, -1, 0, %1)")
                      .arg(QString::fromLatin1(values)));
    TDayForm form;
    form.SetDay(7, text::dayNumber(QDate(2024, 2, 10)));
    form.resize(1000, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int offset = column(form.aGrid2, "GMT");
    EXPECT_FALSE(form.aGrid2->isColumnHidden(offset));
    QStringList listed;
    for (int row = 0; row < form.aGrid2->rowCount(); ++row)
        listed << cellText(form.aGrid2, row, 1) + ' ' + cellText(form.aGrid2, row, offset);
    // Midnight on +3 comes an hour before midnight on +2, so that row is first although both start
    // at 00:00.
    EXPECT_EQ(listed, QStringList({"00:00 GMT +3", "00:00 GMT +2", "00:30 GMT +2"}));
    EXPECT_FALSE(form.GMTGreska->isVisible()); // 25:00 of rows on a day of 25 hours
    // Paints at once, without waiting for the event loop, so the scale read next belongs to the
    // current size.
    form.PB->repaint();
    ASSERT_GT(form.MinuteScale, 0);
    // The 1500 minutes of the day, not 1440, fill the chart's width less 20 pixels of margin.
    EXPECT_NEAR(form.MinuteScale * 1500, form.PB->width() - 20, 1);
    const auto timeAt = [&form](int axisMinute) {
        QTest::mouseMove(form.PB, QPoint(form.ChartLeft + int(std::floor(axisMinute * form.MinuteScale)), 20));
        return form.Counter->text();
    };
    EXPECT_TRUE(timeAt(40).startsWith("00:")) << timeAt(40).toStdString();
    // The first 60 minutes of the axis are the hour on +3, so axis minute 100 is minute 40 of the
    // day on +2.
    EXPECT_EQ(timeAt(100), timeAt(40)); // the same minute an hour later, on the other offset
    // A chart 1000 pixels wide has 980 / 1500 = 0.65 pixels per minute, so one pixel spans about a
    // minute and a half and the end of the axis can't be hit exactly.
    EXPECT_TRUE(QStringList({"23:58", "23:59", "24:00"}).contains(timeAt(1500))) << timeAt(1500).toStdString();
}

TEST_F(DayViewWindow, OtherDaysOpenHereOrInANewWindow)
{
    TDataModule1 &m = *DataModule1;
    m.ExecSql("INSERT INTO UNOS (IDUNOS, IDVOZAC, TIP, PODTIP) VALUES (1, 4, 0, 0)");
    m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (1, 1, '2024-03-10')");
    m.ExecSql("INSERT INTO DUNOS (IDD, IDUNOS, DATUM) VALUES (2, 1, '2024-03-12')");
    // Only the second day gets an interval, so the number of rows tells which of the two days a
    // window shows.
    m.ExecSql("INSERT INTO SATIUNOS (IDDUNOS, IDVOZAC, TOD, TDO, TAKT, SCP) VALUES (2, 4, 60, 120, 3, 1)");
    TDayForm form;
    form.SetDay(4, text::dayNumber(QDate(2024, 3, 10)));
    form.show();
    // The menu offers the driver's other days without the one on screen, which leaves a single
    // action here.
    ASSERT_EQ(form.PopupMenu1->actions().size(), 1);
    EXPECT_EQ(form.PopupMenu1->actions()[0]->text(), "12.03.2024.");
    EXPECT_EQ(form.aGrid2->rowCount(), 0);

    // While the box is ticked a picked day opens in a window of its own. That window is a child of
    // this form, which is how the test finds it and why it is deleted with the form.
    form.CheckBox1->setChecked(true);
    form.PopupMenu1->actions()[0]->trigger();
    const auto others = form.findChildren<TDayForm *>();
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0]->aGrid2->rowCount(), 1);
    EXPECT_EQ(form.Day, text::dayNumber(QDate(2024, 3, 10)));

    // Unticked, the same action changes the day of this window. The menu still offers the 12th,
    // because this form stayed on the 10th.
    form.CheckBox1->setChecked(false);
    form.PopupMenu1->actions()[0]->trigger();
    EXPECT_EQ(form.Day, text::dayNumber(QDate(2024, 3, 12)));
    EXPECT_EQ(form.aGrid2->rowCount(), 1);
    EXPECT_EQ(cellText(form.aGrid2, 0, 0), "Vožnja");
    EXPECT_EQ(form.UkVrijeme2->text(), "01:00");
}

TEST_F(DayViewWindow, PrikazCyclesThroughTheFourZoomSteps)
{
    using Mode = ui::ReportPreviewPane::ZoomMode;
    std::vector<Mode> modes;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(preview->BitBtn3, Qt::LeftButton);
        modes.push_back(preview->PP->zoomMode());
    }
    // The modes are recorded after each click, so the fourth one is back at the free zoom, step 0,
    // and a fifth click would begin the round again.
    EXPECT_EQ(modes, std::vector<Mode>({Mode::PageWidth, Mode::PageHeight, Mode::WholePage, Mode::Free}));
    EXPECT_EQ(preview->ZoomStep(), 0);
}

TEST_F(DayViewWindow, IspisiPrintsOnTheChosenPrinter)
{
    PrinterSettings settings;
    PrintedJobs printed;
    // Two blank pages are enough: their number has to reach the print function with the job.
    preview->PP->document().pages.resize(2);

    // Choice 1 and the graphic printer as the program's printer: printed there.
    preview->PrinterChoice = 1;
    preview->ProgramPrinter = "Pisač B";
    preview->ProgramJobTitle = "Ivo 2024-02-01 DRAVEX Dnevni izvjestaj";
    preview->BitBtn2Click();
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(printed.jobs[0].printerName, "Pisač B");
    EXPECT_EQ(printed.jobs[0].title, "Ivo 2024-02-01 DRAVEX Dnevni izvjestaj");
    EXPECT_EQ(printed.pages[0], 2);
    EXPECT_EQ(preview->PrinterChoice, 1);
    EXPECT_EQ(preview->result(), 1);

    // Another printer picked in "Postavke pisača": printed there, the choice becomes 2 and stays.
    prompts.paths.enqueue("Pisač C");
    QTest::mouseClick(preview->BitBtn4, Qt::LeftButton);
    preview->ProgramJobTitle = "  ";
    preview->BitBtn2Click();
    ASSERT_EQ(printed.jobs.size(), 2u);
    EXPECT_EQ(printed.jobs[1].printerName, "Pisač C");
    EXPECT_EQ(printed.jobs[1].title, "Ivo 2024-02-01 DRAVEX Dnevni izvjestaj"); // an empty title keeps the last one
    EXPECT_EQ(preview->PrinterChoice, 2);

    // A cancelled printer dialog changes nothing; choice 0 prints on the report printer.
    QTest::mouseClick(preview->BitBtn4, Qt::LeftButton);
    EXPECT_EQ(preview->ProgramPrinter, "Pisač C");
    preview->PrinterChoice = 0;
    preview->ProgramPrinter = "Pisač A";
    preview->BitBtn2Click();
    EXPECT_EQ(printed.jobs.back().printerName, "Pisač A");
}

TEST_F(DayViewWindow, AFailedPrintIsShownAndKeepsThePreviewOpen)
{
    // Its recorder is replaced on the next line; the object is kept for its destructor, which
    // restores the print function after the test.
    PrintedJobs printed;
    report::printFunction() = [](const report::Document &, const report::PrintJob &, QString &error) {
        error = "Pisač \"X\" nije dostupan.";
        return false;
    };
    preview->PP->document().pages.resize(1);
    // The result is set to 0 beforehand because a successful print sets it to 1. Still finding 0
    // afterwards shows that the failure did not accept the dialog.
    preview->setResult(0);
    preview->BitBtn2Click();
    EXPECT_EQ(prompts.messages, QStringList({"Pisač \"X\" nije dostupan."}));
    EXPECT_EQ(preview->result(), 0);
}

} // namespace
