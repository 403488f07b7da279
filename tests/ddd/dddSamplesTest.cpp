// Real first-generation driver-card downloads, checked against values read from their bytes.
#include "ddd/core/dddFunctions.h"
#include "platform/text/dayNumber.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/support/testPaths.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// What a sample decodes to. The index holds positions into the bytes, so the two belong together:
// a later EfDataOf call needs both. Fields of an EF that the card lacks keep their defaults.
struct Decoded {
    QByteArray bytes;
    QStringList index;
    int cardType = kNoCardType;
    DriverIdentification id;
    QStringList vehicles;
    int days = 0;
    double firstDay = 0;
    double lastDay = 0;
    QString totals;
    QStringList dayDates;
    QStringList dayLines;
};

// Loads and decodes a sample; false when the sample is not there.
bool decodeSample(const char *name, Decoded &d)
{
    const QString dir = samplesDir();
    const QString path = dir + "/ddd/" + name;
    if (dir.isEmpty() || !QFileInfo::exists(path))
        return false;
    d.bytes = LoadFileBytes(path);
    // The index has to be filled before the lookups below, which find an EF through its lines.
    d.cardType = IndexCardDownload(d.index, d.bytes);
    if (const auto data = EfDataOf(d.index, d.bytes, kFidIdentification))
        ParseDriverIdentification(*data, d.id);
    // The vehicle rows are read ahead of the activity data because ParseDriverActivity gets them
    // as an argument; in the other order it would be handed an empty list.
    if (const auto data = EfDataOf(d.index, d.bytes, kFidVehiclesUsed))
        ParseVehiclesUsed(*data, d.vehicles);
    if (const auto data = EfDataOf(d.index, d.bytes, kFidDriverActivityData)) {
        CardTotals totals;
        std::vector<CardUtcDay> days;
        d.days = ParseDriverActivity(*data, d.firstDay, d.lastDay, d.vehicles, totals, days);
        d.totals = dddtest::totalsText(totals);
        d.dayDates = dddtest::dayDatesOf(days);
        d.dayLines = dddtest::dayLinesOf(days);
    }
    return true;
}

// A moment as a day number with the time of day as its fraction: 04:58:55 is 17935 seconds, so it
// adds 17935 / 86400 to the number of the day.
double daysOf(QDate date, int hour = 0, int minute = 0, int second = 0)
{
    return text::dateTimeToDays(date, QTime(hour, minute, second));
}

QString fmt(double days) { return FormatFieldNumber(days); }

// The interval lines that follow the header of a day.
QStringList linesOfDay(const Decoded &d, QDate day)
{
    QStringList lines;
    // The closing separator keeps a day number from matching a longer one that starts with the
    // same digits.
    const QString header = "0||" + QString::number(text::dayNumber(day)) + "||";
    qsizetype i = 0;
    while (i < d.dayLines.size() && !d.dayLines.at(i).startsWith(header))
        ++i;
    // The first step passes the header itself. When the day is not found, the index already equals
    // the size, the step moves it beyond, and the list stays empty.
    for (++i; i < d.dayLines.size() && d.dayLines.at(i).startsWith("1||"); ++i)
        lines << d.dayLines.at(i);
    return lines;
}

QString headerOfDay(const Decoded &d, QDate day)
{
    // A day without a header gives an empty string, so the comparison in the test fails with a
    // readable difference.
    const QString header = "0||" + QString::number(text::dayNumber(day)) + "||";
    for (const QString &line : d.dayLines) {
        if (line.startsWith(header))
            return line;
    }
    return QString();
}

TEST(DddSamples, SpanishCard2007)
{
    Decoded d;
    if (!decodeSample("card-gen1-es-2007.ddd", d))
        GTEST_SKIP() << "sample card-gen1-es-2007.ddd not present";

    EXPECT_EQ(d.cardType, kDriverCardType);
    EXPECT_EQ(d.index.size(), 13); // every data record; the signatures are not indexed
    EXPECT_EQ(d.index.first(), "0002||6||25||EF ICC");
    // The length 13780 is two pointers of two bytes each and a cyclic buffer of 13776 bytes.
    EXPECT_TRUE(d.index.contains("0504||3634||13780||EF Driver Activity Data"));
    EXPECT_FALSE(EfDataOf(d.index, d.bytes, kFidDrivingLicenceInfo).has_value());

    EXPECT_EQ(d.id.nation, 15);
    EXPECT_EQ(d.id.cardNumber, "E22396565Q000000");
    EXPECT_EQ(d.id.authority, "D.G. TRANSPORTES DE MURCIA");
    EXPECT_EQ(d.id.surname, QString::fromUtf8("MIÑANO MORENO"));
    EXPECT_EQ(d.id.firstNames, "DIEGO ANTONIO");
    EXPECT_EQ(d.id.birthDate, text::dayNumber(QDate(1947, 12, 30)));
    EXPECT_EQ(d.id.issueDate, daysOf(QDate(2006, 2, 8)));
    EXPECT_EQ(d.id.validFrom, daysOf(QDate(2006, 2, 7)));
    EXPECT_EQ(d.id.expiry, daysOf(QDate(2011, 2, 7)));
    EXPECT_EQ(d.id.language, "es");

    ASSERT_EQ(d.vehicles.size(), 115);
    // The row reads registration, nation, first use, last use and the two odometers. Their
    // difference, 1353 - 1004 = 349 km, is also the third field in the header of that day below.
    EXPECT_EQ(d.vehicles.first(), "4479FFK||15||" + fmt(daysOf(QDate(2006, 9, 22), 4, 58, 55)) + "||"
                                      + fmt(daysOf(QDate(2006, 9, 22), 20, 3, 33)) + "||1004||1353");

    // The span from 22.9.2006 to 20.2.2007 covers 152 calendar days, so 115 shows that days
    // without a record are not filled in.
    EXPECT_EQ(d.days, 115);
    EXPECT_EQ(d.dayDates.size(), 115);
    EXPECT_EQ(d.firstDay, text::dayNumber(QDate(2006, 9, 22)));
    EXPECT_EQ(d.lastDay, text::dayNumber(QDate(2007, 2, 20)));
    EXPECT_TRUE(d.totals.endsWith("||26427"));

    // 22.9.2006: card out until 04:58 (not counted), work and driving in the vehicle used
    // 04:58:55-20:03:33, card out again from 20:03 (counted as other work, not listed).
    EXPECT_EQ(headerOfDay(d, QDate(2006, 9, 22)), "0||38982||349||0||0||696||446");
    const QStringList first = linesOfDay(d, QDate(2006, 9, 22));
    ASSERT_EQ(first.size(), 21);
    // The interval is given in minutes of the day and again as day numbers with a fraction. The
    // divisor is written 1440.0 because an integer division would turn 298 / 1440 into 0.
    EXPECT_EQ(first.first(),
              "1||2||298||318||0||0||0||" + fmt(38982 + 298 / 1440.0) + "||" + fmt(38982 + 318 / 1440.0));
    EXPECT_TRUE(first.last().startsWith("1||2||1197||1203||0||0||0||"));
}

TEST(DddSamples, RussianCard2016)
{
    Decoded d;
    if (!decodeSample("card-gen1-ru-2016.ddd", d))
        GTEST_SKIP() << "sample card-gen1-ru-2016.ddd not present";

    EXPECT_EQ(d.cardType, kDriverCardType);
    EXPECT_EQ(d.index.size(), 16);
    EXPECT_EQ(d.id.nation, 43);
    EXPECT_EQ(d.id.cardNumber, "RUD0000017954600");
    EXPECT_EQ(d.id.authority, "RusAutoCard");
    EXPECT_EQ(d.id.surname, "Agafontsev");
    EXPECT_EQ(d.id.firstNames, "Nikolay");
    EXPECT_EQ(d.id.birthDate, text::dayNumber(QDate(1969, 4, 27)));
    // This card expires at the last second of a day, so the value has a fraction and is compared
    // as a floating-point number, unlike the whole dates of the other card.
    EXPECT_DOUBLE_EQ(d.id.expiry, daysOf(QDate(2017, 9, 22), 23, 59, 59));

    const auto download = EfDataOf(d.index, d.bytes, kFidCardDownload);
    ASSERT_TRUE(download.has_value());
    double lastDownload = 0;
    // EF Card Download is read here as one TimeReal, the time of the last download.
    ASSERT_TRUE(ReadTimeReal(*download, lastDownload));
    EXPECT_DOUBLE_EQ(lastDownload, daysOf(QDate(2016, 1, 17), 2, 42, 26));

    const auto licenceData = EfDataOf(d.index, d.bytes, kFidDrivingLicenceInfo);
    ASSERT_TRUE(licenceData.has_value());
    DrivingLicenceInfo licence;
    ASSERT_TRUE(ParseDrivingLicenceInfo(*licenceData, licence));
    EXPECT_EQ(licence.authority, "GIBDD 0117");
    EXPECT_EQ(licence.nation, 43);
    EXPECT_EQ(licence.licenceNumber, "66 AB 391515");

    ASSERT_EQ(d.vehicles.size(), 25);
    EXPECT_EQ(d.vehicles.first(), "B018BP196||43||" + fmt(daysOf(QDate(2015, 4, 7), 2, 57, 56)) + "||"
                                      + fmt(daysOf(QDate(2015, 4, 7), 12, 34, 31)) + "||95318||95677");

    EXPECT_EQ(d.days, 46);
    EXPECT_EQ(d.firstDay, text::dayNumber(QDate(2015, 4, 7)));
    EXPECT_EQ(d.lastDay, text::dayNumber(QDate(2016, 1, 12)));
    EXPECT_TRUE(d.totals.endsWith("||13416"));

    // 12.1.2016, vehicle used 01:44:23-22:19:06: 36 changes, 34 of them within the use.
    EXPECT_EQ(headerOfDay(d, QDate(2016, 1, 12)), "0||42381||1060||109||1||352||874");
    const QStringList last = linesOfDay(d, QDate(2016, 1, 12));
    ASSERT_EQ(last.size(), 34);
    // The listed intervals stay inside the vehicle use: the first starts at minute 104 (01:44) and
    // the last ends at minute 1339 (22:19).
    EXPECT_TRUE(last.first().startsWith("1||2||104||113||0||0||0||"));
    EXPECT_TRUE(last.last().startsWith("1||2||1338||1339||0||0||0||"));
}

} // namespace
