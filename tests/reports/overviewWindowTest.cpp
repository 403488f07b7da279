// The working-time overview and the group-report window on a real database, driven offscreen.
#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "platform/report/document.h"
#include "registers/ui/evidencijaVozac.h"
#include "reports/ui/frmOverview.h"
#include "reports/ui/grupniIzvjestaji.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"
#include "tests/reports/overviewFixture.h"
#include "tests/support/dateClicks.h"
#include "tests/support/lostDatabase.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using overviewtest::DayValues;

namespace {

// Joins the text of all pages, so a search finds a text wherever it was printed but cannot tell on
// which page.
QString pageTexts(const report::Document &document)
{
    QStringList all;
    for (const report::Page &page : document.pages)
        all << page.textLines();
    return all.join(QLatin1Char('\n'));
}

// The window is created anew for each test and is also reachable through the global frmOverview.
// Both pointers must name the same object while a test runs.
class OverviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // Set before the window is created, so that its settings belong to the temporary folder;
        // TearDown sets it back to empty.
        SetSettingsFolder(db.folder());
        records.driver(1, QStringLiteral("Ivo Ivić"), QStringLiteral("11111111111"));
        // The last argument makes Ana inactive, which the active filter test relies on.
        records.driver(2, QStringLiteral("Ana Šarić"), QStringLiteral("22222222222"), false);
        records.driver(3, QStringLiteral("Marko Bez"), QStringLiteral("33333333333"));
        records.vehicle(7, QStringLiteral("ZG-777"));
        card = records.entry(1);
        DayValues v;
        // Chosen for easy sums: three days of 480 minutes make 24:00 of driving, and three times
        // 120 km make 360,00.
        v.km = 120, v.s1 = 900, v.s3 = 60, v.s4 = 480;
        for (int d : {4, 5, 7}) {
            const int id = records.day(card, QDate(2024, 3, d), v);
            records.interval(id, 1, QDate(2024, 3, d), 300, 840, 7);
        }
        const int ana = records.entry(2, 0, 0);
        // Ana's day gets no interval, unlike Ivo's. The daily report still counts it, but the
        // infringement report treats her as a driver without activity.
        records.day(ana, QDate(2024, 3, 12), v);
        // Marko has an entry without any day, so period lists and group reports have to leave him
        // out.
        records.entry(3);
        overview = new TfrmOverview;
        frmOverview = overview;
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the window goes while its database
        // still exists. The global is cleared so that it does not point to a deleted window.
        delete overview;
        frmOverview = nullptr;
        SetSettingsFolder(QString());
    }

    // Shown for the driver over March 2024.
    void showMarch(int driver)
    {
        // The tag carries the driver id into the window and has to be set before show(), which
        // selects that driver.
        setTag(overview, driver);
        overview->show();
        overview->Dani1->setDate(QDate(2024, 3, 1));
        overview->Dani2->setDate(QDate(2024, 3, 31));
        // The lists are read again here, after both dates are set, so they match March and not the
        // period show() started with.
        overview->BitBtn2Click();
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    overviewtest::Records records{db.module()};
    TfrmOverview *overview = nullptr;
    int card = 0;
};

} // namespace

TEST_F(OverviewWindow, ListsEntriesDaysAndTotalsAndDeletesAfterTheQuestion)
{
    showMarch(1);
    EXPECT_EQ(overview->SelectedDriverId(), 1);
    EXPECT_EQ(overview->PageControl1->currentWidget(), overview->TabSheet3);
    EXPECT_EQ(overview->DBGrid1->rowCount(), 1);
    ASSERT_EQ(overview->DBGrid2->rowCount(), 3);
    EXPECT_EQ(overview->DBGrid2->item(0, 1)->text(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(overview->DBGrid2->item(0, 15)->text(), QStringLiteral("ZG-777"));
    EXPECT_EQ(overview->PageControl1->tabText(1), QStringLiteral("Pregled unesenih dana [3]"));
    EXPECT_EQ(overview->DBGrid3->rowCount(), 3);
    // The minutes are added up and printed as hours without starting over at a full day: 3 x 480 =
    // 1440 gives 24:00, not 00:00.
    EXPECT_EQ(overview->ukVoznja->text(), QStringLiteral("24:00"));
    EXPECT_EQ(overview->ukKm->text(), QStringLiteral("360,00"));
    EXPECT_TRUE(overview->Limit->isHidden());

    // Every driver: all entries, no totals.
    overview->Vozac->setCurrentIndex(0);
    overview->BitBtn2->click();
    EXPECT_EQ(overview->DBGrid1->rowCount(), 2); // Marko's entry has no day in the period
    // The reload's timings ("2 2") are no text for the user.
    static const QRegularExpression timings(QStringLiteral("^\\d+ \\d+$|ms$"));
    for (const QLabel *label : overview->findChildren<QLabel *>())
        EXPECT_FALSE(!label->isHidden() && timings.match(label->text()).hasMatch()) << label->text().toStdString();
    EXPECT_EQ(overview->DBGrid2->rowCount(), 4);
    EXPECT_FALSE(overview->Limit->isHidden());
    EXPECT_EQ(overview->DBGrid3->rowCount(), 0);

    // Refused, then confirmed.
    int row = -1;
    // The row is looked up by entry id in column 1, so the test does not depend on the order of
    // the list.
    for (int r = 0; r < overview->DBGrid1->rowCount(); ++r)
        if (overview->DBGrid1->item(r, 1)->text() == QString::number(card))
            row = r;
    ASSERT_GE(row, 0);
    overview->DBGrid1->selectRow(row);
    // No answer has been scripted, so the question counts as refused and the list must stay as it
    // was.
    overview->DeleteEntry();
    EXPECT_EQ(overview->DBGrid1->rowCount(), 2);
    prompts.answers << true;
    // The selection is made again so that the second attempt certainly acts on the same entry.
    overview->DBGrid1->selectRow(row);
    overview->DeleteEntry();
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(overview->DBGrid1->rowCount(), 1);
    // Ivo's three days went with his entry, which leaves only Ana's day of 12 March.
    EXPECT_EQ(overview->DBGrid2->rowCount(), 1);
}

// The overview is kept between openings: a date left half-typed when it was closed (its X, or "Povratak", which
// closes it rather than being refused like "Obnovi") is not there at the next opening, whose "Obnovi" reads the
// period shown.
TEST_F(OverviewWindow, TypingLeftInADateFieldGoesWithTheWindow)
{
    for (const bool byButton : {false, true}) {
        showMarch(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
        // The key presses below need the date field to have the focus, so the window must be shown
        // and active first.
        QApplication::setActiveWindow(overview);
        overview->Dani1->setFocus();
        QLineEdit *line = overview->Dani1->findChild<QLineEdit *>();
        line->setCursorPosition(8); // in the year
        QTest::keyClicks(overview->Dani1, QStringLiteral("19"));
        // Checks that the half-typed year really stands in the field. Otherwise closing would
        // prove nothing about unfinished typing.
        ASSERT_EQ(overview->Dani1->text(), QStringLiteral("01.03.19.")) << byButton;
        if (byButton)
            QTest::mouseClick(overview->BitBtn1, Qt::LeftButton);
        else
            overview->close();
        EXPECT_FALSE(overview->isVisible()) << byButton;
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();

        showMarch(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
        QApplication::setActiveWindow(overview);
        overview->Dani1->setFocus();
        // Lets events still waiting after the focus change run, so the text compared is the one
        // the user would see.
        QCoreApplication::processEvents();
        EXPECT_EQ(overview->Dani1->text(), QStringLiteral("01.03.2024.")) << byButton;
        QTest::mouseClick(overview->BitBtn2, Qt::LeftButton); // "Obnovi"
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
        EXPECT_EQ(overview->DBGrid2->rowCount(), 3) << byButton;
        // Closed again so that the second round also begins with a new opening.
        overview->close();
    }
}

// The day and then the month of "Dani od" double-clicked and typed: each keeps its digits, and "Obnovi" lists the
// period shown.
TEST_F(OverviewWindow, TwoPartsOfThePeriodEditedOneAfterTheOtherAreThePeriodListed)
{
    showMarch(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    QApplication::setActiveWindow(overview);
    overview->Dani1->setFocus();
    // Position 0 lies in the day of "01.03.2024." and position 3 in its month. The double click
    // selects that part, so the typed digit replaces it.
    clickInDate(overview->Dani1, 0, true);
    QTest::keyClicks(overview->Dani1, QStringLiteral("5"));
    clickInDate(overview->Dani1, 3, true);
    QTest::keyClicks(overview->Dani1, QStringLiteral("3"));
    // The typed digits are kept without leading zeros, which shows that moving on to the month did
    // not rewrite the day.
    EXPECT_EQ(overview->Dani1->text(), QStringLiteral("5.3.2024."));
    QTest::mouseClick(overview->BitBtn2, Qt::LeftButton); // "Obnovi"
    EXPECT_EQ(overview->Dani1->date(), QDate(2024, 3, 5));
    EXPECT_EQ(overview->DBGrid2->rowCount(), 2); // the 5th and the 7th
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    overview->close();
}

// With the database out of reach, opening the overview and its "Obnovi" each tell the failure once.
TEST_F(OverviewWindow, ADatabaseOutOfReachIsToldOncePerAction)
{
    // The first showing works normally; only the later one meets the lost database. Clearing the
    // messages keeps the two apart.
    showMarch(1);
    overview->close();
    prompts.messages.clear();
    LostDatabase lost(db.path());
    overview->show();
    // Compared with a list of exactly one text, so both silence and a repeated message fail. The
    // messages are cleared before the button for the same reason.
    EXPECT_EQ(prompts.messages, QStringList{lost.sentence()});
    prompts.messages.clear();
    QTest::mouseClick(overview->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{lost.sentence()});
    overview->close();
}

// A card entry opened from the list asks for its day in the shared pick list: it opens over the overview and, once
// the user dragged it aside, there at every next opening, at the size it opened at, however it was closed.
TEST_F(OverviewWindow, TheDayPickOpensWhereTheUserLeftIt)
{
    SelectorForm = new TSelectorForm; // the start-up's one
    showMarch(1);
    overview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(overview));
    ASSERT_EQ(overview->DBGrid1->rowCount(), 1);
    const QPoint entry = overview->DBGrid1->visualItemRect(overview->DBGrid1->item(0, 1)).center();
    QList<QRect> openings;
    // A place clearly different from the centred one, yet close to the overview's corner.
    const QPoint aside = overview->frameGeometry().topLeft() + QPoint(20, 30);
    // The pick list is modal, so the double click does not return until it is closed. The timer
    // acts as the user from inside that wait and ticks until the list is up.
    QTimer picker;
    picker.setInterval(5);
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != SelectorForm || !SelectorForm->isVisible())
            return;
        if (openings.isEmpty()) {
            // The first opening is recorded twice, before and after the drag, so three openings
            // give four rectangles.
            openings << SelectorForm->frameGeometry();
            // Dragged by its title bar: the window system moves it, the program does not.
            SelectorForm->windowHandle()->setFramePosition(aside);
            (void)QTest::qWaitFor([&] { return SelectorForm->frameGeometry().topLeft() == aside; }, 1000);
        }
        openings << SelectorForm->frameGeometry();
        // The two ways of closing alternate with the number of rectangles: the first opening ends
        // with 2 and uses the X, the second with 3 and uses Cancel, the third with 4 and uses the
        // X again.
        if (openings.size() % 2)
            QTest::mouseClick(SelectorForm->CancelButton, Qt::LeftButton);
        else
            SelectorForm->close(); // the title bar's X
    });
    picker.start();
    for (int opening = 0; opening < 3; ++opening) {
        QTest::mouseClick(overview->DBGrid1->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseDClick(overview->DBGrid1->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseRelease(overview->DBGrid1->viewport(), Qt::LeftButton, {}, entry);
    }
    ASSERT_EQ(openings.size(), 4);
    // The first opening is centred on the overview. The few pixels allowed cover rounding when the
    // sizes are halved.
    EXPECT_LE((openings[0].center() - overview->frameGeometry().center()).manhattanLength(), 4)
        << "stands at " << openings[0].x() << "," << openings[0].y() << " " << openings[0].width() << "x"
        << openings[0].height();
    EXPECT_EQ(openings[1].topLeft(), aside);
    // Whole rectangles are compared, so the size must stay the same as well as the place, after a
    // close by X and after one by Cancel.
    for (int opening = 2; opening < 4; ++opening)
        EXPECT_EQ(openings[opening], openings[1]) << "opening " << opening;
    // Created by this test and not by the fixture, so it is deleted here and the global cleared.
    delete SelectorForm;
    SelectorForm = nullptr;
}

TEST_F(OverviewWindow, ActiveFilterKeepsTheChosenDriverWhileHeIsListed)
{
    showMarch(1);
    // Sets a known start, since each click on the label switches between all drivers and active
    // ones only.
    overview->DriverFilter = 0;
    overview->Label12Click(); // active drivers only
    EXPECT_EQ(overview->DriverFilter, 1);
    EXPECT_EQ(overview->SelectedDriverId(), 1);
    overview->Label12Click(); // all again
    setTag(overview, 2);
    // The tag alone does not change the choice while the window is open; this call applies it.
    overview->SelectTaggedDriver();
    EXPECT_EQ(overview->SelectedDriverId(), 2);
    overview->Label12Click(); // Ana is inactive: no driver stands in for her
    // Index 0 is the item for all drivers. Falling back to it avoids showing another driver's
    // records under a choice the user did not make.
    EXPECT_EQ(overview->Vozac->currentIndex(), 0);
}

TEST_F(OverviewWindow, PrintsTheDaysAndTheTotals)
{
    showMarch(1);
    report::Document days;
    // The first argument asks for weekly sums. What is printed depends on the current page, and
    // showMarch leaves the page with the days in front.
    ASSERT_TRUE(overview->IspisButtonClick(false, &days));
    const QString dayTexts = pageTexts(days);
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("Pregled evidentiranog radnog vremena - prema unosima po danima")));
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("ZG-777")));
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("Ivo Ivić")));
    EXPECT_TRUE(dayTexts.contains(QStringLiteral("Str. 1 od 1")));

    // Weekly sums only on the totals page.
    report::Document plain;
    // Asking for weekly sums on this page gives a message but still prints, without the grouping,
    // so the call returns true.
    ASSERT_TRUE(overview->IspisButtonClick(true, &plain));
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Ovaj izvještaj nije moguće grupirati prema tjednima!"));

    // The totals page, where weekly grouping is possible.
    overview->PageControl1->setCurrentWidget(overview->TabSheet2);
    report::Document weekly;
    ASSERT_TRUE(overview->IspisButtonClick(true, &weekly));
    const QString weekTexts = pageTexts(weekly);
    EXPECT_TRUE(weekTexts.contains(QStringLiteral("sumarno po danima, grupirano tjedno")));
    EXPECT_TRUE(weekTexts.contains(QStringLiteral("Tjedan:")));
    EXPECT_TRUE(weekTexts.contains(QStringLiteral("Broj stavki: 3")));

    overview->Vozac->setCurrentIndex(0);
    report::Document none;
    // Refused for all drivers: false comes back and the reason is told.
    EXPECT_FALSE(overview->IspisButtonClick(false, &none));
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Moguć je ispis samo za određenog vozača, ne za sve vozače!"));
}

TEST_F(OverviewWindow, HubOpensTheDaysOfItsDriver)
{
    TVozacEvidencija hub;
    VozacEvidencija = &hub;
    hub.ShowDriver(1);
    // Another page is put in front first, so that finding TabSheet3 afterwards shows that the
    // button switched to it.
    overview->PageControl1->setCurrentWidget(overview->TabSheet1);
    hub.BitBtn6->click();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_EQ(overview->SelectedDriverId(), 1);
    EXPECT_EQ(overview->PageControl1->currentWidget(), overview->TabSheet3);
    // Visible already: switched to the other driver.
    overview->PageControl1->setCurrentWidget(overview->TabSheet1);
    hub.ShowDriver(2);
    hub.BitBtn6->click();
    EXPECT_EQ(overview->SelectedDriverId(), 2);
    EXPECT_EQ(overview->PageControl1->currentWidget(), overview->TabSheet3);
    // The hub lives on this function's stack, so the global must not keep pointing to it after the
    // test.
    VozacEvidencija = nullptr;
}

TEST_F(OverviewWindow, GroupReportKeepsTheDriversWithRecords)
{
    TgrupniIzvjestaji group;
    group.show();
    // Inactive Ana is offered too; the group window lists all three drivers.
    ASSERT_EQ(group.Vozac->count(), 3);
    report::Document document;
    // No driver is ticked yet, so the run is refused before the dates matter.
    EXPECT_FALSE(group.BitBtn1Click(&document));
    EXPECT_EQ(prompts.messages.last(), QStringLiteral("Niste odabrali nijednog vozača!"));

    group.Datum->setDate(QDate(2024, 3, 1));
    group.Datum2->setDate(QDate(2024, 3, 31));
    group.ComboBox1->setCurrentIndex(0);
    // Ticks every driver, which is why the progress below counts to 3.
    group.CheckAll(0);
    ASSERT_TRUE(group.BitBtn1Click(&document));
    ASSERT_EQ(group.lastRun().copies.size(), 2u);
    EXPECT_EQ(group.plabel->text(), QStringLiteral("2 od 3 u izvještaju"));
    EXPECT_TRUE(prompts.messages.last().startsWith(QStringLiteral("Ukupno vrijeme analize i obrade: ")));
    EXPECT_TRUE(prompts.messages.last().contains(QStringLiteral("U izvještaju :2 vozača")));
    const QString texts = pageTexts(document);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ivo Ivić")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ana Šarić")));
    // Each copy starts on its own page, so two copies need at least two pages.
    EXPECT_GE(document.pageCount(), 2);

    // A period without records.
    group.Datum->setDate(QDate(2023, 3, 1));
    group.Datum2->setDate(QDate(2023, 3, 31));
    // The same drivers are still ticked, so only the empty period can cause this refusal.
    EXPECT_FALSE(group.BitBtn1Click(&document));
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral("Nema podataka za ispis - nema evidentiranih aktivnosti ili prekrsaja!"));
}

// The infringement kind: a driver without activity in the period gets no copy that says no infringements were
// found; when no ticked driver has any, the run says there is nothing to print.
TEST_F(OverviewWindow, GroupInfringementReportLeavesOutDriversWithoutRecords)
{
    TAnalizaForm first;
    TAnaliza2015Form y2015;
    // The two analysis windows are reached through globals, set here for the run and cleared at
    // the end, before the local objects they point to are gone.
    AnalizaForm = &first;
    Analiza2015Form = &y2015;
    TgrupniIzvjestaji group;
    group.show();
    // Index 2 is the infringement kind; the daily report test uses index 0.
    group.ComboBox1->setCurrentIndex(2);
    group.Datum->setDate(QDate(2024, 3, 1));
    group.Datum2->setDate(QDate(2024, 3, 31));
    group.CheckAll(0);
    report::Document document;
    ASSERT_TRUE(group.BitBtn1Click(&document)) << prompts.messages.join('\n').toStdString();
    // Only Ivo has recorded intervals. Ana's day without any and Marko's entry without days give
    // no copy, although the daily report keeps Ana.
    ASSERT_EQ(group.lastRun().copies.size(), 1u);
    EXPECT_EQ(group.lastRun().copies[0].driverId, 1);
    EXPECT_EQ(group.plabel->text(), QStringLiteral("1 od 3 u izvještaju"));

    group.Datum->setDate(QDate(2024, 4, 1));
    group.Datum2->setDate(QDate(2024, 4, 30));
    // In April no ticked driver has records, so no copy is left and the run returns false instead
    // of producing an empty document.
    EXPECT_FALSE(group.BitBtn1Click(&document));
    EXPECT_EQ(prompts.messages.last(),
              QStringLiteral("Nema podataka za ispis - nema evidentiranih aktivnosti ili prekrsaja!"));
    AnalizaForm = nullptr;
    Analiza2015Form = nullptr;
}
