// Storing builder-made downloads of one driver: the day aggregates go with the entry, a later download
// completes the day an earlier one cut short, and a name in Cyrillic letters is stored in Latin ones.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/import/cardDownloads.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

struct Answers : CardStoreQuestions {
    QStringList asked;
    bool agree = true;
    int checklistShown = 0;
    QStringList checklistRows;
    std::function<bool(QStringList &)> checklist = [](QStringList &) { return true; };

    bool confirm(const QString &question) override
    {
        asked << question;
        return agree;
    }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        checklistRows = rows;
        return checklist(rows);
    }
};

// Ticks every stored day the checklist offers.
bool tickAll(QStringList &rows)
{
    for (QString &row : rows)
        row.replace("||0||", "||2||");
    return true;
}

class CardDownloadsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        options.zone = 1;
        options.moveFile = false;
    }

    CardStoreResult store(const QByteArray &bytes, Answers &answers, const QString &name = "download.ddd")
    {
        const QString file = writeDownload(work.path(), name, bytes);
        s = CardImport();
        s.Zone = options.zone;
        s.NightFrom = options.nightFrom;
        s.NightTo = options.nightTo;
        EXPECT_TRUE(LoadCardFile(s, file, options)) << dddtest::textsOf(s.Messages).join("\n").toStdString();
        shown += dddtest::textsOf(s.Messages);
        const CardStoreResult result = StoreCardImport(*DataModule1, s, options, answers);
        shown += dddtest::textsOf(result.notes);
        return result;
    }
    // The local day header of a day in the loaded file: rest||availability||other work||driving.
    QString fileSums(int day) const
    {
        for (const QString &line : dddtest::localDayLinesOf(s))
            if (line.startsWith("0||" + QString::number(day) + "||"))
                return line.split("||").mid(3, 4).join("||");
        return QString();
    }
    QString storedSums(int day)
    {
        return rows("SELECT S1, S2, S3, S4 FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'").join("|");
    }
    int storedIdd(int day) { return count("SELECT MAX(IDD) FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(day) + "'"); }
    static QString iso(int day) { return text::dateOfDay(day).toString(Qt::ISODate); }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    QStringList rows(const QString &sql)
    {
        QStringList result;
        DataModule1->QueryList(sql, "||", result);
        return result;
    }

    ScriptedPrompts prompts;
    QStringList shown; // the import's messages, as the window shows them
    TempDatabase db;
    QTemporaryDir work;
    CardImport s;
    CardImportOptions options;
};

// Two days in one vehicle: 14.1. 06:00-11:00 UTC, 15.1. from 05:00 UTC with the card still in at the download.
const QDate kEve(2025, 1, 14), kDay(2025, 1, 15);

QByteArray eveRecord()
{
    return dayRecord(kEve, 200, {{Rest, 0, 1}, {Driving, 360}, {OtherWork, 600}, {Rest, 660, 1}});
}

// The first download at 08:30 UTC (09:30 local): the card was put in at 05:00 and is still in.
QByteArray morningDownload()
{
    const QByteArray days =
        eveRecord() + dayRecord(kDay, 90, {{Rest, 0, 1}, {Driving, 300}, {OtherWork, 420}, {Rest, 480}});
    const QByteArray vehicles = vehicleRecord(1000, 1200, timeReal(kEve, 6), timeReal(kEve, 11), 25, "ZG100AA")
                                + vehicleRecord(1200, 0xFFFFFF, timeReal(kDay, 5), 0xFFFFFFFF, 25, "ZG100AA");
    return driverCardFileOf({}, vehicles, days) + record(0x050E, 0, bigEndian(timeReal(kDay, 8, 30), 4));
}

// The second download of the same day at 15:00 UTC: four more hours of driving since the first one.
QByteArray afternoonDownload()
{
    const QByteArray days =
        eveRecord()
        + dayRecord(kDay, 330,
                    {{Rest, 0, 1}, {Driving, 300}, {OtherWork, 420}, {Rest, 480}, {Driving, 600}, {Rest, 840}});
    const QByteArray vehicles = vehicleRecord(1000, 1200, timeReal(kEve, 6), timeReal(kEve, 11), 25, "ZG100AA")
                                + vehicleRecord(1200, 0xFFFFFF, timeReal(kDay, 5), 0xFFFFFFFF, 25, "ZG100AA");
    return driverCardFileOf({}, vehicles, days) + record(0x050E, 0, bigEndian(timeReal(kDay, 15), 4));
}

TEST_F(CardDownloadsStoreTest, AggregatesAreWrittenWithTheEntryOrNotAtAll)
{
    std::optional<InjectedFailure> refuse(std::in_place, *DataModule1, "DUNOS", QString(), "aggregates refused",
                                          InjectedFailure::OnUpdate);
    Answers first;
    const CardStoreResult failed = store(morningDownload(), first);
    EXPECT_EQ(failed.outcome, CardStoreOutcome::Failed);
    ASSERT_FALSE(shown.isEmpty());
    // The user reads Croatian; the engine's text goes to the log.
    EXPECT_EQ(shown.last(), "Pogreška prilikom pohrane podataka! Ništa nije pohranjeno.\rBaza podataka je javila "
                            "pogrešku (kod 335544517).");
    EXPECT_TRUE(failed.log.join("\n").contains("aggregates refused"));
    for (const char *table : {"UNOS", "DUNOS", "SATIUNOS", "KVOZILO"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM ") + table), 0) << table;

    // Nothing is left for "Identični podaci": the next store writes the days with their first and last minutes.
    refuse.reset();
    Answers again;
    const CardStoreResult result = store(morningDownload(), again);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    const int eve = text::dayNumber(kEve);
    // 14.1. local: driving 07:00-11:00, other work 11:00-12:00.
    EXPECT_EQ(rows("SELECT M1, M2, M10, M20 FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(eve) + "'"),
              QStringList({"420||720||420||720"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE M1 IS NULL OR M2 IS NULL"), 0);
}

// The first download ends 15.1. at its download, 08:30 UTC (09:30 local): nothing of 16.1. is stored, and the day
// of the download itself is the one it cut short.
TEST_F(CardDownloadsStoreTest, ALaterDownloadReplacesTheDayAnEarlierOneCutShort)
{
    options.fromLastStored = true;
    options.replaceLastDay = true;
    Answers first;
    ASSERT_EQ(store(morningDownload(), first, "morning.ddd").outcome, CardStoreOutcome::Stored)
        << shown.join("\n").toStdString();
    const int eve = text::dayNumber(kEve), day = eve + 1;
    ASSERT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 2);
    ASSERT_EQ(storedSums(day), "30||0||60||120");
    const int eveIdd = storedIdd(eve), cutIdd = storedIdd(day);
    const QString cut = storedSums(day);

    Answers second;
    const CardStoreResult result = store(afternoonDownload(), second, "afternoon.ddd");
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(second.checklistShown, 0);
    EXPECT_EQ(result.dayIds.size(), 1);
    EXPECT_NE(storedSums(day), cut);
    EXPECT_EQ(storedSums(day), fileSums(day));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(cutIdd)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(cutIdd)), 0);
    EXPECT_EQ(storedIdd(eve), eveIdd); // identical, and whole before the first download ended
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 2);
    // 15.1. local now holds the afternoon's driving 11:00-15:00 with its aggregates.
    EXPECT_EQ(count("SELECT SUM(TDO-TOD) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE TAKT=3 AND D.IDD="
                    + QString::number(result.dayIds.first())),
              120 + 240);
    EXPECT_EQ(rows("SELECT M10, M20 FROM DUNOS WHERE IDD=" + QString::number(result.dayIds.first())),
              QStringList({"360||900"}));
}

TEST_F(CardDownloadsStoreTest, WithoutAutomaticReplacementTheCutDayIsCompletedWithoutAsking)
{
    options.fromLastStored = true;
    options.replaceLastDay = false;
    Answers first;
    ASSERT_EQ(store(morningDownload(), first, "morning.ddd").outcome, CardStoreOutcome::Stored);
    const int eve = text::dayNumber(kEve), day = eve + 1;
    const int cutIdd = storedIdd(day);
    // A day stored whole before the first download ended, whose first-stored sums differ but whose records
    // are those of the file, is left as it is.
    DataModule1->ExecSql("UPDATE DUNOS SET OS1=OS1+1, NAP='bilješka' WHERE IDD=" + QString::number(storedIdd(eve)));
    DataModule1->ExecSql("UPDATE DUNOS SET NAP='rampa' WHERE IDD=" + QString::number(cutIdd));

    Answers second;
    second.checklist = tickAll;
    const CardStoreResult result = store(afternoonDownload(), second, "afternoon.ddd");
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(second.checklistShown, 0);
    EXPECT_EQ(result.completedDays, QList<int>({day}));
    EXPECT_EQ(storedSums(day), fileSums(day));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + QString::number(cutIdd)), 0);
    // The completed day keeps the note entered on the stored one.
    EXPECT_EQ(rows("SELECT NAP FROM DUNOS WHERE IDD=" + QString::number(storedIdd(day))), QStringList({"rampa"}));
}

TEST_F(CardDownloadsStoreTest, ACyrillicNameIsStoredInLatinLettersAndFoundAgain)
{
    IdentificationFields holder;
    holder.nameCodePage = 5;
    holder.surname = isoText("ПЕТРОВ", 5);
    holder.firstNames = isoText("ЖАННА ЮРЬЕВНА", 5);
    holder.authority = isoText("МВД", 5);
    const QByteArray days = dayRecord(kEve, 200, {{Rest, 0, 1}, {Driving, 360}, {Rest, 600, 1}});
    const QByteArray file = driverCardFileOf(
        holder, vehicleRecord(1000, 1200, timeReal(kEve, 6), timeReal(kEve, 10), 17, "A123BC77"), days);

    Answers first;
    ASSERT_EQ(store(file, first).outcome, CardStoreOutcome::Stored) << shown.join("\n").toStdString();
    EXPECT_EQ(s.Surname, "ПЕТРОВ"); // the window shows the card's own letters
    ASSERT_EQ(first.asked.size(), 1);
    EXPECT_TRUE(first.asked.first().startsWith("Vozač ПЕТРОВ ЖАННА ЮРЬЕВНА (PETROV ŽANNA JUR'EVNA) ne postoji"))
        << first.asked.first().toStdString();
    EXPECT_EQ(rows("SELECT IMEPREZIME, VPRE, VIME, KARTICAIZD FROM DJELATNICI"),
              QStringList({"PETROV ŽANNA JUR'EVNA||PETROV||ŽANNA JUR'EVNA||MVD"}));

    // The next download of the same card finds the driver without a question.
    Answers again;
    EXPECT_EQ(store(file, again, "again.ddd").outcome, CardStoreOutcome::NothingNew);
    EXPECT_TRUE(again.asked.isEmpty()) << again.asked.join("\n").toStdString();
    EXPECT_EQ(s.DriverCandidates.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 1);
}

TEST(StoredCardTextTest, LettersTheDatabaseLacksBecomeLatinLettersNeverQuestionMarks)
{
    const struct {
        const char *card;
        const char *stored;
    } cases[] = {
        {"ИВАНОВ ЮРИЙ", "IVANOV JURIJ"},
        {"Щукин Илья", "Ščukin Il'ja"},
        {"ЂОРЂЕВИЋ ЉУБИША", "ĐORĐEVIĆ LJUBIŠA"},
        {"Џаферовић", "Džaferović"},
        {"КЪНЧЕВ", "KĂNČEV"},
        {"ΠΑΠΑΔΟΠΟΥΛΟΣ ΕΥΑΓΓΕΛΟΣ", "PAPADOPOULOS EVANGELOS"},
        {"Χρήστος Ευθυμίου", "Christos Efthymiou"},
        {"ΨΑΡΡΑΣ ΘΕΟΔΩΡΟΣ", "PSARRAS THEODOROS"},
        {"ČAČIĆ Đuro", "ČAČIĆ Đuro"},
        {"MUÑOZ SØRENSEN", "MUNOZ SORENSEN"},
        {"李 Wang", " Wang"},
    };
    for (const auto &c : cases) {
        const QString stored = StoredCardText(QString::fromUtf8(c.card));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.card;
        EXPECT_FALSE(QString::fromLatin1(text::toCp1250(stored)).contains('?')) << c.card;
    }
}

} // namespace
