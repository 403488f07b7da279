// What a driver card records reaches the database: builder-made cards and a real one stored through the
// store into a real database, the stored minutes compared with the card's own UTC day sums.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <vector>

#include <gtest/gtest.h>

using namespace dddtest;

namespace {

// Adds the driver; no other question comes up for a first import.
struct AddingDriver : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

using Minutes = std::array<qint64, 4>; // rest, availability, other work, driving

QStringList rows(const QString &sql)
{
    QStringList result;
    DataModule1->QueryList(sql, "||", result);
    return result;
}

// Loads the file as the import window does and stores it into the open database.
struct StoredCard {
    CardImport import;
    CardStoreOutcome outcome = CardStoreOutcome::Failed;

    StoredCard(const QString &file, int zone)
    {
        CardImportOptions options;
        options.zone = zone;
        options.moveFile = false;
        options.fromLastStored = false;
        import.Zone = zone;
        if (!LoadCardFile(import, file, options))
            return;
        AddingDriver answers;
        outcome = StoreCardImport(*DataModule1, import, options, answers).outcome;
    }

    // The card's own day sums, over all its UTC days.
    Minutes cardSums() const
    {
        Minutes sums{};
        for (const QString &line : dddtest::dayLinesOf(import))
            if (line.startsWith("0||"))
                for (int a = 0; a < 4; ++a)
                    sums[a] += line.split("||").at(3 + a).toLongLong();
        return sums;
    }
};

Minutes storedIntervalMinutes()
{
    Minutes sums{};
    for (const QString &row : rows("SELECT TAKT, SUM(TDO-TOD) FROM SATIUNOS GROUP BY TAKT"))
        sums[row.section("||", 0, 0).toInt()] = row.section("||", 1, 1).toLongLong();
    return sums;
}

Minutes storedDayMinutes()
{
    const QStringList f = rows("SELECT SUM(S1), SUM(S2), SUM(S3), SUM(S4) FROM DUNOS").value(0).split("||");
    return {f.value(0).toLongLong(), f.value(1).toLongLong(), f.value(2).toLongLong(), f.value(3).toLongLong()};
}

// Stored minutes per vehicle: the registration, "N/A" for vehicle -1 (a stored id that is neither shows empty).
QStringList minutesPerVehicle()
{
    return rows("SELECT CASE WHEN S.IDVOZILO=-1 THEN 'N/A' ELSE V.OZNAKA END, SUM(S.TDO-S.TOD) FROM SATIUNOS S "
                "LEFT JOIN VOZILO V ON V.IDVOZ=S.IDVOZILO GROUP BY 1 ORDER BY 1");
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString file = QDir(dir.path()).filePath("built.ddd");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    return file;
}

const Change kOutUnknown{Rest, 0, 1, 0};

Change out(int activity, int minute, bool known) { return {activity, minute, 1, known ? 1 : 0}; }

// A card whose days reach back before its vehicle records: ten working days 06:00-11:40 with the card in,
// out the rest of the day (activity unknown), and vehicle records only from the eighth day.
QByteArray cardOlderThanItsVehicles(QDate first)
{
    QList<QByteArray> days;
    QByteArray vehicles;
    for (int d = 0; d < 10; ++d) {
        const QDate day = first.addDays(d);
        days << dayRecord(day, 30, {kOutUnknown, {Driving, 360}, {OtherWork, 600}, out(Rest, 700, false)});
        if (d >= 7)
            vehicles += vehicleRecord(1000 + 30 * d, 1030 + 30 * d, timeReal(day, 6), timeReal(day, 11, 40), 25, "ZG1");
    }
    return driverCardFileOf(vehicles, days);
}

TEST(StoredMinutes, EveryMinuteRecordedWithTheCardInOrByHandIsStored)
{
    ScriptedPrompts prompts;
    const QDate d0(2024, 1, 8), d1 = d0.addDays(1);
    const struct {
        const char *name;
        QByteArray file;
        int zone;
        Minutes cardOutUnknown; // summed by the card, but not an interval of the driver's
        int days;
        QStringList perVehicle;
    } cases[] = {
        {"vehicle records begin a week after the first day",
         cardOlderThanItsVehicles(d0),
         0,
         {740 * 9, 0, 0, 0}, // the newest day ends at its last change
         10,
         {"N/A||2380", "ZG1||1020"}},
        // In the vehicle 20:00-08:20 over midnight; local time cuts the night at midnight too.
        {"a vehicle use across midnight",
         driverCardFileOf(vehicleRecord(1000, 1300, timeReal(d0, 20), timeReal(d1, 8, 20), 25, "ZG1"),
                          {dayRecord(d0, 100, {kOutUnknown, {Driving, 1200}}),
                           dayRecord(d1, 200, {{Driving, 0}, {Rest, 300}, {OtherWork, 400}, out(Rest, 500, false)})}),
         1,
         {}, // the card out from 20:00 begins d0; d1 ends at its last change
         2,
         {"ZG1||740"}},
        // Still in the vehicle at the download: the use holds everything up to the card's last change, also
        // after the card was out for a minute at 16:40; the file names no download, so its records end there.
        {"an open use at the download",
         driverCardFileOf(vehicleRecord(1000, kNoOdometer, timeReal(d0, 8), kOpenUse, 25, "ZG1"),
                          {dayRecord(d0, 100, {kOutUnknown, {Driving, 480}, {Rest, 1000}}),
                           dayRecord(d1, 200, {{Rest, 0}, {Driving, 300}, out(Rest, 1000, false), {OtherWork, 1001}})}),
         0,
         {1, 0, 0, 0},
         2,
         {"ZG1||1960"}},
        // The morning of the second day entered by hand before the card went in at 12:00.
        {"a manual entry with the card out",
         driverCardFileOf(vehicleRecord(1000, 1100, timeReal(d0, 0), timeReal(d0, 10), 25, "ZG1")
                              + vehicleRecord(1100, 1300, timeReal(d1, 12), timeReal(d1, 23, 59, 30), 25, "RI2"),
                          {dayRecord(d0, 100, {{Rest, 0}, {Driving, 360}, out(Rest, 600, false)}),
                           dayRecord(d1, 200,
                                     {out(Rest, 0, true),
                                      out(OtherWork, 480, true),
                                      out(Availability, 600, true),
                                      {Driving, 720},
                                      {Rest, 1000}})}),
         0,
         {840, 0, 0, 0},
         2,
         {"N/A||720", "RI2||280", "ZG1||600"}},
        // The last change at 23:59 in a use that ends in that minute; the file names no download, so the rest
        // from it is no record.
        {"a last change at 23:59",
         driverCardFileOf(vehicleRecord(1000, 1400, timeReal(d0, 0), timeReal(d0, 23, 59, 40), 25, "ZG1"),
                          {dayRecord(d0, 400, {{Rest, 0}, {Driving, 600}, {Rest, 1439}})}),
         0,
         {},
         1,
         {"ZG1||1439"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase db;
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        QTemporaryDir work;
        const StoredCard card(writeFile(work, c.file), c.zone);
        ASSERT_EQ(card.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();

        Minutes expected = card.cardSums();
        for (int a = 0; a < 4; ++a)
            expected[a] -= c.cardOutUnknown[a];
        EXPECT_EQ(storedIntervalMinutes(), expected);
        EXPECT_EQ(storedDayMinutes(), expected);
        EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DUNOS"), c.days);
        EXPECT_EQ(minutesPerVehicle(), c.perVehicle);
        // Each day's first and last minutes follow from its intervals.
        EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DUNOS D WHERE M1 IS DISTINCT FROM (SELECT MIN(TOD) "
                                        "FROM SATIUNOS WHERE IDDUNOS=D.IDD) OR M2 IS DISTINCT FROM (SELECT MAX(TDO) "
                                        "FROM SATIUNOS WHERE IDDUNOS=D.IDD)"),
                  0);
    }
}

// A week around a clock change, with the card in all the time (zone +1): the local day of the spring change
// holds 23 hours, that of the autumn change 25, every whole day between 24, and nothing is lost or added.
TEST(StoredMinutes, TheDayOfAClockChangeHoldsTheHoursThatPassed)
{
    ScriptedPrompts prompts;
    const struct {
        const char *name;
        QDate change;
        qint64 changeDay;
    } cases[] = {
        {"spring", QDate(2024, 3, 31), 23 * 60},
        {"autumn", QDate(2024, 10, 27), 25 * 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> days;
        for (int d = -3; d <= 3; ++d)
            days << dayRecord(c.change.addDays(d), 100,
                              {{Rest, 0}, {Driving, 420}, {OtherWork, 600}, {Availability, 700}, {Rest, 720}});
        TempDatabase db;
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        QTemporaryDir work;
        const StoredCard card(writeFile(work, driverCardFileOf(vehicleRecord(1000, 1700, timeReal(c.change.addDays(-3)),
                                                                             timeReal(c.change.addDays(4)), 25, "ZG1"),
                                                               days)),
                              1);
        ASSERT_EQ(card.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();

        EXPECT_EQ(storedIntervalMinutes(), card.cardSums());
        EXPECT_EQ(storedDayMinutes(), card.cardSums());
        // The local days between the partial first and last one.
        QStringList expected, stored;
        for (int d = -2; d <= 2; ++d) {
            const QDate day = c.change.addDays(d);
            expected << QString::number(text::dayNumber(day)) + "||"
                            + QString::number(day == c.change ? c.changeDay : 1440);
        }
        for (const QString &row : rows("SELECT CAST(DATUM AS DATE), S1+S2+S3+S4 FROM DUNOS ORDER BY DATUM"))
            stored << row;
        // The newest day ends at its last change (12:00 UTC): nothing of the next local day is recorded.
        ASSERT_EQ(stored.size(), 7);
        EXPECT_EQ(stored.mid(1, 5), expected);
        // The day's lines run from 00:00 to 24:00.
        QStringList changeDayLines;
        for (const QString &row : rows("SELECT S.TOD, S.TDO FROM SATIUNOS S JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE "
                                       "CAST(D.DATUM AS DATE)='"
                                       + c.change.toString(Qt::ISODate) + "' ORDER BY S.DT1"))
            changeDayLines << row;
        ASSERT_FALSE(changeDayLines.isEmpty());
        EXPECT_EQ(changeDayLines.first().section("||", 0, 0), "0");
        EXPECT_EQ(changeDayLines.last().section("||", 1, 1), "1440");
    }
}

// The Spanish card's last day record, 20.02.2007, ends in its open vehicle use: the card was out 17:54-17:55 UTC
// and its last change is at 17:55. The file names no download (no EF Card Download), so the records end at that
// change: the last stored interval is the rest up to 17:54 UTC (18:54 local), and no local day 21.02. is stored.
TEST(StoredMinutes, TheSpanishSampleStoresEveryLocalDayItsRecordsReach)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    QTemporaryDir work;
    const QString file = copySample("card-gen1-es-2007.ddd", work.path());
    if (file.isEmpty())
        GTEST_SKIP() << "sample downloads not present";
    const StoredCard card(file, 1);
    ASSERT_EQ(card.outcome, CardStoreOutcome::Stored) << prompts.messages.join("\n").toStdString();

    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DUNOS"), 115);
    EXPECT_EQ(rows("SELECT CAST(DATUM AS DATE), M1, M2 FROM DUNOS ORDER BY DATUM DESC ROWS 1"),
              QStringList({QString::number(text::dayNumber(QDate(2007, 2, 20))) + "||0||1134"}));
    // Its vehicle is the use still open at the download.
    EXPECT_EQ(rows("SELECT TOD, TDO, TAKT, SUBSTRING(CAST(DT1 AS VARCHAR(24)) FROM 1 FOR 16), V.OZNAKA FROM "
                   "SATIUNOS S JOIN VOZILO V ON V.IDVOZ=S.IDVOZILO ORDER BY DT1 DESC ROWS 1"),
              QStringList({"1097||1134||0||2007-02-20 18:17||4479FFK"}));
    // The card never records driving with the card out: every minute of driving is stored.
    EXPECT_EQ(storedIntervalMinutes()[Driving], card.cardSums()[Driving]);
    EXPECT_EQ(storedDayMinutes(), storedIntervalMinutes());
}

} // namespace
