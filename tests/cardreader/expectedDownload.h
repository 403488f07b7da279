#pragma once
// The download file a card's EFs must give: the reading order, a data record per EF the card answered, and the
// 128-blank signature record after the signed ones. Built from the served EFs, never from a sample's bytes.
#include "tests/ddd/dddFileBuilder.h"

#include <QMap>
#include <QSet>

namespace cardtest {

struct FileRule {
    quint16 fid;
    int fixedLength; // 0 for the files read in chunks
    bool signature;
};

inline const FileRule kRules[] = {
    {0x0002, 25, false},  {0x0005, 8, false},  {0x0501, 10, true}, {0xC100, 194, false},
    {0xC108, 194, false}, {0x0520, 143, true}, {0x050E, 4, false}, {0x0521, 53, true},
    {0x0507, 19, false},  {0x0508, 46, true},  {0x0522, 0, true},  {0x0502, 0, true},
    {0x0503, 0, true},    {0x0505, 0, true},   {0x0506, 0, true},  {0x0504, 0, true},
};

inline int byteOf(const QByteArray &data, int at) { return at < data.size() ? static_cast<quint8>(data.at(at)) : 0; }

// The length the download reads of a chunked file, from EF Application Identification.
inline int chunkedLength(quint16 fid, const QByteArray &appId)
{
    switch (fid) {
    case 0x0522:
        return 280;
    case 0x0502:
        return 144 * byteOf(appId, 3);
    case 0x0503:
        return 48 * byteOf(appId, 4);
    case 0x0505:
        return 31 * ((byteOf(appId, 7) << 8) | byteOf(appId, 8)) + 2;
    case 0x0506:
        return 10 * byteOf(appId, 9) + 1;
    default:
        return ((byteOf(appId, 5) << 8) | byteOf(appId, 6)) + 4;
    }
}

// With stopAt, the file a download stopped at: only the files before it are there.
inline QByteArray expectedDownload(const QMap<quint16, QByteArray> &efs, const QSet<quint16> &notFound = {},
                                   quint16 stopAt = 0)
{
    const QByteArray appId = notFound.contains(0x0501) ? QByteArray() : efs.value(0x0501);
    QByteArray file;
    for (const FileRule &rule : kRules) {
        if (rule.fid == stopAt)
            break;
        const bool served = efs.contains(rule.fid) && !notFound.contains(rule.fid);
        if (rule.fixedLength > 0) {
            // EF ICC gets its record whatever the card answered.
            if (served || rule.fid == 0x0002)
                file +=
                    dddtest::record(rule.fid, 0, served ? efs.value(rule.fid).left(rule.fixedLength) : QByteArray());
            if (served && rule.signature)
                file += dddtest::signature(rule.fid);
            continue;
        }
        file += dddtest::record(rule.fid, 0,
                                served ? efs.value(rule.fid).left(chunkedLength(rule.fid, appId)) : QByteArray());
        file += dddtest::signature(rule.fid);
    }
    return file;
}

} // namespace cardtest
