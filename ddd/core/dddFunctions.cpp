/*
 * Loads card downloads, finds the records in their bytes and decodes the fields. IndexCardDownload
 * scans the bytes into lines of fid||start||length||name, EfDataOf uses such a line to cut out the
 * data of one EF, and the Parse functions read that piece with offsets counted from its own start.
 * The index and the bytes given to EfDataOf must belong together, since the lines hold positions
 * and no data. The code keeps nothing between calls but the text converters of each thread.
 */
#include "ddd/core/dddFunctions.h"

#include "ddd/core/cardBytes.h"
#include "platform/text/codePage.h"
#include "platform/text/dayNumber.h"

#include <QDate>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

using namespace ddd_detail;

namespace {

struct EfName {
    quint16 fid;
    const char *name;
};

// The table also decides what the scan takes for a record: a fid missing here gets no index line,
// and its header is passed over byte by byte.
constexpr EfName kEfNames[] = {
    {0x0002, "EF ICC"},
    {0x0005, "EF IC"},
    {0x0500, "DF Tachograph"},
    {0x0501, "EF Application Identification"},
    {0xC100, "EF Card Certificate"},
    {0xC108, "EF CA Certificate"},
    {0x0520, "EF Identification"},
    {0x050E, "EF Card Download"},
    {0x0521, "EF Driving Licence Info"},
    {0x0502, "EF Events Data"},
    {0x0503, "EF Faults Data"},
    {0x0504, "EF Driver Activity Data"},
    {0x0505, "EF Vehicles Used"},
    {0x0506, "EF Places"},
    {0x0507, "EF Current Usage"},
    {0x0508, "EF Control Activity Data"},
    {0x050C, "EF Controller Activity Data"},
    {0x050D, "EF Company Activity Data"},
    {0x0522, "EF Specific Conditions"},
};

// A null result is how ScanDddRecords learns that two bytes are not the start of a known record.
const char *efNameOf(quint16 fid)
{
    for (const EfName &ef : kEfNames) {
        if (ef.fid == fid)
            return ef.name;
    }
    return nullptr;
}

// EFs that only the second-generation application of a card holds.
bool isSecondGenerationOnlyFid(quint16 fid)
{
    return (fid >= 0x0523 && fid <= 0x0530) || fid == 0xC101 || fid == 0xC109;
}

// Four upper-case hex digits with leading zeros, so 0x050C becomes "050C". EfDataOf compares this
// text letter by letter and EfNameOf accepts no lower case, so the form must stay the same.
QString fidText(quint16 fid) { return QStringLiteral("%1").arg(fid, 4, 16, QLatin1Char('0')).toUpper(); }

// A record of exactly this length is passed over without an index line.
constexpr int kSignatureLength = 128;
constexpr quint32 kOpenTime = 0xFFFFFFFF;   // a vehicle use not closed on the card
constexpr quint32 kOpenOdometer = 0xFFFFFF; // its odometer at last use

QString plainCardText(QByteArrayView bytes) { return text::fromCp1250(bytes); }

const char *isoPartName(int codePage)
{
    // The position in the list is the part number less one. Part 12 was never published as a
    // standard but must keep its place, or 13 to 16 would move; codecForCodePage asks the
    // converter before it uses a name.
    static const char *const names[] = {
        "ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",
        "ISO-8859-7",  "ISO-8859-8",  "ISO-8859-9",  "ISO-8859-10", "ISO-8859-11", "ISO-8859-12",
        "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16",
    };
    if (codePage < 1 || codePage > 16)
        return nullptr;
    return names[codePage - 1];
}

// The code page to decode a card text with. A part the converter does not know falls back to
// the closest one it does: 16 (Romanian) to 2, which holds the same letters at most positions.
const char *codecForCodePage(int codePage)
{
    const char *name = isoPartName(codePage);
    if (name && text::isKnownCodePage(name))
        return name;
    if (codePage == 16)
        return "ISO-8859-2";
    return "windows-1250"; // no valid code page: the bytes as the program's own
}

// Opening a converter costs more than decoding a name, so each thread keeps one per code page.
QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    constexpr int kOther = 0;
    // All numbers outside 1 to 16 share slot 0, as they all decode as windows-1250. That makes 17
    // slots, with a valid code page being its own slot number.
    const int slot = isoPartName(codePage) ? codePage : kOther;
    thread_local std::array<std::optional<QStringDecoder>, 17> decoders;
    std::optional<QStringDecoder> &decoder = decoders[static_cast<size_t>(slot)];
    if (!decoder)
        decoder.emplace(codecForCodePage(codePage));
    // Without a usable converter each byte becomes the Latin-1 character of the same value, so the
    // text is not lost.
    if (!decoder->isValid())
        return QString::fromLatin1(bytes);
    // The converter is used again for the next field, so anything left over from the previous text
    // has to be dropped first.
    decoder->resetState();
    return decoder->decode(bytes);
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        // A plain char may be signed, and a byte such as 0xE8 would then be negative and count as
        // ASCII without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A BCD date yyyy mm dd as a day number; 0 when the digits are not a date.
double bcdDate(QByteArrayView data)
{
    // Each byte holds two digits, the high half first: 19 80 05 17 in hex becomes 1 9 8 0 0 5 1 7
    // and then 17 May 1980.
    int digits[8];
    for (int i = 0; i < 4; ++i) {
        const int b = byteAt(data, i);
        digits[2 * i] = b >> 4;
        digits[2 * i + 1] = b & 0x0F;
    }
    // A half byte can be as large as 15. Filler such as 0xFF is refused here, before it could be
    // summed into a number that looks like a year.
    for (int d : digits) {
        if (d > 9)
            return 0;
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    if (year < 1 || !QDate::isValid(year, month, day))
        return 0;
    return text::dayNumber(QDate(year, month, day));
}

double timeRealAt(QByteArrayView data, qsizetype pos) { return timeRealToDays(unsignedAt(data, pos, 4)); }

} // namespace

// Throws DddFileError, with the file name and the system's reason, when the file cannot be opened
// or read. An empty file is not an error and gives an empty array.
QByteArray LoadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DddFileError(
            QStringLiteral("Datoteku \"%1\" nije moguće otvoriti: %2").arg(fileName, file.errorString()).toStdString());
    }
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own and may return the part read so far, so the error
    // state has to be asked for.
    if (file.error() != QFileDevice::NoError) {
        throw DddFileError(QStringLiteral("Datoteku \"%1\" nije moguće pročitati: %2")
                               .arg(fileName, file.errorString())
                               .toStdString());
    }
    return bytes;
}

// Accepts exactly four digits in the form fidText writes; "050c" or "50C" gives an empty text, as
// does a fid that is not in the table.
QString EfNameOf(const QString &fid)
{
    if (fid.size() != 4)
        return QString();
    // With the characters checked here the conversion below cannot fail and its result fits in 16
    // bits.
    for (QChar c : fid) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return QString();
    }
    const char *name = efNameOf(static_cast<quint16>(fid.toUInt(nullptr, 16)));
    return name ? QString::fromLatin1(name) : QString();
}

// A header takes five bytes: fid, appendix and length, in 2, 1 and 2 bytes. Where they make no
// known record the scan moves on by one byte, so it finds its place again after unknown data; a
// record is jumped over whole. One that runs past the end is still indexed with its stated length,
// which FindCutRecord depends on. cardType is left untouched when no application identification is
// found, so the caller must set it beforehand.
void ScanDddRecords(QByteArrayView bytes, QStringList &index, int &cardType)
{
    index.clear();
    const qsizetype size = bytes.size();
    qsizetype p = 0;
    while (p + 5 <= size) {
        const int appendix = byteAt(bytes, p + 2);
        const quint16 fid = static_cast<quint16>(unsignedAt(bytes, p, 2));
        const qsizetype length = unsignedAt(bytes, p + 3, 2);
        const char *name = efNameOf(fid);
        if (appendix == 2 || appendix == 3) {
            // Second-generation data and signatures: not decoded here, and their contents must not
            // be mistaken for record headers.
            if (length > 0 && (name || isSecondGenerationOnlyFid(fid))) {
                p += length + 5;
                continue;
            }
            ++p;
            continue;
        }
        if (appendix != 0 && appendix != 1) {
            ++p;
            continue;
        }
        // An empty record has no type byte of its own; the next record's first byte is not one.
        if (fid == 0x0501 && appendix == 0 && length > 0 && p + 5 < size)
            cardType = byteAt(bytes, p + 5);
        // A known fid with length 0 also moves the scan by one byte and gets no index line.
        if (length == 0 || !name) {
            ++p;
            continue;
        }
        // Records of signature length get no line, but the jump below still passes them, so their
        // bytes are not searched for headers.
        if (length != kSignatureLength) {
            // The data begins five bytes after p and the index counts from 1, hence 6. An
            // identification of 143 bytes at p = 0 gives 0520||6||143||EF Identification, and the
            // next header is looked for at 148.
            index.append(fidText(fid) + QStringLiteral("||") + QString::number(p + 6) + QStringLiteral("||")
                         + QString::number(length) + QStringLiteral("||") + QString::fromLatin1(name));
        }
        p += length + 5;
    }
}

namespace {

// A vehicle-unit download starts with a transfer block: service byte 76, then a TREP of the first or the
// second generation. No card EF's identifier starts with 76, so no card download starts so.
bool startsWithTransferBlock(QByteArrayView bytes)
{
    if (bytes.size() < 2 || byteAt(bytes, 0) != 0x76)
        return false;
    const int trep = byteAt(bytes, 1);
    return (trep >= 0x01 && trep <= 0x05) || (trep >= 0x21 && trep <= 0x25) || (trep >= 0x31 && trep <= 0x35);
}

} // namespace

// Returns the card type, or kNoCardType for a vehicle-unit download and for bytes without a filled
// application identification.
int IndexCardDownload(QStringList &index, QByteArrayView bytes)
{
    // The byte scan would find card-like headers inside a unit's speed or activity data.
    if (startsWithTransferBlock(bytes)) {
        // The scan, which would empty the index, is not run on this path, so lines of an earlier
        // file have to be removed here.
        index.clear();
        return kNoCardType;
    }
    int cardType = kNoCardType;
    ScanDddRecords(bytes, index, cardType);
    return cardType;
}

// Takes the first index line with this fid and returns a copy of its data, which does not depend
// on the lifetime of the bytes. There is no value when the fid is not indexed, the line is
// malformed or the record is cut off by the end of the file.
std::optional<QByteArray> EfDataOf(const QStringList &index, QByteArrayView bytes, const QString &fid)
{
    const QString prefix = fid + QStringLiteral("||");
    for (const QString &line : index) {
        if (!line.startsWith(prefix))
            continue;
        const QStringList fields = line.split(QStringLiteral("||"));
        if (fields.size() < 3)
            return std::nullopt;
        bool startOk = false;
        bool lengthOk = false;
        const qint64 start = fields.at(1).toLongLong(&startOk);
        const qint64 length = fields.at(2).toLongLong(&lengthOk);
        // sliced needs a range inside the bytes, and the index may hold a record longer than the
        // file. Start 6 with length 143 needs at least 148 bytes.
        if (!startOk || !lengthOk || start < 1 || length < 0 || start - 1 + length > bytes.size())
            return std::nullopt;
        return bytes.sliced(start - 1, length).toByteArray();
    }
    return std::nullopt;
}

// Reports the first indexed record whose data runs past the end of the file, with the number of
// bytes that are there. For start 6 and length 143 in a file of 100 bytes that number is 95.
std::optional<CutRecord> FindCutRecord(const QStringList &index, qsizetype fileSize)
{
    for (const QString &line : index) {
        const QStringList fields = line.split(QStringLiteral("||"));
        if (fields.size() < 4)
            continue;
        const qint64 start = fields.at(1).toLongLong();
        const qint64 length = fields.at(2).toLongLong();
        // A start that is not a number reads as 0 and is passed over by the first condition.
        if (start >= 1 && start - 1 + length > fileSize)
            return CutRecord{fields.at(0), fields.at(3), start, length, std::max<qint64>(0, fileSize - (start - 1))};
    }
    return std::nullopt;
}

QString FormatFieldNumber(double value)
{
    char digits[40];
    const char *end = formatFieldNumber(digits, sizeof digits, value);
    return QString::fromLatin1(digits, end - digits);
}

double ReadFieldNumber(const QString &text, double fallback) { return ddd_detail::readFieldNumber(text, fallback); }

// Reads a number with a decimal comma or point, whatever the locale. The whole text must be the
// number: "12,5" gives 12.5, while "12 km" and "1.234,5" give the fallback.
double ddd_detail::readFieldNumber(QStringView text, double fallback)
{
    const QStringView plain = text.trimmed();
    char digits[64];
    // The digits are copied to a fixed buffer, so a text longer than 64 characters counts as
    // unreadable.
    if (plain.isEmpty() || plain.size() > qsizetype(sizeof digits))
        return fallback;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t c = plain.at(i).unicode();
        // Must precede the narrowing to char, which could turn another character into a digit.
        if (c >= 0x80)
            return fallback;
        digits[i] = c == u',' ? '.' : static_cast<char>(c);
    }
    double value = 0;
    const char *end = digits + plain.size();
    const auto [ptr, error] = std::from_chars(digits, end, value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // position has to be compared too.
    return error == std::errc() && ptr == end ? value : fallback;
}

// The first byte is the code page and the rest are the characters, so a field of 36 bytes holds 35
// of them.
QString CodePagedText(QByteArrayView field)
{
    // Code page 0xFF: the field holds no text (its bytes are filler).
    if (field.isEmpty() || byteAt(field, 0) == 0xFF)
        return QString();
    const QByteArrayView characters = field.sliced(1);
    // ASCII bytes mean the same in all the code pages used here, so plain names need no converter.
    if (isAscii(characters))
        return trimmedCardText(QString::fromLatin1(characters));
    return trimmedCardText(decodeCodePage(characters, byteAt(field, 0)));
}

// With fewer than four bytes dateTime keeps the value the caller gave it.
bool ReadTimeReal(QByteArrayView data, double &dateTime)
{
    if (data.size() < 4)
        return false;
    dateTime = timeRealAt(data, 0);
    return true;
}

// The first 65 bytes every card's EF Identification shares: nation, number, authority and three dates.
template <typename Identification>
void readCardIdentificationHeader(QByteArrayView data, Identification &id)
{
    // The offsets follow from the widths: 1 for the nation, 16 for the number, 36 for the
    // authority and 4 for each date, 65 in all. Nothing is checked here, so the caller must have
    // tested the size.
    id.nation = byteAt(data, 0);
    id.cardNumber = trimmedCardText(plainCardText(data.sliced(1, 16)));
    id.authority = CodePagedText(data.sliced(17, 36));
    id.issueDate = timeRealAt(data, 53);
    id.validFrom = timeRealAt(data, 57);
    id.expiry = timeRealAt(data, 61);
}

bool ParseDriverIdentification(QByteArrayView data, DriverIdentification &id)
{
    // Cleared before the size test, so that a failed call does not leave the previous card's data
    // in id.
    id = DriverIdentification();
    // The fields end at 143: 65 shared bytes, two names of 36, a birth date of 4 and a language of
    // 2.
    if (data.size() < 143)
        return false;
    readCardIdentificationHeader(data, id);
    id.surname = CodePagedText(data.sliced(65, 36));
    id.firstNames = CodePagedText(data.sliced(101, 36));
    id.birthDate = bcdDate(data.sliced(137, 4));
    id.language = plainCardText(data.sliced(141, 2));
    return true;
}

bool ParseControlCardIdentification(QByteArrayView data, ControlCardIdentification &id)
{
    id = ControlCardIdentification();
    // Four texts of 36 bytes after the shared 65 reach 209, and the language takes 2 more. The
    // control body comes before the inspector's name, so 65 and 101 hold other fields here than on
    // a driver card.
    if (data.size() < 211)
        return false;
    readCardIdentificationHeader(data, id);
    id.bodyName = CodePagedText(data.sliced(65, 36));
    id.bodyAddress = CodePagedText(data.sliced(101, 36));
    id.surname = CodePagedText(data.sliced(137, 36));
    id.firstNames = CodePagedText(data.sliced(173, 36));
    id.language = plainCardText(data.sliced(209, 2));
    return true;
}

bool ParseDrivingLicenceInfo(QByteArrayView data, DrivingLicenceInfo &licence)
{
    licence = DrivingLicenceInfo();
    if (data.size() < 53)
        return false;
    licence.authority = CodePagedText(data.sliced(0, 36));
    licence.nation = byteAt(data, 36);
    licence.licenceNumber = trimmedCardText(plainCardText(data.sliced(37, 16)));
    return true;
}

// Writes a row of six fields: registration, the byte at 14, first use, last use, and the odometer
// at first and at last use. Returns the number of rows, which leaves out records with a zero time.
int ParseVehiclesUsed(QByteArrayView data, QStringList &rows)
{
    constexpr qsizetype kRecord = 31;
    rows.clear();
    // The records start after two leading bytes, and an incomplete one at the end is ignored: 64
    // bytes hold two records, 70 bytes also two.
    for (qsizetype i = 2; i + kRecord <= data.size(); i += kRecord) {
        const quint32 firstUse = unsignedAt(data, i + 6, 4);
        const quint32 lastUse = unsignedAt(data, i + 10, 4);
        if (firstUse == 0 || lastUse == 0)
            continue;
        // The card was still in the vehicle, or the session never closed: the use has no end yet.
        const bool open = lastUse == kOpenTime;
        const quint32 kmLast = unsignedAt(data, i + 3, 3);
        // The numbers are written as bytes and appended once: a card holds a few hundred rows.
        char numbers[128];
        char *const end = numbers + sizeof numbers;
        char *out = numbers;
        const auto separator = [&] {
            if (end - out >= 2) {
                *out++ = '|';
                *out++ = '|';
            }
        };
        separator();
        out = std::to_chars(out, end, byteAt(data, i + 14)).ptr;
        separator();
        out = formatTimeReal(out, end - out, firstUse);
        separator();
        // An open use leaves this field empty, but its separators are written all the same, so the
        // later fields keep their positions.
        if (!open)
            out = formatTimeReal(out, end - out, lastUse);
        separator();
        out = std::to_chars(out, end, unsignedAt(data, i, 3)).ptr;
        separator();
        // The odometer can be open on its own, so it is tested in addition to the time.
        if (!open && kmLast != kOpenOdometer)
            out = std::to_chars(out, end, kmLast).ptr;
        const QString registration = CodePagedText(data.sliced(i + 15, 14));
        QString row;
        row.reserve(registration.size() + (out - numbers));
        row.append(registration);
        row.append(QLatin1StringView(numbers, out - numbers));
        rows.append(std::move(row));
    }
    return static_cast<int>(rows.size());
}

// Writes nine fields for each record of 46 bytes and sets summary to the number of rows and the
// value of the first two bytes. Rows keep the order of the data and are not sorted by time.
void ParseControllerActivity(QByteArrayView data, QStringList &rows, QString &summary)
{
    constexpr qsizetype kRecord = 46;
    rows.clear();
    for (qsizetype i = 2; i + kRecord <= data.size(); i += kRecord) {
        const quint32 controlTime = unsignedAt(data, i + 1, 4);
        const quint32 periodBegin = unsignedAt(data, i + 38, 4);
        // A record with either time at zero is treated as unused and is not counted in the
        // summary.
        if (controlTime == 0 || periodBegin == 0)
            continue;
        const QString sep = QStringLiteral("||");
        rows.append(QString::number(byteAt(data, i)) + sep + FormatFieldNumber(timeRealToDays(controlTime)) + sep
                    + QString::number(byteAt(data, i + 5)) + sep + QString::number(byteAt(data, i + 6)) + sep
                    + plainCardText(data.sliced(i + 7, 16)) + sep + QString::number(byteAt(data, i + 23)) + sep
                    + plainCardText(data.sliced(i + 24, 14)) + sep + FormatFieldNumber(timeRealToDays(periodBegin))
                    + sep + FormatFieldNumber(timeRealAt(data, i + 42)));
    }
    // Data too short for the two leading bytes gives 0 here and no rows, so summary becomes 0||0.
    const quint32 newest = data.size() >= 2 ? unsignedAt(data, 0, 2) : 0;
    summary = QString::number(rows.size()) + QStringLiteral("||") + QString::number(newest);
}
