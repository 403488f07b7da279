// Identification, licence, vehicles, controls and code texts of a card.
#include "ddd/core/dddFunctions.h"
#include "platform/text/codePage.h"
#include "platform/text/dayNumber.h"
#include "tests/ddd/dddFileBuilder.h"

#include <gtest/gtest.h>

using namespace dddtest;

namespace {

// Checks the decoding of the other card data: identification, driving licence, vehicles used,
// control activity, serial numbers and the tables of code texts. Each test puts together the bytes
// of a block, hands them to its parser and compares the fields or the rows joined with ||.
// Date-times are days with a fraction, and this helper gives the expected value for them. Layouts
// that are too short, records that are unused and codes without a text are tested next to the
// sound ones.
double daysOf(QDate date, int hour = 0, int minute = 0, int second = 0)
{
    return text::dateTimeToDays(date, QTime(hour, minute, second));
}

TEST(DddCardData, DriverIdentification)
{
    IdentificationFields f;
    f.issue = timeReal(QDate(2020, 1, 2), 3, 4, 5);
    f.validFrom = timeReal(QDate(2020, 1, 3));
    f.expiry = timeReal(QDate(2040, 1, 2), 23, 59, 59); // past 2038: the seconds are unsigned
    f.surname = "\xA9IMUNI\xC6";                        // ISO 8859-2
    // Blanks on both sides, as the field is expected back trimmed.
    f.firstNames = "  IVAN ";
    DriverIdentification id;
    ASSERT_TRUE(ParseDriverIdentification(driverIdentification(f), id));
    EXPECT_EQ(id.nation, 25);
    EXPECT_EQ(id.cardNumber, "HR12345678901234");
    EXPECT_EQ(id.authority, "MUP");
    EXPECT_DOUBLE_EQ(id.issueDate, daysOf(QDate(2020, 1, 2), 3, 4, 5));
    EXPECT_DOUBLE_EQ(id.validFrom, daysOf(QDate(2020, 1, 3)));
    EXPECT_DOUBLE_EQ(id.expiry, daysOf(QDate(2040, 1, 2), 23, 59, 59));
    EXPECT_EQ(id.surname, QString::fromUtf8("ŠIMUNIĆ"));
    EXPECT_EQ(id.firstNames, "IVAN");
    // The birth date has no time of day, so it is a whole day number and can be compared exactly.
    EXPECT_EQ(id.birthDate, text::dayNumber(QDate(1975, 3, 14)));
    EXPECT_EQ(id.language, "hr");
}

TEST(DddCardData, NamesAreDecodedByTheirOwnCodePage)
{
    // Whether the Romanian code page is there depends on the platform. Without it the expected
    // letter for the same byte is the S with cedilla instead of the S with comma below.
    const bool romanianKnown = text::isKnownCodePage("ISO-8859-16");
    // Some literals are split because a hex escape takes in each hex digit that follows: \xD1
    // directly before ANO would swallow the A.
    const struct {
        int codePage;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {1,
         "MI\xD1"
         "ANO",
         QString::fromUtf8("MIÑANO")},
        {2,
         "\xA9"
         "AFAR\xAE",
         QString::fromUtf8("ŠAFARŽ")},
        {5, "\xB8\xB3\xBE\xC0", QString::fromUtf8("ИГОР")},
        {7, "\xC1\xC8\xC7\xCD\xC1", QString::fromUtf8("ΑΘΗΝΑ")},
        {16,
         "\xAA"
         "ERBAN",
         QString::fromUtf8(romanianKnown ? "ȘERBAN" : "ŞERBAN")},
        {0,
         "\x8A"
         "IME",
         QString::fromUtf8("ŠIME")}, // no code page: the program's own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePage);
        // The field is 36 bytes: the code page in front and 35 bytes of text, padded. The same
        // byte gives different letters under different pages, so the first byte has to be read
        // before the text.
        EXPECT_EQ(CodePagedText(padded(c.bytes, 36, c.codePage)), c.expected);
    }
}

TEST(DddCardData, AnImpossibleBirthDateIsZeroAndTheRestIsDecoded)
{
    // In turn: month 13, 30 February, day 0, a digit that is not decimal, and year 0. Each is 8
    // digits packed into 4 bytes.
    for (const char *bcd : {"19751340", "19750230", "19750100", "19A50101", "00000101"}) {
        SCOPED_TRACE(bcd);
        IdentificationFields f;
        f.birthBcd = QByteArray::fromHex(bcd);
        DriverIdentification id;
        ASSERT_TRUE(ParseDriverIdentification(driverIdentification(f), id));
        // A bad date does not fail the whole block: the parser still returns true, and the name
        // before it and the language after it are read.
        EXPECT_EQ(id.birthDate, 0);
        EXPECT_EQ(id.surname, "HORVAT");
        EXPECT_EQ(id.language, "hr");
    }
}

// Code page 0xFF marks a field the card left without text; its bytes are no name and no registration.
TEST(DddCardData, CodePageFFIsNoText)
{
    IdentificationFields f;
    f.nameCodePage = 0xFF;
    f.surname = QByteArray(35, '\xFF');
    // These bytes are not filler and would decode as letters. The empty result shows that the code
    // page decides, not the content.
    f.firstNames = "\xE4\xF8\xB5";
    f.authority = QByteArray(35, '\xFF');
    DriverIdentification id;
    ASSERT_TRUE(ParseDriverIdentification(driverIdentification(f), id));
    EXPECT_EQ(id.surname, "");
    EXPECT_EQ(id.firstNames, "");
    EXPECT_EQ(id.authority, "");
    // The card number has no code page in front of it and is not affected.
    EXPECT_EQ(id.cardNumber, "HR12345678901234");

    QStringList rows;
    // The record still counts as a use; only its registration is empty. The check must stop the
    // test on failure, because the first row is read next.
    ASSERT_EQ(ParseVehiclesUsed(
                  vehiclesUsed({vehicleRecord(100, 200, timeReal(QDate(2024, 3, 4), 8), timeReal(QDate(2024, 3, 4), 9),
                                              25, QByteArray(13, '\xFF'), 0xFF)}),
                  rows),
              1);
    EXPECT_EQ(rows.first().split("||").first(), "");
}

TEST(DddCardData, TruncatedLayoutsCountAsAbsent)
{
    DriverIdentification id;
    // A value from an earlier read, to show that a failed parse clears the structure. A caller
    // that reads it anyway does not see the former driver.
    id.surname = "stale";
    EXPECT_FALSE(ParseDriverIdentification(driverIdentification(IdentificationFields()).left(142), id));
    EXPECT_TRUE(id.surname.isEmpty());
    ControlCardIdentification control;
    // Each size here is one byte short of its layout: 210 for 65 + 4 * 36 + 2 = 211, and 52 for 36
    // + 1 + 16 = 53.
    EXPECT_FALSE(ParseControlCardIdentification(QByteArray(210, 'x'), control));
    DrivingLicenceInfo licence;
    EXPECT_FALSE(ParseDrivingLicenceInfo(QByteArray(52, 'x'), licence));
    double time = 7;
    EXPECT_FALSE(ReadTimeReal(QByteArray(3, '\x01'), time));
    // Unlike the identification, a failed time read leaves the caller's value as it was.
    EXPECT_EQ(time, 7);
    EXPECT_EQ(ExtendedSerialText(QByteArray(7, '\0')), "");
}

TEST(DddCardData, ControlCardIdentification)
{
    // The first 65 bytes, with the card number, have the same layout as on a driver card; what
    // follows is the control body, its address and the names.
    QByteArray data = driverIdentification(IdentificationFields()).left(65);
    data += padded("PU ZAGREB", 36, 2) + padded("Ilica 1", 36, 2)
            + padded("\xA9"
                     "ARI\xC6",
                     36, 2)
            + padded("MARKO", 36, 2) + "hr";
    ControlCardIdentification id;
    ASSERT_TRUE(ParseControlCardIdentification(data, id));
    EXPECT_EQ(id.cardNumber, "HR12345678901234");
    EXPECT_EQ(id.bodyName, "PU ZAGREB");
    EXPECT_EQ(id.bodyAddress, "Ilica 1");
    EXPECT_EQ(id.surname, QString::fromUtf8("ŠARIĆ"));
    EXPECT_EQ(id.firstNames, "MARKO");
    EXPECT_EQ(id.language, "hr");
    // This layout has no birth date, so the field stays 0.
    EXPECT_EQ(id.birthDate, 0);
}

TEST(DddCardData, DrivingLicenceInfo)
{
    // The nation is a single byte, 0x19 = 25, between the authority with its code page and the
    // number without one.
    const QByteArray data = padded("PU ZAGREB", 36, 1) + QByteArray(1, '\x19') + padded("12345678", 16);
    DrivingLicenceInfo licence;
    ASSERT_TRUE(ParseDrivingLicenceInfo(data, licence));
    EXPECT_EQ(licence.authority, "PU ZAGREB");
    EXPECT_EQ(licence.nation, 25);
    EXPECT_EQ(licence.licenceNumber, "12345678");
}

TEST(DddCardData, VehiclesUsedSkipsUnusedAndCutRecords)
{
    const QDate day(2024, 3, 11);
    const QByteArray used = vehicleRecord(1000, 1250, timeReal(day, 6, 0, 15), timeReal(day, 14, 30), 25, "ZG1234AB");
    // A record without a first use is unused, even though a last use is filled in.
    const QByteArray unused = vehicleRecord(0, 0, 0, timeReal(day), 0, "");
    const QByteArray data = vehiclesUsed({used, unused, used}) + used.left(30);
    // The old row must be gone afterwards: the parser replaces the list and does not append to it.
    QStringList rows = {"old"};
    EXPECT_EQ(ParseVehiclesUsed(data, rows), 2);
    const QString row = QStringLiteral("ZG1234AB||25||%1||%2||1000||1250")
                            .arg(FormatFieldNumber(daysOf(day, 6, 0, 15)), FormatFieldNumber(daysOf(day, 14, 30)));
    EXPECT_EQ(rows, QStringList({row, row}));
}

TEST(DddCardData, ControllerActivity)
{
    const QDate day(2024, 3, 11);
    QByteArray record;
    record.append('\x02');
    putUnsigned(record, timeReal(day, 10, 0), 4);
    record.append('\x01').append('\x19');
    record.append(padded("HR00000000001234", 16));
    record.append('\x19');
    record.append(padded("ZG1234AB", 14, 1));
    putUnsigned(record, timeReal(day.addDays(-28)), 4);
    putUnsigned(record, timeReal(day), 4);
    // The same record with its time, the 4 bytes after the type, set to zero. It marks an unused
    // entry and must give no row.
    QByteArray skipped = record;
    skipped.replace(1, 4, bigEndian(0, 4));
    // The block starts with a two-byte number, here 7, followed by the records. The last copy is
    // cut one byte short of its 46 and must be left out.
    const QByteArray data = bigEndian(7, 2) + record + skipped + record.left(45);

    QStringList rows;
    QString summary;
    ParseControllerActivity(data, rows, summary);
    // The number of rows kept, then the leading number just as it was read. It is not checked
    // against the single row.
    EXPECT_EQ(summary, "1||7");
    ASSERT_EQ(rows.size(), 1);
    // The registration goes into the row as its 14 raw bytes, with the code page byte and the
    // padding, and is not decoded as it is in the vehicle rows.
    EXPECT_EQ(rows.at(0),
              QStringLiteral("2||%1||1||25||HR00000000001234||25||%2||%3||%4")
                  .arg(FormatFieldNumber(daysOf(day, 10, 0)), QString::fromLatin1(padded("ZG1234AB", 14, 1)),
                       FormatFieldNumber(daysOf(day.addDays(-28))), FormatFieldNumber(daysOf(day))));
}

TEST(DddCardData, ExtendedSerialPrintsTheSerialUnsigned)
{
    // The serial FFFFFFFE would print as -2 if it were read as signed. Month and year are packed
    // decimal, so 1209 gives 12/09; then come one byte for the equipment type and one for the
    // manufacturer.
    const QByteArray bytes = QByteArray::fromHex("FFFFFFFE"
                                                 "1209"
                                                 "06"
                                                 "A1");
    EXPECT_EQ(ExtendedSerialText(bytes), "4294967294-12/09-VU - Vehicle Unit-Siemens VDO");
}

TEST(DddCardData, CodeTextsAtTheirRangeEdges)
{
    // The values sit on both sides of the range limits. Those limits differ between the two
    // tables: 128 is still reserved as a group but already belongs to the manufacturer as a type.
    EXPECT_EQ(EventFaultGroupText(128), "RFU");
    EXPECT_EQ(EventFaultGroupText(129), QString::fromUtf8("Specifično za proizvođača"));
    EXPECT_EQ(EventFaultTypeText(64), "Nema detalja");
    EXPECT_EQ(EventFaultTypeText(127), "RFU");
    EXPECT_EQ(EventFaultTypeText(128), QString::fromUtf8("Specifičnost proizvođača"));
    EXPECT_EQ(EventRecordPurposeText(8), "RFU");
    EXPECT_EQ(EquipmentTypeText(8), "RFU");
    // A code without an entry gives an empty text, not RFU.
    EXPECT_EQ(ManufacturerName(1), "");
    EXPECT_EQ(CalibrationPurposeText(5), "");
}

TEST(DddCardData, NationTables)
{
    EXPECT_EQ(NationNameHr(0), "N/A");
    EXPECT_EQ(NationNameEn(0), "N/A");
    // Code 0 has a name for display but no letters, so the three tables cannot stand in for one
    // another.
    EXPECT_EQ(NationCode(0), "");
    EXPECT_EQ(NationNameHr(25), "Hrvatska");
    EXPECT_EQ(NationCode(25), "HR");
    EXPECT_EQ(NationNameEn(28), "Island");
    EXPECT_EQ(NationNameHr(13), QString::fromUtf8("Njemačka"));
    // Two gaps within the table, then the values just outside it at either end. All must give an
    // empty text and not read beyond the table.
    for (int code : {52, 252, -1, kNationCount}) {
        EXPECT_EQ(NationNameHr(code), "");
        EXPECT_EQ(NationNameEn(code), "");
        EXPECT_EQ(NationCode(code), "");
    }
    // The high codes still have entries after the gap at 252, so a gap does not mark the end of
    // the table.
    EXPECT_EQ(NationCode(255), "WLD");
}

} // namespace
