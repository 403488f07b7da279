// The per-driver hub, the search results and the download control as windows on a real database: a direct opening
// at the views shows that driver's summary and VIRKO period, a second opening switches the visible hub, the VIRKO
// tab writes, lists, opens and marks a file through the seams, and the search and the download control reach the
// hub.
#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/ui/desktopOpen.h"
#include "registers/ui/evidencijaVozac.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/findForm.h"
#include "shell/ui/unosControl.h"
#include "tests/support/lostDatabase.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HubWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(db.folder());
        for (const char *sql : {
                 "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB) VALUES (1,'Kovač Ivo','Ivo','Kovač','1')",
                 "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB) VALUES (2,'Babić Ana','Ana','Babić','2')",
                 "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (10,1,0)",
                 "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (20,2,0)",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (100,10,'2024-03-04')",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (200,20,'2024-05-02')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,DT1,DT2) VALUES (100,1,3,'2024-03-04 07:00',"
                 "'2024-03-04 09:00')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,DT1,DT2) VALUES (200,2,3,'2024-05-02 07:00',"
                 "'2024-05-02 09:00')",
             })
            db.module().ExecSql(QString::fromUtf8(sql));
        VozacEvidencija = &hub;
        hub.setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(8, 0)); });
        hub.setVirkoFolder(QDir(db.folder()).filePath(QStringLiteral("VIRKO")));
        ui::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        ui::setUrlOpener({});
        VozacEvidencija = nullptr;
        SetSettingsFolder(QString());
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    TVozacEvidencija hub;
    QStringList opened;
};

TEST_F(HubWindow, DirectOpeningShowsThatDriverAndSwitchesWhenVisible)
{
    hub.ShowDriver(1);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.PageControl1->currentWidget(), hub.Tab3);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo"));
    EXPECT_EQ(hub.ADatumi->text(), QStringLiteral("04.03.2024 - 04.03.2024"));
    EXPECT_EQ(hub.VIRKOOd->date(), QDate(2024, 3, 4));
    EXPECT_FALSE(hub.BitBtn2->isEnabled());
    // Opened again for another driver while visible.
    hub.ShowDriver(2);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Babić Ana"));
    EXPECT_EQ(hub.ADatumi->text(), QStringLiteral("02.05.2024 - 02.05.2024"));
    EXPECT_EQ(hub.windowTitle(), QStringLiteral("Evidencija za mobilnog radnika - Babić Ana"));

    // Back to the list, then forward with the first driver by name.
    hub.BitBtn1Click();
    hub.BitBtn1Click();
    EXPECT_EQ(hub.step(), 1);
    EXPECT_EQ(hub.driverId(), -1);
    ASSERT_EQ(hub.Vozac->count(), 2);
    EXPECT_EQ(hub.Vozac->item(0)->text(), QStringLiteral("Babić Ana"));
    hub.BitBtn2Click();
    EXPECT_EQ(hub.step(), 2);
    EXPECT_EQ(hub.VUkUnosi->text(), QStringLiteral("1 (0 / 1)"));
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

// Records saved for another driver reload the list; the chosen driver stays chosen though his row moved.
TEST_F(HubWindow, TheChosenDriverStaysChosenWhenTheListReloads)
{
    hub.ShowDriverList();
    ASSERT_EQ(hub.Vozac->count(), 2);
    hub.Vozac->setCurrentRow(1);
    ASSERT_EQ(hub.Vozac->currentItem()->text(), QStringLiteral("Kovač Ivo"));
    for (const char *sql : {"INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB) VALUES (3,'Anić Marko','Marko',"
                            "'Anić','3')",
                            "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (30,3,0)"})
        db.module().ExecSql(QString::fromUtf8(sql));
    emit changes().driverRecordsChanged(3);
    ASSERT_EQ(hub.Vozac->count(), 3);
    EXPECT_EQ(hub.Vozac->currentItem()->text(), QStringLiteral("Kovač Ivo"));
    QTest::mouseClick(hub.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(hub.driverId(), 1);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo"));

    // A driver gone from the list leaves the row he stood in chosen.
    hub.BitBtn1Click();
    hub.Vozac->setCurrentRow(2);
    db.module().ExecSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDVOZAC=1"));
    db.module().ExecSql(QStringLiteral("DELETE FROM DUNOS WHERE IDUNOS=10"));
    db.module().ExecSql(QStringLiteral("DELETE FROM UNOS WHERE IDVOZAC=1"));
    emit changes().driverRecordsChanged(1);
    ASSERT_EQ(hub.Vozac->count(), 2);
    EXPECT_EQ(hub.Vozac->currentRow(), 1);
}

TEST_F(HubWindow, ListsReadWhileTheConnectionIsLostStayAsTheyWereAndSaySo)
{
    hub.ShowDriverList();
    ASSERT_EQ(hub.Vozac->count(), 2);
    hub.Vozac->setCurrentRow(1);
    {
        LostDatabase lost(db.path());
        emit changes().driversChanged();
        ASSERT_EQ(prompts.messages.size(), 1);
        // The connection was lost and cannot be made again: the user reads why (the file is not there).
        EXPECT_EQ(prompts.messages.at(0), lost.sentence()) << prompts.messages.at(0).toStdString();
        ASSERT_EQ(hub.Vozac->count(), 2) << "never an empty list in place of the drivers";
        EXPECT_EQ(hub.Vozac->currentItem()->text(), QStringLiteral("Kovač Ivo"));
        EXPECT_EQ(hub.PageControl1->tabText(0), QStringLiteral("Djelatnik [2]"));
    }
    hub.BitBtn2Click();
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo")) << "connected again at the next action";
    EXPECT_EQ(hub.VUkUnosi->text(), QStringLiteral("1 (0 / 1)"));

    // The driver's page keeps what it shows too.
    prompts.messages.clear();
    {
        LostDatabase lost(db.path());
        emit changes().driverRecordsChanged(1);
        EXPECT_EQ(prompts.messages.size(), 1) << prompts.messages.join('\n').toStdString();
        EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo"));
        EXPECT_EQ(hub.VUkUnosi->text(), QStringLiteral("1 (0 / 1)"));
    }
}

TEST_F(HubWindow, AVirkoPeriodChosenByHandOutlivesUnrelatedNotices)
{
    hub.ShowDriver(1);
    ASSERT_EQ(hub.VIRKOOd->date(), QDate(2024, 3, 4));
    hub.VIRKOOd->setDate(QDate(2024, 1, 1));
    hub.VIRKOdo->setDate(QDate(2024, 1, 31));
    emit changes().driversChanged();
    emit changes().driverRecordsChanged(1);
    emit changes().driverRecordsChanged(-1);
    emit changes().settingsSaved();
    EXPECT_EQ(hub.VIRKOOd->date(), QDate(2024, 1, 1));
    EXPECT_EQ(hub.VIRKOdo->date(), QDate(2024, 1, 31));
    // Another driver gets his own proposal.
    hub.ShowDriver(2);
    EXPECT_EQ(hub.VIRKOOd->date(), QDate(2024, 5, 2));
}

TEST_F(HubWindow, AnalysisButtonOpensTheChosenGenerationOnTheDriver)
{
    TAnaliza2015Form analysis2015;
    TAnalizaForm analysisFirst;
    Analiza2015Form = &analysis2015;
    AnalizaForm = &analysisFirst;
    hub.ShowDriver(2);
    // "NewAlgorithm" is ticked at every start: the 2015 generation opens.
    QTest::mouseClick(hub.BitBtn7, Qt::LeftButton);
    EXPECT_TRUE(analysis2015.isVisible());
    EXPECT_EQ(analysis2015.DriverId, 2);
    EXPECT_FALSE(analysisFirst.isVisible());
    analysis2015.close();
    Analiza2015Form = nullptr;
    AnalizaForm = nullptr;
}

TEST_F(HubWindow, CtrlF10InTheDriverListShowsOrHidesTheFilterLabels)
{
    hub.ShowDriverList();
    ASSERT_TRUE(hub.FilterLabel->isVisible());
    QTest::keyClick(hub.Vozac, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(hub.FilterLabel->isHidden());
    EXPECT_TRUE(hub.FilterStatus->isHidden());
    QTest::keyClick(hub.Vozac, Qt::Key_F10);
    EXPECT_TRUE(hub.FilterLabel->isHidden());
    QTest::keyClick(hub.Vozac, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(hub.FilterLabel->isVisible());
    EXPECT_TRUE(hub.FilterStatus->isVisible());
}

TEST_F(HubWindow, VirkoFileWrittenListedOpenedAndMarked)
{
    hub.ShowDriver(1);
    hub.BitBtn27Click();
    ASSERT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    ASSERT_EQ(hub.NG->rowCount(), 1);
    const QString fileName = hub.NG->item(0, 2)->text();
    EXPECT_TRUE(QFileInfo::exists(QDir(hub.virkoFolder()).filePath(fileName)));
    // The period stays as chosen; asked again, the proposal starts after the exported period.
    EXPECT_EQ(hub.VIRKOOd->date(), QDate(2024, 3, 4));
    hub.Label12DblClick();
    EXPECT_EQ(hub.VIRKOOd->date(), QDate(2024, 3, 5));
    EXPECT_EQ(hub.VIRKOdo->date(), QDate(2024, 6, 1));

    hub.Otvoridatoteku1Click();
    hub.Otvorimjestodatoteke1Click();
    hub.SpojisenaVIRKO1Click();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened.at(0).endsWith(fileName));
    EXPECT_TRUE(opened.at(1).endsWith(QStringLiteral("/VIRKO")));
    EXPECT_TRUE(opened.at(2).endsWith(QStringLiteral("/import-card-analogue")));

    prompts.answers.enqueue(true);
    hub.Oznaidajeposlano1Click();
    EXPECT_EQ(prompts.questions, QStringList{QStringLiteral("Jeste li sigurni?")});
    EXPECT_FALSE(hub.NG->item(0, 3)->text().isEmpty());
    EXPECT_EQ(db.module().QueryInt(QStringLiteral("SELECT POSLANO FROM VIRKOGEN")), 1);

    // A file gone from the folder is reported with its path, and nothing is launched.
    ASSERT_TRUE(QFile::remove(QDir(hub.virkoFolder()).filePath(fileName)));
    hub.Otvoridatoteku1Click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().startsWith(QStringLiteral("Datoteka nije dostupna!")));
    EXPECT_EQ(opened.size(), 3);
}

// The bar slides in from the left and out to the left, and opens again where it stood.
TEST(SearchBar, SlidesInFromTheLeftAndOutToTheLeft)
{
    TFindForm bar;
    bar.move(300, 200);
    bar.show();
    EXPECT_LT(bar.x(), 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.pos() == QPoint(300, 200); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.focusWidget() == bar.Trazi; }));
    bar.AdvMetroButton2Click();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isVisible(); }));
    QTest::qWait(50); // the platform's report of the last slid-out place may come after the hide
    bar.show();
    EXPECT_LT(bar.x(), 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.pos() == QPoint(300, 200); }));
}

// The list of hits goes with the bar however the bar is closed, and a second opening shows no stale hits.
TEST_F(HubWindow, TheHitsCloseWithTheBar)
{
    TFindRezForma results;
    TFindForm bar;
    FindRezForma = &results;
    for (const bool byEscape : {false, true}) {
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.Trazi->setText(QStringLiteral("kova"));
        QTest::keyClick(bar.Trazi, Qt::Key_Return);
        ASSERT_TRUE(results.isVisible());
        if (byEscape)
            QTest::keyClick(bar.Trazi, Qt::Key_Escape);
        else
            bar.close(); // the title bar's X
        EXPECT_FALSE(bar.isVisible()) << byEscape;
        EXPECT_FALSE(results.isVisible()) << byEscape;
        bar.show();
        EXPECT_FALSE(results.isVisible()) << byEscape;
        bar.hide();
    }
    FindRezForma = nullptr;
}

TEST_F(HubWindow, SearchAndDownloadControlReachTheHub)
{
    TFindRezForma results;
    TFindForm bar;
    FindRezForma = &results;
    bar.show();
    bar.Trazi->setText(QStringLiteral("kova"));
    QTest::keyClick(bar.Trazi, Qt::Key_Return);
    ASSERT_EQ(results.hits().size(), 1);
    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(results.Label1->text(), QStringLiteral("Pronađeno: 1 stavki (1 vozača)"));
    EXPECT_FALSE(bar.NotFound->isVisible());
    // Nothing found says so; typing again takes the note away.
    bar.Trazi->setText(QStringLiteral("nema takvog"));
    QTest::keyClick(bar.Trazi, Qt::Key_Return);
    EXPECT_TRUE(bar.NotFound->isVisible());
    EXPECT_EQ(bar.NotFound->text(), QStringLiteral("Nije pronađeno"));
    EXPECT_FALSE(results.isVisible());
    QTest::keyClick(bar.Trazi, Qt::Key_Backspace);
    EXPECT_FALSE(bar.NotFound->isVisible());
    bar.Trazi->setText(QStringLiteral("KOVA"));
    QTest::keyClick(bar.Trazi, Qt::Key_Return);
    ASSERT_EQ(results.hits().size(), 1);
    results.VezanoClick();
    EXPECT_EQ(hub.driverId(), 1);
    EXPECT_EQ(hub.step(), 3);
    bar.AdvMetroButton2Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !results.isVisible() && !bar.isVisible(); }));
    FindRezForma = nullptr;

    TUnosControlForm control;
    control.setToday([] { return QDate(2024, 6, 1); });
    control.ShowFiltered(4);
    ASSERT_EQ(control.rows().size(), 2);
    // Babić (2.5.) is newest; Kovač is past the 35 days and Babić within the 14 days' warning: both signalled.
    EXPECT_EQ(control.NG1->item(0, 1)->text(), QStringLiteral("Babić Ana"));
    EXPECT_EQ(control.istekVozaca->text(), QStringLiteral("2"));
    control.NG1->selectRow(1);
    control.OpenRelated(true, false);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo"));
}

} // namespace

namespace {

// The selected hit (the first, as the list opens) is drawn with its carons: "ZG-1234-ČŠ" and "Šimić" do not read
// as "ZG-1234-CS" and "Simić", and the marks lie clear of the selection's lines.
TEST(SearchResults, TheSelectedRowShowsTheMarksOfCapitals)
{
    const auto selectedRow = [](const QString &title, search::Source source) {
        TFindRezForma results;
        search::Result result;
        search::Hit hit;
        hit.source = source;
        hit.kind = source == search::Source::Driver ? 100 : 0;
        hit.title = title;
        hit.id = 1;
        result.hits << hit;
        result.vehicles = result.drivers = 1;
        results.ShowResult(result, QRect(100, 100, 400, 30));
        QListWidget *list = results.ListBox1;
        EXPECT_EQ(list->currentRow(), 0);
        const QRect row = list->visualItemRect(list->item(0));
        return list->viewport()->grab(row).toImage();
    };
    const std::pair<QString, QString> pairs[] = {{QStringLiteral("ZG-1234-ČŠ"), QStringLiteral("ZG-1234-CS")},
                                                 {QStringLiteral("Šimić"), QStringLiteral("Simić")},
                                                 {QStringLiteral("ŽUPA"), QStringLiteral("ZUPA")}};
    for (const auto &[marked, plain] : pairs) {
        const search::Source source =
            marked.startsWith(QStringLiteral("ZG")) ? search::Source::Vehicle : search::Source::Driver;
        const QImage withMarks = selectedRow(marked, source), without = selectedRow(plain, source);
        ASSERT_EQ(withMarks.size(), without.size());
        EXPECT_NE(withMarks, without) << qPrintable(marked) << " is drawn as " << qPrintable(plain);
        // Every pixel that differs lies clear of the selection's lines (rows 1-3 from the top and from the bottom).
        int top = withMarks.height(), bottom = -1;
        for (int y = 0; y < withMarks.height(); ++y)
            for (int x = 0; x < withMarks.width(); ++x)
                if (withMarks.pixel(x, y) != without.pixel(x, y)) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        EXPECT_GE(top, 5) << qPrintable(marked) << ": a row of space below the line";
        EXPECT_LT(bottom, withMarks.height() - 4) << qPrintable(marked);
    }
}

} // namespace

namespace {

// Opened for a driver, "Natrag" back to the list keeps him chosen there, and "Dalje" goes on with him, not with the
// list's first row; a driver the list does not hold (no entries yet) leaves no row chosen, so "Dalje" waits.
TEST_F(HubWindow, GoingBackKeepsTheHubsDriverChosen)
{
    db.module().ExecSql(QStringLiteral(
        "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB) VALUES (3,'Anić Marko','Marko','Anić','3')"));
    hub.ShowDriver(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
    QTest::mouseClick(hub.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(hub.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(hub.step(), 1);
    ASSERT_EQ(hub.Vozac->count(), 2);
    ASSERT_TRUE(hub.Vozac->currentItem());
    EXPECT_EQ(hub.Vozac->currentItem()->text(), QStringLiteral("Kovač Ivo"));
    QTest::mouseClick(hub.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(hub.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(hub.step(), 3);
    EXPECT_EQ(hub.driverId(), 1);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Kovač Ivo"));

    hub.ShowDriver(3);
    EXPECT_EQ(hub.VIme->text(), QStringLiteral("Anić Marko"));
    QTest::mouseClick(hub.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(hub.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(hub.step(), 1);
    EXPECT_TRUE(hub.Vozac->selectedItems().isEmpty());
    QTest::mouseClick(hub.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(hub.step(), 1) << "no other driver is taken for him";
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

} // namespace
