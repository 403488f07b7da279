// A driver card imported the way the office imports it, then the driver's stored days analysed by both
// analysis generations: what the analysis loads must be what the import stored, on the same days and minutes,
// and the runs must read back cleanly and repeat exactly.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/minuteArithmetic.h"
#include "analysis/core/resultLines.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "ddd/core/dddFunctions.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

constexpr int kZone = 1; // hours from UTC the import is made with

// Adds the unknown driver and ticks every day the checklist offers.
struct TickEverything : CardStoreQuestions {
    int checklistShown = 0;
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &candidates) override { return candidates.isEmpty() ? -1 : 0; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        ++checklistShown;
        for (QString &row : rows)
            if (GetField(row, 2) == "0")
                row = GetField(row, 1) + "||2||" + GetField(row, 3);
        return true;
    }
};

// One stored interval of the driver, as minutes from a time base.
struct StoredInterval {
    qint64 start = 0;
    qint64 end = 0;
    int activity = 0;
    bool operator<(const StoredInterval &o) const
    {
        return std::tie(start, end, activity) < std::tie(o.start, o.end, o.activity);
    }
    bool operator==(const StoredInterval &) const = default;
};

struct Period {
    const char *name;
    int d1;
    int d2;
};

// Everything one run gives, to compare runs.
struct RunResult {
    QStringList output;
    QStringList original;
    QStringList intervals;
    std::vector<Interval> timeline;
    int base = 0;
    DayClock days;
    bool operator==(const RunResult &) const = default;
};

QString iso(int day) { return text::dateOfDay(day).toString(Qt::ISODate); }

class CardAnalysis : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        if (samplePath(GetParam()).isEmpty())
            GTEST_SKIP() << "sample downloads not present";
        file = copySample(GetParam(), work.path());
        ASSERT_FALSE(file.isEmpty());
        options.zone = kZone;
        options.moveFile = false;
        options.fromLastStored = false;
    }

    CardStoreResult import()
    {
        card = CardImport();
        card.Zone = options.zone;
        card.NightFrom = options.nightFrom;
        card.NightTo = options.nightTo;
        EXPECT_TRUE(LoadCardFile(card, file, options)) << prompts.messages.join("\n").toStdString();
        TickEverything answers;
        return StoreCardImport(*DataModule1, card, options, answers);
    }

    // Imports the file and finds the stored period of its driver.
    void importAndFindPeriod()
    {
        const CardStoreResult stored = import();
        ASSERT_EQ(stored.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();
        driver = card.DriverId;
        ASSERT_GT(driver, 0);
        firstDay = count("SELECT MIN(CAST(DATUM AS DATE)) - CAST('1899-12-30' AS DATE) FROM DUNOS D JOIN UNOS U "
                         "ON U.IDUNOS=D.IDUNOS WHERE U.IDVOZAC="
                         + QString::number(driver));
        lastDay = count("SELECT MAX(CAST(DATUM AS DATE)) - CAST('1899-12-30' AS DATE) FROM DUNOS D JOIN UNOS U "
                        "ON U.IDUNOS=D.IDUNOS WHERE U.IDVOZAC="
                        + QString::number(driver));
        ASSERT_GT(lastDay - firstDay, 28) << "the sample must span more than four weeks";
        ASSERT_EQ(firstDay, card.LocalDayList.first());
        ASSERT_EQ(lastDay, card.LocalDayList.last());
    }

    std::vector<Period> periods() const
    {
        const int middle = firstDay + (lastDay - firstDay) / 2;
        return {{"stored period", firstDay, lastDay}, {"28 days inside", middle - 14, middle + 13}};
    }

    int count(const QString &sql) { return DataModule1->QueryInt(sql); }

    // The driver's stored intervals of the days from..to on the days of a run, read on their own: the local
    // times of a day with the offset each was stored in.
    std::vector<StoredInterval> storedIntervals(const DayClock &days, int from, int to)
    {
        fb::Transaction &read = db.module().Read;
        read.ensureStarted();
        fb::Statement sql(db.module().DB, read);
        sql.setSql("SELECT DATUM, TOD, TDO, TAKT, S.GMT FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
                   "WHERE S.IDVOZAC=:DRIVER AND CAST(D.DATUM AS DATE) BETWEEN :D1 AND :D2");
        sql.param("DRIVER").setInteger(driver);
        sql.param("D1").setDayNumber(from);
        sql.param("D2").setDayNumber(to);
        sql.execute();
        std::vector<StoredInterval> rows;
        for (; !sql.eof(); sql.next()) {
            const qint64 day = qint64(std::floor(sql.field(0).asDayNumber())) - days.baseDay();
            const int zone = sql.field(4).asInteger();
            rows.push_back({days.fromClock(day, sql.field(1).asInteger(), zone),
                            days.fromClock(day, sql.field(2).asInteger(), zone), sql.field(3).asInteger()});
        }
        sql.close();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The days a run loads: the first generation from its time base to the day after D2, the 2015 generation
    // from 16 weeks before the time base to the horizon.
    std::pair<int, int> loadedRange(Generation generation, const Period &period)
    {
        AnalysisWindowState window(generation);
        QStringList output;
        AnalysisOptions analysisOptions;
        AnalysisRunContext context(window, analysisOptions, output);
        StartRun(context, driver, false, period.d1, period.d2);
        if (generation == Generation::First)
            return {context.B, wholeDay(context.D2) + 1};
        return {context.L, context.H};
    }

    RunResult run(Generation generation, const Period &period, AnalysisWindowState &window)
    {
        RunResult result;
        const AnalysisSource source{db.module().DB, db.module().Read};
        const AnalysisOptions analysisOptions;
        if (generation == Generation::First) {
            first::WindowLists lists;
            first::RunAnalysis(window, lists, source, analysisOptions, driver, true, period.d1, period.d2,
                               result.output);
        } else {
            y2015::WindowLists lists;
            y2015::RunAnalysis(window, lists, source, analysisOptions, driver, true, period.d1, period.d2,
                               result.output);
        }
        result.original = window.OriginalIntervals;
        result.intervals = window.Intervals;
        for (const QString &line : window.Intervals)
            result.timeline.push_back(parseIntervalLine(line));
        result.base = window.analizaBoxTag;
        result.days = window.days;
        return result;
    }

    RunResult run(Generation generation, const Period &period)
    {
        AnalysisWindowState window(generation);
        return run(generation, period, window);
    }

    // What must hold of one run whatever the rules say.
    void checkRun(Generation generation, const Period &period, const RunResult &result)
    {
        const auto [from, to] = loadedRange(generation, period);
        const int base = result.base;
        ASSERT_GT(base, 0);

        // The loaded intervals are exactly the stored ones, on the same day and minutes.
        const DayClock &days = result.days;
        ASSERT_EQ(days.baseDay(), base);
        ASSERT_TRUE(days.hasClockChanges());
        const std::vector<StoredInterval> stored = storedIntervals(days, from, to);
        EXPECT_EQ(result.original.size(),
                  count(QString("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE S.IDVOZAC=%1 "
                                "AND CAST(D.DATUM AS DATE) BETWEEN '%2' AND '%3'")
                            .arg(driver)
                            .arg(iso(from), iso(to))));
        std::vector<StoredInterval> loaded;
        for (const QString &line : result.original) {
            const Interval i = parseIntervalLine(line);
            loaded.push_back({i.start, i.end, i.activity});
        }
        std::sort(loaded.begin(), loaded.end());
        EXPECT_TRUE(loaded == stored) << "loaded intervals differ from the stored ones";

        // Minutes per activity: the loaded intervals against the stored day sums.
        std::array<qint64, 4> loadedMinutes{};
        for (const StoredInterval &i : loaded) {
            ASSERT_GE(i.activity, 0);
            ASSERT_LE(i.activity, 3);
            loadedMinutes[size_t(i.activity)] += i.end - i.start;
        }
        QStringList sums;
        DataModule1->QueryList(
            QString("SELECT COALESCE(SUM(S1),0), COALESCE(SUM(S2),0), COALESCE(SUM(S3),0), COALESCE(SUM(S4),0) "
                    "FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS WHERE U.IDVOZAC=%1 "
                    "AND CAST(D.DATUM AS DATE) BETWEEN '%2' AND '%3'")
                .arg(driver)
                .arg(iso(from), iso(to)),
            "||", sums);
        ASSERT_EQ(sums.size(), 1);
        for (int a = 0; a < 4; ++a)
            EXPECT_EQ(loadedMinutes[size_t(a)], GetField(sums.first(), a + 1).toLongLong()) << "activity " << a;

        // The prepared timeline: ordered, without holes or overlaps, from the first loaded day on.
        ASSERT_FALSE(result.timeline.empty());
        for (size_t k = 0; k < result.timeline.size(); ++k) {
            const Interval &i = result.timeline[k];
            EXPECT_LT(i.start, i.end) << "interval " << k;
            EXPECT_GE(i.activity, 0);
            EXPECT_LE(i.activity, 3);
            if (k > 0) {
                EXPECT_EQ(result.timeline[k - 1].end, i.start) << "hole or overlap before interval " << k;
            }
        }
        // It begins at the time base (days without records before the first loaded day are rest, the 2015 run
        // keeps nothing before the base) and ends with a whole day.
        if (!loaded.empty()) {
            EXPECT_EQ(result.timeline.front().start, 0);
            EXPECT_GE(result.timeline.back().end, loaded.back().end);
            EXPECT_EQ(days.dayStart(days.dayOf(result.timeline.back().end)), result.timeline.back().end);
        }
        // The stored intervals of a day do not overlap.
        for (size_t k = 1; k < stored.size(); ++k)
            EXPECT_LE(stored[k - 1].end, stored[k].start)
                << "overlapping stored intervals at minute " << stored[k].start;

        // Every line reads back: headers count their lines, result lines have a known code of this
        // generation and a day inside the loaded range.
        ASSERT_FALSE(result.output.isEmpty());
        if (result.output == QStringList{NoFindingsLine()})
            return;
        int expectedLines = -1;
        for (const QString &line : result.output) {
            if (IsHeaderLine(line)) {
                EXPECT_TRUE(expectedLines <= 0) << "header before its lines: " << line.toStdString();
                const HeaderFields header = ReadHeaderLine(line);
                expectedLines = header.count;
                EXPECT_GT(header.count, 0) << line.toStdString();
                continue;
            }
            --expectedLines;
            const ResultFields fields = ReadResultLine(line);
            const ResultCodeInfo *info = FindResultCode(fields.code);
            ASSERT_NE(info, nullptr) << "unknown code: " << line.toStdString();
            EXPECT_TRUE(generation == Generation::First ? info->first : info->y2015) << line.toStdString();
            EXPECT_GE(fields.day, from) << line.toStdString();
            EXPECT_LE(fields.day, to) << line.toStdString();
            if (fields.moment != 0) {
                const qint64 momentDay = base + days.dayOf(fields.moment);
                EXPECT_GE(momentDay, from) << line.toStdString();
                EXPECT_LE(momentDay, to + 1) << line.toStdString();
            }
        }
        EXPECT_EQ(expectedLines, 0) << "the last header's count";
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    QString file;
    CardImport card;
    CardImportOptions options;
    int driver = -1;
    int firstDay = 0;
    int lastDay = 0;
};

constexpr std::array<Generation, 2> kGenerations{Generation::First, Generation::Y2015};

const char *name(Generation g) { return g == Generation::First ? "first" : "2015"; }

// The store keeps what the analysis relies on: whole days, minutes of the day, the time zone of the import.
TEST_P(CardAnalysis, StoredDaysAreWholeLocalDays)
{
    ASSERT_NO_FATAL_FAILURE(importAndFindPeriod());
    const QString mine = QString::number(driver);
    // A DATUM with a time part would land on the next day in the first generation (it rounds the date).
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE DATUM<>CAST(CAST(DATUM AS DATE) AS TIMESTAMP)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS WHERE U.IDVOZAC=" + mine),
              card.LocalDayList.size());
    // One day row per date, minutes of the day only, a day ends at 1440 at the latest.
    EXPECT_EQ(count("SELECT COUNT(*) - COUNT(DISTINCT CAST(DATUM AS DATE)) FROM DUNOS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE TOD<0 OR TDO>1440 OR TOD>=TDO OR TAKT NOT BETWEEN 0 AND 3"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS D WHERE (SELECT SUM(TDO-TOD) FROM SATIUNOS WHERE IDDUNOS=D.IDD)"
                    ">1440"),
              0);
    // An interval that runs past local midnight is cut there: its end is 1440, not 0 of the next day.
    EXPECT_GT(count("SELECT COUNT(*) FROM SATIUNOS WHERE TDO=1440"), 0);
    // The local start and end of each interval are its day and minutes.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
              "WHERE DATEDIFF(MINUTE FROM D.DATUM TO S.DT1)<>S.TOD OR DATEDIFF(MINUTE FROM D.DATUM TO S.DT2)<>S.TDO"),
        0);
    // The zone of the import (an hour more in summer time) on the entry, each day and each interval.
    const QString zones = QString(" NOT IN (%1,%2)").arg(kZone).arg(kZone + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS WHERE GMT IS DISTINCT FROM " + QString::number(kZone)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE GMT IS NULL OR GMT" + zones), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE GMT IS NULL OR GMT" + zones), 0);

    // Back in UTC by its zone, every stored interval lies in a card interval of the same activity.
    struct UtcInterval {
        qint64 from, to;
        int activity;
    };
    std::vector<UtcInterval> utc;
    for (const QString &line : dddtest::dayLinesOf(card))
        if (line.startsWith("1||"))
            utc.push_back({std::llround(ReadFieldNumber(GetField(line, 8)) * kMinutesPerDay),
                           std::llround(ReadFieldNumber(GetField(line, 9)) * kMinutesPerDay),
                           GetField(line, 2).toInt()});
    ASSERT_FALSE(utc.empty());
    QStringList stored;
    DataModule1->QueryList("SELECT DATEDIFF(MINUTE FROM CAST('1899-12-30' AS TIMESTAMP) TO DT1) - GMT*60, "
                           "DATEDIFF(MINUTE FROM CAST('1899-12-30' AS TIMESTAMP) TO DT2) - GMT*60, TAKT FROM SATIUNOS",
                           "||", stored);
    int outside = 0;
    for (const QString &row : stored) {
        const qint64 from = GetField(row, 1).toLongLong(), to = GetField(row, 2).toLongLong();
        const int activity = GetField(row, 3).toInt();
        const bool inside = std::any_of(utc.begin(), utc.end(), [&](const UtcInterval &u) {
            return u.activity == activity && u.from <= from && to <= u.to;
        });
        if (!inside && ++outside <= 5)
            ADD_FAILURE() << "stored interval outside the card's UTC intervals: " << row.toStdString();
    }
    EXPECT_EQ(outside, 0);

    // Moved into local days, no minute of an activity is lost or doubled.
    std::array<qint64, 4> utcMinutes{};
    for (const QString &line : dddtest::dayLinesOf(card))
        if (line.startsWith("1||"))
            utcMinutes[size_t(GetField(line, 2).toInt())] += GetField(line, 4).toInt() - GetField(line, 3).toInt();
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ(count(QString("SELECT COALESCE(SUM(TDO-TOD),0) FROM SATIUNOS WHERE TAKT=%1").arg(a)),
                  utcMinutes[size_t(a)])
            << "activity " << a;
}

TEST_P(CardAnalysis, BothGenerationsAnalyseWhatWasStored)
{
    ASSERT_NO_FATAL_FAILURE(importAndFindPeriod());
    for (const Period &period : periods())
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(std::string(name(generation)) + " analysis, " + period.name + " "
                         + iso(period.d1).toStdString() + " to " + iso(period.d2).toStdString());
            const RunResult result = run(generation, period);
            ASSERT_NO_FATAL_FAILURE(checkRun(generation, period, result));

            // The same again, in a new window and in the window used for both periods before: the same output
            // and timeline.
            EXPECT_TRUE(run(generation, period) == result) << "a second run differs";
            AnalysisWindowState window(generation);
            for (const Period &other : periods())
                run(generation, other, window);
            EXPECT_TRUE(run(generation, period, window) == result) << "a run in a used window differs";
        }
}

TEST_P(CardAnalysis, SecondImportOfTheSameFileChangesNoAnalysis)
{
    ASSERT_NO_FATAL_FAILURE(importAndFindPeriod());
    std::vector<RunResult> before;
    for (const Period &period : periods())
        for (Generation generation : kGenerations)
            before.push_back(run(generation, period));
    const int days = count("SELECT COUNT(*) FROM DUNOS");
    const int intervals = count("SELECT COUNT(*) FROM SATIUNOS");

    const CardStoreResult again = import();
    EXPECT_EQ(again.outcome, CardStoreOutcome::NothingNew);
    EXPECT_EQ(card.DriverId, driver);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), days);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), intervals);

    size_t k = 0;
    for (const Period &period : periods())
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(std::string(name(generation)) + " analysis, " + period.name);
            EXPECT_TRUE(run(generation, period) == before.at(k++)) << "the analysis changed after the second import";
        }
}

// A stored day changed by hand, then the same file imported again with every day ticked: the file's version
// replaces the day, and the analyses are those of the first import again.
TEST_P(CardAnalysis, ReimportWithEveryDayTickedRestoresAChangedDay)
{
    ASSERT_NO_FATAL_FAILURE(importAndFindPeriod());
    std::vector<RunResult> before;
    for (const Period &period : periods())
        for (Generation generation : kGenerations)
            before.push_back(run(generation, period));

    const Period window = periods().back();
    QStringList changed;
    DataModule1->QueryList(QString("SELECT FIRST 1 IDD, CAST(DATUM AS DATE) - CAST('1899-12-30' AS DATE) FROM DUNOS "
                                   "WHERE S4>0 AND CAST(DATUM AS DATE) BETWEEN '%1' AND '%2' ORDER BY DATUM")
                               .arg(iso(window.d1), iso(window.d2)),
                           "||", changed);
    ASSERT_EQ(changed.size(), 1) << "no day with driving in " << iso(window.d1).toStdString();
    const QString idd = GetField(changed.first(), 1);
    const int intervals = count("SELECT COUNT(*) FROM SATIUNOS");
    const int ofDay = count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + idd);
    DataModule1->ExecSql("DELETE FROM SATIUNOS WHERE IDDUNOS=" + idd + " AND TAKT=3");
    DataModule1->ExecSql("UPDATE DUNOS SET S4=0, OS4=0 WHERE IDD=" + idd);
    EXPECT_FALSE(run(Generation::Y2015, window) == before.back()) << "the changed day must show in the analysis";

    const CardStoreResult again = import();
    ASSERT_EQ(again.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(again.dayIds.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE IDD=" + idd), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE)='" + iso(GetField(changed.first(), 2).toInt())
                    + "'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), intervals);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS WHERE IDDUNOS=" + QString::number(again.dayIds.value(0))), ofDay);

    size_t k = 0;
    for (const Period &period : periods())
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(std::string(name(generation)) + " analysis, " + period.name);
            const RunResult result = run(generation, period);
            ASSERT_NO_FATAL_FAILURE(checkRun(generation, period, result));
            EXPECT_TRUE(result == before.at(k++)) << "the analysis differs from the one after the first import";
        }
}

INSTANTIATE_TEST_SUITE_P(DriverCards, CardAnalysis, ::testing::Values("card-gen1-es-2007.ddd", "card-gen1-ru-2016.ddd"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             return QString::fromLatin1(param.param).section('.', 0, 0).remove('-').toStdString();
                         });

} // namespace
