// The two day editors driven as the office uses them: a day typed into "Ručni unos" by keyboard, an imported
// day corrected in its review window.
#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/aRucniUnos.h"
#include "dayrecords/ui/fieldRows.h"
#include "dayrecords/ui/rucniUnos.h"
#include "platform/ui/messageDialog.h"
#include "platform/ui/widgetPrompts.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class EntryWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(settingsDir.path()); // the default night window 00:00 - 05:00
        DataModule1->ExecSql(
            "INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,VOZAC,AKTIVNOALL) VALUES (7,'Ivo','Kovač',1,NULL)");
        DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (3,'ZG-100-AA',NULL)");
        DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (4,'ZG-200-BB',1)");
    }
    QStringList rows(const QString &sql)
    {
        QStringList list;
        DataModule1->QueryList(sql, ",", list);
        return list;
    }
    // Types into whatever has the focus inside the window, as the keyboard would.
    void type(QWidget *window, const QString &keys)
    {
        for (QChar c : keys) {
            QWidget *target = QApplication::focusWidget();
            QTest::keyClick(target && window->isAncestorOf(target) ? target : window, c.toLatin1());
        }
    }
    void key(QWidget *window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target && window->isAncestorOf(target) ? target : window, k, modifiers);
        QCoreApplication::processEvents(); // an editor commits on Return by a queued call
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir settingsDir;
};

TEST_F(EntryWindows, DayTypedByKeyboardIsStored)
{
    QPointer<TfrmRucniUnos> w = new TfrmRucniUnos;
    w->StartNew();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->BitBtn2->text(), "Arhiviraj");
    // Both the NULL-flagged and the active vehicle are offered for a new entry.
    EXPECT_EQ(w->Vozila->count(), 2);
    w->Djelatnici->setCurrentIndex(0);
    w->Vozila->setCurrentIndex(w->Vozila->findText("ZG-200-BB||4"));
    w->Datum->setDate(QDate(2024, 2, 29));

    w->Pages->setCurrentIndex(1);
    w->AGrid->setFocus();
    w->AGrid->setCurrentCell(0, ActivityGridTable::ColTo);
    type(w, "6");
    key(w, Qt::Key_Return);
    EXPECT_EQ(w->AGrid->item(0, ActivityGridTable::ColTo)->text(), "06:00");
    key(w, Qt::Key_V); // a driving row from 06:00, to midnight
    ASSERT_EQ(w->AGrid->rowCount(), 2);
    EXPECT_EQ(w->AGrid->item(1, ActivityGridTable::ColFrom)->text(), "06:00");
    EXPECT_EQ(w->AGrid->item(1, ActivityGridTable::ColTo)->text(), "24:00");
    type(w, "1030");
    key(w, Qt::Key_B); // typed straight on: the cell takes 10:30 and a rest row follows to the end of the day
    EXPECT_EQ(w->AGrid->item(2, ActivityGridTable::ColFrom)->text(), "10:30");
    EXPECT_EQ(w->AGrid->item(2, ActivityGridTable::ColTo)->text(), "24:00");
    EXPECT_EQ(w->ukVrijeme->text(), "24:00");
    EXPECT_FALSE(w->Greska->isVisible());
    EXPECT_EQ(w->SumGrid->item(3, 2)->text(), "270");

    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(rows("SELECT TOD,TDO,TAKT,IDVOZILO,IDVOZAC FROM SATIUNOS ORDER BY TOD"),
              QStringList({"0,360,0,4,7", "360,630,3,4,7", "630,1440,0,4,7"}));
    EXPECT_EQ(rows("SELECT DATUM,S1,S4,M1,M2 FROM DUNOS"), QStringList({"29.02.2024.,1170,270,0,1440"}));

    // Opened again, the day shows as stored; a row ending before it starts is refused with its number.
    const int entry = DataModule1->QueryInt("SELECT IDUNOS FROM UNOS");
    QPointer<TfrmRucniUnos> again = new TfrmRucniUnos;
    again->OpenEntry(entry, -1);
    again->show();
    EXPECT_EQ(again->BitBtn2->text(), "Promijeni");
    ASSERT_EQ(again->AGrid->rowCount(), 3);
    EXPECT_EQ(again->AGrid->item(2, ActivityGridTable::ColTo)->text(), "24:00");
    again->AGrid->item(1, ActivityGridTable::ColTo)->setText("05:00");
    EXPECT_FALSE(again->BitBtn2Click());
    EXPECT_EQ(prompts.messages.value(0), "Redak 2: završetak 05:00 je prije početka 06:00.");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SATIUNOS"), QStringList({"3"}));

    // A new entry for the same driver and date says so.
    QPointer<TfrmRucniUnos> third = new TfrmRucniUnos;
    third->StartNew();
    third->show();
    third->Djelatnici->setCurrentIndex(0);
    third->Datum->setDate(QDate(2024, 2, 29));
    third->CheckExistingEntries();
    EXPECT_TRUE(third->DatumPostoji->isVisible());
    delete again;
    delete third;
}

TEST_F(EntryWindows, ANoteTakesNoMoreThanTheEntryKeeps)
{
    QPointer<TfrmRucniUnos> w = new TfrmRucniUnos;
    w->StartNew();
    w->show();
    w->Napomena->setFocus();
    QTest::keyClicks(w->Napomena, QString(240, u'a'));
    w->Napomena->insertPlainText(QString(2000, u'b')); // a paste past the limit
    QTest::keyClicks(w->Napomena, QStringLiteral("cc"));
    EXPECT_EQ(w->Napomena->toPlainText(), QString(240, u'a') + QString(10, u'b'));
    EXPECT_EQ(w->Napomena->toolTip(), QString::fromUtf8("Najviše 250 znakova."));
    delete w;
}

// Odometer readings that cannot be read stay as typed and are refused by name; nothing is stored.
TEST_F(EntryWindows, KilometresThatCannotBeReadAreRefusedNamed)
{
    struct Case {
        const char *start, *end, *shownStart, *message;
    };
    const Case cases[] = {
        {"abc", "100", "abc", "Polje „Početno km“: „abc“ nije broj."},
        {"100", "1e9", "100,00", "Polje „Završno km“: „1e9“ nije broj."},
        {"100", "100000000", "100,00", "Polje „Završno km“: „100000000,00“ nije između 0 i 99.999.999."},
    };
    for (const Case &c : cases) {
        QPointer<TfrmRucniUnos> w = new TfrmRucniUnos;
        w->StartNew();
        w->show();
        w->Djelatnici->setCurrentIndex(0);
        w->Datum->setDate(QDate(2024, 3, 1));
        w->Pocetno->setText(QString::fromUtf8(c.start));
        w->Zavrsno->setText(QString::fromUtf8(c.end));
        emit w->Pocetno->editingFinished();
        EXPECT_EQ(w->Pocetno->text(), QString::fromUtf8(c.shownStart)) << "what cannot be read is kept as typed";
        EXPECT_EQ(w->Zavrsno->text().contains(u'e'), QString::fromUtf8(c.end).contains(u'e'));
        prompts.messages.clear();
        EXPECT_FALSE(w->BitBtn2Click()) << c.end;
        EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM DUNOS"), QStringList({"0"})) << c.message;
        delete w;
    }
}

// An odometer nobody typed stays blank: leaving the other one fills in no "0,00" that a click and typing would
// run on into, and a day stored without readings opens with them blank.
TEST_F(EntryWindows, AnUnknownOdometerStaysBlank)
{
    QPointer<TfrmRucniUnos> w = new TfrmRucniUnos;
    w->StartNew();
    w->show();
    w->Djelatnici->setCurrentIndex(0);
    w->Vozila->setCurrentIndex(0);
    w->Datum->setDate(QDate(2024, 3, 1));
    w->Pocetno->setFocus();
    QTest::keyClicks(w->Pocetno, QStringLiteral("122000"));
    emit w->Pocetno->editingFinished(); // left for the next field
    EXPECT_EQ(w->Pocetno->text(), "122000,00");
    EXPECT_EQ(w->Zavrsno->text(), "");
    QTest::mouseClick(w->Zavrsno, Qt::LeftButton, {}, w->Zavrsno->rect().center());
    QTest::keyClicks(w->Zavrsno, QStringLiteral("122450"));
    emit w->Zavrsno->editingFinished();
    EXPECT_EQ(w->Zavrsno->text(), "122450,00");
    EXPECT_EQ(w->Predeno->text(), "450,00");
    // The computed distance takes no typing and does not look like a field to type into.
    EXPECT_TRUE(w->Predeno->isReadOnly());
    EXPECT_EQ(w->Predeno->palette().color(QPalette::Base), w->Predeno->palette().color(QPalette::Window));

    w->Pocetno->clear();
    w->Zavrsno->clear();
    emit w->Zavrsno->editingFinished();
    EXPECT_EQ(w->Pocetno->text(), "");
    EXPECT_EQ(w->Zavrsno->text(), "");
    ASSERT_TRUE(w->BitBtn2Click()) << prompts.messages.join("\n").toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<TfrmRucniUnos> again = new TfrmRucniUnos;
    again->OpenEntry(DataModule1->QueryInt("SELECT IDUNOS FROM UNOS"), -1);
    again->show();
    EXPECT_EQ(again->Pocetno->text(), "");
    EXPECT_EQ(again->Zavrsno->text(), "");
    EXPECT_EQ(again->Predeno->text(), "");
    delete again;
}

// The card day's note is limited while typing, not cut at the save.
TEST_F(EntryWindows, TheCardDayNoteTakesNoMoreThanItKeeps)
{
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT) VALUES (50,7,1,1,'C.ddd',1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S4,DNOD,DNDO) "
                         "VALUES (60,50,'2024-02-29',0,1440,0,0,300)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,0,1440,0,3,9,1)");
    TfrmARucniUnos w;
    setTag(&w, 60);
    w.show();
    w.Napomena->setFocus();
    QTest::keyClicks(w.Napomena, QString(240, u'a'));
    w.Napomena->insertPlainText(QString(60, u'b')); // a paste past the limit
    EXPECT_EQ(w.Napomena->toPlainText(), QString(240, u'a') + QString(10, u'b'));
    EXPECT_EQ(w.Napomena->toolTip(), QString::fromUtf8("Najviše 250 znakova."));
    w.Pocetno->setText(QStringLiteral("km"));
    prompts.messages.clear();
    EXPECT_FALSE(w.BitBtn2Click());
    EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8("Polje „Početno km“: „km“ nije broj.")});
}

TEST_F(EntryWindows, ImportedDayCorrectedKeepsItsVehicles)
{
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT) VALUES (50,7,1,1,'C.ddd',1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S4,DNOD,DNDO) "
                         "VALUES (60,50,'2024-02-29',0,1320,120,0,300)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,0,480,0,3,9,1)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,480,600,3,4,4,2)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,600,1440,0,4,0,2)");

    TfrmARucniUnos w;
    setTag(&w, 60);
    w.show();
    EXPECT_EQ(w.VrstaUnosa->text(), "Automatski - Vozačeva kartica");
    EXPECT_EQ(w.GMTDelta->text(), "GMT+01");
    ASSERT_EQ(w.AGrid->rowCount(), 3);
    EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColVehicle)->text(), "ZG-200-BB");
    EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColDriver)->text(), "Suvozač");
    // Entered by hand on the tachograph: marked as the import window marks it, no crew to choose.
    EXPECT_EQ(w.AGrid->item(0, ActivityGridTable::ColCrew)->text(), QString::fromUtf8("Ručni unos"));
    EXPECT_FALSE(w.AGrid->item(0, ActivityGridTable::ColCrew)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.SumGrid->item(3, 3)->text(), "02:00");

    // Driving ends at 09:30 and the rest starts there; "Da" to the list question.
    w.AGrid->item(1, ActivityGridTable::ColTo)->setText("930");
    EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColTo)->text(), "09:30");
    EXPECT_EQ(w.AGrid->item(2, ActivityGridTable::ColFrom)->text(), "09:30");
    prompts.answers.enqueue(true);
    ASSERT_TRUE(w.BitBtn2Click()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(rows("SELECT TOD,TDO,TAKT,IDVOZILO,SCP,GMT FROM SATIUNOS ORDER BY TOD"),
              QStringList({"0,480,0,3,9,1", "480,570,3,4,4,2", "570,1440,0,4,0,2"})); // the hand entry kept
    EXPECT_EQ(rows("SELECT S1,S4,M1,M2,M10,M20 FROM DUNOS"), QStringList({"1350,90,0,1440,480,570"}));
}

// The review of an imported day as the user works it: an activity chosen in its cell and Enter keep the choice in
// the cell and the window open. Closed with the change not stored it asks first: "Ne" closes without storing,
// "Da" stores; a window with nothing changed closes without a question.
TEST_F(EntryWindows, ACardDayChangedIsKeptByEnterAndAskedForAtClosing)
{
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT) VALUES (50,7,1,1,'C.ddd',1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S4,DNOD,DNDO) "
                         "VALUES (60,50,'2024-02-29',0,1320,120,0,300)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,0,480,0,3,0,1)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,480,600,3,4,0,1)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,600,1440,0,4,0,1)");
    const QString question = QString::fromUtf8("Promjene nisu spremljene.\rŽelite li ih spremiti prije zatvaranja "
                                               "prozora?");
    TfrmARucniUnos w;
    setTag(&w, 60);
    // Opens the day, picks "Spremnost" for the driving in the grid and presses Enter.
    const auto changeDriving = [&] {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTabBar *tabs = w.Pages->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTableWidgetItem *driving = w.AGrid->item(1, ActivityGridTable::ColActivity);
        EXPECT_EQ(driving->text(), QString::fromUtf8("Vožnja"));
        const QPoint cell = w.AGrid->visualItemRect(driving).center();
        QTest::mouseClick(w.AGrid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(w.AGrid->viewport(), Qt::LeftButton, {}, cell);
        auto *editor = qobject_cast<QComboBox *>(QApplication::focusWidget());
        EXPECT_TRUE(editor);
        if (!editor)
            return;
        QTest::keyClick(editor, Qt::Key_S);
        key(&w, Qt::Key_Return);
        key(&w, Qt::Key_Return); // once more, on the grid
        EXPECT_TRUE(w.isVisible()) << "Enter closed the window";
        EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColActivity)->text(), QStringLiteral("Spremnost"));
    };
    const QString stored = QStringLiteral("SELECT TAKT FROM SATIUNOS WHERE TOD=480");

    changeDriving();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton); // "Otkaži", "Ne" to storing
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompts.questions, QStringList{question});
    EXPECT_EQ(rows(stored), QStringList{"3"});

    // The real question: Esc there (one Esc too many) keeps the window open with the change in it.
    changeDriving();
    {
        ui::WidgetPrompts dialogs;
        ui::Prompts *scripted = ui::setPrompts(&dialogs);
        QStringList asked;
        QTimer escape;
        escape.setInterval(20);
        QObject::connect(&escape, &QTimer::timeout, [&] {
            auto *box = dynamic_cast<ui::MessageDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->textLabel()->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        escape.start();
        QTest::keyClick(&w, Qt::Key_Escape);
        escape.stop();
        ui::setPrompts(scripted);
        EXPECT_EQ(asked.size(), 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColActivity)->text(), QStringLiteral("Spremnost"));
        EXPECT_EQ(rows(stored), QStringList{"3"});
    }
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton); // "Ne" this time
    EXPECT_FALSE(w.isVisible());

    changeDriving();
    prompts.questions.clear();
    prompts.answers << true << true; // store; the list of activities changed: record it
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    ASSERT_FALSE(prompts.questions.isEmpty());
    EXPECT_EQ(prompts.questions.first(), question);
    EXPECT_EQ(rows(stored), QStringList{"1"});

    prompts.questions.clear();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.close(); // the title bar's X
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(prompts.questions, QStringList());
}

// Km and litres typed on two lines of an imported day: the question about the day's distance is answered by Enter
// with what keeps the card's figure, no question about the activities is asked, and only the two lines change.
TEST_F(EntryWindows, KmTypedOnACardDayKeepTheCardsDistanceByDefaultAndTouchOnlyTheirLines)
{
    DataModule1->ExecSql("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT) VALUES (50,7,1,1,'C.ddd',1)");
    DataModule1->ExecSql("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S4,DNOD,DNDO) "
                         "VALUES (60,50,'2024-02-29',841,1320,120,0,300)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,0,480,0,3,0,1)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,480,600,3,4,0,1)");
    DataModule1->ExecSql("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,GMT) VALUES (60,600,1440,0,4,0,1)");
    TfrmARucniUnos w;
    setTag(&w, 60);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.AGrid->rowCount(), 3);
    w.AGrid->item(1, ActivityGridTable::ColKm)->setText("52");
    w.AGrid->item(2, ActivityGridTable::ColLitres)->setText("40");

    ui::WidgetPrompts dialogs;
    ui::Prompts *scripted = ui::setPrompts(&dialogs);
    QStringList asked;
    QTimer enter;
    enter.setInterval(20);
    QObject::connect(&enter, &QTimer::timeout, [&] {
        auto *box = dynamic_cast<ui::MessageDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        asked << box->textLabel()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start();
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    enter.stop();
    ui::setPrompts(scripted);
    ASSERT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
    EXPECT_TRUE(asked.first().startsWith(QString::fromUtf8("Broj prijeđenih kilometara je različit")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows("SELECT DKM FROM DUNOS WHERE IDD=60"), QStringList{"841"});
    EXPECT_EQ(rows("SELECT TOD,COALESCE(KM,-1),COALESCE(LIT,-1) FROM SATIUNOS ORDER BY TOD"),
              QStringList({"0,-1,-1", "480,52,-1", "600,-1,40"}));

    // Opened again and saved without a change: nothing is asked and the lines stay. The average speed is the
    // card's distance over the two hours of driving, not the typed km's.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.AGrid->item(1, ActivityGridTable::ColKm)->text(), "52");
    EXPECT_EQ(w.prosjek->text(), "420,50");
    prompts.questions.clear();
    ASSERT_TRUE(w.BitBtn2Click()) << prompts.messages.join('\n').toStdString();
    EXPECT_EQ(prompts.questions, QStringList());
    EXPECT_EQ(rows("SELECT TOD,COALESCE(KM,-1),COALESCE(LIT,-1) FROM SATIUNOS ORDER BY TOD"),
              QStringList({"0,-1,-1", "480,52,-1", "600,-1,40"}));
}

// Both day grids: the arrows move between cells, also while a cell is being typed into (the text is kept), and
// Right from "Do" steps over the computed "Trajanje".
// The place lists of the chart header and the manual entry: a place id the list does not hold (a place just
// added before the list was read again, a place no longer listed) shows no place, never the one shown before.
TEST(PlaceList, APlaceTheListDoesNotHoldShowsNoPlace)
{
    const QStringList places{QStringLiteral("Osijek||3"), QStringLiteral("Split||7"), QStringLiteral("Zadar||9")};
    QComboBox box;
    FillPlaceList(&box, places, 7);
    EXPECT_EQ(box.currentText(), QStringLiteral("Split||7"));
    FillPlaceList(&box, places, -1); // no place asked: the shown one stays
    EXPECT_EQ(box.currentText(), QStringLiteral("Split||7"));
    FillPlaceList(&box, places.mid(1), -1); // the shown one stays when the list is read again
    EXPECT_EQ(box.currentText(), QStringLiteral("Split||7"));
    FillPlaceList(&box, places, 12);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.count(), 3);
    FillPlaceList(&box, places, 9);
    EXPECT_EQ(box.currentText(), QStringLiteral("Zadar||9"));
    FillPlaceList(&box, places.mid(0, 1), -1); // the shown place is gone from the list
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(DayGridKeys, ArrowsMoveBetweenCellsWhileEditing)
{
    for (const bool cardDay : {false, true}) {
        SCOPED_TRACE(cardDay ? "card day" : "manual entry");
        ActivityGridTable grid(cardDay, !cardDay);
        ActivityRow rest, driving;
        rest.from = "00:00";
        rest.to = "06:00";
        driving.activity = 3;
        driving.from = "06:00";
        driving.to = "10:00";
        grid.setRows({rest, driving});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentCell(0, ActivityGridTable::ColTo);
        QTest::keyClick(&grid, Qt::Key_Right);
        EXPECT_EQ(grid.currentColumn(), int(ActivityGridTable::ColKm));
        QTest::keyClick(&grid, Qt::Key_Left);
        EXPECT_EQ(grid.currentColumn(), int(ActivityGridTable::ColDuration));

        grid.setCurrentCell(0, ActivityGridTable::ColTo);
        QTest::keyClicks(&grid, "7");
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, &grid);
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(grid.item(0, ActivityGridTable::ColTo)->text(), "07:00");
        EXPECT_EQ(grid.item(1, ActivityGridTable::ColFrom)->text(), "07:00");
        EXPECT_EQ(grid.currentRow(), 1);
        EXPECT_EQ(grid.currentColumn(), int(ActivityGridTable::ColTo));

        QTest::keyClicks(&grid, "1"); // starts editing, the rest goes to the editor
        QTest::keyClicks(QApplication::focusWidget(), "1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_EQ(grid.item(1, ActivityGridTable::ColTo)->text(), "11:00");
        EXPECT_EQ(grid.currentColumn(), int(ActivityGridTable::ColKm));
        QTest::keyClicks(&grid, "4");
        QTest::keyClicks(QApplication::focusWidget(), "0");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(grid.item(1, ActivityGridTable::ColKm)->text(), "40");
        EXPECT_EQ(grid.currentRow(), 0);
        EXPECT_EQ(grid.rowCount(), 2);
    }
}

} // namespace

namespace {

// A refused "Početno km" is brought into view: its tab comes to the front and the cursor stands in it.
TEST_F(EntryWindows, ARefusedOdometerIsBroughtIntoView)
{
    QPointer<TfrmRucniUnos> w = new TfrmRucniUnos;
    w->StartNew();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Djelatnici->setCurrentIndex(0);
    w->Vozila->setCurrentIndex(w->Vozila->findText("ZG-200-BB||4"));
    w->Datum->setDate(QDate(2024, 2, 29));
    w->Pocetno->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(w->Pocetno, QStringLiteral("12o"));
    QTest::mouseClick(w->Pages->tabBar(), Qt::LeftButton, {}, w->Pages->tabBar()->tabRect(1).center());
    ASSERT_EQ(w->Pages->currentIndex(), 1);
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(prompts.messages, QStringList{QString::fromUtf8("Polje „Početno km“: „12o“ nije broj.")});
    EXPECT_EQ(w->Pages->currentIndex(), 0);
    EXPECT_TRUE(w->Pocetno->isVisible());
    EXPECT_TRUE(w->Pocetno->hasFocus());
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM UNOS"), 0);
    delete w;
}

} // namespace
