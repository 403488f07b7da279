// Cutting UTC card days into local days: time zone, summer time, midnight cuts, vehicle links, sums.
#include "ddd/core/cardImport.h"
#include "ddd/core/dddFunctions.h"
#include "platform/text/dayNumber.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/support/scriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

double at(QDate date, int minute) { return text::dayNumber(date) + minute / 1440.0; }

QString header(QDate day, int km)
{
    return "0||" + FormatFieldNumber(text::dayNumber(day)) + "||" + QString::number(km) + "||0||0||0||0";
}

// A UTC interval line of the decoder, on day from minute from to minute to (1440 = midnight).
QString interval(QDate day, int activity, int from, int to, const char *bits = "0||0||0")
{
    return "1||" + QString::number(activity) + "||" + QString::number(from) + "||" + QString::number(to) + "||" + bits
           + "||" + FormatFieldNumber(at(day, from)) + "||" + FormatFieldNumber(at(day, to));
}

QString vehicle(const QString &registration, double first, double last)
{
    return registration + "||25||" + FormatFieldNumber(first) + "||" + FormatFieldNumber(last) + "||1000||1200";
}

// The local lines as day||from||to||activity||registration||zone, headers as "day: sums".
QStringList summary(const CardImport &s)
{
    QStringList out;
    for (const QString &line : dddtest::localDayLinesOf(s)) {
        const QStringList f = line.split("||");
        if (f[0] == "0")
            out << text::dateOfDay(f[1].toInt()).toString("dd.MM.") + " km " + f[2] + " sums " + f.mid(3, 8).join(",")
                       + " zone " + f[11];
        else
            out << f[2] + "-" + f[3] + " a" + f[1] + " " + f[9] + " z" + f[10];
    }
    return out;
}

class LocalDaysTest : public ::testing::Test {
protected:
    CardImport s;
    ScriptedPrompts prompts;
    QStringList dayLines; // the decoder's UTC days as lines
    void build(bool linkVehicles)
    {
        s.Days = dddtest::cardDaysOf(dayLines);
        BuildLocalDays(s, linkVehicles);
    }
    QStringList local() const { return dddtest::localDayLinesOf(s); }
    void SetUp() override
    {
        s.Zone = 1;
        s.NightFrom = 0;
        s.NightTo = 300;
    }
};

const QDate kSummer(2024, 7, 10);
const QDate kWinter(2024, 1, 10);

TEST_F(LocalDaysTest, SummerTimeMovesLateIntervalIntoNextLocalDay)
{
    dayLines << header(kSummer, 150) << interval(kSummer, 3, 1350, 1440);
    build(false);
    EXPECT_EQ(summary(s), QStringList({"11.07. km 0 sums 0,0,0,90,90,90,90,0 zone 2", "30-120 a3 N/A z2"}));
    EXPECT_EQ(s.LocalDayList, QList<int>({text::dayNumber(kSummer.addDays(1))}));
    // The local date-times moved with the minutes.
    const QStringList f = local().at(1).split("||");
    EXPECT_NEAR(ReadFieldNumber(f[7]), at(kSummer.addDays(1), 30), 1e-6);
    EXPECT_NEAR(ReadFieldNumber(f[8]), at(kSummer.addDays(1), 120), 1e-6);
}

// Summer time ends at 01:00 UTC of 25.10.2015: the local clock repeats 02:00-03:00 (zone +1). Every line keeps the
// offset it ran in, so nothing recorded is lost and the Sunday holds the 25 hours that passed; within the
// repeated hour the lines of both offsets are cut at each other's changes, so that walking the day's lines
// in minute order meets no false gap.
TEST_F(LocalDaysTest, RepeatedHourAtTheEndOfSummerTimeKeepsBothOffsets)
{
    const QDate saturday(2015, 10, 24), sunday(2015, 10, 25);
    dayLines << header(saturday, 0) << interval(saturday, 0, 0, 1380) << interval(saturday, 3, 1380, 1410)
             << interval(saturday, 2, 1410, 1440) << header(sunday, 0) << interval(sunday, 0, 0, 600)
             << interval(sunday, 3, 600, 1440);
    build(false);
    EXPECT_EQ(summary(s).join("\n").toStdString(),
              QStringList({"24.10. km 0 sums 1320,0,0,0,0,180,0,0 zone 2", "120-1440 a0 N/A z2",
                           "25.10. km 0 sums 660,0,30,810,60,360,30,30 zone 1", "0-60 a0 N/A z2", "60-90 a3 N/A z2",
                           "90-120 a2 N/A z2", "120-180 a0 N/A z2", "120-180 a0 N/A z1", "180-660 a0 N/A z1",
                           "660-1440 a3 N/A z1", "26.10. km 0 sums 0,0,0,60,60,60,60,0 zone 1", "0-60 a3 N/A z1"})
                  .join("\n")
                  .toStdString());
    // The date-times agree with the minutes: the Saturday's last line ends at 02:00 on the summer clock.
    const QStringList f = local().at(5).split("||");
    EXPECT_NEAR(ReadFieldNumber(f[7]), at(sunday, 90), 1e-6);
    EXPECT_NEAR(ReadFieldNumber(f[8]), at(sunday, 120), 1e-6);
}

// West of UTC the first Sunday hours after the change lie on the local Saturday: the line is cut at local
// midnight instead of being stored backwards.
TEST_F(LocalDaysTest, LineAfterSummerTimeEndsWestOfUtcIsCutAtMidnight)
{
    s.Zone = -12;
    const QDate sunday(2015, 10, 25);
    dayLines << header(sunday, 0) << interval(sunday, 3, 696, 725);
    build(false);
    EXPECT_EQ(summary(s), QStringList({"24.10. km 0 sums 0,0,0,24,0,0,0,0 zone -12", "1416-1440 a3 N/A z-12",
                                       "25.10. km 0 sums 0,0,0,5,5,5,5,0 zone -12", "0-5 a3 N/A z-12"}));
}

// When summer time begins (01:00 UTC) the local clock skips 02:00-03:00: the Sunday's first UTC hour is on the
// winter clock, the rest on the summer one, so the Sunday holds the 23 hours that passed.
TEST_F(LocalDaysTest, TheLocalClockSkipsAnHourWhenSummerTimeBegins)
{
    const QDate saturday(2015, 3, 28), sunday(2015, 3, 29);
    dayLines << header(saturday, 0) << interval(saturday, 0, 0, 1410) << interval(saturday, 3, 1410, 1440)
             << header(sunday, 0) << interval(sunday, 3, 0, 60) << interval(sunday, 0, 60, 1440);
    build(false);
    EXPECT_EQ(summary(s), QStringList({"28.03. km 0 sums 1380,0,0,0,0,240,0,0 zone 1", "60-1440 a0 N/A z1",
                                       "29.03. km 0 sums 1290,0,0,90,90,240,90,0 zone 2", "0-30 a0 N/A z1",
                                       "30-60 a3 N/A z1", "60-120 a3 N/A z1", "180-1440 a0 N/A z2",
                                       "30.03. km 0 sums 120,0,0,0,0,120,0,0 zone 2", "0-120 a0 N/A z2"}));
    // The date-times agree with the minutes: the Saturday's last line ends at 01:00 on the winter clock.
    const QStringList f = local().at(4).split("||");
    EXPECT_NEAR(ReadFieldNumber(f[7]), at(sunday, 30), 1e-6);
    EXPECT_NEAR(ReadFieldNumber(f[8]), at(sunday, 60), 1e-6);
}

// The clocks change at 01:00 UTC of the last Sunday, in every zone at once: driving 00:00-03:00 UTC on that
// Sunday is cut there. In March the hour after the winter clock's change never exists locally; in October the
// winter clock shows again the hour the summer clock just showed (cut at each other's changes). A vehicle used
// 00:30-02:00 UTC moves by the offset in force at each end.
TEST_F(LocalDaysTest, ClocksChangeAtOneUtcInEveryZone)
{
    struct Case {
        QDate sunday;
        int zone;
        QStringList driving; // local lines "from-to zZ"
        int useFrom, useTo;  // local minutes of the vehicle use
    };
    const QDate march(2024, 3, 31), october(2024, 10, 27);
    const Case cases[] = {
        {march, 0, {"0-60 z0", "120-240 z1"}, 30, 180},
        {march, 1, {"60-120 z1", "180-300 z2"}, 90, 240},
        {march, 2, {"120-180 z2", "240-360 z3"}, 150, 300},
        {october, 0, {"60-120 z1", "60-120 z0", "120-180 z0"}, 90, 120},
        {october, 1, {"120-180 z2", "120-180 z1", "180-240 z1"}, 150, 180},
        {october, 2, {"180-240 z3", "180-240 z2", "240-300 z2"}, 210, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sunday.toString(Qt::ISODate).toStdString() + " zone " + std::to_string(c.zone));
        s = CardImport();
        dayLines.clear();
        s.Zone = c.zone;
        dayLines << header(c.sunday, 100) << interval(c.sunday, 3, 0, 180) << interval(c.sunday, 0, 180, 1440);
        s.VehiclesUsed << vehicle("ZG1", at(c.sunday, 30), at(c.sunday, 120));
        build(false);
        QStringList driving;
        int minutes = 0;
        for (const QString &line : dddtest::localDayLinesOf(s)) {
            const QStringList f = line.split("||");
            if (f[0] == "1" && f[1] == "3") {
                driving << f[2] + "-" + f[3] + " z" + f[10];
                EXPECT_EQ(text::dateOfDay(int(ReadFieldNumber(f[7]))), c.sunday);
            } else if (f[0] == "0" && text::dateOfDay(f[1].toInt()) == c.sunday) {
                minutes = f[6].toInt();
            }
        }
        EXPECT_EQ(driving, c.driving);
        // Every recorded minute is kept: the repeated hour counts twice on its day.
        EXPECT_EQ(minutes, 180);
        const QStringList use = s.LocalVehicles.first().split("||");
        EXPECT_NEAR(ReadFieldNumber(use[2]), at(c.sunday, c.useFrom), 1e-6);
        EXPECT_NEAR(ReadFieldNumber(use[3]), at(c.sunday, c.useTo), 1e-6);
    }
}

TEST_F(LocalDaysTest, IntervalPassingLocalMidnightIsCutInTwo)
{
    dayLines << header(kSummer, 150) << interval(kSummer, 2, 0, 1260) << interval(kSummer, 3, 1260, 1410);
    build(false);
    EXPECT_EQ(summary(s),
              QStringList({"10.07. km 150 sums 0,0,1260,60,180,180,0,180 zone 2", "120-1380 a2 N/A z2",
                           "1380-1440 a3 N/A z2", "11.07. km 0 sums 0,0,0,90,90,90,90,0 zone 2", "0-90 a3 N/A z2"}));
}

TEST_F(LocalDaysTest, WinterIntervalEndingAtLocalMidnightStaysWhole)
{
    dayLines << header(kWinter, 10) << interval(kWinter, 0, 0, 1380) << interval(kWinter, 1, 1380, 1440);
    build(false);
    // 23:00-24:00 UTC is 00:00-01:00 of the next local day; 22:00 UTC ends the first local day at 1440.
    EXPECT_EQ(summary(s), QStringList({"10.01. km 10 sums 1380,0,0,0,0,240,0,0 zone 1", "60-1440 a0 N/A z1",
                                       "11.01. km 0 sums 0,60,0,0,60,60,0,0 zone 1", "0-60 a1 N/A z1"}));
}

TEST_F(LocalDaysTest, RestOnlyLastDayKeepsItsHeaderAndNoEmptyDayIsMade)
{
    s.Zone = 0;
    dayLines << header(kWinter, 0) << interval(kWinter, 0, 0, 1440);
    build(false);
    ASSERT_EQ(local().size(), 2);
    EXPECT_EQ(local().first(),
              "0||" + QString::number(text::dayNumber(kWinter)) + "||0||1440||0||0||0||0||300||0||0||0");
    // A day with no lines at all gets no header, so no day of 30.12.1899 can appear.
    dayLines = {header(kWinter, 0)};
    build(false);
    EXPECT_TRUE(local().isEmpty());
    EXPECT_TRUE(s.LocalDayList.isEmpty());
}

TEST_F(LocalDaysTest, WrongZoneLeavesTheTablesAndSaysSo)
{
    dayLines << header(kWinter, 0) << interval(kWinter, 0, 0, 1440);
    s.LocalDays.resize(1); // a day built before
    const QStringList kept = local();
    s.Zone = -200;
    build(false);
    EXPECT_EQ(local(), kept);
    EXPECT_EQ(dddtest::textsOf(s.Messages), QStringList({"Pogrešno definirana vremenska zona!"}));
}

TEST_F(LocalDaysTest, IntervalsAreTiedToTheUseThatContainsThemAcrossMidnight)
{
    s.Zone = 0;
    const QDate d = kWinter;
    // The first use runs over midnight; an interval after midnight belongs to it, not to the later use.
    s.VehiclesUsed << vehicle("ZG1234AB", at(d, 1320), at(d.addDays(1), 120))
                   << vehicle("RI555CC", at(d.addDays(1), 600), at(d.addDays(1), 700));
    dayLines << header(d, 0) << interval(d, 3, 1320, 1440) << header(d.addDays(1), 0)
             << interval(d.addDays(1), 3, 0, 120) << interval(d.addDays(1), 2, 600, 700);
    build(true);
    EXPECT_EQ(summary(s), QStringList({"10.01. km 0 sums 0,0,0,120,0,0,0,0 zone 0", "1320-1440 a3 ZG1234AB z0",
                                       "11.01. km 0 sums 0,0,100,120,120,120,120,0 zone 0", "0-120 a3 ZG1234AB z0",
                                       "600-700 a2 RI555CC z0"}));
    EXPECT_EQ(s.Registrations, QStringList({"ZG1234AB", "RI555CC"}));
    EXPECT_TRUE(s.Messages.isEmpty());

    // A use that ends in the day's last minute holds the interval that ends at midnight.
    s.VehiclesUsed = {vehicle("ZG9", at(d, 1200), at(d, 1439.5)), vehicle("RI1", at(d, 10), at(d, 20))};
    dayLines = {header(d, 0), interval(d, 3, 1320, 1440)};
    build(true);
    EXPECT_TRUE(local().at(1).contains("||ZG9||"));
    EXPECT_TRUE(s.Messages.isEmpty());

    // One registration in the whole file holds only the intervals within its uses.
    s.VehiclesUsed = {vehicle("ZG1234AB", at(d, 0), at(d, 1))};
    dayLines << header(d.addDays(1), 0) << interval(d.addDays(1), 2, 600, 700);
    build(true);
    EXPECT_TRUE(local().at(1).contains("||N/A||"));
    EXPECT_TRUE(local().last().contains("||N/A||"));
    EXPECT_TRUE(s.Messages.isEmpty());
}

// Intervals no vehicle use holds (days before the oldest use record) keep "N/A" quietly, and so does time
// with the card out (entered by hand) within a use; an interval that reaches past a use's end is not that use's.
TEST_F(LocalDaysTest, IntervalsNoUseHoldsHaveNoVehicle)
{
    s.Zone = 0;
    const QDate d = kWinter;
    s.VehiclesUsed << vehicle("ZG1", at(d, 300), at(d, 700)) << vehicle("RI2", at(d, 800), at(d, 900));
    dayLines << header(d, 0) << interval(d, 3, 100, 200) << interval(d, 3, 600, 700)
             << interval(d, 2, 300, 400, "0||1||1") << interval(d, 0, 800, 901);
    build(true);
    EXPECT_TRUE(s.Messages.isEmpty());
    EXPECT_EQ(summary(s), QStringList({"10.01. km 0 sums 101,0,100,200,100,100,100,0 zone 0", "100-200 a3 N/A z0",
                                       "600-700 a3 ZG1 z0", "300-400 a2 N/A z0", "800-901 a0 N/A z0"}));
}

// A use the card never closed shows no end, and ties intervals only up to where the decoder found it ended.
TEST_F(LocalDaysTest, AnOpenUseTiesIntervalsUpToItsEnd)
{
    s.Zone = 0;
    const QDate d = kWinter;
    s.VehiclesUsed << "ZG1||25||" + FormatFieldNumber(at(d, 480)) + "||||1000||"
                   << vehicle("RI2", at(d.addDays(2), 600), at(d.addDays(2), 700));
    s.VehicleUseEnds = {at(d, 1000), at(d.addDays(2), 700)};
    dayLines << header(d, 0) << interval(d, 3, 480, 1000) << header(d.addDays(1), 0)
             << interval(d.addDays(1), 0, 0, 1440);
    build(true);
    EXPECT_EQ(local().at(1).split("||").at(9), "ZG1");
    EXPECT_EQ(local().last().split("||").at(9), "N/A");
    EXPECT_EQ(s.LocalVehicles.first(), "ZG1||25||" + FormatFieldNumber(at(d, 480)) + "||||1000||");
}

TEST_F(LocalDaysTest, VehicleTimesMoveToLocalTime)
{
    s.VehiclesUsed << vehicle(" ZG1 ", at(kSummer, 600), at(kWinter, 600));
    build(true);
    const QStringList f = s.LocalVehicles.first().split("||");
    EXPECT_EQ(f[0], "ZG1");
    EXPECT_NEAR(ReadFieldNumber(f[2]), at(kSummer, 720), 1e-6); // +1 zone, +1 summer
    EXPECT_NEAR(ReadFieldNumber(f[3]), at(kWinter, 660), 1e-6);
}

TEST(DriverMatchScore, CountsNameBirthDateAndCard)
{
    const double birth = text::dayNumber(QDate(1975, 3, 14));
    struct Case {
        const char *name;
        double birth;
        const char *card;
        int score;
    } cases[] = {
        {"Horvat Ivan", birth, "HR12345678901234", 3},
        {"IVAN HORVAT", birth, "hr12345678901299", 3}, // other order, case, the 15th and 16th characters
        {"Horvat Ivan", birth + 0.5, "", 2},           // the time of the stored date does not count
        {"Horvat Ivan", 0, "HR12345678901234", 2},     // no stored birth date
        {"Horvat Ivo", birth, "HR12345678901234", 2},
        {"Horvat Ivo", birth, "HR99", 1},
        {"Horvat Ivo", 0, "", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriverMatchScore(c.name, c.birth, c.card, "Horvat", "Ivan", birth, "HR12345678901234"), c.score)
            << c.name << " " << c.card;
    // A card without a birth date matches nobody's missing one.
    EXPECT_EQ(DriverMatchScore("X", 0, "", "Y", "Z", 0, "HR1"), 0);
}

} // namespace
