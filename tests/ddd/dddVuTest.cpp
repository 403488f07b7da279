// Vehicle-unit downloads: the sample decoded and checked against values read from its bytes by hand,
// damaged and cut copies of it, a second-generation block, and the workbook read back.
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vuDownload.h"
#include "ddd/core/vuExport.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/ddd/vuFileBuilder.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Where the sample's blocks start (76 01 at 0, thirty 76 02 of 144 bytes from 721, 76 03 at 5041, 76 04 at
// 7507, 76 05 at 99799).
constexpr qsizetype kFirstDay = 721;
// The thirty day blocks end here: 721 + 30 * 144 = 5041.
constexpr qsizetype kEvents = 5041;
constexpr qsizetype kSpeed = 7507;
// This follows from the size of the speed block: 7507 + 2 bytes of header + 2 of count + 1440 * 64
// + 128 of signature = 99799. Each of the 1440 entries is a four-byte time with 60 speeds.
constexpr qsizetype kTechnical = 99799;

// Gives empty bytes when the sample is not there, which NEED_SAMPLE turns into a skipped test. A
// file that is there but cannot be read throws from LoadFileBytes and fails the test instead.
QByteArray sample()
{
    const QString path = samplePath(QStringLiteral("vu-gen1-es-2023.ddd"));
    return path.isEmpty() ? QByteArray() : LoadFileBytes(path);
}

// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body;
// inside a helper only the helper would end and the test would run on.
#define NEED_SAMPLE(bytes)                                                                                             \
    if ((bytes).isEmpty())                                                                                             \
    GTEST_SKIP() << "sample download not present"

TEST(VuDownload, SampleDecodesWithEveryCountCheckedAgainstItsBytes)
{
    const QByteArray bytes = sample();
    NEED_SAMPLE(bytes);
    const VuDownload vu = ParseVuDownload(bytes);
    // Checked first, and printed when it fails: after damage the later blocks are not read, and
    // the message explains the counts that then go wrong below.
    EXPECT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
    EXPECT_FALSE(vu.secondGeneration);

    EXPECT_EQ(vu.overview.vin, "VNE6236P70M028245");
    EXPECT_EQ(vu.overview.registration, "4449KCW");
    EXPECT_EQ(vu.overview.periodBegin, dddtest::timeReal(QDate(2022, 4, 19)));
    EXPECT_EQ(vu.overview.periodEnd, dddtest::timeReal(QDate(2023, 4, 28), 15, 37, 14));
    ASSERT_EQ(vu.overview.locks.size(), 1);
    EXPECT_EQ(vu.overview.locks[0].companyName, "AUTOCARES CIUDAD LINEAL, SA");
    EXPECT_EQ(vu.overview.locks[0].lockIn, dddtest::timeReal(QDate(2017, 9, 14), 8, 21, 54));

    ASSERT_EQ(vu.days.size(), 30);
    EXPECT_EQ(vu.days.first().odometerAtMidnight, 185834u);
    EXPECT_EQ(vu.days.last().odometerAtMidnight, 188909u);
    // The day keeps the raw time from the block, here one second before midnight, and is not
    // rounded to a date.
    EXPECT_EQ(vu.days.first().day, dddtest::timeReal(QDate(2023, 3, 29), 23, 59, 59));

    EXPECT_EQ(vu.faults.size(), 0);
    ASSERT_EQ(vu.events.size(), 25);
    EXPECT_EQ(vu.events[0].type, 0x04);
    EXPECT_EQ(vu.events[0].purpose, 0x01);
    ASSERT_EQ(vu.overspeeds.size(), 8);
    EXPECT_EQ(vu.overspeeds[0].type, 0x07);
    EXPECT_EQ(vu.overspeeds[0].maxSpeed, 103);

    // These are 1440 recorded minutes and not one calendar day: the first begins on 25 April at
    // 06:03 and the last on 28 April at 15:34.
    ASSERT_EQ(vu.speedBlocks.size(), 1440);
    EXPECT_EQ(vu.speedBlocks[0].begin, dddtest::timeReal(QDate(2023, 4, 25), 6, 3));
    EXPECT_EQ(vu.speedBlocks[0].speeds[0], 77);
    EXPECT_EQ(vu.speedBlocks[0].speeds[59], 34);
    EXPECT_EQ(vu.speedBlocks.last().begin, dddtest::timeReal(QDate(2023, 4, 28), 15, 34));

    EXPECT_EQ(vu.technical.manufacturerName, "Continental Automotive GmbH");
    ASSERT_EQ(vu.technical.calibrations.size(), 5);
    const VuCalibration &c = vu.technical.calibrations[0];
    EXPECT_EQ(c.purpose, 1);
    EXPECT_EQ(c.workshopName, "KITLERCOCENTRO SL");
    EXPECT_EQ(c.wConstant, 8573);
    // The circumference stays in the unit of the file, eighths of a millimetre; the lists turn
    // 25976 into 3247 mm.
    EXPECT_EQ(c.tyreCircumference, 25976);
    EXPECT_EQ(c.tyreSize, "295 80R22.5");
    EXPECT_EQ(c.authorisedSpeed, 100);
}

TEST(VuDownload, ListsAndSpeedDaysOfTheSample)
{
    const QByteArray bytes = sample();
    NEED_SAMPLE(bytes);
    const VuDownload vu = ParseVuDownload(bytes);
    const VuLists lists = BuildVuLists(vu);
    EXPECT_EQ(lists.general.first(), "Vozilo ID:||VNE6236P70M028245");
    // Two heading rows come before the thirty days, so index 2 is the first day. The same rows
    // reach the workbook, where that day stands in row 3.
    EXPECT_EQ(lists.odometers.size(), 2 + 30);
    EXPECT_EQ(lists.odometers[2], "29.03.2023. 23:59:59||185834");
    EXPECT_EQ(lists.insertions.count(QStringLiteral("")), 30); // one gap and one dated heading per day
    EXPECT_TRUE(lists.insertions.contains("0||Datum 27.04.2023. 23:59:59"));
    EXPECT_TRUE(lists.technical.contains("Opseg gume l:||25976 *1/8mm = 3247 mm"));
    EXPECT_TRUE(lists.events.contains("Broj:||25"));
    EXPECT_TRUE(lists.overspeeds.contains("Maksimalna brzina:||103 km/h"));

    const QList<VuSpeedDay> speedDays = GroupVuSpeed(vu);
    ASSERT_EQ(speedDays.size(), 4); // 25 to 28 April
    // The rows of all days are added up to show that grouping by date neither loses nor doubles a
    // minute.
    int blocks = 0;
    for (const VuSpeedDay &day : speedDays)
        blocks += int(day.rows.size());
    EXPECT_EQ(blocks, 1440);
    const VuSpeedRow &first = speedDays[0].rows[0];
    // The minute counts from midnight, so 06:03 is 363. The minute starts at 77 km/h and ends at
    // 34, while its extremes are 84 and 19: they have to come from all 60 speeds, not from the two
    // ends.
    EXPECT_EQ(first.minuteOfDay, 6 * 60 + 3);
    EXPECT_EQ(first.maxSpeed, 84);
    EXPECT_EQ(first.minSpeed, 19);
}

TEST(VuDownload, TimesZeroOrWithTheTopBitAreUndefinedAndTheTyreKeepsWholeMillimetres)
{
    QByteArray bytes = sample();
    // The block header takes 2 bytes and the unit's own data 137, the last of them the number of
    // calibrations, so the first calibration starts behind both.
    NEED_SAMPLE(bytes);
    // The first calibration: L = 3 eighths of a millimetre, its old time 0, its new time with the top bit.
    const qsizetype calibration = kTechnical + 2 + 137;
    // Each replacement is as long as what it replaces, so the following offsets stay valid. Three
    // eighths are 0.375 mm, which the list shows as 0.
    bytes.replace(calibration + 131, 2, dddtest::bigEndian(3, 2));
    bytes.replace(calibration + 155, 4, dddtest::bigEndian(0, 4));
    bytes.replace(calibration + 159, 4, dddtest::bigEndian(0x80000001u, 4));
    const VuLists lists = BuildVuLists(ParseVuDownload(bytes));
    EXPECT_TRUE(lists.technical.contains("Opseg gume l:||3 *1/8mm = 0 mm"));
    EXPECT_TRUE(lists.technical.contains("Staro vrijeme:||nedefinirano"));
    EXPECT_TRUE(lists.technical.contains("Novo vrijeme:||nedefinirano"));
}

// A damaged copy of the sample: never a crash, a message naming the block and its offset, and the blocks
// before the damage kept.
TEST(VuDownload, DamagedAndCutFilesStopWithAMessageAndKeepWhatCameBefore)
{
    const QByteArray whole = sample();
    NEED_SAMPLE(whole);
    // One way to damage the sample and what has to survive it. The function gets its own copy of
    // the bytes, so the cases do not affect each other.
    struct Case {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
        const char *message; // empty: no message
        int days;
        bool events;
        int speedBlocks;
    };
    // The offsets in the messages come from the block positions: the third day starts at 721 + 2 *
    // 144 = 1009. The day count sits behind the header, a four-byte time and a three-byte
    // odometer, hence + 2 + 7. A block that fails adds nothing, so events that overrun leave
    // eventsPresent false, while the thirty days before them stay.
    const Case cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }, "", 0, false, 0},
        {"not a download", [](QByteArray) { return QByteArray("PK\x03\x04 something else"); }, "nije preuzimanje", 0,
         false, 0},
        {"cut inside the overview", [](QByteArray b) { return b.left(300); }, "Blok 76 01 na poziciji 0", 0, false, 0},
        {"cut inside the third day", [](QByteArray b) { return b.left(kFirstDay + 2 * 144 + 50); },
         "Blok 76 02 na poziciji 1009", 2, false, 0},
        {"day count past the end",
         [](QByteArray b) { return b.replace(kFirstDay + 2 + 7, 2, dddtest::bigEndian(0xFFFF, 2)); },
         "Blok 76 02 na poziciji 721", 0, false, 0},
        {"event count past the end",
         [](QByteArray b) {
             // The file has to end with the event block for this case. 255 events of 83 bytes need
             // 21165 bytes, which the speed data behind would supply, and the count would no
             // longer pass the end. The count is the second byte after the header because the
             // sample has no faults between the two counts.
             b.truncate(kSpeed);
             return b.replace(kEvents + 2 + 1, 1, dddtest::bigEndian(255, 1));
         },
         "Blok 76 03 na poziciji 5041", 30, false, 0},
        {"speed count past the end",
         [](QByteArray b) { return b.replace(kSpeed + 2, 2, dddtest::bigEndian(0xFFFF, 2)); },
         "Blok 76 04 na poziciji 7507", 30, true, 0},
        {"calibration cut", [](QByteArray b) { return b.left(kTechnical + 2 + 137 + 100); },
         "Blok 76 05 na poziciji 99799", 30, true, 1440},
        {"unknown block", [](QByteArray b) { return b.replace(kSpeed + 1, 1, dddtest::bigEndian(0x09, 1)); },
         "Nepoznat blok 76 09 na poziciji 7507", 30, true, 0},
        {"header cut after the service byte", [](QByteArray b) { return b.left(kSpeed + 1); }, "7507", 30, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VuDownload vu = ParseVuDownload(c.damage(whole));
        // The empty message needs its own branch: contains() is true for an empty text, so the
        // other check would pass with any damage.
        if (*c.message == '\0')
            EXPECT_TRUE(vu.damage.isEmpty());
        else
            EXPECT_TRUE(vu.damage.contains(QString::fromUtf8(c.message))) << vu.damage.toStdString();
        EXPECT_EQ(vu.days.size(), c.days);
        EXPECT_EQ(vu.eventsPresent, c.events);
        EXPECT_EQ(vu.speedBlocks.size(), c.speedBlocks);
        // The results are not looked at. The calls show that lists and speed days can be built
        // from a download that stopped halfway.
        BuildVuLists(vu);
        GroupVuSpeed(vu);
    }
}

// Second-generation blocks are record arrays closed by the signature array: stepped over whole.
TEST(VuDownload, SecondGenerationBlocksAreNotedAndSteppedOver)
{
    const QByteArray whole = sample();
    NEED_SAMPLE(whole);
    // A record array is a type byte, the size of one record in two bytes, their number in two
    // bytes, and then the records: 40 records of 2 bytes make 5 + 80 bytes.
    auto recordArray = [](int type, int size, int count) {
        QByteArray a = dddtest::bigEndian(quint32(type), 1) + dddtest::bigEndian(quint32(size), 2)
                       + dddtest::bigEndian(quint32(count), 2);
        return a + QByteArray(size * count, '\x11');
    };
    // Four arrays behind a 76 22 header, the last of type 08 with one 64-byte record, which is the
    // signature that ends the block. With the two header bytes the block is 2 + 9 + 8 + 85 + 69 =
    // 173 bytes.
    const QByteArray gen2Day = QByteArray("\x76\x22", 2) + recordArray(0x06, 4, 1) + recordArray(0x05, 3, 1)
                               + recordArray(0x01, 2, 40) + recordArray(0x08, 64, 1);
    // The new block takes the place of the days, events and speed, and the technical data follow
    // directly. The five calibrations below can be read only if the walk lands exactly on the end
    // of the block.
    const QByteArray mixed = whole.left(kFirstDay) + gen2Day + whole.mid(kTechnical);
    const VuDownload vu = ParseVuDownload(mixed);
    EXPECT_TRUE(vu.secondGeneration);
    EXPECT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
    EXPECT_TRUE(vu.overview.present);
    EXPECT_EQ(vu.days.size(), 0);
    EXPECT_EQ(vu.technical.calibrations.size(), 5);

    // Without its signature array the block runs to the end.
    const VuDownload cut = ParseVuDownload(whole.left(kFirstDay) + gen2Day.left(gen2Day.size() - 70));
    EXPECT_TRUE(cut.secondGeneration);
    EXPECT_TRUE(cut.damage.contains("Blok 76 22 na poziciji 721")) << cut.damage.toStdString();
    EXPECT_TRUE(cut.overview.present);
}

// A unit that writes its technical data before its events and its speed: blocks 01, 02, 02, 05, 03, 04.
struct OutOfOrder {
    // The overview and both days, which come before the technical data in every file built from
    // this struct.
    QByteArray front = vutest::overview("VIN0000000000001", "ZG1234AB", QDate(2024, 5, 1), QDate(2024, 5, 9))
                       + vutest::day(QDate(2024, 5, 6), 120000) + vutest::day(QDate(2024, 5, 7), 120450);
    QByteArray technical = vutest::technical({vutest::calibration(100, 120000, dddtest::timeReal(QDate(2023, 1, 1)),
                                                                  dddtest::timeReal(QDate(2023, 1, 1), 1))});
    // Two faults, three events, one overspeed and one time adjustment: different counts for faults
    // and events, so that mixing up the two lists shows.
    QByteArray events = vutest::eventsAndFaults(2, 3, 1, 1);
    // Five minutes from 08:00 on, so the last entry begins at 08:04.
    QByteArray speed = vutest::speed(dddtest::timeReal(QDate(2024, 5, 8), 8), 5, 80);
    // Its size is the offset of the first block behind the technical data, which the damage
    // messages have to name.
    QByteArray head() const { return front + technical; }
    QByteArray whole() const { return head() + events + speed; }
};

TEST(VuDownload, BlocksInTheUnitsOwnOrderAreAllRead)
{
    const OutOfOrder file;
    const VuDownload vu = ParseVuDownload(file.whole());
    EXPECT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
    EXPECT_TRUE(vu.overview.present);
    EXPECT_EQ(vu.days.size(), 2);
    EXPECT_EQ(vu.technical.calibrations.size(), 1);
    EXPECT_EQ(vu.faults.size(), 2);
    EXPECT_EQ(vu.events.size(), 3);
    EXPECT_EQ(vu.overspeeds.size(), 1);
    EXPECT_EQ(vu.timeAdjustments, 1);
    // An assertion and not an expectation, because the next line reads the fifth entry and must
    // not run on a shorter list.
    ASSERT_EQ(vu.speedBlocks.size(), 5);
    EXPECT_EQ(vu.speedBlocks[4].begin, dddtest::timeReal(QDate(2024, 5, 8), 8, 4));
    const VuLists lists = BuildVuLists(vu);
    EXPECT_TRUE(lists.faults.contains("Broj:||2"));
    EXPECT_TRUE(lists.events.contains("Broj:||3"));
    EXPECT_TRUE(lists.overspeeds.contains("Maksimalna brzina:||97 km/h"));
}

// After the technical data a damaged or unknown block still stops the walk, saying where; what came
// before it stays read.
TEST(VuDownload, ADamagedBlockAfterTheTechnicalDataStopsTheWalkSayingWhere)
{
    const OutOfOrder file;
    // Offset of the block that follows the technical data. The expected messages are built from it
    // and not from fixed numbers, so they stay right if the builders change their sizes.
    const qsizetype after = file.head().size();
    struct Case {
        const char *name;
        QByteArray bytes;
        QString message; // empty: no message
        int faults;
        int speedBlocks;
    };
    // The counts show where the walk stopped: an unknown block ahead of the events hides them, so
    // there are 0 faults, while damage in or behind the speed block leaves the 2 faults read. The
    // speed block one byte short gives no entries at all, not the complete ones before the cut.
    const Case cases[] = {
        {"unknown block", file.head() + vutest::block(0x09, "??") + file.events,
         QStringLiteral("Nepoznat blok 76 09 na poziciji %1").arg(after), 0, 0},
        {"events cut short", file.head() + file.events.left(100),
         QStringLiteral("Blok 76 03 na poziciji %1").arg(after), 0, 0},
        {"speed count past the end", file.head() + file.events + file.speed.left(file.speed.size() - 1),
         QStringLiteral("Blok 76 04 na poziciji %1").arg(after + file.events.size()), 2, 0},
        {"bytes that start no block", file.head() + file.events + QByteArray(3, '\0'),
         QStringLiteral("Na poziciji %1 ne počinje blok").arg(after + file.events.size()), 2, 0},
        // Technical data last and cut in their signature were always read whole.
        {"technical data last without a whole signature",
         file.front + file.events + file.speed + file.technical.chopped(60), QString(), 2, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VuDownload vu = ParseVuDownload(c.bytes);
        if (c.message.isEmpty())
            EXPECT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
        else
            EXPECT_TRUE(vu.damage.contains(c.message)) << vu.damage.toStdString();
        // Days and calibrations are the same in all cases, because both are read before the damage
        // or, in the last case, lack nothing but part of the signature.
        EXPECT_EQ(vu.days.size(), 2);
        EXPECT_EQ(vu.technical.calibrations.size(), 1);
        EXPECT_EQ(vu.faults.size(), c.faults);
        EXPECT_EQ(vu.speedBlocks.size(), c.speedBlocks);
    }
}

// A download of one event and two calibrations: the event recorded with no card inserted (the unit fills the
// card numbers with 0xFF), the first calibration made before the vehicle had a registration (code page 0xFF),
// the second with a registration in ISO 8859-2.
QByteArray unsetFieldsDownload()
{
    using dddtest::bigEndian;
    // An event takes 83 bytes: type, purpose, two times of four bytes, four card numbers of 18
    // bytes and a last byte that stays 0, so 2 + 8 + 72 + 1.
    QByteArray event(83, '\0');
    event[0] = 0x04;
    event[1] = 0x01;
    event.replace(2, 8, bigEndian(dddtest::timeReal(QDate(2024, 5, 6), 8), 4) + bigEndian(0, 4));
    // Fills all four card numbers at once, driver and co-driver at the beginning and at the end.
    event.replace(10, 72, QByteArray(72, '\xFF'));
    // The length is given because the literal holds a zero byte, at which it would otherwise end.
    // The bytes after the header say no faults and one event; behind the event come 9 bytes of
    // overspeed control, two zero counts and the signature.
    const QByteArray events =
        QByteArray("\x76\x03\x00\x01", 4) + event + QByteArray(9, '\0') + QByteArray(2, '\0') + QByteArray(128, '\0');

    // Builds a 167-byte calibration with the fields at fixed offsets. Each replacement must be
    // exactly as wide as its field, or the fields behind it move; the padded widths include the
    // code-page byte, so a registration has 13 characters at most. What is not written stays zero.
    auto calibration = [](int nation, int codePage, const QByteArray &registration, const QByteArray &card) {
        QByteArray c(167, '\0');
        c[0] = 0x02;
        c.replace(1, 36, dddtest::padded("RADIONICA", 36, 1));
        c.replace(73, 18, card);
        c.replace(95, 17, dddtest::padded("VIN0000000000001", 17));
        c[112] = char(nation);
        c.replace(113, 14, dddtest::padded(registration, 14, codePage));
        return c;
    };
    // The 18 bytes of a card number: two leading bytes and 16 characters. The list shows just the
    // characters.
    const QByteArray workshopCard = QByteArray("\x02\x1A", 2) + "HR00000000000001";
    QByteArray technical(137, ' ');
    // The last of the 137 bytes is the number of calibrations that follow.
    technical[136] = 2;
    technical += calibration(0, 0xFF, "?????????????", QByteArray(18, '\xFF'));
    technical += calibration(0x1A, 2, "ZG 123-\xC8\xA9", workshopCard);
    // The technical data come last and have no signature here; the walk still reads them without
    // reporting damage.
    return events + QByteArray("\x76\x05", 2) + technical;
}

TEST(VuDownload, FieldsTheUnitLeftUnsetShowEmptyAndRegistrationsKeepTheirCodePage)
{
    const VuDownload vu = ParseVuDownload(unsetFieldsDownload());
    ASSERT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
    const VuLists lists = BuildVuLists(vu);
    for (const char *line :
         {"Vozač kartica početak:||", "Suvozač kartica početak:||", "Vozač kartica kraj:||", "Suvozač kartica kraj:||"})
        EXPECT_TRUE(lists.events.contains(QString::fromUtf8(line))) << line;
    // The filter keeps the order of the calibrations, and the comparison allows no third line. The
    // first registration is empty although its bytes are question marks, because its code page is
    // 0xFF; in the second, the bytes C8 and A9 are Č and Š in ISO 8859-2.
    const QStringList registrations = lists.technical.filter(QStringLiteral("Registracija:||"));
    EXPECT_EQ(registrations, (QStringList{"Registracija:||", "Registracija:||ZG 123-ČŠ"}));
    EXPECT_TRUE(lists.technical.contains("Kartica radionice:||"));
    EXPECT_TRUE(lists.technical.contains("Kartica radionice:||HR00000000000001"));
    // In ISO 8859-2 the byte 0xFF is this character, the dot above, so a filler decoded as text
    // would show up as a row of them.
    for (const QStringList *list : {&lists.events, &lists.technical})
        EXPECT_TRUE(list->filter(QChar(0x02D9)).isEmpty()) << list->filter(QChar(0x02D9)).join('\n').toStdString();
}

// A day whose odometer the unit never set, a card still inserted at the download (withdrawal time and
// odometer unset, a previous vehicle with no withdrawal date) and a calibration with no old odometer
// and no old time.
QByteArray unsetOdometersAndDatesDownload()
{
    using namespace vutest;
    const quint32 inserted = timeReal(QDate(2024, 5, 6), 6);
    // The unset values are all bits set, in three bytes for an odometer and four for a time. The
    // last argument is 1.1.1985 00:00 UTC, which stands for no withdrawal date and must show as
    // empty, not as a date.
    return day(QDate(2024, 5, 6), 0xFFFFFF, {insertion("HORVAT", inserted, 120000, 0xFFFFFFFF, 0xFFFFFF, 473385600)})
           + technical({calibration(0xFFFFFF, 120000, 0xFFFFFFFF, timeReal(QDate(2024, 1, 1), 9))});
}

TEST(VuDownload, UnsetOdometersAndDatesShowEmpty)
{
    const VuDownload vu = ParseVuDownload(unsetOdometersAndDatesDownload());
    ASSERT_TRUE(vu.damage.isEmpty()) << vu.damage.toStdString();
    const VuLists lists = BuildVuLists(vu);
    // The set fields are checked along with the unset ones, so a list that emptied everything
    // would fail too.
    for (const char *line :
         {"Stanje km (ponoc):||", "Stanje km - vađenje:||", "Vrijeme vađenja:||", "Prethodno vozilo - vađenje:||",
          "Stanje km - umetanje:||120000", "Vrijeme umetanja:||06.05.2024. 06:00:00"})
        EXPECT_TRUE(lists.insertions.contains(QString::fromUtf8(line))) << line;
    // The row keeps its date and the separator, with nothing in the odometer column.
    EXPECT_EQ(lists.odometers.last(), "06.05.2024.||");
    for (const char *line : {"Odometar - staro stanje km:||", "Staro vrijeme:||", "Odometar - novo stanje km:||120000",
                             "Novo vrijeme:||01.01.2024. 09:00:00"})
        EXPECT_TRUE(lists.technical.contains(QString::fromUtf8(line))) << line;
    // 16777215 is 0xFFFFFF in decimal. The word for an undefined time is also ruled out:
    // 0xFFFFFFFF has its top bit set, but as an unset time it has to show empty, unlike the
    // 0x80000001 of the sample test above.
    for (const QStringList *list : {&lists.insertions, &lists.odometers, &lists.technical, &lists.cards})
        for (const char *shown : {"16777215", "1985", "nedefinirano"})
            EXPECT_TRUE(list->filter(QLatin1String(shown)).isEmpty()) << list->join('\n').toStdString();
}

// ---- The workbook read back ----

std::string zipEntry(zip_t *archive, const char *name)
{
    // An entry that is not in the archive gives an empty text, which the XML parser then refuses,
    // so the caller simply finds nothing in it.
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    std::string text;
    char buffer[8192];
    zip_int64_t read = 0;
    // The read returns 0 at the end and a negative number on an error, and both end the loop with
    // the text read so far.
    while ((read = zip_fread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(read));
    zip_fclose(file);
    return text;
}

struct Workbook {
    QStringList sheetNames;
    // One map for each sheet, in the order of the names, so index 0 is the first sheet.
    std::vector<std::map<std::string, QString>> sheets; // cell reference -> text
};

Workbook readWorkbook(const QString &path)
{
    // An archive that does not open gives a workbook without names and sheets, which the tests
    // notice by the sheet count before they read a cell.
    Workbook book;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return book;
    // The workbook format keeps cell texts in one shared table, and the cells hold indexes into
    // it, so the table has to be read before the sheets.
    std::vector<QString> shared;
    pugi::xml_document strings;
    const std::string stringsXml = zipEntry(archive, "xl/sharedStrings.xml");
    if (strings.load_buffer(stringsXml.data(), stringsXml.size()))
        for (pugi::xml_node si : strings.child("sst").children("si"))
            shared.push_back(QString::fromUtf8(si.child("t").text().get()));
    pugi::xml_document workbook;
    const std::string workbookXml = zipEntry(archive, "xl/workbook.xml");
    if (workbook.load_buffer(workbookXml.data(), workbookXml.size()))
        for (pugi::xml_node sheet : workbook.child("workbook").child("sheets").children("sheet"))
            book.sheetNames << QString::fromUtf8(sheet.attribute("name").value());
    // Sheet files are numbered from 1, and the n-th file is taken for the n-th name in the
    // workbook.
    for (int i = 1; i <= book.sheetNames.size(); ++i) {
        std::map<std::string, QString> cells;
        pugi::xml_document sheet;
        const std::string xml = zipEntry(archive, ("xl/worksheets/sheet" + std::to_string(i) + ".xml").c_str());
        if (sheet.load_buffer(xml.data(), xml.size()))
            for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
                for (pugi::xml_node c : row.children("c")) {
                    // A cell without a number converts to 0, which would point at the first text;
                    // the type check on the next line keeps out cells that are no shared strings,
                    // and the range check guards the table. Cells with plain numbers are therefore
                    // missing from the map.
                    const std::size_t index = std::size_t(QString::fromUtf8(c.child("v").text().get()).toInt());
                    if (std::string(c.attribute("t").value()) == "s" && index < shared.size())
                        cells[c.attribute("r").value()] = shared[index];
                }
        book.sheets.push_back(cells);
    }
    zip_close(archive);
    return book;
}

TEST(VuExport, NineSheetsBesideTheDownloadReadBackWithTheirTexts)
{
    QTemporaryDir folder;
    // The report is written into the folder of the download, so the export works on a copy in a
    // temporary folder that is removed afterwards.
    const QString copy = copySample(QStringLiteral("vu-gen1-es-2023.ddd"), folder.path());
    if (copy.isEmpty())
        GTEST_SKIP() << "sample download not present";
    const VuLists lists = BuildVuLists(ParseVuDownload(LoadFileBytes(copy)));
    const VuExportResult result = ExportVuWorkbook(lists, copy);
    ASSERT_TRUE(result.saved) << result.message.toStdString();
    // The report takes the name of the download without its extension, with a prefix and the new
    // extension.
    EXPECT_EQ(result.path, QDir(folder.path()).filePath("izvjestaj-vu-gen1-es-2023.xlsx"));
    EXPECT_TRUE(result.message.startsWith("Snimljeno kao XLS:"));

    const Workbook book = readWorkbook(result.path);
    EXPECT_EQ(book.sheetNames, (QStringList{"Općenito", "Greške", "Događaji", "Prebrza vožnja", "Tehnički podaci",
                                            "Kartice_korisnici", "Stanje km", "Kartice", "Brzina"}));
    // The sheets are read by index below, so a shorter list has to stop the test here. A missing
    // cell makes at() throw, which fails the test as well.
    ASSERT_EQ(book.sheets.size(), 9u);
    EXPECT_EQ(book.sheets[0].at("A1"), "Vozilo ID:");
    EXPECT_EQ(book.sheets[0].at("B1"), "VNE6236P70M028245");
    EXPECT_EQ(book.sheets[1].at("A1"), "Pogreške (Faults)");
    EXPECT_EQ(book.sheets[2].at("B2"), "25");
    EXPECT_EQ(book.sheets[4].at("A1"), "Podaci o uređaju");
    EXPECT_EQ(book.sheets[6].at("A1"), "Stanje km u ponoć na datum");
    EXPECT_EQ(book.sheets[6].at("B3"), "185834");
    // The speed sheet holds no text cells although the sample has 1440 minutes of speed.
    EXPECT_TRUE(book.sheets[8].empty());
    // No half-written file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(VuExport, UnsetFieldsAreEmptyCellsInTheWorkbook)
{
    QTemporaryDir folder;
    // No file of this name is written: the export gets its content from the lists and needs the
    // path just for the folder and name of the report.
    const QString file = QDir(folder.path()).filePath("unset.ddd");
    const VuExportResult result = ExportVuWorkbook(BuildVuLists(ParseVuDownload(unsetFieldsDownload())), file);
    ASSERT_TRUE(result.saved) << result.message.toStdString();
    const Workbook book = readWorkbook(result.path);
    ASSERT_EQ(book.sheets.size(), 9u);
    // Looks through the text cells of all sheets, since a filler could surface in any of them: the
    // dot above from 0xFF bytes, or the question marks of the unset registration.
    for (const auto &sheet : book.sheets)
        for (const auto &[cell, text] : sheet)
            EXPECT_FALSE(text.contains(QChar(0x02D9)) || text.contains('?')) << cell << " " << text.toStdString();
}

TEST(VuExport, UnsetOdometersAndDatesAreEmptyCellsInTheWorkbook)
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("unset.ddd");
    const VuExportResult result =
        ExportVuWorkbook(BuildVuLists(ParseVuDownload(unsetOdometersAndDatesDownload())), file);
    ASSERT_TRUE(result.saved) << result.message.toStdString();
    const Workbook book = readWorkbook(result.path);
    ASSERT_EQ(book.sheets.size(), 9u);
    const auto &odometers = book.sheets[6];
    EXPECT_EQ(odometers.at("A3"), "06.05.2024.");
    // An empty field may be left out of the sheet or written as an empty text, and both count. The
    // order matters, because at() throws for a cell that is not there.
    EXPECT_TRUE(!odometers.count("B3") || odometers.at("B3").isEmpty());
    for (const auto &sheet : book.sheets)
        for (const auto &[cell, text] : sheet)
            EXPECT_FALSE(text.contains("16777215") || text.contains("1985")) << cell << " " << text.toStdString();
}

TEST(VuExport, AFolderThatCannotBeWrittenGivesAMessageAndNoFile)
{
    // Empty lists are enough here, as the folder alone makes the export fail. The failure has to
    // come back in the result and not as an exception, which would fail the test.
    const VuExportResult result = ExportVuWorkbook(VuLists(), "/nonexistent-folder/vu.ddd");
    EXPECT_FALSE(result.saved);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(result.path));
}

} // namespace
