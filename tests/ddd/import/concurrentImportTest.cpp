// Two programs importing through one database: a second connection plays the other program, its
// transaction open while this one stores, then committed from another thread.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/import/cardDownloads.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

struct Yes : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return 0; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

// Another program's connection with one transaction open.
struct OtherProgram {
    explicit OtherProgram(const QString &path)
    {
        database.setDatabaseName(path);
        database.open();
        transaction.start();
    }
    void exec(const QString &sql)
    {
        fb::Statement statement(database, transaction);
        statement.setSql(sql);
        statement.execute();
        statement.close();
    }
    // Commits after a while from another thread, as the other program finishing its store.
    void commitLater(int ms)
    {
        finisher = std::thread([this, ms] {
            QThread::msleep(static_cast<unsigned long>(ms));
            transaction.commit();
        });
    }
    ~OtherProgram()
    {
        if (finisher.joinable())
            finisher.join();
    }

    fb::Database database;
    fb::Transaction transaction{database};
    std::thread finisher;
};

class ConcurrentImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        options.zone = 1;
        options.moveFile = false;
        options.fromLastStored = false;
        const QDate d1(2025, 3, 3), d2(2025, 3, 4);
        const QByteArray days = dayRecord(d1, 100, {{Rest, 0, 1}, {Driving, 360}, {Rest, 600, 1}})
                                + dayRecord(d2, 120, {{Rest, 0, 1}, {Driving, 420}, {OtherWork, 600}, {Rest, 660, 1}});
        const QByteArray vehicles = vehicleRecord(1000, 1100, timeReal(d1, 6), timeReal(d1, 10), 25, "ZG200BB")
                                    + vehicleRecord(1100, 1220, timeReal(d2, 7), timeReal(d2, 11), 25, "RI300CC");
        file = writeDownload(work.path(), "card.ddd", driverCardFileOf({}, vehicles, days));
    }
    CardStoreResult importCard()
    {
        s = CardImport();
        s.Zone = options.zone;
        EXPECT_TRUE(LoadCardFile(s, file, options));
        shown += dddtest::textsOf(s.Messages);
        Yes yes;
        return store(yes);
    }
    CardStoreResult store(CardStoreQuestions &answers)
    {
        const CardStoreResult result = StoreCardImport(*DataModule1, s, options, answers);
        shown += dddtest::textsOf(result.notes);
        return result;
    }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }

    ScriptedPrompts prompts;
    QStringList shown; // the import's messages, as the window shows them
    TempDatabase db;
    QTemporaryDir work;
    QString file;
    CardImport s;
    CardImportOptions options;
};

// The other program stores the same card while this one compares: this store waits for it, sees its days
// and stores none of them twice.
TEST_F(ConcurrentImportTest, ASecondStoreOfTheDriverWaitsAndStoresNothingTwice)
{
    ASSERT_EQ(importCard().outcome, CardStoreOutcome::Stored);
    const int days = count("SELECT COUNT(*) FROM DUNOS");
    ASSERT_EQ(days, 2);
    const QString driver = QString::number(s.DriverId);
    // The other program's store in progress: its entry is not visible yet, the driver's row is locked.
    DataModule1->ExecSql("UPDATE UNOS SET IDVOZAC=-1");
    OtherProgram other(db.path());
    other.exec("SELECT IDDJ FROM DJELATNICI WHERE IDDJ=" + driver + " WITH LOCK");
    other.exec("UPDATE UNOS SET IDVOZAC=" + driver);
    other.commitLater(800);

    shown.clear();
    const CardStoreResult again = importCard();
    EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew) << shown.join("\n").toStdString();
    EXPECT_EQ(again.message, "Identični podaci su već uneseni u sustavu!");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), days);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 1);
}

// A store that never ends elsewhere: this one gives up after its wait, writes nothing and says so.
TEST_F(ConcurrentImportTest, AStoreHeldTooLongIsReportedNotStored)
{
    ASSERT_EQ(importCard().outcome, CardStoreOutcome::Stored);
    DataModule1->ExecSql("DELETE FROM SATIUNOS");
    DataModule1->ExecSql("DELETE FROM DUNOS");
    OtherProgram other(db.path());
    other.exec("SELECT IDDJ FROM DJELATNICI WHERE IDDJ=" + QString::number(s.DriverId) + " WITH LOCK");

    options.busyWaitMs = 300;
    shown.clear();
    EXPECT_EQ(importCard().outcome, CardStoreOutcome::Failed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("Podatke istog vozača ili ista vozila upravo pohranjuje drugi "
                                         "korisnik! Ništa nije pohranjeno"))
        << shown.first().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 0);
    other.transaction.rollback();
}

// The other program registers the same new driver and one of the vehicles at the same moment: this import
// waits for it and takes its rows instead of adding them again.
TEST_F(ConcurrentImportTest, DriversAndVehiclesAreNotRegisteredTwice)
{
    s = CardImport();
    s.Zone = options.zone;
    ASSERT_TRUE(LoadCardFile(s, file, options));
    ASSERT_TRUE(s.DriverCandidates.isEmpty());

    OtherProgram other(db.path());
    other.exec("INSERT INTO DJELATNICI (IDDJ, IMEPREZIME, DATROD, KARTICA, VOZAC) VALUES "
               "(500, 'HORVAT IVAN', '1975-03-14', 'HR123456789012', 1)");
    other.exec("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (700, 'ZG200BB', 1)");
    other.commitLater(800);

    Yes yes;
    ASSERT_EQ(store(yes).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 1);
    EXPECT_EQ(count("SELECT MAX(IDVOZAC) FROM UNOS"), 500);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO WHERE OZNAKA='ZG200BB'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO WHERE OZNAKA='RI300CC'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=700"), 1);
}

// The same for a vehicle alone, the driver being registered already.
TEST_F(ConcurrentImportTest, AVehicleRegisteredMeanwhileIsTaken)
{
    ASSERT_EQ(importCard().outcome, CardStoreOutcome::Stored);
    DataModule1->ExecSql("DELETE FROM KVOZILO");
    DataModule1->ExecSql("DELETE FROM SATIUNOS");
    DataModule1->ExecSql("DELETE FROM DUNOS");
    DataModule1->ExecSql("DELETE FROM VOZILO WHERE OZNAKA='RI300CC'");
    s = CardImport();
    s.Zone = options.zone;
    ASSERT_TRUE(LoadCardFile(s, file, options));

    OtherProgram other(db.path());
    other.exec("INSERT INTO VOZILO (IDVOZ, OZNAKA, AKTIVNOALL) VALUES (701, 'RI300CC', 1)");
    other.commitLater(800);

    Yes yes;
    ASSERT_EQ(store(yes).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO WHERE OZNAKA='RI300CC'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO WHERE REG='RI300CC' AND IDV=701"), 1);
}

} // namespace
