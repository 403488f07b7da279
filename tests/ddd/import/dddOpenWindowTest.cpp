// The card import window and the day checklist, built offscreen and driven with QTest.
#include "ddd/ui/dayChecker.h"
#include "ddd/ui/dddOpen.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/messageDialog.h"
#include "platform/ui/widgetPrompts.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/selector.h"
#include "shell/ui/themedGrid.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A double click as the user makes it: a click, then the second press.
void doubleClickItem(QListWidget *list, int row)
{
    // visualItemRect answers in viewport coordinates, so both events go to the viewport and not to
    // the list widget itself. The row has to be scrolled into view, or the point falls outside the
    // visible area.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The name serves twice: SetUp copies the sample under it, and the tests look for the stored file
// under the same name in "Obradeno".
const char *const kSample = "card-gen1-es-2007.ddd";

// Googletest builds a new fixture object for each test, so every test starts with its own
// database, temporary folder and scripted prompts. The members are destroyed in reverse order, so
// the prompts, declared first, outlive the database and the folder.
class ImportWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT or a skip here keeps the test body from running. The skip holds for the
    // whole fixture: without the sample, even the tests that build their own card files do not
    // run.
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        if (samplePath(kSample).isEmpty())
            GTEST_SKIP() << "sample downloads not present";
        file = copySample(kSample, work.path());
        ASSERT_FALSE(file.isEmpty());
        SetSettingsFolder(work.path());
    }
    // Runs after a failed or skipped test as well. opcijeForm is a global that a test may have
    // filled; it is deleted here and set to null so that the next test does not meet a dangling
    // pointer. Deleting null is harmless for the tests that left it alone.
    void TearDown() override
    {
        delete opcijeForm;
        opcijeForm = nullptr;
        SetSettingsFolder(QString());
    }
    // Returns a single integer from the query, so the tests use it for ids (IDD, IDVOZAC) as well
    // as for counts.
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    // Returns the raw item texts, label and value still joined by "||", which is the form the
    // expectations compare.
    QStringList infoLines(const TfrmDDDOpen &w)
    {
        QStringList lines;
        for (int i = 0; i < w.Info->count(); ++i)
            lines << w.Info->item(i)->text();
        return lines;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    QString file;
};

TEST_F(ImportWindowTest, ChoosesShowsAndStoresACardFile)
{
    TfrmDDDOpen w;
    w.show();
    // The path has to be queued before the click: mouseClick delivers the event directly and
    // returns after the button's handler has asked for the file and loaded it.
    prompts.paths << file;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(w.FDat->text(), file);

    const QStringList info = infoLines(w);
    // Fatal on purpose, because the lines below index into the list and would run past the end of
    // a shorter one.
    ASSERT_GE(info.size(), 8);
    EXPECT_EQ(info.first(), "Prezime i ime:||MIÑANO MORENO DIEGO ANTONIO");
    EXPECT_EQ(info.at(2), "Kartica:||E22396565Q000000");
    EXPECT_TRUE(info.contains(QStringLiteral("Korištenje vozila:||%1").arg(w.Import.VehiclesUsed.size())));
    EXPECT_TRUE(info.last().startsWith("Aktivnosti - zadnja:||"));

    // Local days with their intervals, sums and vehicles; UTC days likewise.
    ASSERT_GT(w.aDatumi2->count(), 20);
    EXPECT_EQ(w.aDatumi2->count(), w.Import.LocalDayList.size());
    EXPECT_EQ(w.aDatumi->count(), qsizetype(w.Import.Days.size()));
    EXPECT_GT(w.aGrid2->model()->rowCount(), 0);
    EXPECT_EQ(w.SumGrid2->model()->rowCount(), 8);
    EXPECT_EQ(w.SumGrid->model()->rowCount(), 4);
    EXPECT_EQ(w.msView->text(), QString()) << "no timing of the load is shown to the user";
    // No day has been chosen yet, so this also shows that loading alone fills the grid with a
    // day's intervals. Column 8 holds the registration.
    EXPECT_EQ(w.aGrid2->model()->index(0, 8).data().toString(), w.Import.Registrations.first());
    EXPECT_EQ(w.vGrid->model()->rowCount(), w.Import.VehiclesUsed.size());
    EXPECT_EQ(w.vGrid2->model()->rowCount(), w.Import.LocalVehicles.size());
    // Changing the index is what refills the grids; the sum checked below must belong to the
    // second day and no longer to the first.
    w.aDatumi2->setCurrentIndex(1);
    const QStringList localLines = dddtest::localDayLinesOf(w.Import);
    // Finds the day's summary line, the one beginning with "0||" and the day number. The bars are
    // escaped because a bare one means "or" in a regular expression. Field 6 of such a line,
    // counted from 0, holds the driving minutes, and the grid must show the same figure.
    const QString second = localLines.at(
        localLines.indexOf(QRegularExpression("^0\\|\\|" + QString::number(w.Import.LocalDayList.at(1)) + "\\|\\|.*")));
    EXPECT_EQ(w.SumGrid2->model()->index(3, 2).data().toString(), second.split("||").at(6)); // driving minutes
    // Every line shows its vehicle: time entered by hand with the card out has none, and the last local day
    // lies in the use still open at the download; it ends at the card's last change (18:55 local, no EF Card
    // Download), so no hour of 21.02. is shown.
    const auto vehiclesOfDay = [&](QDate day) {
        // The combo entries carry the day number as a string in their user data, so the search
        // needs a string too. findData returns -1 for a day that is not listed, which would clear
        // the selection instead of choosing a day.
        w.aDatumi2->setCurrentIndex(w.aDatumi2->findData(QString::number(text::dayNumber(day))));
        QStringList shown;
        for (int row = 0; row < w.aGrid2->model()->rowCount(); ++row)
            shown << w.aGrid2->model()->index(row, 1).data().toString() + " "
                         + w.aGrid2->model()->index(row, 8).data().toString();
        return shown;
    };
    EXPECT_TRUE(vehiclesOfDay(QDate(2006, 10, 1)).contains("22:14 N/A"));
    EXPECT_EQ(vehiclesOfDay(QDate(2007, 2, 20)).last(), "18:17 4479FFK");
    EXPECT_EQ(w.Import.LocalDayList.last(), text::dayNumber(QDate(2007, 2, 20)));
    EXPECT_EQ(info.last(), "Aktivnosti - zadnja:||20.02.2007. 18:54");

    // One answer is enough: the check on prompts.questions below proves that the store asked
    // exactly one question.
    prompts.answers << true; // add the unknown driver
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    // 1 is QDialog::Accepted, so the window closed itself as accepted after the store.
    EXPECT_EQ(w.result(), 1);
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions.first(), "Vozač MIÑANO MORENO DIEGO ANTONIO ne postoji u sustavu!\rŽelite li ga "
                                         "dodati u sustav?");
    EXPECT_TRUE(prompts.messages.last().startsWith("Podaci uspješno pohranjeni."))
        << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), w.Import.LocalDayList.size());
    // The store has moved the file into this subfolder, which is why the second import below makes
    // its copy from there and not from the original path.
    EXPECT_TRUE(QFileInfo::exists(QDir(work.path()).filePath(QString("Obradeno/") + kSample)));

    // A second file of the same card, with one stored day changed: the checklist asks, the day is ticked.
    const QString copy = QDir(work.path()).filePath("again.ddd");
    ASSERT_TRUE(QFile::copy(QDir(work.path()).filePath(QString("Obradeno/") + kSample), copy));
    // (The last local day, the one the records end in, is changed.)
    const int day = w.Import.LocalDayList.last();
    // The id is looked up by calendar date: toString(Qt::ISODate) gives text such as 2007-02-20,
    // and the cast drops any time of day from DATUM.
    const QString idd = QString::number(
        count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='" + text::dateOfDay(day).toString(Qt::ISODate) + "'"));
    DataModule1->ExecSql("UPDATE DUNOS SET OS4=OS4+5 WHERE IDD=" + idd);
    // The day's first interval, the one with the smallest DT1, gets another activity. The CASE
    // makes sure the value really changes whatever was stored: 1 becomes 2, and anything else
    // becomes 1.
    DataModule1->ExecSql("UPDATE SATIUNOS SET TAKT=CASE WHEN TAKT=1 THEN 2 ELSE 1 END WHERE IDDUNOS=" + idd
                         + " AND DT1=(SELECT MIN(DT1) FROM SATIUNOS WHERE IDDUNOS=" + idd + ")");
    TcheckerForma checker;
    // The store shows the checklist through this global pointer, so the test can hand it a local
    // object and look inside it. The pointer is set back to null after the click, before the
    // object goes out of scope.
    checkerForma = &checker;
    QStringList shownRows;
    // Armed before the clicks because the store click does not return until the modal checklist is
    // closed. The timer fires inside that dialog's event loop, when the list is already filled.
    // Rows is copied first, so shownRows keeps the state from before the double click.
    QTimer::singleShot(0, [&] {
        shownRows = checker.Rows;
        ASSERT_EQ(checker.Lista->count(), 1);
        doubleClickItem(checker.Lista, 0);
        QTest::mouseClick(checker.BitBtn1, Qt::LeftButton);
    });
    w.show();
    prompts.paths << copy;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    checkerForma = nullptr;
    EXPECT_EQ(shownRows.size(), 1);
    // State 0 is a stored day that is not ticked; the double click then ticked it so that it would
    // be replaced.
    EXPECT_TRUE(shownRows.value(0).startsWith(QString::number(day) + "||0||"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 2);
    // OS4 was raised by 5 above, so S4=OS4 shows that the day was written anew from the file. The
    // count of 1 also shows that it replaced the old row and was not added beside it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE)='"
                    + text::dateOfDay(day).toString(Qt::ISODate) + "' AND S4=OS4"),
              1);
    EXPECT_TRUE(prompts.messages.last().startsWith("Podaci uspješno pohranjeni.\rZamijenjeno dana: 1 ("
                                                   + text::dateOfDay(day).toString("dd.MM.yyyy.") + ")\rTrajanje: "))
        << prompts.messages.last().toStdString();
}

TEST_F(ImportWindowTest, ReadsTheSettingsWindowAndRefusesAFileWithoutZone)
{
    // Has to exist before the window is shown, because the window takes its settings when shown.
    // TearDown deletes it.
    opcijeForm = new TopcijeForm;
    opcijeForm->zona->setCurrentIndex(-1);
    opcijeForm->MoveFile->setChecked(false);
    TfrmDDDOpen w;
    w.show();
    EXPECT_EQ(prompts.messages, QStringList({"Niste definirali GMT vremensku zonu u postavkama programa!"}));
    // -200 marks that no zone is chosen; it lies outside any real offset, so it cannot be taken
    // for GMT 0.
    EXPECT_EQ(w.Import.Zone, -200);
    prompts.paths << file;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(w.aDatumi2->count(), 0);
    // A yes is ready, yet no question may use it: the refusal has to come before the store asks
    // about adding the driver, and DJELATNICI stays empty.
    prompts.answers << true;
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_NE(w.result(), 1);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(prompts.messages.last(), "Nema dana za pohranu! Provjerite vremensku zonu u postavkama programa.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 0);

    // With a zone chosen the same file loads, is stored and stays where it was.
    opcijeForm->zona->setCurrentIndex(13); // GMT +01
    // show() on a window already visible does nothing, so it is hidden first; being shown again
    // makes it read the zone just chosen.
    w.hide();
    w.show();
    prompts.paths << file;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_GT(w.aDatumi2->count(), 0);
    prompts.answers << true;
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(w.result(), 1);
    // MoveFile is still off in the settings form, so the stored file remains at its own path.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(count("SELECT MAX(GMT) FROM UNOS"), 1);
}

TEST_F(ImportWindowTest, AFileThatCannotBeLoadedLeavesNothingOfTheFileBefore)
{
    const QString controlCard = QDir(work.path()).filePath("control.ddd");
    {
        // The inner block closes the file, and so flushes it, before the window reads it.
        QFile out(controlCard); // EF Application Identification of a control card
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The hex is a record header and the first data byte: tag 0501, type 00, length 000a, then
        // card type 3. The length of 10 is met by that byte and the nine zeros, so the record is
        // well formed and the refusal comes from the card type alone.
        out.write(QByteArray::fromHex("050100000a03") + QByteArray(9, '\0'));
    }
    const struct {
        QString path;
        const char *message;
    } cases[] = {
        {QDir(work.path()).filePath("missing.ddd"), "Datoteka ne postoji!"},
        {controlCard, "Ne radi se o zapisu s kartice vozača!"},
    };
    TfrmDDDOpen w;
    w.show();
    // Each round first loads the good file, so that the failing one has days and grids to clear;
    // without it the zero counts below would prove nothing.
    for (const auto &c : cases) {
        prompts.paths << file;
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        ASSERT_GT(w.aDatumi2->count(), 0);
        prompts.paths << c.path;
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        EXPECT_EQ(prompts.messages.last(), c.message);
        EXPECT_EQ(w.FDat->text(), c.path);
        // Counts cannot be negative, so a sum of 0 means that both lists are empty.
        EXPECT_EQ(w.aDatumi->count() + w.aDatumi2->count(), 0) << c.message;
        for (TDBGrid *grid : {w.AGrid, w.aGrid2, w.SumGrid, w.SumGrid2, w.vGrid, w.vGrid2})
            EXPECT_EQ(grid->model()->rowCount(), 0) << c.message;
        // Storing after a failed load must not fall back on the earlier file's days.
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(prompts.messages.last(), "Nema bilježaka o aktivnosti vozača!");
        EXPECT_NE(w.result(), 1);
    }
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS") + count("SELECT COUNT(*) FROM DJELATNICI"), 0);
}

// What a builder-made card without some of its EFs shows: nothing of 1899, a missing download empty, a
// file without activity said once; a date held twice is named.
TEST_F(ImportWindowTest, MissingDatesShowEmptyAndDoubleDatesAreNamed)
{
    using namespace dddtest;
    // Uses EXPECT because a fatal ASSERT needs a function returning void, and this lambda returns
    // the path. The file is closed when the lambda ends, so the window reads it complete.
    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        const QString path = QDir(work.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return path;
    };
    // A card with its type and its holder but no activity, vehicles or download time, so the
    // labels for those must appear with nothing after them.
    const QByteArray bare = applicationIdentification(1) + record(0x0520, 0, driverIdentification({}));
    TfrmDDDOpen w;
    w.show();
    prompts.paths << writeFile("bare.ddd", bare);
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    const QStringList info = infoLines(w);
    EXPECT_TRUE(info.contains("Zadnje preuzimanje:||")) << info.join("\n").toStdString();
    EXPECT_TRUE(info.contains("Vrijedi od-do:||"));
    EXPECT_FALSE(info.join("\n").contains("1899")) << info.join("\n").toStdString();
    // A zero time counted in seconds from the Unix epoch would show as 1970, so an absent time
    // must not be formatted as if it were zero.
    EXPECT_FALSE(info.join("\n").contains("1970")) << info.join("\n").toStdString();
    EXPECT_EQ(info.count("Nema evidentiranih aktivnosti!"), 1);

    const QDate day(2024, 3, 11);
    // Two records for one date that differ in each figure, so the result tells which was taken: 10
    // and 600 from the first, 20 and 700 from the second. The second has the higher stamp, 8
    // against 7, and counts as the newer.
    const QByteArray days = dayRecord(day, 10, {{Rest, 0}, {Driving, 600}}, DayStamp{0, 0x0007})
                            + dayRecord(day, 20, {{Rest, 0}, {Driving, 700}}, DayStamp{0, 0x0008});
    prompts.paths << writeFile("twice.ddd",
                               driverCardFile(vehicleRecord(1, 2, timeReal(day), timeReal(day, 23, 59), 25, "ZG1"),
                                              days, 100, 16, record(0x050E, 0, bigEndian(timeReal(day, 23), 4))));
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    const QStringList twice = infoLines(w);
    EXPECT_TRUE(twice.contains("Dvostruki zapis dana:||11.03.2024. (uzet noviji zapis)"))
        << twice.join("\n").toStdString();
    // The download time is shown in UTC as recorded; at zone +1 a local time would read 00:00 of
    // the next day.
    EXPECT_TRUE(twice.contains("Zadnje preuzimanje:||11.03.2024. 23:00:00"));
    // One day from the newer record; its records end at the download, 23:00 UTC, local midnight at zone +1.
    EXPECT_EQ(w.aDatumi->count(), 1);
    ASSERT_EQ(w.aDatumi2->count(), 1);
    // The fields from index 2 on are the newer record's distance, 20, and its minutes. Rest runs
    // from 0 to 700, and driving from 700 to the download at minute 1380, which gives 680.
    EXPECT_EQ(dddtest::localDayLinesOf(w.Import).first().split("||").mid(2, 5),
              QStringList({"20", "700", "0", "0", "680"}));
}

// A card whose identification cannot be read is refused with a message naming what is wrong; one whose birth date
// is impossible is read with the birth date left empty (the rest of the card is sound).
TEST_F(ImportWindowTest, AnUnreadableIdentificationIsRefusedWithAMessage)
{
    using namespace dddtest;
    const auto writeFile = [&](const QString &name, const QByteArray &bytes) {
        const QString path = QDir(work.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return path;
    };
    const QDate day(2024, 3, 11);
    const QByteArray activity =
        record(0x0504, 0, driverActivity(4, 4, cyclicBuffer(40, 4, dayRecord(day, 10, {{Rest, 0}, {Driving, 600}}))));
    IdentificationFields impossible;
    // The BCD digits read as year 1975, month 13, day 40, which is no date, while the record keeps
    // its full length.
    impossible.birthBcd = QByteArray::fromHex("19751340");
    struct Case {
        const char *name;
        QByteArray bytes;
        QString message; // empty: loaded
    };
    // The same activity record is in each file, so the outcome depends on the identification
    // alone: absent, cut to 100 bytes, or whole with a bad birth date. The last case has no
    // message, which the loop takes as a file that must load.
    const Case cases[] = {
        {"missing.ddd", applicationIdentification(1) + activity,
         "Datoteka ne sadrži podatke o kartici i vozaču (zapis \"EF Identification\" nedostaje)!\rPodaci nisu "
         "učitani."},
        {"short.ddd", applicationIdentification(1) + record(0x0520, 0, driverIdentification({}).left(100)) + activity,
         "Podaci o kartici i vozaču su oštećeni: zapis \"EF Identification\" ima 100 bajtova, a treba ih imati "
         "najmanje 143.\rPodaci nisu učitani."},
        {"birth.ddd", applicationIdentification(1) + record(0x0520, 0, driverIdentification(impossible)) + activity,
         QString()},
    };
    TfrmDDDOpen w;
    w.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round so that the whole message list can be compared, which also catches
        // a second, unexpected message.
        prompts.messages.clear();
        prompts.paths << writeFile(QString::fromLatin1(c.name), c.bytes);
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
            EXPECT_TRUE(infoLines(w).contains("Datum rođenja:||")) << infoLines(w).join("\n").toStdString();
            EXPECT_EQ(w.aDatumi->count(), 1);
        } else {
            EXPECT_EQ(prompts.messages, QStringList{c.message});
            EXPECT_EQ(w.Info->count(), 0);
        }
    }
}

// An activity entered by hand on the tachograph (card out, second bit set) shows as such, never as crew.
TEST_F(ImportWindowTest, HandEnteredActivitiesShowAsHandEntered)
{
    using namespace dddtest;
    const QDate day(2024, 3, 11);
    // The last two numbers of an entry are the card-out bit and the second bit. With both set the
    // entry is hand-entered, as the first one; with the second bit alone it is crew, as the
    // driving from 600. The same second bit thus means two things, depending on the card.
    const QByteArray days = dayRecord(day, 10, {{Rest, 0, 1, 1}, {Driving, 480}, {Driving, 600, 0, 1}, {Rest, 700}});
    const QString path = QDir(work.path()).filePath("hand.ddd");
    QFile out(path);
    // Downloaded at 23:00 UTC: the rest from 11:40 is recorded up to then.
    const QByteArray bytes =
        driverCardFileOf(vehicleRecord(1, 2, timeReal(day, 7), timeReal(day, 23), 25, "ZG1"), {days})
        + record(0x050E, 0, bigEndian(timeReal(day, 23), 4));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    // Closed before the window opens the file, since buffered bytes may not be on disk until then.
    out.close();
    TfrmDDDOpen w;
    w.resize(1100, 700);
    w.show();
    prompts.paths << path;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    w.PageControl1->setCurrentIndex(1);
    QStringList shown;
    // Column 1 is the local start, column 7 the crew wording and column 10 its number. At zone +1
    // the UTC minutes 480, 600 and 700 start at 09:00, 11:00 and 12:40.
    const QAbstractItemModel *grid = w.aGrid2->model();
    for (int row = 0; row < grid->rowCount(); ++row)
        shown << grid->index(row, 1).data().toString() + " " + grid->index(row, 7).data().toString() + " "
                     + grid->index(row, 10).data().toString();
    // Zone +1: the hand-entered rest 00:00-08:00 UTC is 01:00-09:00 local.
    EXPECT_EQ(shown, QStringList({"01:00 Ručni unos 9", "09:00 Samostalno 0", "11:00 Posada 2", "12:40 Samostalno 0"}));
    // Saves a picture only when the variable names a folder. The events are processed first
    // because the scroll bar's maximum is known only after layout; scrolling to it brings the last
    // columns into the picture.
    if (!qEnvironmentVariableIsEmpty("DRAVEX_SHOTS")) {
        QCoreApplication::processEvents();
        w.aGrid2->horizontalScrollBar()->setValue(w.aGrid2->horizontalScrollBar()->maximum());
        w.grab().save(qEnvironmentVariable("DRAVEX_SHOTS") + "/hand-entered.png");
    }
}

// The question about dates a card cannot hold, answered with Enter in the real dialog: the days are left out,
// and only the day the card can hold is stored.
TEST_F(ImportWindowTest, EnterAtTheImpossibleDatesQuestionLeavesThoseDaysOut)
{
    using namespace dddtest;
    // Three days alike except for their dates, so only the date can decide which of them is
    // stored.
    const QList<QByteArray> days = {dayRecord(QDate(2023, 4, 21), 10, {{Rest, 0}, {Driving, 600}, {Rest, 720}}),
                                    dayRecord(QDate(2088, 4, 27), 10, {{Rest, 0}, {Driving, 600}, {Rest, 720}}),
                                    dayRecord(QDate(2088, 4, 28), 10, {{Rest, 0}, {Driving, 600}, {Rest, 720}})};
    const QString path = QDir(work.path()).filePath("future.ddd");
    QFile out(path);
    const QByteArray bytes = driverCardFileOf(QByteArray(), days);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    TfrmDDDOpen w;
    w.show();
    prompts.paths << path;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    ASSERT_FALSE(w.Import.LocalDays.empty());

    // The real dialogs, each answered as a user who presses Enter.
    ui::WidgetPrompts dialogs;
    // setPrompts returns the prompts in use until now. They are put back after the store, because
    // dialogs is a local object and must not stay installed once the test ends.
    ui::Prompts *scripted = ui::setPrompts(&dialogs);
    QStringList asked;
    QTimer enter;
    enter.setInterval(20);
    // A repeating timer, because the store opens several dialogs one after another and each runs
    // its own event loop inside the single click below. A tick that finds no message dialog on top
    // does nothing.
    QObject::connect(&enter, &QTimer::timeout, [&] {
        auto *box = dynamic_cast<ui::MessageDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked << box->textLabel()->text();
        const auto buttons = box->findChildren<QPushButton *>();
        if (buttons.size() == 1) // a message: "U redu"
            buttons.first()->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start();
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    enter.stop();
    ui::setPrompts(scripted);
    ASSERT_GE(asked.size(), 2);
    EXPECT_TRUE(asked.first().startsWith("Datoteka sadrži dane koje kartica ne može imati:"))
        << asked.first().toStdString();
    // The two days of 2088 would be found here; the next check makes sure that the 2023 day was
    // not dropped along with them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE DATUM>'2050-01-01'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM DUNOS"), 0);
}

TEST_F(ImportWindowTest, SeveralMatchingDriversArePickedFromAList)
{
    {
        TfrmDDDOpen first;
        first.show();
        prompts.paths << file;
        QTest::mouseClick(first.BitBtn3, Qt::LeftButton);
        prompts.answers << true;
        // The store works from Import.LocalDays, so cutting it down after the load limits what is
        // written. One day with one interval still registers the driver, which is all the second
        // import needs.
        first.Import.LocalDays.resize(1); // one day is enough here
        first.Import.LocalDays.front().intervals.resize(1);
        QTest::mouseClick(first.BitBtn2, Qt::LeftButton);
        ASSERT_EQ(first.result(), 1);
    }
    // The database started empty and holds the one driver just added, so this makes exactly one
    // twin under id 9001. Name, birth date and card are the same, so both match the file and the
    // user has to choose.
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME, DATROD, KARTICA) SELECT 9001, IMEPREZIME, DATROD, "
                         "KARTICA FROM DJELATNICI");
    QString title;
    QStringList offered;
    // Armed before the clicks, since the one that opens the list does not return until the list is
    // closed.
    QTimer::singleShot(0, [&] {
        auto *selector = qobject_cast<TSelectorForm *>(QApplication::activeModalWidget());
        ASSERT_NE(selector, nullptr);
        title = selector->windowTitle();
        // Each row whole at the list's opening width: the name, the birth date and the days stored.
        const QFontMetrics metrics(selector->ListSelect->font());
        for (int i = 0; i < selector->ListSelect->count(); ++i) {
            offered << selector->ListSelect->item(i)->text();
            // An item's text holds several fields joined by "||", beginning with the id; the width
            // is measured for field 3 alone, the part the user reads.
            EXPECT_LE(metrics.horizontalAdvance(GetField(offered.last(), 3)) + 6,
                      selector->ListSelect->viewport()->width())
                << offered.last().toStdString();
            // Picks the twin and not the first driver, so that the last check can tell the user's
            // choice from a default.
            if (offered.last().startsWith("9001||"))
                selector->ListSelect->setCurrentRow(i);
        }
        QTest::mouseClick(selector->SelectButton, Qt::LeftButton);
    });
    TfrmDDDOpen w;
    w.show();
    // The first store moved the file here.
    prompts.paths << QDir(work.path()).filePath(QString("Obradeno/") + kSample);
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    // The other employee holds the file's days already: the store asks before storing them twice.
    prompts.questions.clear();
    prompts.answers << true;
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(title, "Odaberite vozača s kojim vežete podatke (više odgovara kriteriju)");
    ASSERT_EQ(offered.size(), 2);
    // Each row tells the two apart: the birth date, the card and the days stored under each.
    EXPECT_TRUE(offered.filter("9001||").first().endsWith(", bez pohranjenih dana s kartice"))
        << offered.join("\n").toStdString();
    EXPECT_EQ(offered.filter(", pohranjeno dana s kartice: ").size(), 1) << offered.join("\n").toStdString();
    // filter() keeps the questions containing this text, so other questions may come as well, but
    // this one must come exactly once.
    ASSERT_EQ(prompts.questions.filter("Kartica ovih podataka upisana je i drugom djelatniku: ").size(), 1)
        << prompts.questions.join("\n").toStdString();
    EXPECT_EQ(w.result(), 1);
    // The highest IDUNOS is the entry just stored; it must belong to the picked employee.
    EXPECT_EQ(count("SELECT IDVOZAC FROM UNOS WHERE IDUNOS=(SELECT MAX(IDUNOS) FROM UNOS)"), 9001);
}

TEST(DayChecklist, NewDaysStayTickedAndStoredDaysToggle)
{
    TcheckerForma checker;
    checker.show();
    const int day = text::dayNumber(QDate(2024, 3, 5));
    // A row is the day number, a state and an id. State 1 is a new day, ticked for good; 0 is a
    // stored day left alone; 2 is a stored day ticked for replacement. The new day has id 0, the
    // stored ones 55 and 66.
    checker.Rows = {QString::number(day) + "||1||0", QString::number(day + 1) + "||0||55",
                    QString::number(day + 2) + "||2||66"};
    checker.FillList();
    ASSERT_EQ(checker.Lista->count(), 3);
    EXPECT_EQ(checker.Lista->item(0)->text(), "05.03.2024.");
    EXPECT_EQ(checker.Lista->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(checker.Lista->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(checker.Lista->item(2)->checkState(), Qt::Checked);

    // Unticking a new day is undone at once, so it stays in the store whether the user clicks its
    // box or double clicks the row.
    checker.Lista->item(0)->setCheckState(Qt::Unchecked); // as a click on its box does
    EXPECT_EQ(checker.Lista->item(0)->checkState(), Qt::Checked);
    const auto doubleClick = [&](int row) { doubleClickItem(checker.Lista, row); };
    doubleClick(0);
    doubleClick(1);
    doubleClick(2);
    EXPECT_EQ(checker.Lista->item(0)->checkState(), Qt::Checked);

    // "Otkaži" leaves the rows as they were filled.
    const QStringList filled = checker.Rows;
    QTest::mouseClick(checker.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(checker.Rows, filled);
    EXPECT_NE(checker.result(), 1);

    // The list still holds the toggled ticks after the cancel, so accepting now writes them to
    // Rows: the second day goes from 0 to 2, the third from 2 to 0, and the new day keeps 1. The
    // ids stay as they were.
    QTest::mouseClick(checker.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(checker.result(), 1);
    EXPECT_EQ(checker.Rows, QStringList({QString::number(day) + "||1||0", QString::number(day + 1) + "||2||55",
                                         QString::number(day + 2) + "||0||66"}));
}

} // namespace
