// Two downloads of one card stored one after the other, in either order and at either time zone: no stored
// minute is lost or doubled, a day an earlier download cut short is completed without a question, what was typed
// by hand stays, a day whose known minutes differ goes to the checklist, and the closing message says what became
// of the days.
#include "dayrecords/core/cardDayStore.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/import/cardDownloads.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

struct Answers : CardStoreQuestions {
    int checklistShown = 0;
    QStringList offered; // the checklist's rows as shown
    bool tick = false;   // tick every offered day, else "Nastavi" as offered
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        offered = rows;
        if (tick)
            for (QString &row : rows)
                row.replace("||0||", "||2||");
        return true;
    }
};

// Lines as one text, for readable failures.
std::string linesText(const QStringList &lines) { return lines.join("\n").toStdString(); }

// The download as a card gives it at the moment it was made: EF Card Download holds that moment, so the newest
// day's records reach it. Without it they end at the card's last change; nothing after is stored.
QByteArray madeAt(const QByteArray &download, QDate day, int utcMinute)
{
    const QDateTime moment(day, QTime(utcMinute / 60, utcMinute % 60), QTimeZone::utc());
    return download + record(0x050E, 0, bigEndian(quint32(moment.toSecsSinceEpoch()), 4));
}

// A day as the card holds it, the changes from cutAt on not yet recorded (the download was made then).
QByteArray cardDay(QDate day, const std::vector<Change> &changes, int cutAt = 1440)
{
    std::vector<Change> before;
    for (const Change &c : changes)
        if (c.minute < cutAt)
            before.push_back(c);
    return dayRecordOf(day, 100, before, DayStamp{});
}

// A day with the card in all the time: driving in the given UTC minutes [from, to), rest otherwise. A day
// downloaded at cutAt holds only the changes before it.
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

// The earlier download, made on D at 11:00 UTC: it holds the rest of 10:00 up to 11:00.
QByteArray earlier(QDate d)
{
    return madeAt(driverCardFileOf(IdentificationFields{}, {}, dayBefore(d) + changeDay(d, 660)), d, 660);
}
// The later one, made on D+1 at 09:00 UTC, from D-1 or from D on: it holds the rest of 08:00 up to 09:00.
QByteArray later(QDate d, bool fromDayBefore)
{
    return madeAt(driverCardFileOf(IdentificationFields{}, {},
                                   (fromDayBefore ? dayBefore(d) : QByteArray()) + changeDay(d) + dayAfter(d, 540)),
                  d.addDays(1), 540);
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
        const CardStoreResult result = StoreCardImport(*DataModule1, s, options, answers);
        // An import's entry holds a day: one that stores none makes none.
        if (result.outcome == CardStoreOutcome::Stored)
            EXPECT_GT(count("SELECT COUNT(*) FROM DUNOS WHERE IDUNOS=" + QString::number(result.entryId)), 0);
        else
            EXPECT_EQ(result.entryId, -1);
        return result;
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
    void expectConsistentDays(QDate editedByHand = QDate())
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE S1+S2+S3+S4 IS DISTINCT FROM (SELECT SUM(TDO-TOD) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD) OR S4 IS DISTINCT FROM (SELECT COALESCE(SUM(TDO-TOD),0) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD AND TAKT=3) OR M1 IS DISTINCT FROM (SELECT MIN(TOD) FROM "
                        "SATIUNOS WHERE IDDUNOS=D.IDD) OR M2 IS DISTINCT FROM (SELECT MAX(TDO) FROM SATIUNOS WHERE "
                        "IDDUNOS=D.IDD)"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) - COUNT(DISTINCT CAST(DATUM AS DATE)) FROM DUNOS"), 0);
        // A day the program wrote has its sums as its originals, but for a day edited by hand.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE (S1<>OS1 OR S2<>OS2 OR S3<>OS3 OR S4<>OS4)"
                        + (editedByHand.isValid() ? " AND NOT " + dayWhere(editedByHand) : QString())),
                  0);
        // A line is told in the clock of the day that holds it: the day view and the analyses read it at the day's
        // date and its minutes of the day, so a line moved over from another day must not keep that day's clock.
        EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE "
                        "(DATEDIFF(SECOND FROM CAST(CAST(D.DATUM AS DATE) AS TIMESTAMP) TO S.DT1) + 30) / 60 <> S.TOD"),
                  0);
    }

    // Every day is told in its clock: its lines lie within its hours, at the minutes their date-times give, and
    // never share a minute of one offset. Only the day where the stored days' clock and the file's meet holds two
    // offsets, the one before the other as on a day the clock changes (the dates used here have no summer-time
    // change); every other day carries one, its own, and no more than 24 hours.
    void expectEveryDayInItsClock(int meetingDays = 1)
    {
        const QString twoOffsets = "(SELECT COUNT(DISTINCT S.GMT) FROM SATIUNOS S WHERE S.IDDUNOS=D.IDD) > 1";
        EXPECT_LE(count("SELECT COUNT(*) FROM DUNOS D WHERE " + twoOffsets), meetingDays)
            << linesText(rows("SELECT CAST(D.DATUM AS DATE), D.GMT, S.TOD, S.TDO, S.GMT FROM SATIUNOS S JOIN DUNOS D "
                              "ON D.IDD=S.IDDUNOS ORDER BY S.DT1"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE NOT " + twoOffsets
                        + " AND EXISTS (SELECT 1 FROM SATIUNOS S WHERE S.IDDUNOS=D.IDD AND S.GMT IS DISTINCT FROM "
                          "D.GMT)"),
                  0);
        // On the day of two offsets the earlier offset's lines all come before the later one's.
        EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS A JOIN SATIUNOS B ON B.IDDUNOS=A.IDDUNOS AND B.GMT<>A.GMT AND "
                        "DATEADD(-A.GMT HOUR TO A.DT1) < DATEADD(-B.GMT HOUR TO B.DT1) AND B.GMT<>(SELECT D.GMT FROM "
                        "DUNOS D WHERE "
                        "D.IDD=B.IDDUNOS)"),
                  0)
            << linesText(
                   rows("SELECT CAST(D.DATUM AS DATE), D.GMT, S.TOD, S.TDO, S.GMT, S.DT1 FROM SATIUNOS S JOIN DUNOS D "
                        "ON D.IDD=S.IDDUNOS ORDER BY S.DT1"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.TOD<0 OR S.TDO>1440 "
                        "OR S.TOD>=S.TDO OR (DATEDIFF(SECOND FROM CAST(CAST(D.DATUM AS DATE) AS TIMESTAMP) TO S.DT2) + "
                        "30) / 60 <> S.TDO"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE NOT " + twoOffsets
                        + " AND (SELECT SUM(TDO-TOD) FROM SATIUNOS WHERE IDDUNOS=D.IDD) > 1440"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS A JOIN SATIUNOS B ON B.IDDUNOS=A.IDDUNOS AND "
                        "B.RDB$DB_KEY<>A.RDB$DB_KEY AND A.GMT=B.GMT AND A.TOD<B.TDO AND B.TOD<A.TDO"),
                  0);
    }

    // Every stored line on the UTC time line, in order: "dd.MM. hh:mm-dd.MM. hh:mm" and the activity (R, A, W, D),
    // lines of one activity joined unless a line carries typed km or litres (then shown after it). Lines that
    // overlap are marked: a minute stored twice.
    QStringList utcTimeline()
    {
        const QStringList lines =
            rows("SELECT (DATEDIFF(SECOND FROM TIMESTAMP '2020-01-01 00:00' TO DT1) + 30) / 60 - GMT * 60, "
                 "(DATEDIFF(SECOND FROM TIMESTAMP '2020-01-01 00:00' TO DT2) + 30) / 60 - GMT * 60, TAKT, "
                 "CAST(COALESCE(KM, 0) AS INTEGER), CAST(COALESCE(LIT, 0) AS INTEGER) FROM SATIUNOS ORDER BY 1, 2");
        const QDateTime base(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        const auto at = [&](qint64 minute) { return base.addSecs(minute * 60).toString("dd.MM. hh:mm"); };
        QStringList out;
        qint64 runFrom = 0, runTo = -1;
        QString runActivity, typed;
        const auto flush = [&] {
            if (runTo >= 0)
                out << at(runFrom) + "-" + at(runTo) + " " + runActivity + typed;
        };
        for (const QString &line : lines) {
            const QStringList f = line.split("||");
            const qint64 from = f[0].toLongLong(), to = f[1].toLongLong();
            const QString activity = QString("RAWD").mid(f[2].toInt(), 1);
            const QString lineTyped =
                (f[3] != "0" ? " " + f[3] + " km" : QString()) + (f[4] != "0" ? " " + f[4] + " L" : QString());
            if (runTo >= 0 && from < runTo)
                out << "overlap at " + at(from);
            if (runTo == from && activity == runActivity && typed.isEmpty() && lineTyped.isEmpty()) {
                runTo = to;
                continue;
            }
            flush();
            runFrom = from;
            runTo = to;
            runActivity = activity;
            typed = lineTyped;
        }
        flush();
        return out;
    }
    int storedIdd(QDate day) { return count("SELECT MAX(IDD) FROM DUNOS D WHERE " + dayWhere(day)); }

    // Every date of a day, by its lines: "day: tod-tdo activity offset ...", for comparing days before and after.
    QStringList daysWithLines(const QString &where = "1=1")
    {
        return rows("SELECT CAST(D.DATUM AS DATE), D.IDD, S.TOD, S.TDO, S.TAKT, S.GMT FROM DUNOS D JOIN SATIUNOS S ON "
                    "S.IDDUNOS=D.IDD WHERE "
                    + where + " ORDER BY D.DATUM, S.DT1");
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    CardImport s;
    CardImportOptions options;
};

// The records of both downloads of D-1, D and D+1 together, in UTC. They end where the later download was made,
// at 09:00 on D+1: nothing after it is stored.
const QStringList kBothOnUtc = {
    "26.02. 00:00-26.02. 22:00 R", "26.02. 22:00-27.02. 01:00 D", "27.02. 01:00-27.02. 06:00 R",
    "27.02. 06:00-27.02. 10:00 D", "27.02. 10:00-27.02. 12:00 R", "27.02. 12:00-27.02. 16:00 D",
    "27.02. 16:00-28.02. 05:00 R", "28.02. 05:00-28.02. 08:00 D", "28.02. 08:00-28.02. 09:00 R"};

// The earlier download cut D short (its records end at 11:00, where it was made); the later one holds D whole. Its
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
        // (Its end is not compared: a drive that goes on across midnight UTC is one line with the file's.)
        const QString firstHour = rows("SELECT S.TOD, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON "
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
        EXPECT_EQ(rows("SELECT S.TOD, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.TOD=0 AND "
                       + dayWhere(c.d))
                      .join("/"),
                  firstHour);
        expectConsistentDays();

        // The later file again: nothing differs any more.
        Answers third;
        const CardStoreResult again = store(later(c.d, c.laterFromDayBefore), "again.ddd", third);
        EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew);
        EXPECT_EQ(again.message.toStdString(), "Identični podaci su već uneseni u sustavu!");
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

// The time zone setting changed between the two imports: the days are matched and merged on UTC, so every
// minute is stored once; the stored days keep their hours and clock, and the first new day, where the two clocks
// meet, holds the change as a clock-change day does; the message names it with its hours.
TEST_F(TwoDownloadsTest, AChangedTimeZoneLosesOrDoublesNoMinute)
{
    const QDate d(2025, 2, 27);
    const struct {
        const char *name;
        int firstZone, secondZone;
        bool laterFromDayBefore;
        QString meeting; // the message's line on the day where the two clocks meet
    } cases[] = {
        {"+2, then +1", 2, 1, true,
         "Promjena vremenske zone (GMT+02 na GMT+01) upisana je kao pomak sata u dan 28.02.2025., koji ima 25 sati."},
        {"+1, then +2", 1, 2, true,
         "Promjena vremenske zone (GMT+01 na GMT+02) upisana je kao pomak sata u dan 28.02.2025., koji ima 23 sata."},
        {"+1, then +2, later from D", 1, 2, false,
         "Promjena vremenske zone (GMT+01 na GMT+02) upisana je kao pomak sata u dan 28.02.2025., koji ima 23 sata."},
        {"0, then +2", 0, 2, true,
         "Promjena vremenske zone (GMT+00 na GMT+02) upisana je kao pomak sata u dan 28.02.2025., koji ima 22 sata."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = c.firstZone;
        Answers first, second, third;
        ASSERT_EQ(store(earlier(d), "earlier.ddd", first).outcome, CardStoreOutcome::Stored);
        // Its records end at 11:00 UTC on D: no later local day holds a minute of it, at any zone.
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE)>'2025-02-27'"), 0);
        options.zone = c.secondZone;
        const CardStoreResult result = store(later(d, c.laterFromDayBefore), "later.ddd", second);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(second.checklistShown, 0);
        EXPECT_EQ(linesText(utcTimeline()), linesText(kBothOnUtc));
        EXPECT_EQ(driving(), kDrivingOfBoth);
        const QStringList message = result.message.split('\r');
        // D is completed; D+1 is the later download's alone, a new day.
        EXPECT_TRUE(message.contains("Pohranjeno dana: 1")) << result.message.toStdString();
        EXPECT_TRUE(message.contains("Dopunjeno dana: 1 (27.02.2025.)")) << result.message.toStdString();
        EXPECT_EQ(message.filter("Promjena").join(""), c.meeting) << result.message.toStdString();
        expectEveryDayInItsClock();
        expectConsistentDays();

        // The later file again, at either zone: nothing differs any more.
        const CardStoreResult again = store(later(d, c.laterFromDayBefore), "again.ddd", third);
        EXPECT_EQ(again.message.toStdString(), "Identični podaci su već uneseni u sustavu!");
        options.zone = c.firstZone;
        EXPECT_EQ(store(later(d, c.laterFromDayBefore), "again.ddd", third).message.toStdString(),
                  "Identični podaci su već uneseni u sustavu!");
        EXPECT_EQ(third.checklistShown, 0);
        EXPECT_EQ(linesText(utcTimeline()), linesText(kBothOnUtc));
    }
}

// Whatever the order of the two downloads and of the two zones, every minute is stored once and every day is
// told in its own clock: a stored day keeps its own, and only the day where the two clocks meet holds two offsets,
// one after the other.
TEST_F(TwoDownloadsTest, AfterAZoneChangeEveryDayIsToldInItsClock)
{
    const QDate d(2025, 2, 27);
    const struct {
        int firstZone, secondZone;
    } zones[] = {{2, 1}, {1, 2}, {2, 0}, {0, 2}, {1, -1}};
    for (const auto &z : zones) {
        for (const bool cutFirst : {true, false}) {
            SCOPED_TRACE(QString("%1 then %2, %3")
                             .arg(z.firstZone)
                             .arg(z.secondZone)
                             .arg(cutFirst ? "cut first" : "whole first")
                             .toStdString());
            TempDatabase fresh;
            ASSERT_TRUE(fresh.isOpen());
            options = CardImportOptions();
            options.moveFile = false;
            options.zone = z.firstZone;
            Answers first, second;
            ASSERT_EQ(store(cutFirst ? earlier(d) : later(d, true), "first.ddd", first).outcome,
                      CardStoreOutcome::Stored);
            options.zone = z.secondZone;
            const CardStoreResult result = store(cutFirst ? later(d, true) : earlier(d), "second.ddd", second);
            EXPECT_EQ(second.checklistShown, 0);
            EXPECT_EQ(linesText(utcTimeline()), linesText(kBothOnUtc));
            expectConsistentDays();
            expectEveryDayInItsClock();
            // Each date is named in one line of the message at most.
            for (int k = -1; k <= 1; ++k)
                EXPECT_LE(result.message.count(d.addDays(k).toString("dd.MM.yyyy.")), 1)
                    << result.message.toStdString();
        }
    }
}

// A continuous drive that the earlier download cut at its download, stored in another zone, and the later one
// holds whole: one line of the day, not pieces at the old cut, the UTC midnight and the old day's edge. The stored
// day keeps its clock.
TEST_F(TwoDownloadsTest, AContinuousDriveOfTwoDownloadsIsOneLine)
{
    const QDate d(2026, 3, 24);
    // Driving 23:22 UTC on D-1 to 02:24 UTC on D: 00:22-03:24 on D at +1. The earlier download was made at 00:30 UTC.
    const QByteArray eve = workDay(d.addDays(-1), {{360, 600}, {1402, 1440}});
    const QByteArray cut =
        madeAt(driverCardFileOf(IdentificationFields{}, {}, eve + workDay(d, {{0, 144}}, 30)), d, 30);
    const QByteArray whole =
        madeAt(driverCardFileOf(IdentificationFields{}, {}, eve + workDay(d, {{0, 144}, {600, 700}}, 720)), d, 720);
    const struct {
        int firstZone;
        QStringList drives; // of D, minutes of its day in its clock
    } cases[] = {{2, {"82||264", "720||820"}}, {1, {"22||204", "660||760"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstZone);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = c.firstZone;
        Answers a, b;
        ASSERT_EQ(store(cut, "cut.ddd", a).outcome, CardStoreOutcome::Stored);
        options.zone = 1;
        ASSERT_EQ(store(whole, "whole.ddd", b).outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(linesText(rows("SELECT S.TOD, S.TDO FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.TAKT=3 "
                                 "AND "
                                 + dayWhere(d) + " ORDER BY S.TOD")),
                  linesText(c.drives));
        expectConsistentDays();
        expectEveryDayInItsClock();
    }
}

// A later download in a higher zone that contradicts two stored days, only the later one ticked: the unticked day
// keeps every stored minute, also the hour the ticked day's new midnight reaches into, and the message names each
// day in one line only.
TEST_F(TwoDownloadsTest, AnUntickedDayKeepsEveryStoredMinute)
{
    const QDate d(2025, 2, 14);
    // Stored at +1, made on D at 11:00 UTC: on D-1 a drive 22:00-23:00 UTC, the last hour of local D-1.
    const QByteArray cutFile = madeAt(driverCardFileOf(IdentificationFields{}, {},
                                                       workDay(d.addDays(-2), {{360, 600}})
                                                           + workDay(d.addDays(-1), {{360, 600}, {1320, 1380}})
                                                           + workDay(d, {{360, 600}}, 660)),
                                      d, 660);
    // The later file reads D-1 and D otherwise: no drive in D-1's last hour, other hours of driving.
    const QByteArray laterFile =
        madeAt(driverCardFileOf(IdentificationFields{}, {},
                                workDay(d.addDays(-2), {{360, 600}}) + workDay(d.addDays(-1), {{300, 600}})
                                    + workDay(d, {{420, 600}}) + workDay(d.addDays(1), {{300, 480}}, 540)),
               d.addDays(1), 540);
    options.moveFile = false;
    options.fromLastStored = false; // every date checked: both differing days are offered
    options.zone = 1;
    Answers a;
    ASSERT_EQ(store(cutFile, "cut.ddd", a).outcome, CardStoreOutcome::Stored);
    const int eveIdd = storedIdd(d.addDays(-1));
    const std::string eveLines = linesText(
        rows("SELECT TOD, TDO, TAKT, GMT FROM SATIUNOS WHERE IDDUNOS=" + QString::number(eveIdd) + " ORDER BY TOD"));

    struct TickingD : Answers {
        int day = 0;
        bool checkDays(const QString &, QStringList &rows) override
        {
            ++checklistShown;
            offered = rows;
            for (QString &row : rows)
                if (row.startsWith(QString::number(day) + "||"))
                    row.replace("||0||", "||2||");
            return true;
        }
    } b;
    b.day = text::dayNumber(d);
    options.zone = 2;
    const CardStoreResult result = store(laterFile, "later.ddd", b);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    ASSERT_EQ(b.checklistShown, 1);
    EXPECT_EQ(b.offered.filter("||0||").size(), 2) << linesText(b.offered);
    // D-1 as it was stored, with its drive of 22:00-23:00 UTC; D from 23:00 UTC in the file's records.
    EXPECT_EQ(storedIdd(d.addDays(-1)), eveIdd);
    EXPECT_EQ(linesText(rows("SELECT TOD, TDO, TAKT, GMT FROM SATIUNOS WHERE IDDUNOS=" + QString::number(eveIdd)
                             + " ORDER BY TOD")),
              eveLines);
    EXPECT_TRUE(utcTimeline().contains("13.02. 22:00-13.02. 23:00 D")) << linesText(utcTimeline());
    EXPECT_TRUE(utcTimeline().contains("14.02. 07:00-14.02. 10:00 D")) << linesText(utcTimeline());
    for (int k = -1; k <= 0; ++k)
        EXPECT_EQ(result.message.count(d.addDays(k).toString("dd.MM.yyyy.")), 1) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("Preskočeno dana: 1 (13.02.2025.) - već su pohranjeni s drugačijim podacima, "
                                        "pohranjeni podaci su zadržani."))
        << result.message.toStdString();
    expectConsistentDays();
    expectEveryDayInItsClock();
}

// What was typed in the card-day review on a day an earlier download cut short stays when a later download
// completes it: km and litres on the line that begins where the typed line began with the same activity. The rest
// the earlier download ended in (10:00 to its download at 11:00 UTC) is one line with the later one's to 12:00. An
// activity changed by hand that the file reads otherwise sends the day to the checklist; left as it is, the day
// keeps the typed activity and gains only the minutes the stored day did not know.
TEST_F(TwoDownloadsTest, HandEditsOfACutShortDaySurviveTheLaterDownload)
{
    const QDate d(2025, 2, 27);
    const struct {
        const char *name;
        int editedActivity; // of the drive 07:00-11:00 local (06:00-10:00 UTC)
        QStringList timeline;
        int checklistShown;
        QStringList messageLines;
    } cases[] = {
        {"km and litres typed",
         3,
         {"26.02. 00:00-26.02. 22:00 R", "26.02. 22:00-27.02. 01:00 D", "27.02. 01:00-27.02. 06:00 R",
          "27.02. 06:00-27.02. 10:00 D 165 km", "27.02. 10:00-27.02. 12:00 R 36 L", "27.02. 12:00-27.02. 16:00 D",
          "27.02. 16:00-28.02. 05:00 R", "28.02. 05:00-28.02. 08:00 D", "28.02. 08:00-28.02. 09:00 R"},
         0,
         {"Podaci uspješno pohranjeni.", "Pohranjeno dana: 1", "Dopunjeno dana: 1 (27.02.2025.)"}},
        {"the drive typed as other work",
         2,
         {"26.02. 00:00-26.02. 22:00 R", "26.02. 22:00-27.02. 01:00 D", "27.02. 01:00-27.02. 06:00 R",
          "27.02. 06:00-27.02. 10:00 W 165 km", "27.02. 10:00-27.02. 12:00 R 36 L", "27.02. 12:00-27.02. 16:00 D",
          "27.02. 16:00-28.02. 05:00 R", "28.02. 05:00-28.02. 08:00 D", "28.02. 08:00-28.02. 09:00 R"},
         1,
         // The day left as it is is named once: skipped, with the minutes only the file knew added.
         {"Podaci uspješno pohranjeni.", "Pohranjeno dana: 1",
          "Preskočeno dana: 1 (27.02.2025.) - već su pohranjeni s drugačijim podacima, pohranjeni podaci su "
          "zadržani; dodane su samo minute kojih u njima nije bilo."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = 1;
        Answers first, second;
        ASSERT_EQ(store(earlier(d), "earlier.ddd", first).outcome, CardStoreOutcome::Stored);

        // In the review: 165 km on the drive of 07:00-11:00, 36 L on the rest from 11:00 (where the download ended).
        CardDay day;
        ASSERT_TRUE(LoadCardDay(*DataModule1, storedIdd(d), day));
        CardDaySave save;
        save.rows = day.rows;
        save.distance = day.loadedDistance;
        save.rewriteIntervals = true;
        int edited = 0;
        for (ActivityRow &row : save.rows) {
            if (row.from == "07:00") {
                row.km = "165";
                row.activity = c.editedActivity;
                ++edited;
            } else if (row.from == "11:00") {
                row.litres = "36";
                ++edited;
            }
        }
        ASSERT_EQ(edited, 2);
        ASSERT_TRUE(SaveCardDay(*DataModule1, day, save).ok);
        const QString editOfDay = "SELECT S1-OS1, S2-OS2, S3-OS3, S4-OS4, S5-OS5, S6-OS6, N1-ON1, N2-ON2 FROM DUNOS D "
                                  "WHERE "
                                  + dayWhere(d);
        const QStringList edit = rows(editOfDay);

        const CardStoreResult result = store(later(d, true), "later.ddd", second);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(second.checklistShown, c.checklistShown);
        if (c.checklistShown) {
            EXPECT_EQ(linesText(second.offered.filter("||0||")),
                      linesText({QString::number(text::dayNumber(d)) + "||0||" + QString::number(day.dayId)}));
        }
        EXPECT_EQ(linesText(utcTimeline()), linesText(c.timeline));
        QStringList message = result.message.split('\r');
        message.removeLast(); // the time taken
        EXPECT_EQ(linesText(message), linesText(c.messageLines));
        // The day stays visibly edited: the originals took the minutes the file added, as the sums did.
        EXPECT_EQ(rows(editOfDay), edit);
        expectConsistentDays(d);
    }
}

// An older download made in the hour before a clock change, stored after a newer one with its days ticked: the
// cut the program makes at the change (and in the repeated hour) is no change of the card, so the older file
// knows its last day only up to its last change, and agrees with the stored one there.
TEST_F(TwoDownloadsTest, AnOlderDownloadMadeBeforeAClockChangeTakesNoStoredMinute)
{
    for (const QDate d : {QDate(2025, 10, 26), QDate(2025, 3, 30)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = 1;
        options.fromLastStored = false; // every date checked: the day is offered and ticked
        const std::vector<std::pair<int, int>> drives{{5, 20}, {30, 50}, {80, 150}, {360, 600}};
        const QByteArray eve = workDay(d.addDays(-1), {{360, 600}});
        const QByteArray newer = driverCardFileOf(IdentificationFields{}, {},
                                                  eve + workDay(d, drives) + workDay(d.addDays(1), {{300, 480}}, 540));
        // Made at 00:25 UTC: the last change is the rest of 00:20.
        const QByteArray older = driverCardFileOf(IdentificationFields{}, {}, eve + workDay(d, drives, 25));
        Answers first, second;
        second.tick = true;
        ASSERT_EQ(store(newer, "newer.ddd", first).outcome, CardStoreOutcome::Stored);
        const QStringList stored = utcTimeline();
        const CardStoreResult result = store(older, "older.ddd", second);
        EXPECT_EQ(result.message, "Identični podaci su već uneseni u sustavu!");
        EXPECT_EQ(second.checklistShown, 0);
        EXPECT_EQ(linesText(utcTimeline()), linesText(stored));
        EXPECT_EQ(driving(dayWhere(d)), 15 + 20 + 70 + 240);
    }
}

// A day whose lines differ is no identical day because its sums are the same: it is skipped as a stored whole
// day that differs, or, when every date is checked, offered on the checklist and replaced when ticked. Neither
// file says when it was made: the records end at the card's last change, 08:00 UTC on 13.02.; nothing after it
// is stored.
TEST_F(TwoDownloadsTest, ADayWithOtherLinesButTheSameSumsIsNotIdentical)
{
    const QDate d(2025, 2, 12);
    const QByteArray first = driverCardFileOf(IdentificationFields{}, {},
                                              workDay(d, {{360, 600}}) + workDay(d.addDays(1), {{300, 480}}, 540));
    const QByteArray second = driverCardFileOf(IdentificationFields{}, {},
                                               workDay(d, {{420, 660}}) + workDay(d.addDays(1), {{300, 480}}, 540));
    const struct {
        const char *name;
        bool fromLastStored;
        int checklistShown;
        QString message;
        QString drive; // the stored drive of 12.02.
    } cases[] = {
        {"whole days not checked", true, 0,
         "Ništa nije pohranjeno.\rPreskočeno dana: 1 (12.02.2025.) - već su pohranjeni s drugačijim podacima, "
         "pohranjeni podaci su zadržani.",
         "12.02. 06:00-12.02. 10:00 D"},
        {"every date checked, ticked", false, 1, "Podaci uspješno pohranjeni.\rZamijenjeno dana: 1 (12.02.2025.)\r",
         "12.02. 07:00-12.02. 11:00 D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = 0;
        options.fromLastStored = c.fromLastStored;
        Answers a, b;
        b.tick = true;
        ASSERT_EQ(store(first, "first.ddd", a).outcome, CardStoreOutcome::Stored);
        const CardStoreResult result = store(second, "second.ddd", b);
        EXPECT_EQ(b.checklistShown, c.checklistShown);
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
        EXPECT_EQ(linesText(utcTimeline()),
                  linesText(QStringList({"12.02. 00:00-12.02. " + c.drive.mid(7, 5) + " R", c.drive,
                                         "12.02. " + c.drive.mid(20, 5) + "-13.02. 05:00 R",
                                         "13.02. 05:00-13.02. 08:00 D"})));
        expectConsistentDays();
    }
}

// The same card in two downloads, one made at 00:30 UTC of a clock-change day, the other at 17:23 after other
// work began at 17:21 (each says so in EF Card Download, so its records reach that moment): either order of the
// imports stores what the whole file alone stores.
TEST_F(TwoDownloadsTest, BothOrdersOfTwoImportsStoreTheSame)
{
    const QDate d(2026, 3, 29);
    const std::vector<Change> lastDay{{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}};
    const QByteArray days = workDay(d.addDays(-2), {{360, 600}}) + workDay(d.addDays(-1), {{360, 600}, {1200, 1260}});
    const QByteArray whole =
        madeAt(driverCardFileOf(IdentificationFields{}, {}, days + cardDay(d, lastDay, 1043)), d, 1043);
    const QByteArray cut = madeAt(driverCardFileOf(IdentificationFields{}, {}, days + cardDay(d, lastDay, 30)), d, 30);
    options.moveFile = false;
    options.zone = 2;
    Answers alone;
    ASSERT_EQ(store(whole, "whole.ddd", alone).outcome, CardStoreOutcome::Stored);
    const QStringList wholeAlone = utcTimeline();
    // Its records end where it was made: two minutes of the other work.
    ASSERT_TRUE(wholeAlone.contains("29.03. 17:21-29.03. 17:23 W")) << wholeAlone.join("\n").toStdString();
    for (const bool cutFirst : {true, false}) {
        SCOPED_TRACE(cutFirst ? "cut copy first" : "whole file first");
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        Answers a, b;
        ASSERT_EQ(store(cutFirst ? cut : whole, "first.ddd", a).outcome, CardStoreOutcome::Stored);
        const CardStoreResult second = store(cutFirst ? whole : cut, "second.ddd", b);
        EXPECT_EQ(second.outcome, cutFirst ? CardStoreOutcome::Stored : CardStoreOutcome::NothingNew)
            << second.message.toStdString();
        EXPECT_EQ(a.checklistShown + b.checklistShown, 0);
        EXPECT_EQ(linesText(utcTimeline()), linesText(wholeAlone));
        expectConsistentDays();
    }
}

// A later download whose vehicle list no longer holds the stored whole days: their activities are the same, so
// the message says that only the vehicle differs; the stored days keep their vehicle. The first download's
// records end at its last change, 08:00 UTC on 23.05. (09:00 local): it stored nothing of 24.05., a new day now.
TEST_F(TwoDownloadsTest, ASkippedDayWhoseOnlyDifferenceIsTheVehicleSaysSo)
{
    const QDate d(2025, 5, 22);
    const QByteArray records = workDay(d.addDays(-1), {{360, 600}}) + workDay(d, {{360, 600}});
    const QByteArray first = driverCardFileOf(
        IdentificationFields{},
        vehicleRecord(1000, 1400, timeReal(d.addDays(-1), 6), timeReal(d.addDays(1), 8), 25, "ZG100AA"),
        records + workDay(d.addDays(1), {{300, 480}}, 540));
    const QByteArray second = driverCardFileOf(
        IdentificationFields{}, vehicleRecord(1300, 1600, timeReal(d, 10), timeReal(d.addDays(2), 8), 25, "ZG100AA"),
        records + workDay(d.addDays(1), {{300, 480}}) + workDay(d.addDays(2), {{300, 480}}, 540));
    options.moveFile = false;
    options.zone = 0;
    Answers a, b;
    ASSERT_EQ(store(first, "first.ddd", a).outcome, CardStoreOutcome::Stored);
    const CardStoreResult result = store(second, "second.ddd", b);
    EXPECT_EQ(b.checklistShown, 0);
    QStringList message = result.message.split('\r');
    message.removeLast();
    EXPECT_EQ(linesText(message),
              linesText({"Podaci uspješno pohranjeni.", "Pohranjeno dana: 1", "Dopunjeno dana: 1 (23.05.2025.)",
                         "Preskočeno dana: 2 (21.05.2025., 22.05.2025.) - aktivnosti su iste kao "
                         "pohranjene, razlikuje se samo vozilo uz koje su vezane; pohranjeni podaci su "
                         "zadržani."}));
    EXPECT_EQ(result.vehicleOnlyDays, QList<int>({text::dayNumber(d.addDays(-1)), text::dayNumber(d)}));
    // The stored drives keep their vehicle.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.TAKT=3 AND "
                    "S.IDVOZILO<=0 AND CAST(D.DATUM AS DATE)<'2025-05-23'"),
              0);
    expectConsistentDays();
}

// A later download that both knows more of a cut-short day and reads its known minutes otherwise: the day goes to
// the checklist. Left as it is, it keeps every minute the earlier download recorded and gains only the minutes
// after them; ticked, it takes the file's records.
TEST_F(TwoDownloadsTest, ADayWhoseKnownMinutesDifferGoesToTheChecklistAlsoWhenTheFileKnowsMore)
{
    const QDate d(2025, 2, 12);
    // Stored: made at 11:40 UTC, its last change the rest of 11:30; it knows that rest up to 11:40.
    const QByteArray earlierFile =
        madeAt(driverCardFileOf(IdentificationFields{}, {},
                                cardDay(d, {{Rest, 0}, {Driving, 300}, {OtherWork, 600}, {Rest, 690}}, 700)),
               d, 700);
    const QByteArray laterFile =
        driverCardFileOf(IdentificationFields{}, {},
                         cardDay(d, {{Rest, 0}, {OtherWork, 360}, {Rest, 700}, {Driving, 720}, {Rest, 900}})
                             + workDay(d.addDays(1), {{300, 480}}, 540));
    const struct {
        const char *name;
        bool tick;
        QStringList day; // 12.02. on UTC
        QString message;
    } cases[] = {
        {"left as it is",
         false,
         {"12.02. 00:00-12.02. 05:00 R", "12.02. 05:00-12.02. 10:00 D", "12.02. 10:00-12.02. 11:30 W",
          "12.02. 11:30-12.02. 12:00 R", "12.02. 12:00-12.02. 15:00 D", "12.02. 15:00-13.02. 05:00 R"},
         // Named once: skipped, with the minutes only the file knew added.
         "Podaci uspješno pohranjeni.\rPohranjeno dana: 1\rPreskočeno dana: 1 (12.02.2025.) - već su pohranjeni s "
         "drugačijim podacima, pohranjeni podaci su zadržani; dodane su samo minute kojih u njima nije bilo.\r"},
        {"ticked",
         true,
         {"12.02. 00:00-12.02. 06:00 R", "12.02. 06:00-12.02. 11:40 W", "12.02. 11:40-12.02. 12:00 R",
          "12.02. 12:00-12.02. 15:00 D", "12.02. 15:00-13.02. 05:00 R"},
         "Podaci uspješno pohranjeni.\rPohranjeno dana: 1\rZamijenjeno dana: 1 (12.02.2025.)\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = 0;
        Answers a, b;
        b.tick = c.tick;
        ASSERT_EQ(store(earlierFile, "earlier.ddd", a).outcome, CardStoreOutcome::Stored);
        const CardStoreResult result = store(laterFile, "later.ddd", b);
        EXPECT_EQ(b.checklistShown, 1);
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
        QStringList expected = c.day;
        expected << "13.02. 05:00-13.02. 08:00 D";
        EXPECT_EQ(linesText(utcTimeline()), linesText(expected));
        expectConsistentDays();
    }
}

// Ticks the given dates on the checklist and leaves the others.
struct TickingDays : Answers {
    QList<int> days;
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        offered = rows;
        for (QString &row : rows)
            if (days.contains(row.section("||", 0, 0).toInt()))
                row.replace("||0||", "||2||");
        return true;
    }
};

// A later download in another zone that contradicts three stored days, D-1 left unticked between or beside ticked
// days: D-1 keeps its lines as they were, every minute of them (its last hour too, which the new zone's midnight of
// D reaches into), and is named only as kept. A zone change never rewrites a day left as it is.
TEST_F(TwoDownloadsTest, AnUntickedDayKeepsItsLinesWhateverTheZone)
{
    const QDate d(2025, 2, 14);
    // Stored first, made on D at 11:00 UTC: on D-1 a drive 22:00-23:00 UTC.
    const QByteArray cutFile = madeAt(driverCardFileOf(IdentificationFields{}, {},
                                                       workDay(d.addDays(-2), {{360, 600}})
                                                           + workDay(d.addDays(-1), {{360, 600}, {1320, 1380}})
                                                           + workDay(d, {{360, 600}}, 660)),
                                      d, 660);
    // The later file reads D-2, D-1 and D otherwise.
    const QByteArray laterFile =
        madeAt(driverCardFileOf(IdentificationFields{}, {},
                                workDay(d.addDays(-2), {{300, 600}}) + workDay(d.addDays(-1), {{300, 600}})
                                    + workDay(d, {{420, 600}}) + workDay(d.addDays(1), {{300, 480}}, 540)),
               d.addDays(1), 540);
    const struct {
        int firstZone, secondZone;
        QList<int> ticked; // days from D
    } cases[] = {{1, 2, {-2, 0}}, {1, 2, {-2}}, {1, 3, {-2, 0}}, {2, 1, {0}}, {2, 1, {-2, 0}}, {0, -1, {-2, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 then %2, ticked %3 days")
                         .arg(c.firstZone)
                         .arg(c.secondZone)
                         .arg(c.ticked.size())
                         .toStdString());
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.fromLastStored = false; // every date checked
        options.zone = c.firstZone;
        Answers a;
        ASSERT_EQ(store(cutFile, "cut.ddd", a).outcome, CardStoreOutcome::Stored);
        const QString eve = dayWhere(d.addDays(-1));
        const QStringList eveBefore = daysWithLines(eve);
        const bool eveHoldsTheLateDrive = c.firstZone <= 1;
        TickingDays b;
        for (const int k : c.ticked)
            b.days << text::dayNumber(d.addDays(k));
        options.zone = c.secondZone;
        const CardStoreResult result = store(laterFile, "later.ddd", b);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << result.message.toStdString();
        ASSERT_EQ(b.checklistShown, 1);
        EXPECT_EQ(linesText(daysWithLines(eve)), linesText(eveBefore));
        EXPECT_EQ(count("SELECT S1+S2+S3+S4 FROM DUNOS D WHERE " + eve), 1440);
        if (eveHoldsTheLateDrive) {
            EXPECT_TRUE(utcTimeline().contains("13.02. 22:00-13.02. 23:00 D")) << linesText(utcTimeline());
        }
        const QStringList named = result.message.split('\r').filter(d.addDays(-1).toString("dd.MM.yyyy."));
        ASSERT_EQ(named.size(), 1) << result.message.toStdString();
        EXPECT_TRUE(named.first().startsWith("Preskočeno dana: ")) << result.message.toStdString();
        EXPECT_TRUE(named.first().contains("pohranjeni podaci su zadržani")) << result.message.toStdString();
        for (const int k : c.ticked)
            EXPECT_TRUE(result.replacedDays.contains(text::dayNumber(d.addDays(k))));
        expectConsistentDays();
        expectEveryDayInItsClock();
    }
}

// A later download in another zone leaves every stored day its records do not reach as it is: its lines, offset,
// entry, sums and originals. The change of the clock is stored on the first new day, where the two clocks meet.
TEST_F(TwoDownloadsTest, AZoneChangeLeavesTheDaysTheFileDoesNotReachAsTheyAre)
{
    const QDate d(2025, 2, 20);
    // Twenty whole days, each with a drive over its UTC 23:00, and D made at 11:00 UTC.
    QByteArray days;
    for (int k = 20; k >= 1; --k)
        days += workDay(d.addDays(-k), {{360, 600}, {1290, 1410}});
    const QByteArray earlierFile =
        madeAt(driverCardFileOf(IdentificationFields{}, {}, days + workDay(d, {{360, 600}}, 660)), d, 660);
    const QByteArray laterFile =
        madeAt(driverCardFileOf(IdentificationFields{}, {},
                                workDay(d.addDays(-1), {{360, 600}, {1290, 1410}})
                                    + workDay(d, {{360, 600}, {720, 800}}) + workDay(d.addDays(1), {{300, 480}}, 540)),
               d.addDays(1), 540);
    for (const auto &[firstZone, secondZone] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{1, 3}}) {
        SCOPED_TRACE(QString("%1 then %2").arg(firstZone).arg(secondZone).toStdString());
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = firstZone;
        Answers a, b;
        ASSERT_EQ(store(earlierFile, "earlier.ddd", a).outcome, CardStoreOutcome::Stored);
        const QString beyond = "D.DATUM<'" + d.addDays(-1).toString(Qt::ISODate) + "'";
        const QStringList before = daysWithLines(beyond);
        const QStringList sumsBefore = rows("SELECT D.IDD, D.IDUNOS, D.GMT, S1, S2, S3, S4, OS1, OS2, OS3, OS4 FROM "
                                            "DUNOS D WHERE "
                                            + beyond + " ORDER BY D.DATUM");
        options.zone = secondZone;
        const CardStoreResult result = store(laterFile, "later.ddd", b);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(b.checklistShown, 0);
        EXPECT_EQ(linesText(daysWithLines(beyond)), linesText(before));
        EXPECT_EQ(linesText(rows("SELECT D.IDD, D.IDUNOS, D.GMT, S1, S2, S3, S4, OS1, OS2, OS3, OS4 FROM DUNOS D WHERE "
                                 + beyond + " ORDER BY D.DATUM")),
                  linesText(sumsBefore));
        // Each day's lines carry its entry's zone, but for the day where the clocks meet.
        EXPECT_LE(count("SELECT COUNT(DISTINCT D.IDD) FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS JOIN SATIUNOS S ON "
                        "S.IDDUNOS=D.IDD WHERE S.GMT<>U.GMT"),
                  1);
        EXPECT_FALSE(result.message.contains("Prebačeno")) << result.message.toStdString();
        EXPECT_EQ(result.message.split('\r').filter("Promjena vremenske zone").size(), 1)
            << result.message.toStdString();
        EXPECT_EQ(driving(), 20 * 360 + 240 + 80 + 180) << linesText(utcTimeline());
        expectConsistentDays();
        expectEveryDayInItsClock();
    }
}

// A drive the user split by hand in the review, its first part with the km he typed: the later download completes
// the day and the split stays, the untyped part a line of its own.
TEST_F(TwoDownloadsTest, ADriveSplitByHandStaysSplit)
{
    const QDate d(2025, 2, 27);
    options = CardImportOptions();
    options.moveFile = false;
    options.zone = 1;
    Answers first, second;
    ASSERT_EQ(store(earlier(d), "earlier.ddd", first).outcome, CardStoreOutcome::Stored);
    CardDay day;
    ASSERT_TRUE(LoadCardDay(*DataModule1, storedIdd(d), day));
    CardDaySave save;
    save.rows = day.rows;
    save.distance = day.loadedDistance;
    save.rewriteIntervals = true;
    for (qsizetype i = 0; i < save.rows.size(); ++i)
        if (save.rows[i].from == "07:00") {
            ActivityRow rest = save.rows[i];
            save.rows[i].to = "09:00";
            save.rows[i].km = "120";
            rest.from = "09:00";
            save.rows.insert(i + 1, rest);
            break;
        }
    ASSERT_TRUE(SaveCardDay(*DataModule1, day, save).ok);
    const CardStoreResult result = store(later(d, true), "later.ddd", second);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    EXPECT_EQ(linesText(rows("SELECT S.TOD, S.TDO, CAST(COALESCE(S.KM, 0) AS INTEGER) FROM SATIUNOS S JOIN DUNOS D ON "
                             "D.IDD=S.IDDUNOS WHERE S.TAKT=3 AND S.TOD BETWEEN 400 AND 700 AND "
                             + dayWhere(d) + " ORDER BY S.TOD")),
              linesText({"420||540||120", "540||660||0"}));
    expectConsistentDays();
}

// A replaced day that does not hold 24 hours says so in the closing message.
TEST_F(TwoDownloadsTest, AReplacedDayOfAClockChangeSaysItsHours)
{
    const QDate d(2025, 3, 30);
    const QByteArray first = driverCardFileOf(IdentificationFields{}, {},
                                              workDay(d, {{360, 600}}) + workDay(d.addDays(1), {{300, 480}}, 540));
    const QByteArray second = driverCardFileOf(IdentificationFields{}, {},
                                               workDay(d, {{420, 660}}) + workDay(d.addDays(1), {{300, 480}}, 540));
    options.moveFile = false;
    options.zone = 1;
    options.fromLastStored = false;
    Answers a, b;
    b.tick = true;
    ASSERT_EQ(store(first, "first.ddd", a).outcome, CardStoreOutcome::Stored);
    const CardStoreResult result = store(second, "second.ddd", b);
    EXPECT_TRUE(result.message.split('\r').contains("Zamijenjeno dana: 1 (30.03.2025. - 23 sata)"))
        << result.message.toStdString();
    expectConsistentDays();
}

// A download made on 29.03.2025 at 23:59 UTC holds local 30.03 only up to 00:59, before that day's summer-time
// change; the whole card later, at the same zone or another, gives 30.03 the hours of its clock (23) and the
// next day the hours from where 30.03 ends: 24, or as a zone change gives them. No minute is lost or doubled.
TEST_F(TwoDownloadsTest, ADayCutBeforeItsOwnClockChangeKeepsTheHoursOfItsClock)
{
    const QDate d(2025, 3, 30);
    const QByteArray eves = workDay(d.addDays(-2), {{600, 700}}) + workDay(d.addDays(-1), {{1320, 1400}});
    const QByteArray cut = madeAt(driverCardFileOf(IdentificationFields{}, {}, eves), d.addDays(-1), 1439);
    const QByteArray whole =
        madeAt(driverCardFileOf(IdentificationFields{}, {},
                                eves + workDay(d, {{360, 600}}) + workDay(d.addDays(1), {{300, 480}})
                                    + workDay(d.addDays(2), {{300, 480}}, 540)),
               d.addDays(2), 540);
    const struct {
        int storedZone, fileZone;
        int hoursOfNext; // 31.03: from where 30.03 ends in its clock to the file's midnight
        const char *meeting;
    } cases[] = {
        {1, 1, 24, nullptr},
        // The message names the user's settings, and the clock's summer offsets beside them.
        {1, 2, 23,
         "Promjena vremenske zone (GMT+01 na GMT+02) upisana je kao pomak sata u dan 31.03.2025. (po ljetnom "
         "računanju vremena GMT+02 na GMT+03), koji ima 23 sata."},
        {2, 1, 25,
         "Promjena vremenske zone (GMT+02 na GMT+01) upisana je kao pomak sata u dan 31.03.2025. (po ljetnom "
         "računanju vremena GMT+03 na GMT+02), koji ima 25 sati."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.storedZone) + " -> " + std::to_string(c.fileZone));
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        options.zone = c.storedZone;
        Answers first, second;
        ASSERT_EQ(store(cut, "cut.ddd", first).outcome, CardStoreOutcome::Stored);
        options.zone = c.fileZone;
        const CardStoreResult result = store(whole, "whole.ddd", second);
        ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << result.message.toStdString();
        const auto hours = [&](QDate day) {
            return count("SELECT SUM(S.TDO-S.TOD) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE "
                         + dayWhere(day));
        };
        EXPECT_EQ(hours(d), 23 * 60) << linesText(daysWithLines());
        EXPECT_EQ(hours(d.addDays(1)), c.hoursOfNext * 60) << linesText(daysWithLines());
        EXPECT_EQ(driving(), 100 + 80 + 240 + 180 + 180);
        const QStringList timeline = utcTimeline();
        EXPECT_TRUE(timeline.filter("overlap").isEmpty()) << linesText(timeline);
        if (c.meeting) {
            EXPECT_TRUE(result.message.split('\r').contains(c.meeting)) << result.message.toStdString();
        } else {
            EXPECT_FALSE(result.message.contains("Promjena vremenske zone")) << result.message.toStdString();
        }
        expectConsistentDays();
    }
}

} // namespace

// Three downloads of one card, twice on D and then whole, in one zone or after zone changes: every entry holds a
// day (one whose days were all written anew goes, its vehicle uses with the newest entry), each vehicle use is
// stored once, and a download that only completes a day kept in the clock of another zone records its file.
TEST_F(TwoDownloadsTest, EveryEntryHoldsADayAndEveryVehicleUseIsStoredOnce)
{
    const QDate d(2025, 2, 27);
    const QByteArray afternoon = vehicleRecord(5000, 5400, timeReal(d, 12), timeReal(d, 16), 25, "ZG1");
    const QByteArray nextMorning =
        vehicleRecord(5400, 5600, timeReal(d.addDays(1), 5), timeReal(d.addDays(1), 8), 26, "ZG2");
    // Made on D at 16:00 UTC: D's afternoon drive is all it adds to the first.
    const QByteArray sameDay =
        madeAt(driverCardFileOf(IdentificationFields{}, afternoon, dayBefore(d) + changeDay(d, 960)), d, 960);
    const QByteArray whole = madeAt(driverCardFileOf(IdentificationFields{}, afternoon + nextMorning,
                                                     dayBefore(d) + changeDay(d) + dayAfter(d, 540)),
                                    d.addDays(1), 540);
    const struct {
        int zones[3];
        int entries; // left after the three
    } cases[] = {{{1, 1, 1}, 2}, {{1, 2, 2}, 3}, {{1, 2, 1}, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.zones[0]) + std::to_string(c.zones[1]) + std::to_string(c.zones[2]));
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options = CardImportOptions();
        options.moveFile = false;
        const QByteArray files[] = {earlier(d), sameDay, whole};
        const char *names[] = {"first.ddd", "second.ddd", "third.ddd"};
        for (int i = 0; i < 3; ++i) {
            options.zone = c.zones[i];
            Answers answers;
            const CardStoreResult result = store(files[i], names[i], answers);
            ASSERT_EQ(result.outcome, CardStoreOutcome::Stored) << i << ": " << result.message.toStdString();
            // The file is recorded on the entry it wrote.
            EXPECT_EQ(rows("SELECT FNAME FROM UNOS WHERE IDUNOS=" + QString::number(result.entryId)),
                      QStringList({names[i]}));
            EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS U WHERE NOT EXISTS (SELECT 1 FROM DUNOS D WHERE "
                            "D.IDUNOS=U.IDUNOS)"),
                      0)
                << linesText(rows("SELECT U.IDUNOS, U.FNAME, U.GMT, (SELECT COUNT(*) FROM DUNOS D WHERE "
                                  "D.IDUNOS=U.IDUNOS) FROM UNOS U"));
            EXPECT_EQ(count("SELECT COUNT(*) FROM KVOZILO K WHERE NOT EXISTS (SELECT 1 FROM UNOS U WHERE "
                            "U.IDUNOS=K.IDUNOS)"),
                      0);
        }
        EXPECT_EQ(rows("SELECT REG, KM1, KM2 FROM KVOZILO ORDER BY DT1"),
                  QStringList({"ZG1||5000||5400", "ZG2||5400||5600"}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), c.entries)
            << linesText(rows("SELECT U.IDUNOS, U.FNAME, U.GMT FROM UNOS U"));
        // An entry's zone is its days' clock.
        EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS U JOIN DUNOS D ON D.IDUNOS=U.IDUNOS WHERE U.GMT<>D.GMT"), 0);
        EXPECT_EQ(driving(), kDrivingOfBoth);
        expectConsistentDays();
    }
}
