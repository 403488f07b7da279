// The record scan, the EF index and the card type of a download file.
#include "ddd/core/cardBytes.h"
#include "ddd/core/dddFunctions.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/ddd/vuFileBuilder.h"

#include <QTemporaryDir>

#include <string_view>

#include <gtest/gtest.h>

using namespace dddtest;

namespace {

// A row of the scan table. The expected index lines hold FID, position, length and EF name; the
// position counts from 1 and points at the data behind the five-byte record header, so a record at
// the start of a file reads 6.
struct ScanCase {
    const char *name;
    QByteArray bytes;
    QStringList index;
    int cardType;
};

QByteArray identificationRecord() { return record(0x0520, 0, driverIdentification(IdentificationFields())); }

std::vector<ScanCase> scanCases()
{
    // The expected positions follow from the record sizes. The first record takes 5 + 10 bytes and
    // its signature 5 + 128, so the next header starts at offset 148 and its data at position 154.
    // That record and its signature add 148 + 133 bytes, which puts the last data at 429 + 5 + 1 =
    // 435.
    const QByteArray reader = applicationIdentification(1) + signature(0x0501) + identificationRecord()
                              + signature(0x0520) + record(0x050E, 0, bigEndian(1234, 4)) + signature(0x050E);
    const QStringList readerIndex = {
        "0501||6||10||EF Application Identification",
        "0520||154||143||EF Identification",
        "050E||435||4||EF Card Download",
    };
    QStringList shifted;
    // A byte ahead of the first record moves each position by one and leaves FID, length and name
    // as they are.
    for (const QString &line : readerIndex) {
        QStringList f = line.split("||");
        f[1] = QString::number(f[1].toInt() + 1);
        shifted << f.join("||");
    }
    // Vehicle-unit downloads whose speed data hold what looks like EF Application Identification.
    auto cardLike = [](int type) { return QByteArray::fromHex("0501000001") + char(type); };
    // The block declares one minute of speed: a four-byte time and 60 speeds, where the six
    // card-like bytes stand for the first speeds and 54 more fill the minute.
    const QByteArray unitSpeed =
        vutest::block(0x04, bigEndian(1, 2) + bigEndian(1700000000, 4) + cardLike(3) + QByteArray(54, '\x50'));
    // Inside a second-generation record lies what looks like a first-generation header.
    const QByteArray gen2Data = QByteArray::fromHex("0520000005") + QByteArray(20, 'x');
    // Some rows fix rules that are easy to break: a record with 128 bytes of data is left out even
    // with appendix 0, an application identification with appendix 1 is listed but gives no card
    // type, and a truncated record is listed with its declared 300 bytes although 95 are there.
    return {
        {"empty file", QByteArray(), {}, kNoCardType},
        {"vehicle-unit download, card type 3 in its speed",
         vutest::overview("VIN0000000000001", "ZG1234AB", QDate(2024, 5, 1), QDate(2024, 5, 9)) + unitSpeed,
         {},
         kNoCardType},
        {"second-generation vehicle-unit download, card type 1 in its data",
         QByteArray::fromHex("76210100020001") + cardLike(1) + reader,
         {},
         kNoCardType},
        {"fewer than five bytes", QByteArray::fromHex("05010000"), {}, kNoCardType},
        {"card reader output", reader, readerIndex, 1},
        {"stray leading byte", QByteArray(1, '\x7F') + reader, shifted, 1},
        {"signature records of 128 bytes only", signature(0x0504) + signature(0x0505), {}, kNoCardType},
        {"data record of 128 bytes",
         record(0x0506, 0, QByteArray(128, 'p')) + applicationIdentification(3),
         {"0501||139||10||EF Application Identification"},
         3},
        {"application identification as signature",
         record(0x0501, 1, QByteArray(10, '\x01')),
         {"0501||6||10||EF Application Identification"},
         kNoCardType},
        {"empty application identification",
         record(0x0501, 0, QByteArray()) + record(0x050E, 0, bigEndian(1, 4)),
         {"050E||11||4||EF Card Download"},
         kNoCardType},
        {"repeated FID",
         record(0x050E, 0, bigEndian(1, 4)) + record(0x050E, 0, bigEndian(2, 4)),
         {"050E||6||4||EF Card Download", "050E||15||4||EF Card Download"},
         kNoCardType},
        {"unknown FID and zero length crossed byte by byte",
         record(0x1234, 0, QByteArray(3, 'z')) + record(0x0504, 0, QByteArray()) + applicationIdentification(1),
         {"0501||19||10||EF Application Identification"},
         1},
        {"truncated tail",
         applicationIdentification(1) + record(0x0504, 0, QByteArray(300, '\0')).left(100),
         {"0501||6||10||EF Application Identification", "0504||21||300||EF Driver Activity Data"},
         1},
        {"second-generation records stepped over whole",
         record(0x0504, 2, gen2Data) + record(0x0524, 3, gen2Data) + applicationIdentification(1)
             + record(0x0501, 2, QByteArray(1, '\x02')),
         {"0501||66||10||EF Application Identification"},
         1},
    };
}

TEST(DddRecords, ScanTable)
{
    for (const ScanCase &c : scanCases()) {
        SCOPED_TRACE(c.name);
        // The list starts with a foreign line, so the comparison fails if the scan appends to what
        // the caller passed instead of replacing it.
        QStringList index = {"left from before"};
        EXPECT_EQ(IndexCardDownload(index, c.bytes), c.cardType);
        EXPECT_EQ(index, c.index);
    }
}

TEST(DddRecords, LookupTakesTheFirstRecordAndRefusesATruncatedOne)
{
    // The last record declares 300 bytes and keeps 95. The scan lists it all the same, so it is
    // the lookup that has to compare the declared length with the bytes at hand.
    const QByteArray bytes = record(0x050E, 0, bigEndian(1, 4)) + record(0x050E, 0, bigEndian(2, 4))
                             + record(0x0504, 0, QByteArray(300, '\0')).left(100);
    QStringList index;
    IndexCardDownload(index, bytes);
    const auto download = EfDataOf(index, bytes, kFidCardDownload);
    ASSERT_TRUE(download.has_value());
    EXPECT_EQ(*download, bigEndian(1, 4));
    EXPECT_FALSE(EfDataOf(index, bytes, kFidDriverActivityData).has_value());
    EXPECT_FALSE(EfDataOf(index, bytes, kFidVehiclesUsed).has_value());
}

// A file that starts with 76 and a TREP is refused as a card: no card EF may start so, or a real card
// download would be refused (the second-generation EFs are 0523 to 0530, C101 and C109).
TEST(DddRecords, NoCardRecordStartsAsAVehicleUnitTransferBlock)
{
    // The text is put in upper case because the name lookup knows no lower-case digits; without
    // that, a FID such as 76AB would come back empty for the wrong reason.
    for (int fid = 0x7600; fid <= 0x76FF; ++fid)
        EXPECT_EQ(EfNameOf(QStringLiteral("%1").arg(fid, 4, 16).toUpper()), "") << fid;
}

TEST(DddRecords, EfNamesNeedTheExactFourDigitText)
{
    EXPECT_EQ(EfNameOf("0504"), "EF Driver Activity Data");
    EXPECT_EQ(EfNameOf("C108"), "EF CA Certificate");
    EXPECT_EQ(EfNameOf("c108"), "");
    EXPECT_EQ(EfNameOf("504"), "");
    EXPECT_EQ(EfNameOf("0509"), "");
}

TEST(DddRecords, LoadFileBytesReadsTheWholeFileAndThrowsWhenItCannot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("card.ddd");
    const QByteArray bytes = applicationIdentification(1) + identificationRecord();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes to disk; a load before that could find a shorter file.
    file.close();
    EXPECT_EQ(LoadFileBytes(path), bytes);
    EXPECT_THROW(LoadFileBytes(dir.filePath("missing.ddd")), DddFileError);
}

TEST(DddRecords, FieldNumbers)
{
    EXPECT_EQ(FormatFieldNumber(45000), "45000");
    EXPECT_EQ(FormatFieldNumber(45000.5), "45000,5");
    EXPECT_EQ(FormatFieldNumber(0), "0");
    // Reading takes a decimal comma or a point, while writing gives the comma. The second argument
    // is what comes back for text that is no number.
    EXPECT_DOUBLE_EQ(ReadFieldNumber("45000,25"), 45000.25);
    EXPECT_DOUBLE_EQ(ReadFieldNumber("45000.25"), 45000.25);
    EXPECT_DOUBLE_EQ(ReadFieldNumber("x", -1), -1);
}

// The vehicle rows write TimeReals by integer arithmetic: every second of a day must read as the general
// conversion of its day number writes it, on days before and after the day numbers that leave it.
TEST(DddRecords, TimeRealTextsMatchTheGeneralForm)
{
    // Day 39966 has the day number 65535 and day 39967 has 65536, so the pair stands on both sides
    // of that limit. Day 49709 is the last one whose 86400 seconds all fit in 32 bits.
    for (const quint32 day : {0u, 19723u, 39966u, 39967u, 49709u}) {
        // Mismatches are counted and checked once a day, so a broken conversion gives one failure
        // and not up to 86400 of them.
        int mismatches = 0;
        for (quint32 second = 0; second < 86400; ++second) {
            const quint32 time = day * 86400 + second;
            char fast[40], general[40];
            const char *fastEnd = ddd_detail::formatTimeReal(fast, sizeof fast, time);
            const char *generalEnd =
                ddd_detail::formatFieldNumber(general, sizeof general, ddd_detail::timeRealToDays(time));
            // Both functions return the end of what they wrote, and the length comes from that
            // pointer, so the comparison needs no terminating zero.
            if (std::string_view(fast, fastEnd - fast) != std::string_view(general, generalEnd - general))
                ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << "day " << day;
    }
}

} // namespace
