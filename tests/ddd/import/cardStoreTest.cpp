// Storing driver-card downloads into a real database: counts, re-imports, the day choice, copies,
// failures in the middle of a save and moving the file.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "shell/core/commonFunctions.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

const char *const kSample = "card-gen1-es-2007.ddd";

QString iso(int day)
{
    return text::dateOfDay(day).toString(Qt::ISODate);
}

// Answers the store's questions and records them.
struct Answers : CardStoreQuestions
{
    QList<bool> confirmations; // answers in order; "no" when empty
    QStringList asked;
    int checklistShown = 0;
    QStringList checklistRows;
    std::function<bool(QStringList &)> checklist = [](QStringList &) { return true; };
    int pick = -1;

    bool confirm(const QString &question) override
    {
        asked << question;
        return confirmations.isEmpty() ? false : confirmations.takeFirst();
    }
    int pickDriver(const QStringList &) override { return pick; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        checklistRows = rows;
        return checklist(rows);
    }
};

class CardStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        const QString sample = samplesDir() + "/ddd/" + kSample;
        if (samplesDir().isEmpty() || !QFileInfo::exists(sample))
            GTEST_SKIP() << "sample downloads not present";
        file = QDir(work.path()).filePath(kSample);
        ASSERT_TRUE(QFile::copy(sample, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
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
        return StoreCardImport(s, options, answers);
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
        for (const QString &line : s.LocalDays)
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
    // The stored day of a date (DUNOS.IDD), changing its first-stored sums so that it differs from the file.
    int alterStoredDay(int day)
    {
        const int idd = count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='"
                              + iso(day) + "'");
        DataModule1->ExecSql("UPDATE DUNOS SET OS1=OS1+1 WHERE IDD=" + QString::number(idd));
        return idd;
    }
    void removeStoredDay(int day)
    {
        const QString idd = QString::number(
            count("SELECT IDD FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'"));
        DataModule1->ExecSql("DELETE FROM SATIUNOS WHERE IDDUNOS=" + idd);
        DataModule1->ExecSql("DELETE FROM DUNOS WHERE IDD=" + idd);
    }
    int dayCount(int day)
    {
        return count("SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'");
    }

    ScriptedPrompts prompts;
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
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();

    const int days = headers();
    const int intervals = s.LocalDays.size() - days;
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
    // Every interval is tied to a registered vehicle, the driver and a day; no day of 30.12.1899.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO NOT IN (SELECT IDVOZ FROM VOZILO)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZAC<>" + QString::number(s.DriverId)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE DATUM<'1990-01-01'"), 0);
    // The day aggregates, and the sums written equal those of the intervals.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE M1 IS NULL OR M2 IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE D.S4<>(SELECT COALESCE(SUM(TDO-TOD),0) FROM SATIUNOS "
                    "WHERE IDDUNOS=D.IDD AND TAKT=3)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE S1<>OS1 OR S5<>OS5 OR N1<>ON1"), 0);

    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.last().startsWith("Podaci uspješno pohranjeni.\rTrajanje: "));
    // Moved into "Obradeno".
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(result.movedTo, QDir(work.path()).filePath(QString("Obradeno/") + kSample));
    EXPECT_TRUE(QFileInfo::exists(result.movedTo));
}

TEST_F(CardStoreTest, IdenticalReimportWritesNothing)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const QString before = tables();
    prompts.messages.clear();
    Answers answers;
    const CardStoreResult again = import(answers);
    EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew);
    EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join("\n").toStdString(); // all three match: no question
    EXPECT_EQ(answers.checklistShown, 0);
    EXPECT_EQ(prompts.messages, QStringList({"Identični podaci su već uneseni u sustavu!"}));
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
    EXPECT_EQ(unticked.checklistRows, QStringList({QString::number(newDay) + "||1||0",
                                                   QString::number(differing) + "||0||" + QString::number(oldIdd)}));
    EXPECT_EQ(result.dayIds.size(), 1);
    EXPECT_EQ(dayCount(newDay), 1);
    EXPECT_EQ(dayCount(differing), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE D.IDUNOS="
                    + QString::number(result.entryId)),
              count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(result.dayIds.first())));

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

    // Cancelling the checklist stops quietly and stores nothing, the new day included.
    removeStoredDay(newDay);
    alterStoredDay(differing);
    const QString before = tables();
    prompts.messages.clear();
    Answers cancelling;
    cancelling.checklist = [](QStringList &) { return false; };
    EXPECT_EQ(import(cancelling).outcome, CardStoreOutcome::Cancelled);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(tables(), before);
}

TEST_F(CardStoreTest, LastStoredDayAndFromLastStored)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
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

    // OdZadnjeg: a missing day before the last stored one is ignored; without it, it is stored.
    removeStoredDay(middle);
    options.fromLastStored = true;
    Answers fromLast;
    EXPECT_EQ(import(fromLast).outcome, CardStoreOutcome::NothingNew);
    EXPECT_EQ(dayCount(middle), 0);
    options.fromLastStored = false;
    Answers all;
    EXPECT_EQ(import(all).outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(dayCount(middle), 1);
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
    // KVOZILO is written after the days and intervals: failing there must take them all back.
    DataModule1->ExecSql("CREATE EXCEPTION TEST_FAILURE 'injected failure'");
    DataModule1->ExecSql("CREATE TRIGGER TEST_KVOZILO_FAIL FOR KVOZILO BEFORE INSERT AS BEGIN EXCEPTION "
                         "TEST_FAILURE; END");
    const QString before = tables();
    prompts.messages.clear();
    Answers replacing;
    replacing.checklist = [](QStringList &rows) {
        for (QString &row : rows)
            row.replace("||0||", "||2||");
        return true;
    };
    EXPECT_EQ(import(replacing).outcome, CardStoreOutcome::Failed);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(oldIdd)), 1); // not deleted
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().startsWith("Pogreška prilikom pohrane podataka! Ništa nije pohranjeno."));
    EXPECT_TRUE(prompts.messages.first().contains("injected failure"));

    // Nothing of the failed save is committed by the next write either; a retry stores the days.
    DataModule1->ExecSql("DROP TRIGGER TEST_KVOZILO_FAIL");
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
    EXPECT_EQ(prompts.messages, QStringList({"Pogrešno definirana vremenska zona!",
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
    EXPECT_TRUE(prompts.messages.isEmpty());

    const QString before = tables();
    DataModule1->ExecSql("CREATE EXCEPTION TEST_FAILURE 'no drivers today'");
    DataModule1->ExecSql("CREATE TRIGGER TEST_DRIVER_FAIL FOR DJELATNICI BEFORE INSERT AS BEGIN EXCEPTION "
                         "TEST_FAILURE; END");
    Answers agreeing;
    agreeing.confirmations = {true};
    EXPECT_EQ(import(agreeing).outcome, CardStoreOutcome::NoDriver);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().startsWith("Vozača nije moguće dodati u sustav!"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 0);
}

TEST_F(CardStoreTest, DriverChosenAmongSeveralOrLinkedOnQuestion)
{
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    const int driver = s.DriverId;
    // A second employee with the same name and card: two candidates, the pick decides.
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME, KARTICA) SELECT 9001, IMEPREZIME, KARTICA FROM "
                         "DJELATNICI WHERE IDDJ=" + QString::number(driver));
    removeStoredDay(s.LocalDayList.at(1));
    Answers none;
    none.pick = -1;
    EXPECT_EQ(import(none).outcome, CardStoreOutcome::NoDriver);
    EXPECT_EQ(s.DriverCandidates.size(), 2);
    Answers second;
    second.pick = 1;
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
    EXPECT_TRUE(asking.asked.first().startsWith("Povezati unos sa vozačem: "));
}

TEST_F(CardStoreTest, VehiclesOfARolledBackInsertAreForgotten)
{
    // A card with several vehicles.
    file = QDir(work.path()).filePath("card-gen1-ru-2016.ddd");
    ASSERT_TRUE(QFile::copy(samplesDir() + "/ddd/card-gen1-ru-2016.ddd", file));
    // The second new vehicle fails: the first one's insert is rolled back with it and its id must not be used.
    DataModule1->ExecSql("CREATE EXCEPTION TEST_FAILURE 'vehicle refused'");
    DataModule1->ExecSql("CREATE TRIGGER TEST_VEHICLE_FAIL FOR VOZILO BEFORE INSERT AS BEGIN IF ((SELECT COUNT(*) "
                         "FROM RADLOG WHERE TABLICA='VOZILO') > 0) THEN EXCEPTION TEST_FAILURE; END");
    const CardStoreResult result = firstImport();
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    ASSERT_GT(s.Registrations.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 0);
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.first().startsWith("Nova vozila nije moguće dodati u sustav"))
        << prompts.messages.join("\n").toStdString();
    for (const QString &entry : s.Registrations)
        EXPECT_TRUE(entry.endsWith("||-1")) << entry.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO WHERE IDV<>-1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO<>-1"), 0);

    // A later import adds them.
    DataModule1->ExecSql("DROP TRIGGER TEST_VEHICLE_FAIL");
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
    ASSERT_EQ(firstImport().outcome, CardStoreOutcome::Stored);
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_GE(prompts.messages.size(), 2);
    EXPECT_TRUE(prompts.messages.at(prompts.messages.size() - 2).startsWith("Podaci uspješno pohranjeni."));
    EXPECT_TRUE(prompts.messages.last().startsWith("Datoteku nije moguće premjestiti u mapu \"Obradeno\""));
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
