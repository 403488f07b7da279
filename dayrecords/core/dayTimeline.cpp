/*
 * Puts the lines of a day on one real-time axis when their offsets differ. DayTimelineOf finds the
 * change and each line's span, ChartRowsOnAxis rewrites chart rows with them, and DayAxis converts
 * single minutes either way.
 */
#include "dayrecords/core/dayTimeline.h"

int DayAxis::clockMinute(int axisMinute) const
{
    return twoOffsets() && axisMinute >= changeAt ? axisMinute - shift : axisMinute;
}

int DayAxis::axisMinute(int clockMinute) const
{
    if (!twoOffsets() || clockMinute < changeAt)
        return clockMinute;
    // With a change at 120 and shift -60, the skipped minute 150 would give 90; the clamp lifts it
    // to 120.
    return std::clamp(clockMinute + shift, changeAt, length);
}

DayTimeline DayTimelineOf(const std::vector<LineClock> &lines)
{
    DayTimeline t;
    for (const LineClock &l : lines)
        t.spans.emplace_back(l.from, l.to);
    const std::vector<int> order = RealTimeOrder(lines);
    // A single line without an offset leaves the plain 24-hour day with clock times.
    if (lines.empty() || std::any_of(lines.begin(), lines.end(), [](const LineClock &l) { return !l.hasZone; }))
        return t;
    const int first = lines[size_t(order.front())].zone;
    const int last = lines[size_t(order.back())].zone;
    bool changed = false;
    for (const int i : order) {
        const LineClock &l = lines[size_t(i)];
        // Going from +2 to +1 gives 60, so a line starting at 02:00 on the new offset stands at
        // 180, which becomes changeAt.
        const int move = (first - l.zone) * 60;
        t.spans[size_t(i)] = {l.from + move, l.to + move};
        if (!changed && l.zone != first) {
            changed = true;
            t.axis.changeAt = l.from + move;
        }
    }
    if (!changed)
        return t;
    t.axis.shift = (first - last) * 60;
    t.axis.length = 1440 + t.axis.shift;
    return t;
}

QStringList ChartRowsOnAxis(const QStringList &rows, const DayTimeline &timeline)
{
    if (!timeline.axis.twoOffsets())
        return rows;
    QStringList out;
    for (int i = 0; i < rows.size(); ++i) {
        QStringList fields = rows[i].split(QStringLiteral("||"));
        if (fields.size() < 2) {
            out << rows[i];
            continue;
        }
        // Matched by position, so the lines' rows must come first.
        if (size_t(i) < timeline.spans.size()) {
            fields[0] = QString::number(timeline.spans[size_t(i)].first);
            fields[1] = QString::number(timeline.spans[size_t(i)].second);
        } else {
            bool fromOk = false, toOk = false;
            const int from = fields[0].toInt(&fromOk), to = fields[1].toInt(&toOk);
            // Unreadable or negative minutes stay as they are.
            if (fromOk && toOk && from >= 0 && to >= 0) {
                fields[0] = QString::number(timeline.axis.axisMinute(from));
                fields[1] = QString::number(to >= 1440 ? timeline.axis.length : timeline.axis.axisMinute(to));
            }
        }
        out << fields.join(QStringLiteral("||"));
    }
    return out;
}

QString OffsetText(int zone)
{
    return QStringLiteral("GMT ") + (zone > 0 ? QStringLiteral("+") : QString()) + QString::number(zone);
}
