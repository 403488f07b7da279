// Storing driver-card downloads into a real database: counts, re-imports, the day choice, copies,
// failures in the middle of a save and moving the file.
#include "ddd/core/cardStore.h"
#include "ddd/core/cardImport.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

const char *const kSample = "card-gen1-es-2007.ddd";

QString iso(int day) { return text::dateOfDay(day).toString(Qt::ISODate); }

// Answers the store's questions and records them.
struct Answers : CardStoreQuestions {
    QList<bool> confirmations; // answers in order; "no" when empty
    QStringList asked;
    int checklistShown = 0;
    QStringList checklistRows;
    std::function<bool(QStringList &)> checklist = [](QStringList &) { return true; };
    int pick = -1;
    QStringList candidates; // the rows of the driver choice

    bool confirm(const QString &question) override
    {
        asked << question;
        return confirmations.isEmpty() ? false : confirmations.takeFirst();
    }
    int pickDriver(const QStringList &rows) override
    {
        candidates = rows;
        return pick;
    }
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        checklistRows = rows;
        return checklist(rows);
    }
};

class CardStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        if (samplePath(kSample).isEmpty())
            GTEST_SKIP() << "sample downloads not present";
        file = copySample(kSample, work.path());
        ASSERT_FALSE(file.isEmpty());
        options.zone = 1;
        options.moveFile = false;
        options.fromLastStored = false;
    }

    // Loads the file again (as a new window would) and stores it.
    CardStoreResult import(Answers &answers)
    {
        s = CardImport();
        s.Zone = options.zone;
        s.NightFrom = options.nightFrom;
        s.NightTo = options.nightTo;
        EXPECT_TRUE(LoadCardFile(s, file, options));
        shown += dddtest::textsOf(s.Messages);
        const CardStoreResult result = StoreCardImport(*DataModule1, s, options, answers);
        shown += dddtest::textsOf(result.notes);
        return result;
    }

    CardStoreResult firstImport()
    {
        Answers answers;
        answers.confirmations = {true}; // add the driver
        return import(answers);
    }

    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    QStringList rows(const QString &sql)
    {
        QStringList result;
        DataModule1->QueryList(sql, "||", result);
        return result;
    }
    int headers() const
    {
        int n = 0;
        for (const QString &line : dddtest::localDayLinesOf(s))
            n += line.startsWith("0||");
        return n;
    }
    // A snapshot of what the store writes, to tell that nothing changed.
    QString tables()
    {
        return rows("SELECT COUNT(*) FROM UNOS").join("") + "/" + rows("SELECT COUNT(*), SUM(IDD) FROM DUNOS").join("")
               + "/" + rows("SELECT COUNT(*) FROM SATIUNOS").join("") + "/"
               + rows("SELECT COUNT(*) FROM KVOZILO").join("") + "/" + rows("SELECT COUNT(*) FROM VOZILO").join("")
               + "/" + rows("SELECT COUNT(*) FROM DJELATNICI").join("") + "/"
               + rows("SELECT COUNT(*) FROM RADLOG").join("");
    }
    // The stored day of a date (DUNOS.IDD), changing its first line's activity and its first-stored sums so
    // that it differs from the file.
    int alterStoredDay(int day)
    {
        const QString idd =
            QString::number(count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'"));
        DataModule1->ExecSql("UPDATE DUNOS SET OS1=OS1+1 WHERE IDD=" + idd);
        DataModule1->ExecSql("UPDATE SATIUNOS SET TAKT=CASE WHEN TAKT=1 THEN 2 ELSE 1 END WHERE IDDUNOS=" + idd
                             + " AND DT1=(SELECT MIN(DT1) FROM SATIUNOS WHERE IDDUNOS=" + idd + ")");
        return idd.toInt();
    }
    void removeStoredDay(int day)
    {
        const QString idd =
            QString::number(count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'"));
        DataModule1->ExecSql("DELETE FROM SATIUNOS WHERE IDDUNOS=" + idd);
        DataModule1->ExecSql("DELETE FROM DUNOS WHERE IDD=" + idd);
    }
    int dayCount(int day) { return count("SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'"); }

    ScriptedPrompts prompts;
    QStringList shown; // the import's messages, as the window shows them
    TempDatabase db;
    QTemporaryDir work;
    QString file;
    CardImport s;
    CardImportOptions options;
};

TEST_F(CardStoreTest, FirstImportStoresEveryLocalDayWithItsIntervalsAndVehicles)
{
    options.moveFile = true;
    const CardStoreResult result = firstImport();
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();

    const int days = headers();
    const int intervals = dddtest::localDayLinesOf(s).size() - days;
    EXPECT_GT(days, 20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS WHERE TIP=1 AND PODTIP=1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDUNOS=" + QString::number(result.entryId)), days);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), intervals);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO"), s.VehiclesUsed.size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO WHERE MARKAITIP='Dravex - automatski'"), s.Registrations.size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 1);
    // Audit rows: the driver, each vehicle, the entry.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='DJELATNICI' AND OP='I-AUTO'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='VOZILO' AND OP='I-AUTO'"), s.Registrations.size());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='UNOS' AND OP='I-DATA'"), 1);
    // Every interval is tied to a registered vehicle or to none (-1, no use holds it), to the driver and a
    // day; no day of 30.12.1899.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO<>-1 AND IDVOZILO NOT IN (SELECT IDVOZ FROM VOZILO)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZAC<>" + QString::number(s.DriverId)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE DATUM<'1990-01-01'"), 0);
    // The day aggregates, and the sums written equal those of the intervals.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE M1 IS NULL OR M2 IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE D.S4<>(SELECT COALESCE(SUM(TDO-TOD),0) FROM SATIUNOS "
                    "WHERE IDDUNOS=D.IDD AND TAKT=3)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE S1<>OS1 OR S5<>OS5 OR N1<>ON1"), 0);

    EXPECT_TRUE(result.message.startsWith("Podaci uspješno pohranjeni.\rPohranjeno dana: " + QString::number(days)
                                          + "\rTrajanje: "))
        << result.message.toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString(); // the window shows it
    // Moved into "Obradeno".
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(result.movedTo, QDir(work.path()).filePath(QString("Obradeno/") + kSample));
    EXPECT_TRUE(QFileInfo::exists(result.movedTo));
}

// 22.9.2006 of the Spanish card, read from its bytes by hand: day record at buffer offset 0 (km 349), vehicle
// 4479FFK used 04:58:55-20:03:33 UTC at 1004-1353 km; the changes within that use, moved by +2 hours
// (zone +1, summer time), are the day's intervals; the card was out before and after.
TEST_F(CardStoreTest, ASampleDayIsStoredAsItsBytesSay)
{
    const CardStoreResult result = firstImport();
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    const QString day = "CAST(DATUM AS DATE)='2006-09-22'";
    const QString minute = "SUBSTRING(CAST(%1 AS VARCHAR(24)) FROM 1 FOR %2)";
    EXPECT_EQ(rows("SELECT TOD, TDO, TAKT, SCP, S.GMT, " + minute.arg("S.DT1").arg(16) + ", "
                   + minute.arg("S.DT2").arg(16)
                   + ", V.OZNAKA FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
                     "JOIN VOZILO V ON V.IDVOZ=S.IDVOZILO WHERE "
                   + day + " ORDER BY TOD"),
              QStringList({
                  "418||438||2||0||2||2006-09-22 06:58||2006-09-22 07:18||4479FFK",
                  "438||454||3||0||2||2006-09-22 07:18||2006-09-22 07:34||4479FFK",
                  "454||463||2||0||2||2006-09-22 07:34||2006-09-22 07:43||4479FFK",
                  "463||595||3||0||2||2006-09-22 07:43||2006-09-22 09:55||4479FFK",
                  "595||624||2||0||2||2006-09-22 09:55||2006-09-22 10:24||4479FFK",
                  "624||627||3||0||2||2006-09-22 10:24||2006-09-22 10:27||4479FFK",
                  "627||811||2||0||2||2006-09-22 10:27||2006-09-22 13:31||4479FFK",
                  "811||845||3||0||2||2006-09-22 13:31||2006-09-22 14:05||4479FFK",
                  "845||876||2||0||2||2006-09-22 14:05||2006-09-22 14:36||4479FFK",
                  "876||935||3||0||2||2006-09-22 14:36||2006-09-22 15:35||4479FFK",
                  "935||1039||2||0||2||2006-09-22 15:35||2006-09-22 17:19||4479FFK",
                  "1039||1054||3||0||2||2006-09-22 17:19||2006-09-22 17:34||4479FFK",
                  "1054||1070||2||0||2||2006-09-22 17:34||2006-09-22 17:50||4479FFK",
                  "1070||1073||3||0||2||2006-09-22 17:50||2006-09-22 17:53||4479FFK",
                  "1073||1112||2||0||2||2006-09-22 17:53||2006-09-22 18:32||4479FFK",
                  "1112||1199||3||0||2||2006-09-22 18:32||2006-09-22 19:59||4479FFK",
                  "1199||1218||2||0||2||2006-09-22 19:59||2006-09-22 20:18||4479FFK",
                  "1218||1313||3||0||2||2006-09-22 20:18||2006-09-22 21:53||4479FFK",
                  "1313||1315||2||0||2||2006-09-22 21:53||2006-09-22 21:55||4479FFK",
                  "1315||1317||3||0||2||2006-09-22 21:55||2006-09-22 21:57||4479FFK",
                  "1317||1323||2||0||2||2006-09-22 21:57||2006-09-22 22:03||4479FFK",
              }));
    // Day row: km of the UTC day, the four sums of its intervals, no night work (window 00:00-05:00), first
    // and last minutes, the offset.
    EXPECT_EQ(rows("SELECT CAST(DKM AS INTEGER), S1, S2, S3, S4, S5, S6, N1, N2, M1, M2, M10, M20, GMT, DNOD, DNDO "
                   "FROM DUNOS WHERE "
                   + day),
              QStringList({"349||0||0||459||446||0||0||0||0||418||1323||418||1323||2||0||300"}));
    EXPECT_EQ(
        rows("SELECT TIP, PODTIP, FNAME, GMT, NOD, NDO FROM UNOS WHERE IDUNOS=" + QString::number(result.entryId)),
        QStringList({QString("1||1||") + kSample + "||1||0||300"}));
    EXPECT_EQ(rows("SELECT REG, KM1, KM2, CAST(DKM AS INTEGER), " + minute.arg("DT1").arg(19) + ", "
                   + minute.arg("DT2").arg(19) + ", " + minute.arg("ORGDT1").arg(19) + ", "
                   + minute.arg("ORGDT2").arg(19)
                   + ", CAST(FKM1 AS INTEGER), CAST(FKM2 AS INTEGER), "
                     "CAST(FDKM AS INTEGER), TIP FROM KVOZILO WHERE REG='4479FFK' AND DT1<'2006-09-23'"),
              QStringList({"4479FFK||1004||1353||349||2006-09-22 04:58:55||2006-09-22 20:03:33||2006-09-22 "
                           "06:58:55||2006-09-22 22:03:33||1004||1353||349||0"}));
}

TEST_F(CardStoreTest, IdenticalReimportWritesNothing)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const QString before = tables();
    shown.clear();
    Answers answers;
    const CardStoreResult again = import(answers);
    EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew);
    EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join("\n").toStdString(); // all three match: no question
    EXPECT_EQ(answers.checklistShown, 0);
    EXPECT_EQ(again.message, "Identični podaci su već uneseni u sustavu!");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(tables(), before);
}

TEST_F(CardStoreTest, ChecklistDecidesAboutDifferingDays)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int newDay = s.LocalDayList.at(3);
    const int differing = s.LocalDayList.at(5);
    removeStoredDay(newDay);
    const int oldIdd = alterStoredDay(differing);
    const int intervalsOfDiffering = count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(oldIdd));

    // Confirmed without ticking: only the new day is stored.
    Answers unticked;
    CardStoreResult result = import(unticked);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(unticked.checklistShown, 1);
    // Only the stored day that differs is a choice: the new day is stored whatever is ticked.
    EXPECT_EQ(unticked.checklistRows, QStringList({QString::number(differing) + "||0||" + QString::number(oldIdd)}));
    EXPECT_EQ(result.dayIds.size(), 1);
    EXPECT_EQ(dayCount(newDay), 1);
    EXPECT_EQ(dayCount(differing), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE D.IDUNOS="
                    + QString::number(result.entryId)),
              count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(result.dayIds.first())));
    EXPECT_TRUE(result.message.startsWith("Podaci uspješno pohranjeni.\rPohranjeno dana: 1\rPreskočeno dana: 1 ("
                                          + text::dateOfDay(differing).toString("dd.MM.yyyy.") + ")"))
        << result.message.toStdString();

    // Ticked: the stored day and its intervals go, the file's version comes under a new IDD.
    Answers ticked;
    ticked.checklist = [](QStringList &rows) {
        for (QString &row : rows)
            if (GetField(row, 2) == "0")
                row = GetField(row, 1) + "||2||" + GetField(row, 3);
        return true;
    };
    result = import(ticked);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(ticked.checklistRows, QStringList({QString::number(differing) + "||0||" + QString::number(oldIdd)}));
    EXPECT_EQ(result.dayIds.size(), 1);
    EXPECT_EQ(dayCount(differing), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(oldIdd)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(result.dayIds.first())),
              intervalsOfDiffering);
    EXPECT_TRUE(result.message.startsWith("Podaci uspješno pohranjeni.\rZamijenjeno dana: 1 ("
                                          + text::dateOfDay(differing).toString("dd.MM.yyyy.") + ")"))
        << result.message.toStdString();

    // Cancelling the checklist stops quietly and stores nothing, the new day included.
    removeStoredDay(newDay);
    alterStoredDay(differing);
    const QString before = tables();
    shown.clear();
    Answers cancelling;
    cancelling.checklist = [](QStringList &) { return false; };
    EXPECT_EQ(import(cancelling).outcome, CardStoreOutcome::Cancelled);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(tables(), before);
}

// Km typed in the card-day review while the checklist is open are part of what is stored: the plan is made again
// and the km go with the line they were typed on.
TEST_F(CardStoreTest, KmTypedWhileTheChecklistIsOpenAreKept)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int differing = s.LocalDayList.at(5);
    const QString idd = QString::number(alterStoredDay(differing));
    const QString drive = "SELECT FIRST 1 TOD FROM SATIUNOS WHERE TAKT=3 AND IDDUNOS=" + idd + " ORDER BY DT1";
    const int driveFrom = count(drive);
    ASSERT_GT(count("SELECT COUNT(*) FROM SATIUNOS WHERE TAKT=3 AND IDDUNOS=" + idd), 0);

    Answers ticking;
    ticking.checklist = [&, typed = false](QStringList &rows) mutable {
        if (!typed)
            DataModule1->ExecSql("UPDATE SATIUNOS SET KM=77 WHERE TAKT=3 AND TOD=" + QString::number(driveFrom)
                                 + " AND IDDUNOS=" + idd);
        typed = true;
        for (QString &row : rows)
            row = GetField(row, 1) + "||2||" + GetField(row, 3);
        return true;
    };
    ASSERT_EQ(import(ticking).outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(rows("SELECT S.TOD, S.KM FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.KM IS NOT NULL AND "
                   "CAST(D.DATUM AS DATE)='"
                   + iso(differing) + "'"),
              QStringList({QString::number(driveFrom) + "||77"}));
}

TEST_F(CardStoreTest, LastStoredDayAndFromLastStored)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    // The last local day is the one the file's records end in: they reach only to the card's last change.
    const int last = s.LocalDayList.last();
    const int middle = s.LocalDayList.at(s.LocalDayList.size() / 2);

    // AutoZadnji: a differing last stored day is replaced without the checklist.
    options.replaceLastDay = true;
    const int oldIdd = alterStoredDay(last);
    Answers automatic;
    CardStoreResult result = import(automatic);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(automatic.checklistShown, 0);
    EXPECT_EQ(result.dayIds.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 0);
    EXPECT_EQ(dayCount(last), 1);

    // OdZadnjeg: a differing day stored whole before the last stored one is skipped without a question; a
    // day stored nowhere is stored all the same. Without it, the differing day is offered.
    removeStoredDay(middle);
    const int before = s.LocalDayList.at(s.LocalDayList.size() / 2 - 1);
    alterStoredDay(before);
    options.fromLastStored = true;
    Answers fromLast;
    result = import(fromLast);
    EXPECT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(fromLast.checklistShown, 0);
    EXPECT_EQ(dayCount(middle), 1);
    EXPECT_EQ(result.newDays, QList<int>({middle}));
    EXPECT_EQ(result.skippedDays, QList<int>({before}));
    options.fromLastStored = false;
    Answers all;
    EXPECT_EQ(import(all).outcome, CardStoreOutcome::NothingNew);
    EXPECT_EQ(all.checklistRows,
              QStringList(
                  {QString::number(before) + "||0||"
                   + QString::number(count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(before) + "'"))}));
}

TEST_F(CardStoreTest, OriginalsAreCopiesOfExactlyTheNewEntry)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int day = s.LocalDayList.at(2);
    removeStoredDay(day);
    options.keepOriginals = true;
    Answers answers;
    const CardStoreResult result = import(answers);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    const QString entry = QString::number(result.entryId);
    EXPECT_EQ(rows("SELECT IDD, IDUNOS, DATUM, S1, S2, S3, S4, S5, S6, N1, N2, GMT, DNOD, DNDO FROM ORGDUNOS"),
              rows("SELECT IDD, IDUNOS, DATUM, S1, S2, S3, S4, S5, S6, N1, N2, GMT, DNOD, DNDO FROM DUNOS WHERE IDUNOS="
                   + entry));
    EXPECT_EQ(rows("SELECT IDDUNOS, TOD, TDO, TAKT, IDVOZILO, SCP, DT1, DT2 FROM ORGSATIUNOS ORDER BY DT1"),
              rows("SELECT IDDUNOS, TOD, TDO, TAKT, IDVOZILO, SCP, DT1, DT2 FROM SATIUNOS WHERE IDDUNOS="
                   + QString::number(result.dayIds.first()) + " ORDER BY DT1"));
    EXPECT_GT(count("SELECT COUNT(*) FROM ORGSATIUNOS"), 0);
}

TEST_F(CardStoreTest, ErrorInTheMiddleOfTheSaveLeavesNothing)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int differing = s.LocalDayList.at(4);
    const int oldIdd = alterStoredDay(differing);
    removeStoredDay(s.LocalDayList.at(1));
    // KVOZILO is written after the days and intervals: failing there must take them all back. (The uses stored
    // by the first import are taken away, so that the file's are written again.)
    DataModule1->ExecSql("DELETE FROM KVOZILO");
    std::optional<InjectedFailure> refuse(std::in_place, *DataModule1, "KVOZILO");
    const QString before = tables();
    shown.clear();
    Answers replacing;
    replacing.checklist = [](QStringList &rows) {
        for (QString &row : rows)
            row.replace("||0||", "||2||");
        return true;
    };
    const CardStoreResult failed = import(replacing);
    EXPECT_EQ(failed.outcome, CardStoreOutcome::Failed);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 1); // not deleted
    ASSERT_EQ(shown.size(), 1);
    // The user reads Croatian; the engine's text goes to the log.
    EXPECT_EQ(shown.first(), "Pogreška prilikom pohrane podataka! Ništa nije pohranjeno.\rBaza podataka je javila "
                             "pogrešku (kod 335544517).");
    EXPECT_TRUE(failed.log.join("\n").contains("injected failure"));

    // Nothing of the failed save is committed by the next write either; a retry stores the days.
    refuse.reset();
    EXPECT_EQ(tables(), before);
    Answers retry;
    retry.checklist = replacing.checklist;
    const CardStoreResult result = import(retry);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(result.dayIds.size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 0);
}

TEST_F(CardStoreTest, NothingIsWrittenForAFileWithoutLocalDays)
{
    options.zone = -200; // no time zone chosen
    Answers answers;
    answers.confirmations = {true};
    EXPECT_EQ(import(answers).outcome, CardStoreOutcome::NoActivities);
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_EQ(shown, QStringList({"Pogrešno definirana vremenska zona!",
                                  "Nema dana za pohranu! Provjerite vremensku zonu u postavkama "
                                  "programa."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 0);
}

TEST_F(CardStoreTest, RefusedOrFailedDriverEndsTheStore)
{
    Answers refusing;
    EXPECT_EQ(import(refusing).outcome, CardStoreOutcome::NoDriver);
    ASSERT_EQ(refusing.asked.size(), 1);
    EXPECT_TRUE(refusing.asked.first().startsWith("Vozač "));
    EXPECT_TRUE(refusing.asked.first().endsWith(" ne postoji u sustavu!\rŽelite li ga dodati u sustav?"));
    // "Ne" stores nothing, and the user is told so rather than left guessing.
    EXPECT_EQ(shown, QStringList{"Podaci nisu vezani ni uz jednog vozača. Ništa nije pohranjeno."});
    shown.clear();

    const QString before = tables();
    InjectedFailure refuse(*DataModule1, "DJELATNICI", QString(), "no drivers today");
    Answers agreeing;
    agreeing.confirmations = {true};
    EXPECT_EQ(import(agreeing).outcome, CardStoreOutcome::NoDriver);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("Vozača nije moguće dodati u sustav!"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 0);
}

TEST_F(CardStoreTest, DriverChosenAmongSeveralOrLinkedOnQuestion)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int driver = s.DriverId;
    // A second employee with the same name and card: two candidates, the pick decides.
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME, KARTICA) SELECT 9001, IMEPREZIME, KARTICA FROM "
                         "DJELATNICI WHERE IDDJ="
                         + QString::number(driver));
    removeStoredDay(s.LocalDayList.at(1));
    Answers none;
    none.pick = -1;
    EXPECT_EQ(import(none).outcome, CardStoreOutcome::NoDriver);
    EXPECT_EQ(s.DriverCandidates.size(), 2);
    // The rows tell the two apart: the birth date and the days stored under each.
    ASSERT_EQ(none.candidates.size(), 2);
    EXPECT_TRUE(DriverChoiceText(none.candidates.at(0)).contains(", pohranjeno dana s kartice: "))
        << DriverChoiceText(none.candidates.at(0)).toStdString();
    EXPECT_TRUE(DriverChoiceText(none.candidates.at(1)).contains(" - datum rođenja nije upisan, "))
        << DriverChoiceText(none.candidates.at(1)).toStdString();
    EXPECT_TRUE(DriverChoiceText(none.candidates.at(1)).endsWith(", bez pohranjenih dana s kartice"));
    // The employee without the history: the store says that the other holds the file's days, and "Ne", the
    // default, stores nothing.
    Answers refused;
    refused.pick = 1;
    EXPECT_EQ(import(refused).outcome, CardStoreOutcome::NoDriver);
    ASSERT_EQ(refused.asked.size(), 1);
    EXPECT_TRUE(refused.asked.first().startsWith("Kartica ovih podataka upisana je i drugom djelatniku: "))
        << refused.asked.first().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS WHERE IDVOZAC=9001"), 0);
    Answers second;
    second.pick = 1;
    second.confirmations = {true};
    EXPECT_EQ(import(second).outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(count("SELECT MAX(IDVOZAC) FROM UNOS"), 9001);

    // Only a partial match left: the store asks before linking.
    DataModule1->ExecSql("DELETE FROM DJELATNICI WHERE IDDJ=9001");
    DataModule1->ExecSql("UPDATE DJELATNICI SET KARTICA='X'");
    removeStoredDay(s.LocalDayList.at(1));
    Answers asking;
    asking.confirmations = {true};
    EXPECT_EQ(import(asking).outcome, CardStoreOutcome::Stored);
    ASSERT_EQ(asking.asked.size(), 1);
    EXPECT_TRUE(asking.asked.first().section('\r', -1).startsWith("Povezati unos sa vozačem: "));
    EXPECT_TRUE(asking.asked.first().contains("\rDjelatnik u sustavu razlikuje se: broj kartice (X).\r"));
}

TEST_F(CardStoreTest, VehiclesOfARolledBackInsertAreForgotten)
{
    // A card with several vehicles.
    file = copySample("card-gen1-ru-2016.ddd", work.path());
    ASSERT_FALSE(file.isEmpty());
    // The second new vehicle fails: the first one's insert is rolled back with it and its id must not be used.
    std::optional<InjectedFailure> refuse(std::in_place, *DataModule1, "VOZILO",
                                          "(SELECT COUNT(*) FROM RADLOG WHERE TABLICA='VOZILO') > 0",
                                          "vehicle refused");
    const CardStoreResult result = firstImport();
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    ASSERT_GT(s.Registrations.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith("Nova vozila nije moguće dodati u sustav")) << shown.join("\n").toStdString();
    for (const QString &entry : s.Registrations)
        EXPECT_TRUE(entry.endsWith("||-1")) << entry.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO WHERE IDV<>-1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO<>-1"), 0);

    // A later import adds them.
    refuse.reset();
    removeStoredDay(s.LocalDayList.at(1));
    Answers again;
    ASSERT_EQ(import(again).outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), s.Registrations.size());
}

TEST_F(CardStoreTest, FailedMoveIsReported)
{
    options.moveFile = true;
    QFile blocker(QDir(work.path()).filePath("Obradeno")); // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CardStoreResult result = firstImport();
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(result.message.startsWith("Podaci uspješno pohranjeni."));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.last().startsWith("Datoteku nije moguće premjestiti u mapu \"Obradeno\""));
}

} // namespace

namespace {

TEST_F(CardStoreTest, WithoutVehicleLinksIntervalsHaveNoVehicle)
{
    options.linkVehicles = false;
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    EXPECT_GT(count("SELECT COUNT(*) FROM SATIUNOS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO<>-1"), 0);
    // The vehicles used are still registered and listed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO WHERE IDV IN (SELECT IDVOZ FROM VOZILO)"), s.VehiclesUsed.size());
}

} // namespace

namespace {

// Builder-made card files stored into a real database.
class BuiltCardStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        options.zone = 0;
        options.moveFile = false;
        options.fromLastStored = false;
    }
    QString write(const QByteArray &bytes)
    {
        const QString file = QDir(work.path()).filePath("built.ddd");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return file;
    }
    QStringList rows(const QString &sql)
    {
        QStringList result;
        DataModule1->QueryList(sql, "||", result);
        return result;
    }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    bool load(const QString &file)
    {
        s = CardImport();
        s.Zone = options.zone;
        const bool loaded = LoadCardFile(s, file, options);
        shown += dddtest::textsOf(s.Messages);
        return loaded;
    }
    CardStoreResult store(CardStoreQuestions &answers)
    {
        const CardStoreResult result = StoreCardImport(*DataModule1, s, options, answers);
        shown += dddtest::textsOf(result.notes);
        return result;
    }

    ScriptedPrompts prompts;
    QStringList shown; // the import's messages, as the window shows them
    TempDatabase db;
    QTemporaryDir work;
    CardImport s;
    CardImportOptions options;
};

// A use still open on the card (last use FFFFFFFF, odometer FFFFFF) is stored without an end, and the
// card's later days are not tied to it.
TEST_F(BuiltCardStoreTest, AnOpenUseIsStoredWithoutAnEnd)
{
    using namespace dddtest;
    const QDate d1(2024, 3, 11), d2(2024, 3, 12), d3(2024, 3, 13);
    const QByteArray days = dayRecord(d1, 120, {{Rest, 0}, {Driving, 480}, {Rest, 1000, 1, 0}})
                            + dayRecord(d2, 0, {{Rest, 0, 1, 1}})
                            + dayRecord(d3, 80, {{Rest, 0, 1, 1}, {Driving, 600}, {Rest, 700, 1, 0}});
    const QByteArray vehicles = vehicleRecord(5000, 0xFFFFFF, timeReal(d1, 8), 0xFFFFFFFF, 25, "ZG1")
                                + vehicleRecord(9000, 9080, timeReal(d3, 10), timeReal(d3, 11, 40), 25, "RI2");
    ASSERT_TRUE(load(write(driverCardFile(vehicles, days, 300, 44))));
    Answers answers;
    answers.confirmations = {true};
    ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(rows("SELECT REG, KM1, KM2, DKM, SUBSTRING(CAST(DT2 AS VARCHAR(24)) FROM 1 FOR 19), "
                   "SUBSTRING(CAST(ORGDT2 AS VARCHAR(24)) FROM 1 FOR 19), FKM1, FKM2, FDKM FROM KVOZILO ORDER BY KM1"),
              QStringList({"ZG1||5000||||||||||5000||||",
                           "RI2||9000||9080||80||2024-03-13 11:40:00||2024-03-13 11:40:00||9000||9080||80"}));
    // 11.3. 08:00-16:40 in ZG1, 13.3. 10:00-11:40 in RI2; the rest of 12.3. without the card is nobody's.
    EXPECT_EQ(rows("SELECT CAST(DATUM AS DATE), TOD, TDO, TAKT, V.OZNAKA FROM SATIUNOS S JOIN DUNOS D ON "
                   "D.IDD=S.IDDUNOS JOIN VOZILO V ON V.IDVOZ=S.IDVOZILO ORDER BY DATUM, TOD"),
              QStringList({"45362||480||1000||3||ZG1", "45364||600||700||3||RI2"}));
    // The vehicle grid shows the open end empty.
    EXPECT_EQ(s.LocalVehicles.first().split("||").mid(3), QStringList({"", "5000", ""}));
}

// A card without its driving licence file: the window shows no licence number and the holder is registered with
// none.
TEST_F(BuiltCardStoreTest, AHolderWithoutALicenceOnTheCardIsRegisteredWithNoLicenceNumber)
{
    using namespace dddtest;
    const QDate d1(2024, 3, 11), d2(2024, 3, 12);
    const QByteArray day1 = dayRecord(d1, 100, {{Rest, 0}, {Driving, 480}, {Rest, 600}});
    ASSERT_TRUE(load(write(driverCardFileOf(QByteArray(), {day1, dayRecord(d2, 0, {{Rest, 0}})}))));
    EXPECT_TRUE(s.Info.contains(QString::fromUtf8("Vozačka:||"))) << s.Info.join("\n").toStdString();
    Answers answers;
    answers.confirmations = {true};
    ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(rows("SELECT COALESCE(VOZACKA, '') FROM DJELATNICI"), QStringList({""}));
}

// With the card out, the crew bit marks an activity the driver entered by hand on the tachograph: stored with
// the hand-entry flag (1 + 8), never as crew (2) nor with the slot the card left (4). Crew with the card in stays.
TEST_F(BuiltCardStoreTest, HandEnteredIntervalsAreStoredAsSuchNotAsCrew)
{
    using namespace dddtest;
    const QDate d1(2024, 3, 11), d2(2024, 3, 12);
    const QByteArray day1 =
        dayRecord(d1, 100, {{Rest, 0, 1, 1}, {Driving, 480}, {Driving, 600, 0, 1, 1}, {Rest, 700, 1, 1, 1}});
    const QByteArray day2 = dayRecord(d2, 0, {{Rest, 0, 1, 1}});
    const QByteArray vehicles = vehicleRecord(5000, 5100, timeReal(d1, 8), timeReal(d1, 11, 40), 25, "ZG1");
    ASSERT_TRUE(load(write(driverCardFileOf(vehicles, {day1, day2}))));
    Answers answers;
    answers.confirmations = {true};
    ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(rows("SELECT CAST(DATUM AS DATE), TOD, TDO, TAKT, SCP FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
                   "ORDER BY DATUM, TOD"),
              QStringList(
                  {"45362||0||480||0||9", "45362||480||600||3||0", "45362||600||700||3||6", "45362||700||1440||0||9"}));
    // 12.3., the newest day, holds only the change that begins it, and the file names no download after it: how
    // long that rest lasted the card never recorded.
}

// Cyrillic registrations are stored transliterated, as names are: two registrations that the code page's best
// fit would make one ("?123??77") stay two vehicles, and importing the file again adds none.
TEST_F(BuiltCardStoreTest, CyrillicRegistrationsStayTwoVehiclesOverThreeImports)
{
    using namespace dddtest;
    const QDate d1(2024, 3, 11);
    const QByteArray day = dayRecord(d1, 100, {{Rest, 0}, {Driving, 480}, {Rest, 540}, {Driving, 720}, {Rest, 800}});
    // А123ВС77 and В123АС77 in ISO 8859-5 (А B0, В B2, С C1).
    const QByteArray first = QByteArray::fromHex("B0313233B2C13737"), second = QByteArray::fromHex("B2313233B0C13737");
    const QByteArray vehicles = vehicleRecord(5000, 5050, timeReal(d1, 8), timeReal(d1, 9), 43, first, 5)
                                + vehicleRecord(7000, 7050, timeReal(d1, 12), timeReal(d1, 13, 20), 43, second, 5);
    const QString file = write(driverCardFileOf(vehicles, {day}));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(load(file));
        Answers answers;
        answers.confirmations = {true};
        store(answers);
        EXPECT_EQ(rows("SELECT OZNAKA FROM VOZILO ORDER BY OZNAKA"), QStringList({"A123VS77", "V123AS77"}));
    }
    EXPECT_EQ(rows("SELECT REG, V.OZNAKA FROM KVOZILO K JOIN VOZILO V ON V.IDVOZ=K.IDV ORDER BY KM1"),
              QStringList({"A123VS77||A123VS77", "V123AS77||V123AS77"}));
    EXPECT_EQ(rows("SELECT TOD, V.OZNAKA FROM SATIUNOS S JOIN VOZILO V ON V.IDVOZ=S.IDVOZILO ORDER BY TOD"),
              QStringList({"480||A123VS77", "720||V123AS77"}));
}

// A registration typed in the register with blanks, dashes, small letters or diacritics is the card's vehicle:
// the first vehicle listed that matches (with a key above 0) is taken, and none is added.
TEST_F(BuiltCardStoreTest, AKnownVehicleIsFoundHoweverItsRegistrationWasTyped)
{
    using namespace dddtest;
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (0, 'ZG1AB', 1)");
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (7, 'žg-1 ab', 1)");
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (3, 'ZG1AB', 1)");
    DataModule1->ExecSql("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (9, 'ri/2_c', 1)");
    const QDate d1(2024, 3, 11);
    const QByteArray day = dayRecord(d1, 100, {{Rest, 0}, {Driving, 480}, {Rest, 540}, {Driving, 720}, {Rest, 800}});
    const QByteArray vehicles = vehicleRecord(5000, 5050, timeReal(d1, 8), timeReal(d1, 9), 25, "ZG1AB")
                                + vehicleRecord(7000, 7050, timeReal(d1, 12), timeReal(d1, 13, 20), 25, "RI2C");
    ASSERT_TRUE(load(write(driverCardFileOf(vehicles, {day}))));
    Answers answers;
    answers.confirmations = {true};
    ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 4);
    EXPECT_EQ(rows("SELECT REG, IDV FROM KVOZILO ORDER BY KM1"), QStringList({"ZG1AB||7", "RI2C||9"}));
    EXPECT_EQ(rows("SELECT TOD, IDVOZILO FROM SATIUNOS WHERE TAKT=3 ORDER BY TOD"), QStringList({"480||7", "720||9"}));
}

// A file cut short inside EF Driver Activity Data is refused naming the EF and where it lies; nothing of it
// can be stored.
TEST_F(BuiltCardStoreTest, AFileCutInsideAnEfIsRefused)
{
    using namespace dddtest;
    const QDate d1(2024, 3, 11);
    const QByteArray days = dayRecord(d1, 120, {{Rest, 0}, {Driving, 480}});
    const QByteArray whole =
        driverCardFile(vehicleRecord(5000, 5100, timeReal(d1, 8), timeReal(d1, 9), 25, "ZG1"), days, 200, 0);
    const QByteArray cut = whole.left(whole.size() - 150);
    ASSERT_FALSE(load(write(cut)));
    const qsizetype efStart = whole.size() - 204 + 1; // the EF's first data byte, 1-based
    EXPECT_EQ(shown,
              QStringList({QString("Datoteka je oštećena (prekinuta)! Zapis \"EF Driver Activity Data\" (0504) "
                                   "počinje na bajtu %1 i treba imati 204 bajtova, ali datoteka završava nakon 54 "
                                   "bajtova tog zapisa.\rPodaci nisu učitani.")
                               .arg(efStart)}));
    EXPECT_TRUE(s.Days.empty());
    Answers answers;
    answers.confirmations = {true};
    EXPECT_EQ(store(answers).outcome, CardStoreOutcome::NoActivities);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS") + count("SELECT COUNT(*) FROM DJELATNICI"), 0);
}

} // namespace
