/*
 * Parses the text form of a chart row into a ChartRow without ever refusing it: a field that is
 * missing or no number gets a default, and the caller checks valid() before using the minutes.
 */
#include "dayrecords/core/chartRows.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral("||");
const QString kSectionMarker = QStringLiteral("||XIX|");

int minuteOf(const QStringList &fields, int index)
{
    if (index >= fields.size())
        return -1;
    bool ok = false;
    const int value = fields[index].trimmed().toInt(&ok);
    if (!ok || value < 0)
        return -1;
    return std::min(value, 1560); // a day that runs 26 hours on its real-time axis
}

} // namespace

ChartRow ParseChartRow(const QString &row)
{
    // The marker itself begins with the separator, so the sections are cut off before the split.
    // "480||600||2||0||abc||XIX|1" leaves five fields, with "abc" as the text, and the flag "1".
    const int marker = row.indexOf(kSectionMarker);
    const QStringList fields = (marker >= 0 ? row.left(marker) : row).split(kSeparator);
    ChartRow r;
    r.start = minuteOf(fields, 0);
    r.end = minuteOf(fields, 1);
    bool ok = false;
    if (fields.size() > 2) {
        r.activity = fields[2].trimmed().toInt(&ok);
        if (!ok)
            r.activity = -1;
    }
    if (fields.size() > 3) {
        r.flags = fields[3].trimmed().toInt(&ok);
        if (!ok)
            r.flags = 0;
    }
    if (fields.size() > 4)
        r.text = fields[4];
    if (marker >= 0) {
        const QString flag = row.mid(marker + kSectionMarker.size()).section(kSectionMarker, 0, 0);
        r.outOfScope = flag.trimmed() == QLatin1String("1");
    } else {
        r.outOfScope = fields.size() > 4 && fields[4].trimmed() == QLatin1String("1");
    }
    return r;
}
