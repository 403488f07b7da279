#pragma once
// Writes first-generation vehicle-unit transfer blocks byte by byte (service byte 76, TREP, data, a
// signature of 128 bytes), so that a test can lay them in the order and with the counts it needs.
#include "tests/ddd/dddFileBuilder.h"

#include <QByteArray>
#include <QDate>

namespace vutest {

using dddtest::bigEndian;
using dddtest::padded;
using dddtest::timeReal;

inline QByteArray block(int trep, const QByteArray &data)
{
    return QByteArray(1, '\x76') + char(trep) + data + QByteArray(128, '\x5A');
}

// 76 01: certificates, the vehicle, the downloadable period, no company lock and no control.
inline QByteArray overview(const QByteArray &vin, const QByteArray &registration, QDate from, QDate to)
{
    QByteArray d(388, '\x11');
    d += padded(vin, 17);
    d += char(0x1A) + padded(registration, 14, 1);
    d += bigEndian(timeReal(to, 12), 4) + bigEndian(timeReal(from), 4) + bigEndian(timeReal(to, 12), 4);
    d += char(0);
    d += bigEndian(timeReal(to, 11), 4) + QByteArray(18, '\xFF') + QByteArray(36, '\xFF');
    d += char(0) + QByteArray(1, '\0'); // no lock, no control
    return block(0x01, d);
}

// A card insertion record (129 bytes) of a driver card.
inline QByteArray insertion(const QByteArray &surname, quint32 inserted, quint32 odometerIn, quint32 withdrawn,
                            quint32 odometerOut, quint32 previousWithdrawal = 0)
{
    QByteArray r = padded(surname, 36, 1) + padded("IVAN", 36, 1);
    r += QByteArray("\x01\x1A", 2) + padded("HR00000000000042", 16);
    r += bigEndian(timeReal(QDate(2029, 1, 1)), 4) + bigEndian(inserted, 4) + bigEndian(odometerIn, 3);
    r += char(0) + bigEndian(withdrawn, 4) + bigEndian(odometerOut, 3);
    r += char(0x1A) + padded("ZG1234AB", 14, 1) + bigEndian(previousWithdrawal, 4) + char(0);
    return r;
}

// 76 02: one day with its odometer at midnight, the given insertions and no activity, place or condition.
inline QByteArray day(QDate date, quint32 odometer, const QList<QByteArray> &insertions = {})
{
    QByteArray d = bigEndian(timeReal(date), 4) + bigEndian(odometer, 3) + bigEndian(quint32(insertions.size()), 2);
    for (const QByteArray &r : insertions)
        d += r;
    d += bigEndian(0, 2) + bigEndian(0, 1) + bigEndian(0, 2);
    return block(0x02, d);
}

// 76 03 with the given numbers of faults, events, overspeeding events and time adjustments.
inline QByteArray eventsAndFaults(int faults, int events, int overspeeds, int adjustments)
{
    QByteArray d = bigEndian(quint32(faults), 1);
    for (int k = 0; k < faults; ++k)
        d += char(0x31) + QByteArray(1, '\x01') + bigEndian(timeReal(QDate(2024, 5, 6), 8, k), 4)
             + bigEndian(timeReal(QDate(2024, 5, 6), 9), 4) + QByteArray(72, '\xFF');
    d += bigEndian(quint32(events), 1);
    for (int k = 0; k < events; ++k)
        d += char(0x05) + QByteArray(1, '\x02') + bigEndian(timeReal(QDate(2024, 5, 7), 8, k), 4)
             + bigEndian(timeReal(QDate(2024, 5, 7), 9), 4) + QByteArray(72, '\xFF') + char(1);
    d += QByteArray(9, '\0') + bigEndian(quint32(overspeeds), 1);
    for (int k = 0; k < overspeeds; ++k)
        d += char(0x07) + QByteArray(1, '\x01') + bigEndian(timeReal(QDate(2024, 5, 8), 8, k), 4)
             + bigEndian(timeReal(QDate(2024, 5, 8), 8, 30), 4) + char(97) + char(93) + QByteArray(18, '\xFF')
             + char(0);
    d += bigEndian(quint32(adjustments), 1) + QByteArray(98 * adjustments, '\x22');
    return block(0x03, d);
}

// 76 04: speed blocks of one minute each from the given time, every second at the given speed.
inline QByteArray speed(quint32 begin, int blocks, int kmh)
{
    QByteArray d = bigEndian(quint32(blocks), 2);
    for (int k = 0; k < blocks; ++k)
        d += bigEndian(begin + 60 * quint32(k), 4) + QByteArray(60, char(kmh));
    return block(0x04, d);
}

// A calibration record (167 bytes).
inline QByteArray calibration(quint32 oldOdometer, quint32 newOdometer, quint32 oldTime, quint32 newTime)
{
    QByteArray c(1, '\x02');
    c += padded("RADIONICA", 36, 1) + padded("ADRESA", 36, 1) + QByteArray("\x02\x1A", 2)
         + padded("HR00000000000007", 16) + bigEndian(timeReal(QDate(2028, 1, 1)), 4);
    c += padded("VIN0000000000001", 17) + char(0x1A) + padded("ZG1234AB", 14, 1);
    c += bigEndian(8000, 2) + bigEndian(8000, 2) + bigEndian(25976, 2) + padded("295 80R22.5", 15) + char(90);
    c += bigEndian(oldOdometer, 3) + bigEndian(newOdometer, 3) + bigEndian(oldTime, 4) + bigEndian(newTime, 4);
    c += bigEndian(timeReal(QDate(2026, 5, 6)), 4);
    return c;
}

// 76 05: the unit, its sensor and the given calibration records.
inline QByteArray technical(const QList<QByteArray> &calibrations)
{
    QByteArray d = padded("PROIZVODAC", 36, 1) + padded("ADRESA", 36, 1) + padded("PN-1", 16);
    d += QByteArray("\x00\x00\x00\x01\x05\x18\x11\x00", 8) + padded("V1.0", 4);
    d += bigEndian(timeReal(QDate(2020, 1, 1)), 4) + bigEndian(timeReal(QDate(2019, 12, 1)), 4) + padded("e1-0001", 8);
    d += QByteArray("\x00\x00\x00\x02\x05\x18\x11\x00", 8) + padded("e1-0002", 8)
         + bigEndian(timeReal(QDate(2020, 1, 2)), 4);
    d += bigEndian(quint32(calibrations.size()), 1);
    for (const QByteArray &c : calibrations)
        d += c;
    return block(0x05, d);
}

} // namespace vutest
