#pragma once
// Writes card download records and card EFs byte by byte, for files with exactly the case a test needs.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <initializer_list>
#include <iterator>

namespace dddtest {

inline void putUnsigned(QByteArray &bytes, quint32 value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline QByteArray bigEndian(quint32 value, int width)
{
    QByteArray bytes;
    putUnsigned(bytes, value, width);
    return bytes;
}

// One record: FID, appendix, length, data.
inline QByteArray record(quint16 fid, int appendix, const QByteArray &data)
{
    QByteArray bytes = bigEndian(fid, 2);
    bytes.append(static_cast<char>(appendix));
    putUnsigned(bytes, static_cast<quint32>(data.size()), 2);
    return bytes + data;
}

// The signature record the card reader writes after a signed EF: 128 blanks.
inline QByteArray signature(quint16 fid) { return record(fid, 1, QByteArray(128, ' ')); }

inline QByteArray applicationIdentification(int cardType)
{
    QByteArray data(10, '\0');
    data[0] = static_cast<char>(cardType);
    return record(0x0501, 0, data);
}

// Seconds since 1.1.1970 of a UTC date and time.
inline quint32 timeReal(QDate date, int hour = 0, int minute = 0, int second = 0)
{
    return static_cast<quint32>(QDateTime(date, QTime(hour, minute, second), QTimeZone::utc()).toSecsSinceEpoch());
}

// A text field of fixed width: an optional code-page byte, the text's bytes, blanks to the width.
inline QByteArray padded(const QByteArray &text, int width, int codePage = -1)
{
    QByteArray bytes;
    if (codePage >= 0)
        bytes.append(static_cast<char>(codePage));
    bytes.append(text);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

struct IdentificationFields {
    int nation = 25;
    QByteArray cardNumber = "HR12345678901234";
    QByteArray authority = "MUP";
    quint32 issue = 0;
    quint32 validFrom = 0;
    quint32 expiry = 0;
    int nameCodePage = 2;
    QByteArray surname = "HORVAT";
    QByteArray firstNames = "IVAN";
    QByteArray birthBcd = QByteArray::fromHex("19750314");
    QByteArray language = "hr";
};

// EF Identification of a driver card (143 bytes).
inline QByteArray driverIdentification(const IdentificationFields &f)
{
    QByteArray data;
    data.append(static_cast<char>(f.nation));
    data.append(padded(f.cardNumber, 16));
    data.append(padded(f.authority, 36, f.nameCodePage));
    putUnsigned(data, f.issue, 4);
    putUnsigned(data, f.validFrom, 4);
    putUnsigned(data, f.expiry, 4);
    data.append(padded(f.surname, 36, f.nameCodePage));
    data.append(padded(f.firstNames, 36, f.nameCodePage));
    data.append(f.birthBcd);
    data.append(f.language);
    return data;
}

// One record of EF Vehicles Used (31 bytes).
inline QByteArray vehicleRecord(quint32 odometerFirst, quint32 odometerLast, quint32 firstUse, quint32 lastUse,
                                int nation, const QByteArray &registration, int codePage = 1)
{
    QByteArray data;
    putUnsigned(data, odometerFirst, 3);
    putUnsigned(data, odometerLast, 3);
    putUnsigned(data, firstUse, 4);
    putUnsigned(data, lastUse, 4);
    data.append(static_cast<char>(nation));
    data.append(padded(registration, 14, codePage));
    putUnsigned(data, 0, 2);
    return data;
}

inline QByteArray vehiclesUsed(std::initializer_list<QByteArray> records)
{
    QByteArray data = bigEndian(0, 2);
    for (const QByteArray &r : records)
        data.append(r);
    return data;
}

enum Activity { Rest = 0, Availability = 1, OtherWork = 2, Driving = 3 };

struct Change {
    int activity;
    int minute;
    int card = 0; // 0 inserted, 1 not inserted
    int crew = 0;
    int slot = 0;
};

inline quint16 changeWord(const Change &c)
{
    return static_cast<quint16>((c.slot << 15) | (c.crew << 14) | (c.card << 13) | (c.activity << 11) | c.minute);
}

// What a day record's header may hold besides its date and distance.
struct DayStamp {
    int hour = 0;        // the stamp's time of day (a card writes 00:00)
    quint32 counter = 0; // daily presence counter, as its two BCD bytes (0x0123 is 123)
    int lengthOverride = -1;
};

// One day record: previous length, length, day, presence counter, distance, change words.
template <typename Changes>
QByteArray dayRecordOf(QDate day, int km, const Changes &changes, const DayStamp &stamp)
{
    QByteArray data;
    const int length = 12 + 2 * static_cast<int>(std::size(changes));
    putUnsigned(data, 0, 2);
    putUnsigned(data, static_cast<quint32>(stamp.lengthOverride >= 0 ? stamp.lengthOverride : length), 2);
    putUnsigned(data, timeReal(day, stamp.hour), 4);
    putUnsigned(data, stamp.counter, 2);
    putUnsigned(data, static_cast<quint32>(km), 2);
    for (const Change &c : changes)
        putUnsigned(data, changeWord(c), 2);
    return data;
}

inline QByteArray dayRecord(QDate day, int km, std::initializer_list<Change> changes, int lengthOverride = -1)
{
    return dayRecordOf(day, km, changes, DayStamp{0, 0, lengthOverride});
}

inline QByteArray dayRecord(QDate day, int km, std::initializer_list<Change> changes, const DayStamp &stamp)
{
    return dayRecordOf(day, km, changes, stamp);
}

// What a card writes for a vehicle use it never closed (still open at the download): no last use, and the
// odometer at last use unset.
constexpr quint32 kOpenUse = 0xFFFFFFFF;
constexpr quint32 kNoOdometer = 0xFFFFFF;

// EF Driver Activity Data over a cyclic buffer of the given bytes.
inline QByteArray driverActivity(int oldest, int newest, const QByteArray &buffer)
{
    return bigEndian(static_cast<quint32>(oldest), 2) + bigEndian(static_cast<quint32>(newest), 2) + buffer;
}

// Day records laid into a buffer from a start offset onward, wrapping round its end.
inline QByteArray cyclicBuffer(int size, int start, const QByteArray &records)
{
    QByteArray buffer(size, '\0');
    for (int i = 0; i < records.size(); ++i)
        buffer[(start + i) % size] = records[i];
    return buffer;
}

// A whole download of a driver card: identification, the vehicles used and the activity records laid
// from the start of a buffer of the given size (at least as large as the records).
inline QByteArray driverCardFile(const QByteArray &vehicleRecords, const QByteArray &dayRecords, int bufferSize,
                                 int newest, const QByteArray &more = QByteArray())
{
    QByteArray vehicles = bigEndian(0, 2) + vehicleRecords;
    return applicationIdentification(1) + record(0x0520, 0, driverIdentification({})) + more
           + record(0x0505, 0, vehicles)
           + record(0x0504, 0, driverActivity(0, newest, cyclicBuffer(bufferSize, 0, dayRecords)));
}

// The same from the day records alone, oldest first: they are laid from the buffer's offset 4 (a pointer of
// 0 to both the oldest and the newest record would mean no record), and the newest is the last one.
inline QByteArray driverCardFileOf(const QByteArray &vehicleRecords, const QList<QByteArray> &days)
{
    QByteArray records;
    for (const QByteArray &day : days)
        records += day;
    const int oldest = 4;
    const int newest = days.isEmpty() ? 0 : oldest + static_cast<int>(records.size() - days.last().size());
    const int size = oldest + static_cast<int>(records.size()) + 8;
    return applicationIdentification(1) + record(0x0520, 0, driverIdentification({}))
           + record(0x0505, 0, bigEndian(0, 2) + vehicleRecords)
           + record(0x0504, 0, driverActivity(oldest, newest, cyclicBuffer(size, oldest, records)));
}

} // namespace dddtest
