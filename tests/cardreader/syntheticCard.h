/*
 * Builds the EFs of a made-up driver card as a map from file identifier to bytes. The counts
 * written into EF 0x0501 also set the sizes of the variable files, so the two have to change
 * together.
 */
#pragma once
// A driver card with every EF the download reads, its variable files sized by EF Application Identification.
#include "tests/ddd/dddFileBuilder.h"

#include <QMap>

namespace cardtest {

using dddtest::bigEndian;

// Repeats seven consecutive characters: nine bytes from 'a' are "abcdefgab".
inline QByteArray bytesOf(int size, char first)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(first + i % 7);
    return data;
}

// Ten bytes. The event, fault and place counts get one byte each and must stay below 256; 996
// activity bytes become 03 E4.
inline QByteArray appId(int events, int faults, int activityLength, int vehicles, int places)
{
    return QByteArray(1, 1) + bigEndian(0x0102, 2) + QByteArray(1, char(events)) + QByteArray(1, char(faults))
           + bigEndian(quint32(activityLength), 2) + bigEndian(quint32(vehicles), 2) + QByteArray(1, char(places));
}

// A driver card with every EF the download reads.
inline QMap<quint16, QByteArray> cardEfs(const dddtest::IdentificationFields &id = {}, int events = 2,
                                         int activity = 996)
{
    // The 3 vehicles and 4 places given to appId return in the sizes of 0x0505 and 0x0506: 95 and
    // 41 bytes.
    return {
        {0x0002, bytesOf(25, 'a')},
        {0x0005, bytesOf(8, 'b')},
        {0x0501, appId(events, 1, activity, 3, 4)},
        {0xC100, bytesOf(194, 'c')},
        {0xC108, bytesOf(194, 'd')},
        {0x0520, dddtest::driverIdentification(id)},
        {0x050E, bytesOf(4, 'e')},
        {0x0521, bytesOf(53, 'f')},
        {0x0507, bytesOf(19, 'g')},
        {0x0508, bytesOf(46, 'h')},
        {0x0522, bytesOf(280, 'i')},
        {0x0502, bytesOf(144 * events, 'j')},
        {0x0503, bytesOf(48, 'k')},
        {0x0505, bytesOf(31 * 3 + 2, 'l')},
        {0x0506, bytesOf(10 * 4 + 1, 'm')},
        {0x0504, bytesOf(activity + 4, 'n')},
    };
}

} // namespace cardtest
