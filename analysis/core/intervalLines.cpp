#include "analysis/core/intervalLines.h"

namespace analysis {

QString intervalLine(const Interval &interval, Generation generation)
{
    QString line;
    line.reserve(32);
    line += QString::number(interval.start);
    line += QStringLiteral("||");
    line += QString::number(interval.end);
    line += QStringLiteral("||");
    line += QString::number(interval.activity);
    line += QStringLiteral("||");
    line += QString::number(interval.status);
    if (generation == Generation::Y2015) {
        line += QStringLiteral("||");
        line += QString::number(interval.fifth);
    }
    return line;
}

QStringList intervalLines(const std::vector<Interval> &intervals, Generation generation)
{
    QStringList lines;
    lines.reserve(qsizetype(intervals.size()));
    for (const Interval &interval : intervals)
        lines.append(intervalLine(interval, generation));
    return lines;
}

Interval parseIntervalLine(const QString &line)
{
    Interval interval;
    const QList<QStringView> fields = QStringView(line).split(QStringLiteral("||"));
    auto number = [&](int index) -> qint64 {
        return index < fields.size() ? fields[index].toLongLong() : 0;
    };
    interval.start = number(0);
    interval.end = number(1);
    interval.activity = int(number(2));
    interval.status = int(number(3));
    interval.fifth = int(number(4));
    return interval;
}

void DecodeCardStatus(int status, bool &crew, bool &coDriver)
{
    const int low = status & 0xFF;
    crew = (low & Crew) != 0;
    coDriver = (low & CoDriver) != 0;
}

} // namespace analysis
