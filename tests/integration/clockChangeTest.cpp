// The weeks of the clock changes, end to end: a driver card (activities in UTC, as a card holds them) imported
// with zone +1 stores its days on the local clock, so the spring Sunday holds 23 hours and the autumn Sunday 25.
// Both analysis generations must count the real time between two clock readings: a rest or a drive over the
// change is an hour shorter (spring) or longer (autumn) than the clock shows, and minutes of the timeline and
// of the result lines count real minutes from 00:00 of the time base.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/analysisSettings.h"
#include "analysis/core/intervalLines.h"
#include "analysis/core/minuteArithmetic.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/settingsModel.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

constexpr int kZone = 1;           // standard offset of the import, in hours
constexpr int kWinter = kZone;     // offset in force outside summer time
constexpr int kSummer = kZone + 1; // offset in force in summer time

// Summer time of 2024 begins on 31 March and ends on 27 October, both at 01:00 UTC.
const QDate kSpringSunday(2024, 3, 31);
const QDate kAutumnSunday(2024, 10, 27);

const QString kReducedRest = QStringLiteral("521||%1||%2||Skraćeni dnevni odmor - DOZVOLJENO - %3/3 u tjednu||%4||0");
const QString kNoBreak =
    QStringLiteral("300||%1||%2||Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida||0|| | "
                   "||-1||-1||-1||-1||-1||-1");

// An activity from a moment on, the moment given as the local clock shows it and the offset then in force.
struct Step {
    QDate day;
    int hour;
    int minute;
    int offset;
    int activity;

    QDateTime utc() const { return QDateTime(day, QTime(hour, minute), QTimeZone::utc()).addSecs(-offset * 3600); }
};

// The card's day records from the steps (in time order), one per UTC date from the first step's to last,
// each beginning at 00:00 UTC with the activity then in force, the card inserted throughout.
QList<QByteArray> cardDays(const std::vector<Step> &steps, QDate last)
{
    QList<QByteArray> days;
    int current = Rest;
    size_t next = 0;
    for (QDate day = steps.front().utc().date(); day <= last; day = day.addDays(1)) {
        std::vector<dddtest::Change> changes{{current, 0}};
        for (; next < steps.size() && steps[next].utc().date() == day; ++next) {
            const QTime time = steps[next].utc().time();
            const int minute = time.hour() * 60 + time.minute();
            if (minute == 0)
                changes.front().activity = steps[next].activity;
            else
                changes.push_back({steps[next].activity, minute});
            current = steps[next].activity;
        }
        days << dddtest::dayRecordOf(day, 0, changes, dddtest::DayStamp{});
    }
    return days;
}

// A working day from 08:00: other work to 12:00, then rest.
void morningWork(std::vector<Step> &steps, QDate day, int offset)
{
    steps.push_back({day, 8, 0, offset, OtherWork});
    steps.push_back({day, 12, 0, offset, Rest});
}

// What one run gives.
struct RunResult {
    QStringList dailyRest;
    QStringList breaks;
    QStringList intervals;
    int base = 0;
};

const char *name(Generation g) { return g == Generation::First ? "first" : "2015"; }

constexpr std::array<Generation, 2> kGenerations{Generation::First, Generation::Y2015};

// Adds the unknown driver; a first import asks nothing else.
struct AddingDriver : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

class ClockChange : public ::testing::Test {
protected:
    // A new database for each week, so that no other week's records are loaded with it.
    void fresh()
    {
        db.reset();
        db = std::make_unique<TempDatabase>();
        ASSERT_TRUE(db->isOpen()) << db->errorText().toStdString();
        driver = -1;
    }

    // Writes the card and imports it with zone +1 as the import window does.
    void import(const QList<QByteArray> &days)
    {
        const QString file = QDir(work.path()).filePath("card.ddd");
        QFile out(file);
        const QByteArray bytes = dddtest::driverCardFileOf(QByteArray(), days);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        CardImportOptions options;
        options.zone = kZone;
        options.moveFile = false;
        options.fromLastStored = false;
        CardImport card;
        card.Zone = kZone;
        card.NightFrom = options.nightFrom;
        card.NightTo = options.nightTo;
        ASSERT_TRUE(LoadCardFile(card, file, options)) << prompts.messages.join("\n").toStdString();
        AddingDriver answers;
        ASSERT_EQ(StoreCardImport(*DataModule1, card, options, answers).outcome, CardStoreOutcome::Stored)
            << prompts.messages.join("\n").toStdString();
        driver = card.DriverId;
        ASSERT_GT(driver, 0);
    }

    // A run over d1..d2 with the options of a freshly installed analysis window.
    RunResult run(Generation generation, QDate d1, QDate d2)
    {
        const settings::Values values = settings::Defaults(QCoreApplication::applicationDirPath());
        const AnalysisOptions options = FreshWindowOptions(values, generation);
        const AnalysisSource source{db->module().DB, db->module().Read};
        AnalysisWindowState window(generation);
        QStringList output;
        RunResult result;
        if (generation == Generation::First) {
            first::WindowLists lists;
            first::RunAnalysis(window, lists, source, options, driver, true, text::dayNumber(d1), text::dayNumber(d2),
                               output);
            result.dailyRest = lists.DailyRestResults;
            result.breaks = lists.BreakResults;
        } else {
            y2015::WindowLists lists;
            y2015::RunAnalysis(window, lists, source, options, driver, true, text::dayNumber(d1), text::dayNumber(d2),
                               output);
            result.dailyRest = lists.DailyRestResults;
            result.breaks = lists.BreakResults;
        }
        result.intervals = window.Intervals;
        result.base = window.analizaBoxTag;
        return result;
    }

    // The stored minutes of the local day: the day row's sums and its intervals.
    std::pair<int, int> storedMinutes(QDate day)
    {
        const QString date = day.toString(Qt::ISODate);
        return {DataModule1->QueryInt("SELECT S1+S2+S3+S4 FROM DUNOS WHERE CAST(DATUM AS DATE)='" + date + "'"),
                DataModule1->QueryInt("SELECT SUM(S.TDO-S.TOD) FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS "
                                      "WHERE CAST(D.DATUM AS DATE)='"
                                      + date + "'")};
    }

    ScriptedPrompts prompts;
    std::unique_ptr<TempDatabase> db;
    QTemporaryDir work;
    int driver = -1;
};

// Minutes from 00:00 of the time base to 00:00 of the day, no clock change lying between them.
qint64 dayStart(int base, QDate day) { return qint64(text::dayNumber(day) - base) * kMinutesPerDay; }

// The real length of the day that begins at minute start in the prepared timeline: the lines from there must
// follow each other without hole or overlap up to the next day's first line of nextActivity, which the clock
// shows nextClock minutes after that day's 00:00 (the day itself has no line of nextActivity).
qint64 preparedDayLength(const QStringList &lines, qint64 start, int nextActivity, qint64 nextClock)
{
    std::vector<Interval> timeline;
    for (const QString &line : lines)
        timeline.push_back(parseIntervalLine(line));
    size_t k = 0;
    while (k < timeline.size() && timeline[k].start != start)
        ++k;
    if (k == timeline.size()) {
        ADD_FAILURE() << "no line begins at minute " << start;
        return -1;
    }
    qint64 sum = 0;
    for (; k < timeline.size() && timeline[k].activity != nextActivity; ++k) {
        if (k > 0 && timeline[k - 1].end != timeline[k].start)
            ADD_FAILURE() << "hole or overlap at minute " << timeline[k].start << ": " << lines[int(k)].toStdString();
        sum += timeline[k].end - timeline[k].start;
    }
    if (k == timeline.size()) {
        ADD_FAILURE() << "no line of activity " << nextActivity << " after minute " << start;
        return -1;
    }
    EXPECT_EQ(timeline[k - 1].end, timeline[k].start) << lines[int(k)].toStdString();
    return sum - nextClock;
}

// A week ending on a Sunday: the Saturday and the days before at one offset, the Sunday and the days after at
// sundayOffset. The week of the change is run beside the week before it, where the clock does not change:
// the same real times must give the same lines there, so only the clock change can make them differ.
struct Week {
    const char *name;
    QDate sunday;
    int saturdayOffset;
    int sundayOffset;
    int sundayHour; // the clock hour of Sunday's first work, the same real time in both weeks
};

// Days before the Sunday: other work 08:00-12:00 from Monday to Friday, then the Saturday as given.
std::vector<Step> weekBefore(const Week &w)
{
    std::vector<Step> steps;
    for (int d = -6; d <= -2; ++d)
        morningWork(steps, w.sunday.addDays(d), w.saturdayOffset);
    return steps;
}

// Monday and Tuesday after the Sunday: other work 08:00-12:00; the card ends with Tuesday.
QList<QByteArray> weekAfter(std::vector<Step> &steps, const Week &w)
{
    for (int d = 1; d <= 2; ++d)
        morningWork(steps, w.sunday.addDays(d), w.sundayOffset);
    return cardDays(steps, w.sunday.addDays(2));
}

// Saturday: other work 08:00-20:00 with 45 minutes of rest at noon; Sunday: driving for 3 hours from
// sundayHour.
QList<QByteArray> restOverSundayNight(const Week &w)
{
    std::vector<Step> steps = weekBefore(w);
    const QDate saturday = w.sunday.addDays(-1);
    steps.push_back({saturday, 8, 0, w.saturdayOffset, OtherWork});
    steps.push_back({saturday, 12, 0, w.saturdayOffset, Rest});
    steps.push_back({saturday, 12, 45, w.saturdayOffset, OtherWork});
    steps.push_back({saturday, 20, 0, w.saturdayOffset, Rest});
    steps.push_back({w.sunday, w.sundayHour, 0, w.sundayOffset, Driving});
    steps.push_back({w.sunday, w.sundayHour + 3, 0, w.sundayOffset, Rest});
    return weekAfter(steps, w);
}

// Spring: the rest from Saturday 20:00 (winter time) to Sunday 07:00 (summer time) shows 11 hours on the clock
// but is 19:00 to 05:00 UTC, 10 hours; the week before it ends at 06:00.
const Week kSpringRest[] = {{"over the change", kSpringSunday, kWinter, kSummer, 7},
                            {"a week earlier", kSpringSunday.addDays(-7), kWinter, kWinter, 6}};

// Art 8(1), 8(2), 4(g): Saturday's 24 hours from 08:00 hold the rest of 10 hours of real time and no longer
// one; 9 to 11 hours is a reduced daily rest, the first of its week (Art 8(4): at most three between two weekly
// rests). Every other day rests 20 hours.
TEST_F(ClockChange, SpringRestOverTheChangeIsAReducedDailyRest)
{
    for (const Week &week : kSpringRest) {
        ASSERT_NO_FATAL_FAILURE(fresh());
        ASSERT_NO_FATAL_FAILURE(import(restOverSundayNight(week)));
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(std::string(week.name) + ", " + name(generation));
            const RunResult result = run(generation, week.sunday.addDays(-6), week.sunday.addDays(2));
            // The rest ends at 05:00 UTC: Sunday 06:00 of real time (07:00 on the summer clock). Dated on the
            // accounting day, Saturday.
            const qint64 end = dayStart(result.base, week.sunday) + 6 * 60;
            EXPECT_EQ(result.dailyRest,
                      QStringList{kReducedRest.arg(text::dayNumber(week.sunday.addDays(-1))).arg(end).arg(1).arg(600)});
        }
    }
}

// The spring Sunday has 23 hours: as stored, and in the prepared timeline of both generations, where Monday's
// work at 08:00 on the clock begins 23 + 8 hours after Sunday 00:00.
TEST_F(ClockChange, SpringSundayHas23Hours)
{
    const struct {
        Week week;
        int hours;
    } cases[] = {{kSpringRest[0], 23}, {kSpringRest[1], 24}};
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(fresh());
        ASSERT_NO_FATAL_FAILURE(import(restOverSundayNight(c.week)));
        SCOPED_TRACE(c.week.name);
        EXPECT_EQ(storedMinutes(c.week.sunday), std::make_pair(c.hours * 60, c.hours * 60));
        EXPECT_EQ(storedMinutes(c.week.sunday.addDays(-1)), std::make_pair(1440, 1440));
        EXPECT_EQ(storedMinutes(c.week.sunday.addDays(1)), std::make_pair(1440, 1440));
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(name(generation));
            const RunResult result = run(generation, c.week.sunday.addDays(-6), c.week.sunday.addDays(2));
            EXPECT_EQ(preparedDayLength(result.intervals, dayStart(result.base, c.week.sunday), OtherWork, 8 * 60),
                      c.hours * 60);
        }
    }
}

// Saturday other work 08:00-10:00, then driving from 23:00 until 03:00 UTC: to 05:00 on the summer clock, which
// skips 02:00-03:00, so the driving is 5 hours of real time without a break (to 04:00 in the week before).
TEST_F(ClockChange, SpringDrivingOverTheChangeHasNoBreak)
{
    const Week weeks[] = {{"over the change", kSpringSunday, kWinter, kSummer, 5},
                          {"a week earlier", kSpringSunday.addDays(-7), kWinter, kWinter, 4}};
    for (const Week &week : weeks) {
        ASSERT_NO_FATAL_FAILURE(fresh());
        std::vector<Step> steps = weekBefore(week);
        const QDate saturday = week.sunday.addDays(-1);
        steps.push_back({saturday, 8, 0, week.saturdayOffset, OtherWork});
        steps.push_back({saturday, 10, 0, week.saturdayOffset, Rest});
        steps.push_back({saturday, 23, 0, week.saturdayOffset, Driving});
        steps.push_back({week.sunday, week.sundayHour, 0, week.sundayOffset, Rest});
        ASSERT_NO_FATAL_FAILURE(import(weekAfter(steps, week)));
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(std::string(week.name) + ", " + name(generation));
            const RunResult result = run(generation, week.sunday.addDays(-6), week.sunday.addDays(2));
            // Art 7: after 4:30 of driving a break of at least 45 minutes. 4:30 are reached at 02:30 UTC, Sunday
            // 03:30 of real time (04:30 on the summer clock); no break at all, sum 0.
            const qint64 point = dayStart(result.base, week.sunday) + 3 * 60 + 30;
            EXPECT_EQ(result.breaks, QStringList{kNoBreak.arg(text::dayNumber(week.sunday)).arg(point)});
        }
    }
}

// Autumn: the rest from Saturday 20:00 (summer time) to Sunday 06:00 (winter time) shows 10 hours on the clock
// but is 18:00 to 05:00 UTC, 11 hours; the week before it ends at 07:00. The Sunday has 25 hours: Monday's
// work at 08:00 on the clock begins 25 + 8 hours after Sunday 00:00.
TEST_F(ClockChange, AutumnRestOverTheChangeIsARegularDailyRest)
{
    const struct {
        Week week;
        int hours;
    } cases[] = {{{"over the change", kAutumnSunday, kSummer, kWinter, 6}, 25},
                 {{"a week earlier", kAutumnSunday.addDays(-7), kSummer, kSummer, 7}, 24}};
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(fresh());
        ASSERT_NO_FATAL_FAILURE(import(restOverSundayNight(c.week)));
        SCOPED_TRACE(c.week.name);
        EXPECT_EQ(storedMinutes(c.week.sunday), std::make_pair(c.hours * 60, c.hours * 60));
        for (Generation generation : kGenerations) {
            SCOPED_TRACE(name(generation));
            const RunResult result = run(generation, c.week.sunday.addDays(-6), c.week.sunday.addDays(2));
            // Art 4(g), 8(1): 11 hours inside Saturday's 24 hours from 08:00 are a regular daily rest; every other
            // day rests 20 hours. No line.
            EXPECT_EQ(result.dailyRest, QStringList());
            EXPECT_EQ(preparedDayLength(result.intervals, dayStart(result.base, c.week.sunday), OtherWork, 8 * 60),
                      c.hours * 60);
        }
    }
}

} // namespace
