// Generated scans through the main window's two chart intakes, archived and skipped from their chart windows, and
// the archived day's scan seen again from the manual-entry window.
#include "app/mainWindow.h"
#include "dayrecords/core/chartPage.h"
#include "dayrecords/ui/atrUnos.h"
#include "dayrecords/ui/chartHeader.h"
#include "dayrecords/ui/chartImageView.h"
#include "dayrecords/ui/chartWindows.h"
#include "dayrecords/ui/previewListic.h"
#include "dayrecords/ui/rucniUnos.h"
#include "dayrecords/ui/scanChoice.h"
#include "shell/core/DBModule.h"
#include "shell/ui/napredak.h"
#include "shell/ui/ownerDraw.h"
#include "tests/support/chartScanGenerator.h"
#include "tests/support/startedProgram.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the started program from picture file to archived day: pages with known days are written
// to disk, fed through the single or the list dialog, and the windows, prompts and database rows
// that follow are checked. The dialogs are modal, so whenModal arms a timer before it runs the
// action and the answer is given from inside the dialog's own event loop. The dialogs, the main
// window, chartWindows() and the database are globals, and the tests read their results there. A
// window closed by its archive or skip button goes by deferred deletion, so those tests send the
// pending deletions before they look again.
class ChartIntake : public StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The tests expect these ids, 7 for the driver and 3 for the vehicle. The two words of the
        // driver's name are stored in the opposite order to the scan's file name in the first
        // test.
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (7,'Ruri Zorore',1,1)");
        DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (3,'ZG-100-AA',1)");
    }
    // A page with one chart (day2 empty) or two, written as a JPEG scan.
    QString scan(const QString &name, const QList<ChartRun> &day1, const QList<ChartRun> &day2 = {})
    {
        const QString path = dir.filePath(name);
        // EXPECT, since ASSERT_TRUE returns without a value and does not compile in a function
        // that returns one.
        EXPECT_TRUE(SaveChartPage(A4ChartPage(day1, day2, 180, 300), path));
        return path;
    }
    // Answers the modal dialog when it opens, then runs the action that opens it.
    void whenModal(QWidget *dialog, std::function<void()> fill, std::function<void()> action)
    {
        QTimer timer;
        timer.setInterval(5);
        // The lambda refers to this call's locals; the timer is one of them, so no tick can come
        // after they are gone.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // A tick that comes before the dialog is up, or while another modal window is on top,
            // changes nothing and the next one looks again.
            if (QApplication::activeModalWidget() != dialog)
                return;
            // Stopped before the fields are filled, so that an event loop run by fill cannot
            // answer the dialog a second time.
            timer.stop();
            fill();
            static_cast<QDialog *>(dialog)->accept();
        });
        timer.start();
        // Blocks until the dialog closes, which is why the timer has to be running already.
        action();
    }
    void oneScan(const QString &path)
    {
        whenModal(
            izborSken, [&] { izborSken->Sken->setText(path); }, [] { Form1->Action12Execute(); });
    }
    QList<TATRUnos *> charts() const
    {
        QList<TATRUnos *> list = Form1->findChildren<TATRUnos *>(QString(), Qt::FindDirectChildrenOnly);
        // findChildren promises no order by chart number; sorted, the window of the lowest number
        // is at index 0.
        std::sort(list.begin(), list.end(), [](auto *a, auto *b) { return a->ChartNo < b->ChartNo; });
        return list;
    }
    QStringList rows(const QString &sql)
    {
        QStringList list;
        // One string per record with its columns joined by commas, as in "360,480,3"; callers take
        // them apart with section().
        DataModule1->QueryList(sql, ",", list);
        return list;
    }
};

TEST_F(ChartIntake, OneScanOpensEveryChartArchivedDayShowsItsScan)
{
    const QList<ChartRun> day1 = SampleWorkingDay(1), day2 = SampleWorkingDay(11);
    const QString path = scan("Zorore Ruri 01.jpg", day1, day2);
    oneScan(path);
    const QList<TATRUnos *> windows = charts();
    // Stops here on a wrong count, as the loop below indexes two windows; the prompts collected so
    // far may say why a chart is missing.
    ASSERT_EQ(windows.size(), 2) << prompts.messages.join('\n').toStdString();
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(windows[n]->ChartNo, n + 1);
        EXPECT_EQ(windows[n]->ChartCount, 2);
        EXPECT_TRUE(windows[n]->isVisible());
        // Odd, so that there is a middle pixel column: 751 leaves 375 on either side.
        EXPECT_EQ(windows[n]->WorkWidth % 2, 1);
        EXPECT_EQ(windows[n]->int1->text(), QString::number(chartWindows().AtrInt1));
    }
    EXPECT_LT(windows[0]->DiscRect.Top, windows[1]->DiscRect.Top); // the upper chart first

    // The first chart archived: the driver guessed from the file name, the vehicle chosen.
    TATRUnos *first = windows[0];
    auto *header = first->findChild<ChartHeaderPanel *>();
    ASSERT_TRUE(header);
    // Matched although the file name has the two words the other way round and a number after
    // them.
    EXPECT_EQ(header->SelectedDriverId(), 7);
    first->Vozila->setCurrentIndex(0);
    first->Datum->setDate(QDate(2024, 4, 10));
    first->Pocetno->setText("100");
    first->Zavrsno->setText("400");
    // QPointer turns null when the window is destroyed, so it can be tested afterwards, where the
    // plain pointer would dangle.
    QPointer<TATRUnos> gone = first;
    QTest::mouseClick(header->BitBtn26, Qt::LeftButton);
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    // The test body does not return to the event loop, where deferred deletions are normally
    // carried out, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_EQ(charts().size(), 1);

    // The stored intervals are the encoded day (the sheet starts at its first activity), within two minutes.
    const QStringList stored = rows("SELECT TOD,TDO,TAKT FROM SATIUNOS ORDER BY DT1");
    ASSERT_FALSE(stored.isEmpty());
    int driving = 0, expectedDriving = 0;
    // The columns are start, end and activity, the times in minutes: "360,480,3" adds 120 minutes
    // of driving.
    for (const QString &r : stored)
        if (r.section(',', 2, 2) == "3")
            driving += r.section(',', 1, 1).toInt() - r.section(',', 0, 0).toInt();
    for (const ChartRun &run : day1)
        if (run.activity == 3)
            expectedDriving += run.end - run.start;
    // Two ends per run with two minutes allowed at either: a day of 10 runs may differ by 40
    // minutes.
    EXPECT_NEAR(driving, expectedDriving, 2 * 2 * day1.size());
    // The day's sum must equal the stored intervals exactly; the tolerance above is for reading
    // the picture alone.
    EXPECT_EQ(rows("SELECT S4 FROM DUNOS"), QStringList{QString::number(driving)});
    // One row, as the second chart is still open: the file name without its folder, the chart
    // number and the threshold.
    EXPECT_EQ(rows("SELECT FN,N,INT1 FROM SKENLOG"),
              QStringList{"Zorore Ruri 01.jpg,1," + QString::number(chartWindows().AtrInt1)});

    // The archived day in the manual-entry window shows its chart cut out of the scan.
    auto *entry = new TfrmRucniUnos(Form1);
    // The day just archived is the one record in UNOS, so the query needs no condition.
    entry->OpenEntry(DataModule1->QueryInt("SELECT IDUNOS FROM UNOS"), -1);
    entry->show();
    QTest::mouseDClick(entry->SkenMark, Qt::LeftButton);
    ASSERT_TRUE(entry->Preview);
    EXPECT_TRUE(entry->Preview->ImageLoaded);
    // Its parent is the main window, which would otherwise keep it as a child after the test body
    // ends.
    delete entry;
}

TEST_F(ChartIntake, PagesWithoutAReadableChartAreRefused)
{
    const QString blank = dir.filePath("prazno.jpg");
    QImage white(1200, 1600, QImage::Format_ARGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(blank));
    const QString narrow = dir.filePath("usko.jpg");
    ASSERT_TRUE(QImage(400, 3000, QImage::Format_ARGB32).save(narrow));
    // Headers of a picture larger than any scanned page: refused before it is decoded, with the reason.
    const QString huge = dir.filePath("golema.bmp");
    QFile header(huge);
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write(BmpHeaderOnly(20000, 20000));
    // Closed here so that the header bytes are in the file before the intake opens it.
    header.close();
    oneScan(blank);
    oneScan(narrow);
    oneScan(dir.filePath("nema.jpg"));
    oneScan(huge);
    // One message per intake, in the order of the calls. nema.jpg was never written, so its intake
    // meets a missing file.
    EXPECT_EQ(prompts.messages,
              QStringList({"Nije detektiran ni jedan listić!",
                           "Minimalne dimenzije skeniranog listića moraju biti 400x400 piksela!",
                           "Pogreška pri učitavanju slike!\nnema.jpg: datoteka ne postoji",
                           "Pogreška pri učitavanju slike!\ngolema.bmp: " + PageTooLargeText(20000, 20000)}));
    EXPECT_TRUE(charts().isEmpty());
}

TEST_F(ChartIntake, SeveralScansWalkedThroughTheListAndReleased)
{
    // Two charts here and one in b.jpg, with nothing from the broken file, make the three windows
    // expected below.
    const QString a = scan("a.jpg", SampleWorkingDay(2), SampleWorkingDay(12));
    const QString b = scan("b.jpg", SampleWorkingDay(3));
    const QString broken = dir.filePath("c.jpg");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const auto run = [&] {
        whenModal(
            multiIzborSken,
            [&] {
                multiIzborSken->LB->clear();
                multiIzborSken->LB->addItems({broken, b, a});
                multiIzborSken->Datum->setDate(QDate(2024, 3, 1));
                multiIzborSken->Vozac->setCurrentIndex(0);
                // Row 0 of the drivers and row 1 of the vehicles are the ones expected below as
                // ids 7 and 3.
                multiIzborSken->Vozila->setCurrentIndex(1);
            },
            [] { Form1->Action15Execute(); });
    };
    run();
    ASSERT_EQ(chartWindows().AtrForms.size(), 3) << prompts.messages.join('\n').toStdString();
    QStringList names, dates;
    for (const auto &w : std::as_const(chartWindows().AtrForms)) {
        auto *c = qobject_cast<TATRUnos *>(w.data());
        ASSERT_TRUE(c);
        names << c->objectName();
        dates << c->ChartDate.toString("d.M.");
        EXPECT_EQ(c->DriverId, 7);
        EXPECT_EQ(c->VehicleId, 3);
    }
    EXPECT_EQ(names, QStringList({"DravexMulti1", "DravexMulti2", "DravexMulti3"}));
    // The unreadable file is logged and the others are still read.
    const QList<Tprogress *> runs = Form1->findChildren<Tprogress *>();
    ASSERT_FALSE(runs.isEmpty());
    QStringList log;
    for (int i = 0; i < runs.last()->LB->count(); ++i)
        log << runs.last()->LB->item(i)->text();
    const qsizetype failed = log.indexOf("Pogreška - učitavanje " + broken);
    // Without this stop a missing entry gives -1, and failed + 1 would then compare the first line
    // of the log.
    ASSERT_GE(failed, 0) << log.join('\n').toStdString();
    EXPECT_EQ(log.value(failed + 1), "  nepoznat ili oštećen format slike");
    EXPECT_TRUE(log.contains("ZAPIS = " + a));
    EXPECT_TRUE(log.contains("Detektirano 2 listića!"));
    // The chosen date goes to the first chart and moves on by a day per chart, across the files as
    // well.
    EXPECT_EQ(dates, QStringList({"1.3.", "2.3.", "3.3."}));
    EXPECT_TRUE(multiPopis->isVisible());
    EXPECT_EQ(multiPopis->Popis->count(), 3);
    EXPECT_TRUE(chartWindows().AtrForms[0]->isVisible());
    EXPECT_FALSE(chartWindows().AtrForms[1]->isVisible());

    // The first skipped: the next one is shown.
    auto *first = qobject_cast<TATRUnos *>(chartWindows().AtrForms[0].data());
    QTest::mouseClick(first->findChild<ChartHeaderPanel *>()->BitBtn27, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A skip is logged too, with -1 in IDUNOS and POM. The first chart comes from a.jpg although
    // that file was added to the list last.
    EXPECT_EQ(rows("SELECT IDUNOS,POM,FN FROM SKENLOG"), QStringList{"-1,-1,a.jpg"});
    // The second window is still at index 1 after the first has gone: the list is not closed up,
    // so the pointer is checked before it is used.
    EXPECT_TRUE(chartWindows().AtrForms[1] && chartWindows().AtrForms[1]->isVisible());

    // A new intake releases what is left, even when its dialog is cancelled.
    QTimer::singleShot(50, [] { multiIzborSken->reject(); });
    // Blocks in the dialog until the timer above rejects it, so the timer has to be set first.
    Form1->Action15Execute();
    EXPECT_TRUE(chartWindows().AtrForms.isEmpty());
    // No deferred deletions are sent here: the windows must be gone by the time the action
    // returns.
    EXPECT_TRUE(charts().isEmpty());
}

TEST_F(ChartIntake, AKeyOnTheChartViewActsOncePerPress)
{
    oneScan(scan("k.jpg", SampleWorkingDay(4)));
    const QList<TATRUnos *> windows = charts();
    ASSERT_EQ(windows.size(), 1);
    TATRUnos *w = windows[0];
    const int cx = w->CX;
    QTest::keyClick(w->Image321, Qt::Key_Left);
    // Exactly one step: a press handled twice, by the view and again by its window, would move the
    // centre by two.
    EXPECT_EQ(w->CX, cx - 1);
    const int r1 = w->R1;
    QTest::keyClick(w->Image321, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w->R1, r1 + 1);
    const double angle = w->Pos0;
    // The key is sent to a button and still has to turn the chart. A quarter degree is one minute
    // where 1440 minutes fill 360 degrees.
    QTest::keyClick(w->findChild<QPushButton *>("BitBtn12"), Qt::Key_X);
    EXPECT_DOUBLE_EQ(w->Pos0, angle + 0.25);
    // Cancelled with the sensitivity edits disabled: the main window keeps its thresholds.
    chartWindows().AtrInt1 = 150;
    w->int1->setText("99");
    QTest::mouseClick(w->findChild<QPushButton *>("BitBtn21"), Qt::LeftButton);
    EXPECT_EQ(chartWindows().AtrInt1, 150);
}

} // namespace
