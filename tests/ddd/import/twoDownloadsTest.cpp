// Two downloads of one card stored one after the other, in either order: no stored minute is lost, a day
// an earlier download cut short is completed without a question, and the closing message says what became
// of the days.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/import/cardDownloads.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

struct Answers : CardStoreQuestions {
    int checklistShown = 0;
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return -1; }
    // "Nastavi" as offered: nothing ticked.
    bool checkDays(const QString &, QStringList &) override
    {
        ++checklistShown;
        return true;
    }
};

// A day with the card in all the time: driving in the given UTC minutes [from, to), rest otherwise. A day
// downloaded at cutAt holds only the changes before it: the decoder carries the last one to midnight.
QByteArray workDay(QDate day, const std::vector<std::pair<int, int>> &driving, int cutAt = 1440)
{
    std::vector<Change> changes;
    const auto add = [&](int activity, int minute) {
        if (minute >= cutAt || minute >= 1440)
            return;
        if (!changes.empty() && changes.back().minute == minute)
            changes.back().activity = activity;
        else
            changes.push_back({activity, minute});
    };
    if (driving.empty() || driving.front().first > 0)
        add(Rest, 0);
    for (const auto &[from, to] : driving) {
        add(Driving, from);
        add(Rest, to);
    }
    return dayRecordOf(day, 100, changes, DayStamp{});
}

// D-1: driving 22:00-24:00 UTC; D: 00:00-01:00, 06:00-10:00 and 12:00-16:00; D+1: 05:00-08:00.
QByteArray dayBefore(QDate d) { return workDay(d.addDays(-1), {{1320, 1440}}); }
QByteArray changeDay(QDate d, int cutAt = 1440) { return workDay(d, {{0, 60}, {360, 600}, {720, 960}}, cutAt); }
QByteArray dayAfter(QDate d, int cutAt = 1440) { return workDay(d.addDays(1), {{300, 480}}, cutAt); }

// The earlier download, made on D at 11:00 UTC.
QByteArray earlier(QDate d) { return driverCardFileOf(IdentificationFields{}, {}, dayBefore(d) + changeDay(d, 660)); }
// The later one, made on D+1 at 09:00 UTC, from D-1 or from D on.
QByteArray later(QDate d, bool fromDayBefore)
{
    return driverCardFileOf(IdentificationFields{}, {},
                            (fromDayBefore ? dayBefore(d) : QByteArray()) + changeDay(d) + dayAfter(d, 540));
}
// Driving in all of them together: 120 on D-1, 540 on D, 180 on D+1.
constexpr int kDrivingOfBoth = 840;

class TwoDownloadsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }

    CardStoreResult store(const QByteArray &bytes, const QString &name, Answers &answers)
    {
        const QString file = writeDownload(work.path(), name, bytes);
        s = CardImport();
        s.Zone = options.zone;
        s.NightFrom = options.nightFrom;
        s.NightTo = options.nightTo;
        EXPECT_TRUE(LoadCardFile(s, file, options)) << prompts.messages.join("\n").toStdString();
        return StoreCardImport(*DataModule1, s, options, answers);
    }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    QStringList rows(const QString &sql)
    {
        QStringList result;
        DataModule1->QueryList(sql, "||", result);
        return result;
    }
    static QString dayWhere(QDate day) { return "CAST(D.DATUM AS DATE)='" + day.toString(Qt::ISODate) + "'"; }
    int driving(const QString &where = "1=1")
    {
        return count("SELECT COALESCE(SUM(S.TDO-S.TOD),0) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
                     "WHERE S.TAKT=3 AND "
                     + where);
    }
    // Every day's sums and first and last minutes follow from its lines; no date is stored twice.
    void expectConsistentDays()
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE S1+S2+S3+S4 IS DISTINCT FROM (SELECT SUM(TDO-TOD) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD) OR S4 IS DISTINCT FROM (SELECT COALESCE(SUM(TDO-TOD),0) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD AND TAKT=3) OR M1 IS DISTINCT FROM (SELECT MIN(TOD) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD) OR M2 IS DISTINCT FROM (SELECT MAX(TDO) FROM SATIUNOS WHERE "
                        "IDDUNOS=D.IDD)"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) - COUNT(DISTINCT CAST(DATUM AS DATE)) FROM DUNOS"), 0);
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    CardImport s;
    CardImportOptions options;
};

// The earlier download cut D short (rest from its last change to midnight); the later one holds D whole. Its
// first UTC day is D-1 or D itself: then, at a positive zone, it holds local D only from the zone hour, and
// the stored day's first hours stay. The clock changes at 01:00 UTC: 30.3.2025 has 23 local hours, 26.10.2025
// 25; the lines here lie after 01:00 UTC or before midnight, so both rules give the same local days.
TEST_F(TwoDownloadsTest, ALaterDownloadCompletesTheDayAnEarlierOneCutShort)
{
    const struct {
        const char *name;
        int zone;
        QDate d;
        bool laterFromDayBefore;
        bool replaceLastDay;
        int localDriving; // driving of local D: 540 of D's UTC day, and the zone's hours of D-1
        int localMinutes; // the length of local D
    } cases[] = {
        {"zone 0", 0, QDate(2025, 2, 27), true, false, 540, 1440},
        {"zone +1", 1, QDate(2025, 2, 27), true, false, 600, 1440},
        {"zone +2", 2, QDate(2025, 2, 27), true, false, 660, 1440},
        {"zone 0, later from D", 0, QDate(2025, 2, 27), false, false, 540, 1440},
        {"zone +1, later from D", 1, QDate(2025, 2, 27), false, false, 600, 1440},
        {"zone +1, later from D, last day replaced", 1, QDate(2025, 2, 27), false, true, 600, 1440},
        {"zone +2, later from D, last day replaced", 2, QDate(2025, 2, 27), false, true, 660, 1440},
        {"zone +1, spring change", 1, QDate(2025, 3, 30), true, false, 600, 1380},
        {"zone +1, spring change, later from D", 1, QDate(2025, 3, 30), false, true, 600, 1380},
        {"zone +1, autumn change", 1, QDate(2025, 10, 26), true, false, 660, 1500},
        {"zone +1, autumn change, later from D", 1, QDate(2025, 10, 26), false, false, 660, 1500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.zone = c.zone;
        options.moveFile = false;
        options.replaceLastDay = c.replaceLastDay; // "Ne provjeravaj sve datume" on, as by default
        Answers first, second;
        ASSERT_EQ(store(earlier(c.d), "earlier.ddd", first).outcome, CardStoreOutcome::Stored);
        const QString firstHour = rows("SELECT S.TOD, S.TDO, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON "
                                       "D.IDD=S.IDDUNOS WHERE S.TOD=0 AND "
                                       + dayWhere(c.d))
                                      .join("/");

        const CardStoreResult result = store(later(c.d, c.laterFromDayBefore), "later.ddd", second);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();
        EXPECT_EQ(second.checklistShown, 0);
        EXPECT_TRUE(result.completedDays.contains(text::dayNumber(c.d)));
        EXPECT_TRUE(result.message.contains("Dopunjeno dana: " + QString::number(result.completedDays.size()) + " ("
                                            + c.d.toString("dd.MM.yyyy.")))
            << result.message.toStdString();
        EXPECT_EQ(driving(), kDrivingOfBoth);
        EXPECT_EQ(driving(dayWhere(c.d)), c.localDriving);
        EXPECT_EQ(count("SELECT S1+S2+S3+S4 FROM DUNOS D WHERE " + dayWhere(c.d)), c.localMinutes);
        // The stored day's first hour is the earlier download's.
        EXPECT_EQ(rows("SELECT S.TOD, S.TDO, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.TOD=0 AND "
                       + dayWhere(c.d))
                      .join("/"),
                  firstHour);
        expectConsistentDays();

        // The later file again: nothing differs any more.
        Answers third;
        const CardStoreResult again = store(later(c.d, c.laterFromDayBefore), "again.ddd", third);
        EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew);
        EXPECT_EQ(again.message, "Identični podaci su već uneseni u sustavu!");
        EXPECT_EQ(third.checklistShown, 0);
    }
}

// The newer download stored first, then an older one: its piece of the newer file's days replaces nothing
// (also with "Automatski prepiši zadnji dan"), and its days stored nowhere are stored although "Ne provjeravaj
// sve datume" is on.
TEST_F(TwoDownloadsTest, AnOlderDownloadAfterANewerOneOnlyAddsWhatIsMissing)
{
    const QDate d(2025, 2, 27);
    const struct {
        const char *name;
        int zone;
        QByteArray older;
        QList<int> newDays, completedDays;
        int drivingAdded;
        QString message; // without the time taken
    } cases[] = {
        {"the same days, zone 0", 0, earlier(d), {}, {}, 0, "Identični podaci su već uneseni u sustavu!"},
        {"the same days, zone +1", 1, earlier(d), {}, {}, 0, "Identični podaci su već uneseni u sustavu!"},
        {"two days before, zone 0",
         0,
         driverCardFileOf(IdentificationFields{}, {},
                          workDay(d.addDays(-3), {{360, 600}}) + workDay(d.addDays(-2), {{360, 600}}) + dayBefore(d)
                              + changeDay(d, 660)),
         {text::dayNumber(d.addDays(-3)), text::dayNumber(d.addDays(-2))},
         {},
         480,
         "Podaci uspješno pohranjeni.\rPohranjeno dana: 2\rTrajanje: "},
        // Local D-1 of the newer file begins at 01:00: the older one completes its first hour.
        {"two days before, zone +1",
         1,
         driverCardFileOf(IdentificationFields{}, {},
                          workDay(d.addDays(-3), {{360, 600}}) + workDay(d.addDays(-2), {{360, 600}}) + dayBefore(d)
                              + changeDay(d, 660)),
         {text::dayNumber(d.addDays(-3)), text::dayNumber(d.addDays(-2))},
         {text::dayNumber(d.addDays(-1))},
         480,
         "Podaci uspješno pohranjeni.\rPohranjeno dana: 2\rDopunjeno dana: 1 (26.02.2025.)\rTrajanje: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.zone = c.zone;
        options.moveFile = false;
        options.fromLastStored = true;
        options.replaceLastDay = true;
        Answers newer, older;
        ASSERT_EQ(store(later(d, true), "newer.ddd", newer).outcome, CardStoreOutcome::Stored);
        const QString newerDays =
            rows("SELECT IDD, S1, S2, S3, S4 FROM DUNOS WHERE DATUM>='" + d.toString(Qt::ISODate) + "' ORDER BY DATUM")
                .join("/");

        const CardStoreResult result = store(c.older, "older.ddd", older);
        EXPECT_EQ(older.checklistShown, 0);
        EXPECT_EQ(result.newDays, c.newDays);
        EXPECT_EQ(result.completedDays, c.completedDays);
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
        EXPECT_EQ(result.outcome, c.newDays.isEmpty() && c.completedDays.isEmpty() ? CardStoreOutcome::NothingNew
                                                                                   : CardStoreOutcome::Stored);
        // The newer file's days from D on are untouched: the same rows, the same sums.
        EXPECT_EQ(
            rows("SELECT IDD, S1, S2, S3, S4 FROM DUNOS WHERE DATUM>='" + d.toString(Qt::ISODate) + "' ORDER BY DATUM")
                .join("/"),
            newerDays);
        EXPECT_EQ(driving(), kDrivingOfBoth + c.drivingAdded);
        expectConsistentDays();
    }
}

} // namespace
