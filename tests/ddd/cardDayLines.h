/*
 * Converts card days to text lines and back, so that expected and actual days can be compared as
 * string lists. Both day writers put out one line for the day followed by the lines of its
 * intervals, and share intervalText for the common fields. cardDaysOf reads the UTC form back and
 * relies on that order, since an interval line is attached to the last day line before it. The
 * overloads for a whole CardImport only hand on its day vectors.
 */
#pragma once
// The card days written as the field lines the tests compare ("a||b||c"), and read back from them, so that
// a test states a whole day in one line of text.
//   UTC days:   "0"||day||km||rest||availability||other work||driving, then per interval
//               "1"||activity||from||to||slot||crew||card||start||end
//   Local days: "0"||day||km||rest||availability||other work||driving||night work||night total||
//               night driving||night other work||zone, then per interval
//               "1"||activity||from||to||slot||crew||card||start||end||registration||zone
#include "ddd/core/cardImport.h"
#include "ddd/core/dddFunctions.h"

#include <QStringList>

#include <vector>

namespace dddtest {

// The flags are written as 0 or 1, the form cardDaysOf compares against. Start and end go through
// FormatFieldNumber, and cardDaysOf takes them in again with ReadFieldNumber. A local interval is
// passed here too, and its writer appends two more fields.
inline QString intervalText(const CardInterval &l)
{
    return QStringLiteral("1||%1||%2||%3||%4||%5||%6||")
               .arg(l.activity)
               .arg(l.from)
               .arg(l.to)
               .arg(int(l.coDriver))
               .arg(int(l.crew))
               .arg(int(l.cardOut))
           + FormatFieldNumber(l.start) + QStringLiteral("||") + FormatFieldNumber(l.end);
}

inline QStringList dayLinesOf(const std::vector<CardUtcDay> &days)
{
    QStringList lines;
    for (const CardUtcDay &d : days) {
        lines << QStringLiteral("0||") + FormatFieldNumber(d.day)
                     + QStringLiteral("||%1||%2||%3||%4||%5")
                           .arg(d.km)
                           .arg(d.sums[0])
                           .arg(d.sums[1])
                           .arg(d.sums[2])
                           .arg(d.sums[3]);
        for (const CardInterval &l : d.intervals)
            lines << intervalText(l);
    }
    return lines;
}

inline QStringList dayDatesOf(const std::vector<CardUtcDay> &days)
{
    QStringList dates;
    for (const CardUtcDay &d : days)
        dates << FormatFieldNumber(d.day);
    return dates;
}

inline QString totalsText(const CardTotals &t)
{
    return QStringLiteral("%1||%2||%3||%4||%5").arg(t.sums[0]).arg(t.sums[1]).arg(t.sums[2]).arg(t.sums[3]).arg(t.km);
}

inline QStringList localDayLinesOf(const std::vector<LocalDay> &days)
{
    QStringList lines;
    for (const LocalDay &d : days) {
        // Qt reads up to two digits after the percent sign, so %10 and %11 are fields of their own
        // and not %1 followed by a digit. Each arg() fills the lowest number left, which ties the
        // order of the calls to the order of the fields.
        lines << QStringLiteral("0||%1||%2||%3||%4||%5||%6||%7||%8||%9||%10||%11")
                     .arg(d.day)
                     .arg(d.km)
                     .arg(d.sums[0])
                     .arg(d.sums[1])
                     .arg(d.sums[2])
                     .arg(d.sums[3])
                     .arg(d.nightWork)
                     .arg(d.nightTotal)
                     .arg(d.nightDriving)
                     .arg(d.nightOtherWork)
                     .arg(d.zone);
        for (const LocalInterval &l : d.intervals)
            lines << intervalText(l) + QStringLiteral("||") + l.registration + QStringLiteral("||")
                         + QString::number(l.zone);
    }
    return lines;
}

// The texts of the import's messages.
inline QStringList textsOf(const QList<CardMessage> &messages)
{
    QStringList texts;
    for (const CardMessage &m : messages)
        texts << m.text;
    return texts;
}

inline QStringList localDayLinesOf(const CardImport &import) { return localDayLinesOf(import.LocalDays); }
inline QStringList dayLinesOf(const CardImport &import) { return dayLinesOf(import.Days); }

// UTC day lines read back into days (a test's input to the local days).
inline std::vector<CardUtcDay> cardDaysOf(const QStringList &lines)
{
    std::vector<CardUtcDay> days;
    for (const QString &line : lines) {
        const QStringList f = line.split(QStringLiteral("||"));
        // value() gives an empty text for a missing field, so a short day line yields zeros for
        // the missing sums, and a blank line matches neither branch and is skipped.
        if (f.value(0) == QLatin1String("0")) {
            CardUtcDay &d = days.emplace_back();
            d.day = ReadFieldNumber(f.value(1));
            d.km = f.value(2).toLongLong();
            for (int a = 0; a < 4; ++a)
                d.sums[size_t(a)] = f.value(3 + a).toInt();
        } else if (f.value(0) == QLatin1String("1") && f.size() >= 9 && !days.empty()) {
            // The nine fields checked above make at(1) to at(8) valid; an interval line before the
            // first day line is dropped because it has no day to join.
            CardInterval &l = days.back().intervals.emplace_back();
            l.activity = f.at(1).toInt();
            l.from = f.at(2).toInt();
            l.to = f.at(3).toInt();
            l.coDriver = f.at(4) == QLatin1String("1");
            l.crew = f.at(5) == QLatin1String("1");
            l.cardOut = f.at(6) == QLatin1String("1");
            l.start = ReadFieldNumber(f.at(7));
            l.end = ReadFieldNumber(f.at(8));
        }
    }
    return days;
}

} // namespace dddtest
