// The chart windows around the digitizing: the entry header that archives or skips a sheet, the scan choice
// dialogs, the list that walks through prepared charts, and the scan preview of a stored chart day.
#include "dayrecords/ui/chartWindows.h"
#include "app/mainWindow.h"
#include "dayrecords/ui/atrUnos.h"
#include "dayrecords/ui/chartHeader.h"
#include "dayrecords/ui/chartIntake.h"
#include "dayrecords/ui/previewListic.h"
#include "dayrecords/ui/rucniUnos.h"
#include "dayrecords/ui/scanChoice.h"
#include "platform/ini/iniFile.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/startedProgram.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets only the three fields the tests need; the others keep the defaults of ActivityRow.
ActivityRow row(int activity, const QString &from, const QString &to)
{
    ActivityRow r;
    r.activity = activity;
    r.from = from;
    r.to = to;
    return r;
}

// The chart window's side of the header, as plain values.
struct FakeChart : ChartSheetSource {
    // The tests change this before they click, and the header sees the change at its next
    // FillSheet.
    ChartSheet days;
    // Each callback except FillSheet adds a word here, so a test can check which callbacks came
    // and in what order.
    QStringList calls;
    // Copies field by field from days. The night limits are fixed here, so setting them in days
    // has no effect.
    void FillSheet(ChartSheet &sheet) override
    {
        sheet.day1 = days.day1;
        sheet.day2 = days.day2;
        sheet.twoDayPanel = days.twoDayPanel;
        sheet.endOfDayKm = days.endOfDayKm;
        sheet.nightFrom = 0;
        sheet.nightTo = 300;
        sheet.scan = days.scan;
    }
    // The flag is cleared as well as logged, so that a later FillSheet reports a sheet of one day.
    void HideTwoDayPanel() override
    {
        days.twoDayPanel = false;
        calls << "hide";
    }
    void FocusEndOfDayKm() override { calls << "focus"; }
    void MarkTrailingRest() override { calls << "mark"; }
    void OdometerChanged() override { calls << "km"; }
    // Archiving and skipping end in the same callback; the two words keep them apart in the log.
    void SheetDone(bool archived) override { calls << (archived ? "archived" : "skipped"); }
};

// Each test gets its own database and settings folder, with one active driver, one inactive driver
// and one vehicle. The panels are local to the tests and hold a pointer to chart, which as a
// member outlives them.
class ChartHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // Settings are read from and written to this temporary folder, so a test never touches the
        // user's own. TearDown resets it before the folder is deleted.
        SetSettingsFolder(settingsDir.path());
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (7,'Ruri Zorore',1,1)");
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (8,'Ivo Ban',1,0)");
        DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (3,'ZG-100-AA',1)");
        // The default sheet is a single day: four hours of activity 3, then rest until midnight.
        chart.days.day1.rows = {row(3, "06:00", "10:00"), row(0, "10:00", "24:00")};
        // Surname first and in lower case, unlike the stored name, so the driver is found only if
        // the order of the words and their case are ignored.
        chart.days.scan.scanFileName = "/srv/sken/zorore ruri.jpg";
    }
    void TearDown() override { SetSettingsFolder(QString()); }
    // Gives one string per record with its columns joined by commas. A decimal comma inside a
    // number looks the same as a separator.
    QStringList rows(const QString &sql)
    {
        QStringList list;
        DataModule1->QueryList(sql, ",", list);
        return list;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir settingsDir;
    FakeChart chart;
};

TEST_F(ChartHeader, GuessedDriverArchivedWithTheTypedHeader)
{
    ChartHeaderPanel panel(&chart);
    ChartHeaderPreset preset;
    preset.scanFileName = chart.days.scan.scanFileName;
    panel.ResetHeader(preset);
    EXPECT_EQ(panel.SelectedDriverId(), 7); // "zorore ruri" names Ruri Zorore
    EXPECT_EQ(panel.Vozila->count(), 1);

    // Without a vehicle the click only shows the message. The exact list of calls checked later
    // proves that the chart was not told anything by this click.
    QTest::mouseClick(panel.BitBtn26, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Nije definirano vozilo!"});
    panel.Vozila->setCurrentIndex(0);
    panel.Datum->setDate(QDate(2024, 5, 6));
    panel.Pocetno->setText("1000");
    panel.Zavrsno->setText("1320,5");
    // Setting the text from code does not leave the field, so the exit handler is called by hand.
    // It works out 1320,5 - 1000 = 320,50 and tells the chart, which logs km.
    panel.OdometerExit();
    EXPECT_EQ(panel.Predeno->text(), "320,50");
    panel.Spec3->setChecked(true);
    panel.suvozac->setChecked(true);
    QTest::mouseClick(panel.BitBtn26, Qt::LeftButton);
    // The trailing rest is marked before the sheet is reported as archived.
    EXPECT_EQ(chart.calls, QStringList({"km", "mark", "archived"}));
    // Six columns read as eight parts because of the decimal commas: day 6, KM1 1000, KM2 1320,5,
    // DKM 320,5, SPEC 4 and S4 240. The last is the row from 06:00 to 10:00 in minutes.
    EXPECT_EQ(rows("SELECT EXTRACT(DAY FROM DATUM),KM1,KM2,DKM,SPEC,S4 FROM DUNOS"),
              QStringList{"6,1000,1320,5,320,5,4,240"});
    // DISTINCT returns a single value, so every stored row carries the same SCP.
    EXPECT_EQ(rows("SELECT DISTINCT SCP FROM SATIUNOS"), QStringList{"5"});
    // The same driver and date now show that an entry exists.
    panel.CheckExistingEntries();
    EXPECT_FALSE(panel.DatumPostoji->isHidden());
}

TEST_F(ChartHeader, VehicleCaptionOfTheChartWindowReloadsTheList)
{
    TATRUnos window;
    AttachChartParts(&window);
    auto *header = window.findChild<ChartHeaderPanel *>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Label3->text(), "Vozilo:");
    EXPECT_FALSE(header->Label3->isHidden());
    const int before = window.Vozila->count();
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (4,'ST-200-BB',1)");
    // The new vehicle is in the database but not yet in the list, so the extra item below can only
    // come from the double-click.
    EXPECT_EQ(window.Vozila->count(), before);
    QTest::mouseDClick(header->Label3, Qt::LeftButton);
    EXPECT_EQ(window.Vozila->count(), before + 1);
    // Items hold the label and the record's id joined by two bars; searching for the full text
    // checks both.
    EXPECT_GE(window.Vozila->findText("ST-200-BB||4"), 0);
}

TEST_F(ChartHeader, SecondDayOfRestIsDroppedWithItsMessageAndSkipRecordsTheScan)
{
    ChartHeaderPanel panel(&chart);
    ChartHeaderPreset preset;
    preset.multiScan = true;
    preset.driverId = 8; // inactive, but preset by the intake
    preset.vehicleId = 3;
    preset.chartDate = QDate(2024, 3, 2);
    panel.ResetHeader(preset);
    // The guess from the file name and the filter on active drivers must both give way to the
    // driver the intake has chosen.
    EXPECT_EQ(panel.SelectedDriverId(), 8);
    EXPECT_EQ(panel.SelectedVehicleId(), 3);
    EXPECT_EQ(panel.Datum->date(), QDate(2024, 3, 2));

    // The sheet claims two days, but the second holds only activity 0, which is rest.
    chart.days.twoDayPanel = true;
    chart.days.day2.rows = {row(0, "00:00", "05:00")};
    // The message informs and does not stop the archiving, so the click still returns true.
    ASSERT_TRUE(panel.BitBtn26Click());
    EXPECT_EQ(prompts.messages, QStringList{"Iako je primarno detektirano da se radi o \"dvodnevnom listiću\",\n"
                                            "u drugi dan evidentiran je samo odmor, pa se drugi dan neće bilježiti!"});
    // The panel is hidden before the rest is marked and the sheet reported, so those steps already
    // see a single day.
    EXPECT_EQ(chart.calls, QStringList({"hide", "mark", "archived"}));
    EXPECT_EQ(rows("SELECT COUNT(*),MAX(MF) FROM DUNOS"), QStringList{"1,0"});

    // Cleared so that the next check sees only what the skip reports.
    chart.calls.clear();
    ASSERT_TRUE(panel.BitBtn27Click());
    EXPECT_EQ(chart.calls, QStringList{"skipped"});
    // A skipped scan is logged with -1 for both ids, so sorting by IDUNOS puts it first although
    // it was written last. The archived scan points to its UNOS and DUNOS records, whose ids are
    // read back because the database assigns them. Both keep the file name without its folder.
    EXPECT_EQ(
        rows("SELECT IDUNOS,POM,FN FROM SKENLOG ORDER BY IDUNOS"),
        QStringList({"-1,-1,zorore ruri.jpg", rows("SELECT IDUNOS FROM UNOS").value(0) + ","
                                                  + rows("SELECT IDD FROM DUNOS").value(0) + ",zorore ruri.jpg"}));
}

TEST_F(ChartHeader, ScanPreviewOfAStoredDayFindsAWindowsRecordedScan)
{
    QTemporaryDir scans;
    QDir(scans.path()).mkpath("Obradeno");
    QImage page(300, 200, QImage::Format_ARGB32);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(scans.filePath("Obradeno/ZORORE RURI.JPG"), "JPG"));
    // The stored settings are loaded first and only the scan folder is changed, so writing them
    // back keeps the others.
    settings::Values stored = StoredSettings();
    stored.set(settings::Setting::Postavke_SkenFolder, scans.path());
    ini::IniFile file(SettingsFilePath());
    settings::Write(file, stored);
    // The folder must be in the file before the preview looks for the scan, because the recorded
    // Windows path does not lead to it.
    ASSERT_TRUE(file.save());

    ChartHeaderPanel panel(&chart);
    ChartHeaderPreset preset;
    preset.scanFileName = chart.days.scan.scanFileName;
    panel.ResetHeader(preset);
    panel.Vozila->setCurrentIndex(0);
    chart.days.scan.discLeft = 50;
    chart.days.scan.discTop = 20;
    chart.days.scan.discRight = 170;
    chart.days.scan.discBottom = 0; // to the bottom of the page
    ASSERT_TRUE(panel.BitBtn26Click());
    // The record as a Windows installation wrote it.
    DataModule1->ExecSql("UPDATE SKENLOG SET PTH='C:\\Skenovi\\Listici\\', FN='Zorore Ruri.jpg'");
    // The database is new and one sheet has been archived, so this is the only entry.
    const int entry = DataModule1->QueryInt("SELECT IDUNOS FROM UNOS");

    QWidget owner;
    // The window belongs to owner and is deleted with it at the end of the test.
    auto *window = new TfrmRucniUnos(&owner);
    window->OpenEntry(entry, -1);
    window->show();
    ASSERT_FALSE(window->SkenMark->isHidden());
    // The tooltip shows the folder as it was recorded, even though the scan lies elsewhere on this
    // machine.
    EXPECT_EQ(window->SkenMark->toolTip(), "C:\\Skenovi\\Listici\\\rZorore Ruri.jpg [1]");
    QTest::mouseDClick(window->SkenMark, Qt::LeftButton);
    ASSERT_TRUE(window->Preview);
    EXPECT_TRUE(window->Preview->isVisible());
    EXPECT_TRUE(window->Preview->ImageLoaded);
    // The disc runs from 50 to 170 across, which is 120, and from 20 to the page's bottom at 200,
    // which is 180. The full page would measure 300 x 200.
    EXPECT_EQ(window->Preview->Image321->pixmap().size(), QSize(120, 180));
    // Finding the scan in another folder must not rewrite the recorded path.
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SKENLOG WHERE PTH='C:\\Skenovi\\Listici\\'"), 1);

    // A scan that is nowhere opens nothing and says nothing.
    DataModule1->ExecSql("UPDATE SKENLOG SET FN='drugi.jpg'");
    // The entry is opened again so that the window reads the changed file name.
    window->hide();
    window->OpenEntry(entry, -1);
    window->show();
    QTest::mouseDClick(window->SkenMark, Qt::LeftButton);
    // No preview may be left from the first double-click either, or the user would see the scan of
    // the earlier record.
    EXPECT_FALSE(window->Preview);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

using ChartLists = StartedProgramTest;

TEST_F(ChartLists, ScanDialogsCheckTheirInput)
{
    // These pointers are used throughout the test, so it stops here if the started program has not
    // made the windows.
    ASSERT_TRUE(multiIzborSken && izborSken);
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (7,'Ana',1,1)");
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (8,'Bruno',1,0)");
    multiIzborSken->show();
    EXPECT_EQ(multiIzborSken->Vozac->count(), 2); // no filter stored: every driver
    // The first item stands for a vehicle to be chosen later and carries the id -1, which
    // SelectedVehicleId returns while it is selected.
    EXPECT_EQ(multiIzborSken->Vozila->itemText(0), "Definiraj kasnije||-1");
    EXPECT_EQ(multiIzborSken->SelectedVehicleId(), -1);
    multiIzborSken->Label1DblClick(); // -1 -> 0: all drivers
    multiIzborSken->Label1DblClick(); // 0 -> 1: active only
    EXPECT_EQ(multiIzborSken->Vozac->count(), 1);
    EXPECT_EQ(multiIzborSken->SelectedDriverId(), 7);

    // With no files chosen the dialog must stay open after its message, so that the user can add
    // them.
    QTest::mouseClick(multiIzborSken->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{"Niste definirali ulazne datoteke!"});
    EXPECT_TRUE(multiIzborSken->isVisible());
    // Each entry answers one file dialog, with the chosen files separated by bars. The two answers
    // share a.jpg, which must appear once, and the list comes out sorted although b.jpg was given
    // first.
    prompts.paths << "/s/b.jpg|/s/a.jpg"
                  << "/s/a.jpg|/s/c.jpg";
    multiIzborSken->AddFilesClick();
    multiIzborSken->AddFilesClick();
    EXPECT_EQ(multiIzborSken->Files(), QStringList({"/s/a.jpg", "/s/b.jpg", "/s/c.jpg"}));
    // Clearing the list asks first, so the answer has to be queued before the call.
    prompts.answers << true;
    multiIzborSken->ClearFilesClick();
    EXPECT_EQ(multiIzborSken->LB->count(), 0);
    multiIzborSken->hide();

    prompts.paths << "/s/x.jpg";
    izborSken->BrowseClick();
    EXPECT_EQ(izborSken->Sken->text(), "/s/x.jpg");
    EXPECT_FALSE(ScanFileFilter().contains("emf", Qt::CaseInsensitive));
}

TEST_F(ChartLists, PreparedChartsShownOneAfterAnotherAndReleasedTogether)
{
    ASSERT_TRUE(multiPopis && Form1);
    // A QPointer turns null when its widget is deleted, so the list can still be read after the
    // charts go.
    QList<QPointer<QWidget>> charts;
    for (const char *name : {"A", "B", "C"}) {
        // Qt::Window makes each chart a window of its own; as an ordinary child it would count as
        // visible only while Form1 is.
        auto *chart = new QWidget(Form1, Qt::Window);
        chart->setWindowTitle(name);
        chartWindows().AtrForms << chart;
        multiPopis->Track(chart);
        charts << chart;
    }
    multiPopis->show();
    multiPopis->ShowFirstChart();
    // The titles of all visible charts are joined, so two charts shown together would give a text
    // such as AB and fail the check.
    const auto shown = [&charts] {
        QString s;
        for (const auto &c : charts)
            if (c && c->isVisible())
                s += c->windowTitle();
        return s;
    };
    EXPECT_EQ(shown(), "A");
    // Deleting the shown chart stands for the user finishing it. The next one must be visible at
    // once, since no events are processed before the check.
    delete charts[0].data();
    EXPECT_EQ(shown(), "B");
    EXPECT_EQ(multiPopis->Popis->count(), 2);
    delete charts[1].data();
    EXPECT_EQ(shown(), "C");
    delete charts[2].data();
    // When the last chart is gone nothing remains to walk through, so the list hides itself.
    EXPECT_FALSE(multiPopis->isVisible());

    // Five prepared windows released at once: none is shown on the way and none is freed twice.
    for (int i = 0; i < 5; ++i) {
        auto *chart = new QWidget(Form1, Qt::Window);
        chartWindows().AtrForms << chart;
        multiPopis->Track(chart);
    }
    multiPopis->show();
    multiPopis->ShowFirstChart();
    delete chartWindows().AtrForms[2].data(); // one released by itself first
    // The click has to cope with the chart that is already gone and release the rest. Afterwards
    // both the shared list of charts is empty and the window is hidden.
    QTest::mouseClick(multiPopis->OtkaziSve, Qt::LeftButton);
    EXPECT_TRUE(chartWindows().AtrForms.isEmpty());
    EXPECT_FALSE(multiPopis->isVisible());
}

} // namespace
