// The walk through the cyclic day records of the driver's activity.
#include "ddd/core/dddFunctions.h"
#include "platform/text/dayNumber.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/dddFileBuilder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace dddtest;

namespace {

// Checks the walk over the cyclic activity buffer of a driver card: which day records it reads,
// which intervals it sums or lists, and where it stops on damage. Each test builds records in
// bytes, places them in a ring buffer behind two pointers, the oldest and the newest record, and
// runs ParseDriverActivity through walk or parseInto. The result is flattened into text lines,
// which are compared with lines built by header and line. Tests that preset fields or want the
// findings call parseInto; the others call walk. A day without damage or unknown stretches has
// header minutes that add up to 1440.
const QDate kDay(2024, 3, 11);

// What one walk gave back, as plain text that the test macros can compare and print. The day
// fields start at -1, which is no day of a record, so a field the walk left alone can be told from
// one it wrote.
struct Walk {
    int days = 0;
    double firstDay = -1;
    double lastDay = -1;
    QString totals;
    QStringList dayDates;
    QStringList dayLines;
};

// The walk's days written as lines.
int parseInto(Walk &w, QByteArrayView data, const QStringList &vehicles, ActivityFindings *findings = nullptr)
{
    // Totals and days are fresh on each call and replace the texts in w, but firstDay and lastDay
    // go in by reference with whatever w already holds. A test can therefore preset them and see
    // whether the walk writes them.
    CardTotals totals;
    std::vector<CardUtcDay> days;
    const int n = ParseDriverActivity(data, w.firstDay, w.lastDay, vehicles, totals, days, findings);
    w.totals = totalsText(totals);
    w.dayDates = dayDatesOf(days);
    w.dayLines = dayLinesOf(days);
    return n;
}

Walk walk(const QByteArray &data, const QStringList &vehicles = {})
{
    // A new Walk for each call, so firstDay and lastDay start from -1 and nothing carries over
    // from an earlier walk.
    Walk w;
    w.days = parseInto(w, data, vehicles);
    return w;
}

// Days are counted so that 1.1.1970 is 25569, which makes kDay 45362.
QString dayText(QDate date) { return QString::number(text::dayNumber(date)); }

// The expected summary line of a day, marked by the leading 0: day number, kilometres, then the
// minutes of rest, availability, work and driving. For kDay with 100 km, 600 minutes of rest and
// 840 of driving it is 0||45362||100||600||0||0||840.
QString header(QDate date, int km, int rest, int availability, int work, int driving)
{
    return QStringLiteral("0||%1||%2||%3||%4||%5||%6")
        .arg(dayText(date))
        .arg(km)
        .arg(rest)
        .arg(availability)
        .arg(work)
        .arg(driving);
}

// The expected line of one interval, marked by the leading 1. The parameters run card, crew, slot
// so that the common case can leave them out, but the text holds them as slot, crew, card. The
// last two fields are the same minutes as date-times: minute 600 of kDay becomes 45362 + 600/1440.
// With to at 1440 the end is the next day's number.
QString line(QDate date, int activity, int from, int to, int card = 0, int crew = 0, int slot = 0)
{
    const double day = text::dayNumber(date);
    return QStringLiteral("1||%1||%2||%3||%4||%5||%6||%7||%8")
        .arg(activity)
        .arg(from)
        .arg(to)
        .arg(slot)
        .arg(crew)
        .arg(card)
        .arg(FormatFieldNumber(day + from / 1440.0), FormatFieldNumber(day + to / 1440.0));
}

// A vehicle use in the row form that ParseVehiclesUsed produces: registration, nation, first use,
// last use, and the odometer at both ends.
QString vehicleRow(QDateTime first, QDateTime last)
{
    return QStringLiteral("ZG1234AB||25||%1||%2||1000||1200")
        .arg(FormatFieldNumber(text::dateTimeToDays(first)), FormatFieldNumber(text::dateTimeToDays(last)));
}

QDateTime at(QDate date, int hour, int minute, int second = 0) { return QDateTime(date, QTime(hour, minute, second)); }

TEST(DddActivity, WalkCrossesTheEndOfTheBufferFromOldestToNewest)
{
    // A record takes 12 bytes and 2 for each change word, so day1 has 16 bytes (70 to 85), day2
    // has 18 (86 to 99, then 0 to 3) and day3 starts at 4. Changing the number of words in day1 or
    // day2 moves day3 and with it the newest pointer below.
    const QByteArray day1 = dayRecord(kDay, 100, {{Rest, 0}, {Driving, 600}});
    const QByteArray day2 = dayRecord(kDay.addDays(1), 200, {{Rest, 0}, {OtherWork, 480}, {Rest, 1000}});
    const QByteArray day3 = dayRecord(kDay.addDays(2), 30, {{Driving, 0}, {Rest, 60}});
    // day1 at 70, day2 wraps round the end of the 100-byte buffer, day3 (the newest) at 4.
    const QByteArray buffer = cyclicBuffer(100, 70, day1 + day2 + day3);
    const Walk w = walk(driverActivity(70, 4, buffer));

    EXPECT_EQ(w.days, 3);
    EXPECT_EQ(w.dayDates, QStringList({dayText(kDay), dayText(kDay.addDays(1)), dayText(kDay.addDays(2))}));
    const QDate d2 = kDay.addDays(1), d3 = kDay.addDays(2);
    EXPECT_EQ(w.dayLines,
              QStringList({header(kDay, 100, 600, 0, 0, 840), line(kDay, Rest, 0, 600), line(kDay, Driving, 600, 1440),
                           header(d2, 200, 920, 0, 520, 0), line(d2, Rest, 0, 480), line(d2, OtherWork, 480, 1000),
                           line(d2, Rest, 1000, 1440), header(d3, 30, 1380, 0, 0, 60), line(d3, Driving, 0, 60),
                           line(d3, Rest, 60, 1440)}));
    EXPECT_EQ(w.firstDay, text::dayNumber(kDay));
    EXPECT_EQ(w.lastDay, text::dayNumber(kDay.addDays(2)));
    // Sums over the three days in the order rest, availability, work, driving, kilometres: 600 +
    // 920 + 1380 = 2900 of rest, 840 + 60 = 900 of driving, 100 + 200 + 30 = 330 km.
    EXPECT_EQ(w.totals, "2900||0||520||900||330");
}

TEST(DddActivity, BothPointersZeroYieldNoDay)
{
    // A sound record lies at offset 0, so it is the pointers alone, not an empty buffer, that
    // yield no day.
    const QByteArray records = dayRecord(kDay, 100, {{Driving, 0}});
    Walk w;
    // Preset to show that firstDay is left as it was when no day is read, while lastDay is written
    // all the same.
    w.firstDay = 123;
    w.days = parseInto(w, driverActivity(0, 0, cyclicBuffer(60, 0, records)), {});
    EXPECT_EQ(w.days, 0);
    EXPECT_TRUE(w.dayLines.isEmpty());
    EXPECT_EQ(w.firstDay, 123);
    EXPECT_EQ(w.lastDay, 25569); // 1.1.1970
    EXPECT_EQ(w.totals, "0||0||0||0||0");
}

TEST(DddActivity, CardOutWithUnknownActivityCountsOnlyAfterMidnight)
{
    const QDate next = kDay.addDays(1);
    // The third value of a change says the card is out, the fourth that the activity is
    // nevertheless known. The first day has 18 bytes and the second 16, so the newest pointer,
    // records.size() - 16, is 18.
    const QByteArray records = dayRecord(kDay, 0, {{Rest, 0, 1, 0}, {Driving, 300}, {Rest, 600, 1, 0}})
                               + dayRecord(next, 0, {{Availability, 0, 1, 1}, {Rest, 120}});
    // The use covers both days in full, so an interval missing from the lines is missing because
    // of its card state and not for lack of a vehicle.
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(next, 23, 59, 59))};
    const Walk w = walk(driverActivity(0, records.size() - 16, cyclicBuffer(200, 0, records)), vehicles);

    // The 00:00 interval without card and with the activity unknown is neither summed nor listed;
    // the same state from 10:00 is summed but not listed, even within a vehicle use; a known activity
    // entered by hand at 00:00 counts and is listed.
    EXPECT_EQ(w.dayLines, QStringList({header(kDay, 0, 840, 0, 0, 300), line(kDay, Driving, 300, 600),
                                       header(next, 0, 1320, 120, 0, 0), line(next, Availability, 0, 120, 1, 1),
                                       line(next, Rest, 120, 1440)}));
}

TEST(DddActivity, MinuteZeroAfterTheFirstWordIsTheEndOfTheDay)
{
    // The last word repeats minute 0. Read as a change it would go back in time; as the end of the
    // day it leaves the driving open from 1200 to 1440, which gives 240 minutes.
    const QByteArray records = dayRecord(kDay, 0, {{Rest, 0}, {Driving, 1200}, {Rest, 0}});
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(kDay, 23, 59, 59))};
    // The newest pointer is 1 and not 0 because two zero pointers mean that there is no data.
    const Walk w = walk(driverActivity(0, 0 + 1, cyclicBuffer(40, 0, records)), vehicles);

    EXPECT_EQ(w.dayLines, QStringList({header(kDay, 0, 1200, 0, 0, 240), line(kDay, Rest, 0, 1200),
                                       line(kDay, Driving, 1200, 1440)}));
    // Field 8 is the end as a date-time. It must be the whole number of the next day, without a
    // fraction.
    EXPECT_EQ(w.dayLines.at(2).split("||").at(8), dayText(kDay.addDays(1))); // ends at the next day's 00:00
}

// Every interval with the card inserted is listed whatever the vehicle uses say: before the oldest use
// record, outside any use, and within a use over midnight alike.
TEST(DddActivity, EveryIntervalWithTheCardInIsListedWhateverTheVehicleUses)
{
    const QDate next = kDay.addDays(1);
    // The first record has five change words and so 22 bytes, which is the newest pointer used in
    // the loop. Driving runs over midnight and is expected as two intervals, one for each date.
    // The change at 1439 leaves an interval of a single minute.
    const QByteArray records =
        dayRecord(kDay, 50, {{Rest, 0}, {Driving, 480}, {OtherWork, 600}, {Rest, 720}, {Driving, 1320}})
        + dayRecord(next, 20, {{Driving, 0}, {Rest, 360}, {Driving, 1439}});
    // Only the vehicle rows differ between the cases; the expected lines are written once, in the
    // loop, since the uses must not alter them.
    const struct {
        const char *name;
        QStringList vehicles;
    } cases[] = {
        {"no vehicle record", {}},
        {"a use of a few hours", {vehicleRow(at(kDay, 8, 0, 30), at(kDay, 12, 0, 59))}},
        {"a use over midnight", {vehicleRow(at(kDay, 22, 0), at(next, 6, 0))}},
        {"a use ending in the last minute", {vehicleRow(at(next, 20, 0), at(next, 23, 59, 30))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Walk w = walk(driverActivity(0, 22, cyclicBuffer(100, 0, records)), c.vehicles);
        EXPECT_EQ(w.dayLines, QStringList({header(kDay, 50, 1080, 0, 120, 240), line(kDay, Rest, 0, 480),
                                           line(kDay, Driving, 480, 600), line(kDay, OtherWork, 600, 720),
                                           line(kDay, Rest, 720, 1320), line(kDay, Driving, 1320, 1440),
                                           header(next, 20, 1079, 0, 0, 361), line(next, Driving, 0, 360),
                                           line(next, Rest, 360, 1439), line(next, Driving, 1439, 1440)}));
    }
}

TEST(DddActivity, ABrokenDayRecordEndsTheWalkAndKeepsWhatCameBefore)
{
    // The walk reaches the broken record second, by way of the good one's length. The record after
    // it is sound and the newest pointer names it, so finding it in the result would mean that the
    // walk had stepped over the damage.
    const QByteArray good = dayRecord(kDay, 10, {{Driving, 0}});
    const QByteArray after = dayRecord(kDay.addDays(2), 10, {{Driving, 0}});
    // The last argument of dayRecord overrides the length written in the record; its bytes stay
    // those of a single change word. The longest length a day can have is 12 + 2 * 1440 = 2892.
    // The last case writes 2894 and needs the buffer of 4000, because in a small one the length
    // would already fail for passing the buffer.
    const struct {
        const char *name;
        QByteArray broken;
        int bufferSize;
    } cases[] = {
        {"length below the header", dayRecord(kDay.addDays(1), 10, {{Rest, 0}}, 6), 100},
        {"length zero", dayRecord(kDay.addDays(1), 10, {{Rest, 0}}, 0), 100},
        {"length past the buffer", dayRecord(kDay.addDays(1), 10, {{Rest, 0}}, 500), 100},
        // More change words than minutes in a day: the record would swallow the records after it.
        {"length longer than a day", dayRecord(kDay.addDays(1), 10, {{Rest, 0}}, 12 + 2 * 1440 + 2), 4000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray records = good + c.broken + after;
        const Walk w = walk(driverActivity(0, good.size() + c.broken.size(), cyclicBuffer(c.bufferSize, 0, records)));
        EXPECT_EQ(w.days, 1);
        EXPECT_EQ(w.dayLines, QStringList({header(kDay, 10, 0, 0, 0, 1440), line(kDay, Driving, 0, 1440)}));
        // The last day is the last one read, not the day of the record that the newest pointer
        // names.
        EXPECT_EQ(w.lastDay, text::dayNumber(kDay));
    }
}

TEST(DddActivity, ARecordOfAWholeDayOfChangesIsRead)
{
    // The length is written for 1440 words while the record is made with one; the loop appends the
    // other 1439. This is the longest record still accepted, 2892 bytes, two fewer than the one
    // refused in the test above.
    QByteArray record = dayRecord(kDay, 10, {{Rest, 0}}, 12 + 2 * 1440);
    for (int minute = 1; minute < 1440; ++minute)
        record += bigEndian(changeWord({minute % 2 == 0 ? Rest : Driving, minute}), 2);
    const QByteArray after = dayRecord(kDay.addDays(1), 20, {{Driving, 0}});
    const Walk w = walk(driverActivity(0, record.size(), cyclicBuffer(4000, 0, record + after)));
    EXPECT_EQ(w.days, 2);
    // Only the header lines begin with 0, so the filter picks the two days out of more than a
    // thousand interval lines. Rest has the even minutes and driving the odd ones, 720 each.
    EXPECT_EQ(w.dayLines.filter(QRegularExpression("^0\\|")),
              QStringList({header(kDay, 10, 720, 0, 0, 720), header(kDay.addDays(1), 20, 0, 0, 0, 1440)}));
    // Two headers, 1440 intervals of one minute on the first day and one interval on the second.
    EXPECT_EQ(w.dayLines.size(), 2 + 1440 + 1);
}

// A change word whose minute lies past the day or before the one in front of it is damage: it is skipped,
// the activity open before it goes on and the day's last interval runs to 24:00.
TEST(DddActivity, DamagedChangeMinutesAreSkipped)
{
    const QDate next = kDay.addDays(1);
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(next, 23, 59, 59))};
    // A sound day behind the damaged one. Its lines must come out in each case, which shows that a
    // bad change word costs only itself and does not end the walk as a bad record length does.
    const QByteArray after = dayRecord(next, 20, {{Driving, 0}});
    const QStringList afterLines = {header(next, 20, 0, 0, 0, 1440), line(next, Driving, 0, 1440)};
    // Skipping a word lengthens the interval before it. With 0, 400, 35, 600 the driving from 400
    // goes on to 600 and the 35 leaves no trace. Minute 0 after the first valid word is no damage
    // but the end of the day, so the rest at 600 is not read. A day whose first valid change is at
    // 300 has nothing before it, and its header adds up to 1140. If the first word itself is
    // damaged, the next one opens the day, and its minute 0 is a start and not an end.
    const struct {
        const char *name;
        QByteArray damaged;
        QStringList lines;
    } cases[] = {
        {"minutes going backwards",
         dayRecord(kDay, 10, {{Rest, 0}, {Driving, 400}, {OtherWork, 35}, {Rest, 600}}),
         {header(kDay, 10, 1240, 0, 0, 200), line(kDay, Rest, 0, 400), line(kDay, Driving, 400, 600),
          line(kDay, Rest, 600, 1440)}},
        {"minute above 1440",
         dayRecord(kDay, 10, {{Rest, 0}, {Driving, 400}, {OtherWork, 1441}, {Rest, 600}}),
         {header(kDay, 10, 1240, 0, 0, 200), line(kDay, Rest, 0, 400), line(kDay, Driving, 400, 600),
          line(kDay, Rest, 600, 1440)}},
        {"a change after the day's end",
         dayRecord(kDay, 10, {{Rest, 0}, {Driving, 400}, {OtherWork, 0}, {Rest, 600}}),
         {header(kDay, 10, 400, 0, 0, 1040), line(kDay, Rest, 0, 400), line(kDay, Driving, 400, 1440)}},
        {"backwards in the first interval",
         dayRecord(kDay, 10, {{Rest, 300}, {Driving, 200}}),
         {header(kDay, 10, 1140, 0, 0, 0), line(kDay, Rest, 300, 1440)}},
        {"a damaged first word",
         dayRecord(kDay, 10, {{Driving, 2000}, {Rest, 0}, {Driving, 600}}),
         {header(kDay, 10, 600, 0, 0, 840), line(kDay, Rest, 0, 600), line(kDay, Driving, 600, 1440)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray records = c.damaged + after;
        const Walk w = walk(driverActivity(0, c.damaged.size(), cyclicBuffer(200, 0, records)), vehicles);
        EXPECT_EQ(w.days, 2);
        EXPECT_EQ(w.dayLines, c.lines + afterLines);
    }
}

// A stamp that is not at 00:00 is read on its date: the minutes and the date-times of the lines agree.
TEST(DddActivity, AStampAtNoonIsReadOnItsDate)
{
    // The stamp is at 12:00. If its half day were kept, the driving at minute 600 would be dated
    // 22:00 while its minutes still said 10:00, and firstDay would carry a fraction.
    const QByteArray records = dayRecord(kDay, 90, {{Rest, 0}, {Driving, 600}, {Rest, 820}}, DayStamp{12});
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(kDay, 23, 59, 59))};
    // Oldest and newest pointer are both 4, so the buffer holds a single record. It does not start
    // at 0, because two zero pointers yield no day.
    const Walk w = walk(driverActivity(4, 4, cyclicBuffer(60, 4, records)), vehicles);
    EXPECT_EQ(w.dayDates, QStringList({dayText(kDay)}));
    EXPECT_EQ(w.dayLines, QStringList({header(kDay, 90, 1220, 0, 0, 220), line(kDay, Rest, 0, 600),
                                       line(kDay, Driving, 600, 820), line(kDay, Rest, 820, 1440)}));
    EXPECT_EQ(w.firstDay, text::dayNumber(kDay));
}

// The clock set back: two records of one date make one day, from the record with the higher presence
// counter, and the days come in date order.
TEST(DddActivity, TwoRecordsOfOneDateMakeOneDayFromTheNewer)
{
    const QDate next = kDay.addDays(1);
    // The second value of DayStamp is the presence counter. The buffer order is kDay, next day,
    // kDay again, as after a clock that was set back, and each record has 16 bytes.
    const QByteArray older = dayRecord(kDay, 100, {{Rest, 0}, {Driving, 600}}, DayStamp{0, 0x0041});
    const QByteArray later = dayRecord(next, 50, {{Driving, 0}, {Rest, 60}}, DayStamp{0, 0x0042});
    const QByteArray newer = dayRecord(kDay, 30, {{Rest, 0}, {OtherWork, 700}}, DayStamp{0, 0x0043});
    const QByteArray records = older + later + newer;
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(next, 23, 59, 59))};
    ActivityFindings findings;
    Walk w;
    w.days = parseInto(w, driverActivity(0, older.size() + later.size(), cyclicBuffer(200, 0, records)), vehicles,
                       &findings);
    EXPECT_EQ(w.days, 2);
    EXPECT_EQ(w.dayLines,
              QStringList({header(kDay, 30, 700, 0, 740, 0), line(kDay, Rest, 0, 700), line(kDay, OtherWork, 700, 1440),
                           header(next, 50, 1380, 0, 0, 60), line(next, Driving, 0, 60), line(next, Rest, 60, 1440)}));
    // The replaced record must leave the sums too: 50 + 30 = 80 km without its 100, and 60 minutes
    // of driving without its 840.
    EXPECT_EQ(w.totals, "2080||0||740||60||80");
    EXPECT_EQ(findings.duplicateDays, QStringList({dayText(kDay)}));
    EXPECT_EQ(w.lastDay, text::dayNumber(next));

    // The older record read last keeps the newer one.
    const QByteArray reversed = newer + later + older;
    w.days = parseInto(w, driverActivity(0, newer.size() + later.size(), cyclicBuffer(200, 0, reversed)), vehicles,
                       &findings);
    EXPECT_EQ(w.dayLines.first(), header(kDay, 30, 700, 0, 740, 0));
}

// A use the card never closed (still in the vehicle at the download) runs to the end of the card's data, or
// to the next use's first use. The card's own records list what it holds either way.
TEST(DddActivity, AnOpenUseRunsToTheNextUseOrTheEndOfTheData)
{
    const QDate d2 = kDay.addDays(1), d3 = kDay.addDays(2);
    QStringList vehicles;
    // Without a last use and a closing odometer the row keeps both fields, but empty, so that the
    // positions of the others do not shift.
    ParseVehiclesUsed(vehiclesUsed({vehicleRecord(1000, kNoOdometer, timeReal(kDay, 8), kOpenUse, 25, "ZG1")}),
                      vehicles);
    ASSERT_EQ(vehicles.size(), 1);
    EXPECT_EQ(vehicles.first(), "ZG1||25||" + FormatFieldNumber(text::dayNumber(kDay) + 8 / 24.0) + "||||1000||");
    const QByteArray records = dayRecord(kDay, 100, {{Rest, 0}, {Driving, 480}, {Rest, 1000, 1, 0}})
                               + dayRecord(d2, 0, {{Rest, 0, 1, 1}})
                               + dayRecord(d3, 0, {{Rest, 0, 1, 1}, {Availability, 600, 1, 1}, {Rest, 700}});
    ActivityFindings findings;
    Walk w;
    // The first day's rest is 480 + 440 = 920 in the header although only the first 480 minutes
    // are listed: the card is out from minute 1000 with the activity unknown, and such an interval
    // is summed after midnight.
    w.days = parseInto(w, driverActivity(0, 44, cyclicBuffer(200, 0, records)), vehicles, &findings);
    // The rest after the card went out (activity unknown) is not listed; the days entered by hand are.
    EXPECT_EQ(
        w.dayLines,
        QStringList({header(kDay, 100, 920, 0, 0, 520), line(kDay, Rest, 0, 480), line(kDay, Driving, 480, 1000),
                     header(d2, 0, 1440, 0, 0, 0), line(d2, Rest, 0, 1440, 1, 1), header(d3, 0, 1340, 100, 0, 0),
                     line(d3, Rest, 0, 600, 1, 1), line(d3, Availability, 600, 700, 1, 1), line(d3, Rest, 700, 1440)}));
    ASSERT_EQ(findings.useEnds.size(), 1);
    // The data ends at 24:00 of the third day, hence the + 1. Date-times are fractions of a day,
    // so they are compared with a tolerance, here less than a tenth of a millisecond.
    EXPECT_NEAR(findings.useEnds.first(), text::dayNumber(d3) + 1, 1e-9);

    // A later use ends it.
    ParseVehiclesUsed(vehiclesUsed({vehicleRecord(1000, kNoOdometer, timeReal(kDay, 8), kOpenUse, 25, "ZG1"),
                                    vehicleRecord(1100, 1200, timeReal(d3, 11, 40), timeReal(d3, 12), 25, "RI2")}),
                      vehicles);
    w.days = parseInto(w, driverActivity(0, 44, cyclicBuffer(200, 0, records)), vehicles, &findings);
    // The same findings object is passed in again. Two ends and not three show that a walk
    // replaces the ends of the one before.
    ASSERT_EQ(findings.useEnds.size(), 2);
    EXPECT_NEAR(findings.useEnds.first(), text::dayNumber(d3) + 700 / 1440.0, 1e-9);
    EXPECT_NEAR(findings.useEnds.last(), text::dayNumber(d3) + 720 / 1440.0, 1e-9);
}

TEST(DddActivity, ChangesAtTheSameMinuteListNoEmptyInterval)
{
    // Driving and other work both start at 300, so the driving lasts no time: it has no line and
    // no minutes, and the work runs from 300 to 600.
    const QByteArray records = dayRecord(kDay, 0, {{Rest, 0}, {Driving, 300}, {OtherWork, 300}, {Rest, 600}});
    const QStringList vehicles = {vehicleRow(at(kDay, 0, 0), at(kDay, 23, 59, 59))};
    const Walk w = walk(driverActivity(0, 1, cyclicBuffer(100, 0, records)), vehicles);
    EXPECT_EQ(w.dayLines, QStringList({header(kDay, 0, 1140, 0, 300, 0), line(kDay, Rest, 0, 300),
                                       line(kDay, OtherWork, 300, 600), line(kDay, Rest, 600, 1440)}));
}

// The walk writes its date-times without the general number conversion: the texts must be the same.
TEST(DddActivity, DateTimesAreWrittenAsFieldNumbers)
{
    // Every minute of days from 1970 to 2105, past 2079 (day 65536) where the fast form stops.
    const QStringList vehicles = {vehicleRow(at(QDate(1970, 1, 1), 0, 0), at(QDate(2106, 1, 1), 0, 0))};
    // Steps of 997 days give about fifty dates spread over the range on both sides of day 65536,
    // with every minute tested on each of them.
    for (QDate day(1970, 1, 2); day < QDate(2106, 1, 1); day = day.addDays(997)) {
        QByteArray record = dayRecord(day, 0, {{Rest, 0}}, 12 + 2 * 1440);
        for (int minute = 1; minute < 1440; ++minute)
            record += bigEndian(changeWord({minute % 2 == 0 ? Rest : Driving, minute}), 2);
        const Walk w = walk(driverActivity(4, 4, cyclicBuffer(3000, 4, record)), vehicles);
        // The header and 1440 intervals. This must stop the test on failure, since the loop below
        // reads the lines by index.
        ASSERT_EQ(w.dayLines.size(), 1441) << day.toString().toStdString();
        for (int minute = 0; minute < 1440; ++minute)
            ASSERT_EQ(w.dayLines.at(minute + 1), line(day, minute % 2 == 0 ? Rest : Driving, minute, minute + 1))
                << day.toString().toStdString() << " " << minute;
    }
}

TEST(DddActivity, DataShorterThanThePointersYieldNoDay)
{
    // Zero bytes in lengths from nothing at all up to 5. The walk must return without a day and
    // with zero totals.
    for (int size = 0; size <= 5; ++size) {
        const Walk w = walk(QByteArray(size, '\0'));
        EXPECT_EQ(w.days, 0);
        EXPECT_EQ(w.totals, "0||0||0||0||0");
    }
}

} // namespace
