/*
 * Collects a driver's entries, day rows and attestations by day and packs each day's marks into
 * one text, which ParseCalendarCell later unpacks into counts. LoadCalendarMarks runs three
 * queries, gathers their marks in a map keyed by day number and writes the cell texts only at the
 * end. The text format is shared by cellText and ParseCalendarCell, so the two must change
 * together. The layout functions convert between dates and grid cells without the database.
 * ProposeAttestationPeriod looks to both sides of a day for the nearest recorded moments and, like
 * the loading of marks, reports a database error in its result.
 */
#include "reports/core/calendarMarks.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "reports/core/attestationDays.h"
#include "shell/core/DBModule.h"

#include <cmath>

namespace reports {

namespace {

// Parts the fields of a record as well as the parts of a cell text; ParseCalendarCell reads only
// what stands before the first one.
const QString kSep = QStringLiteral("||");

// Rounds down, so that all times of one day share a map key: 45292.75 gives 45292.
int dayOf(double days) { return int(std::floor(days)); }

// Marks of one day: entries by kind, day rows by kind, attestations.
struct DayMarks {
    // Slots 0 to 2 are entries by CalendarKind, 3 to 5 day rows by the same kinds, 6 attestations.
    // The prefixes in cellText and the offsets in LoadCalendarMarks and ParseCalendarCell rest on
    // this order.
    std::array<QStringList, 7> items;
};

// Writes the seven counts first, then one part per slot with its items. Each number is the slot's
// size plus one, so an empty slot reads 1. A day with nothing but the first loaded entry, a manual
// one, gives "2XX1XX1XX1XX1XX1XX1XX" as counts and "UP1XX2XX0|" as its first part.
QString cellText(const DayMarks &m)
{
    static const char *const prefixes[7] = {"UP1XX", "UP2XX", "UP3XX", "ST1XX", "ST2XX", "ST3XX", "AETXX"};
    QString counts;
    QStringList details;
    for (int i = 0; i < 7; ++i) {
        const QString number = QString::number(m.items[size_t(i)].size() + 1);
        counts += number + QStringLiteral("XX");
        details << QLatin1String(prefixes[i]) + number + QStringLiteral("XX") + m.items[size_t(i)].join(QString());
    }
    return counts + kSep + details.join(kSep);
}

} // namespace

QDate CalendarLayout::cellDate(int row, int column) const
{
    // gridStart is the first of a month, so addMonths has no day to shorten. In a grid from
    // January 2024, row 2 and column 31 give 1.2. plus 30 days, which is 2.3.2024, a null cell.
    return text::dateOfDay(gridStart).addMonths(row - 1).addDays(column - 1);
}

bool CalendarLayout::isNullCell(int row, int column) const
{
    // The row is checked before it indexes months; the header row 0 and rows below the last month
    // count as null.
    if (row < 1 || row > int(months.size()))
        return true;
    return column > months[size_t(row - 1)].days;
}

bool CalendarLayout::cellOf(const QDate &day, int &row, int &column) const
{
    const QDate first = text::dateOfDay(gridStart);
    // Whole months since the grid's first: from December 2023 to February 2024 that is 12 + 2 - 12
    // = 2, so row 3. Only the month is checked: a day outside the period still has a cell when its
    // month is shown. On false, row and column keep their old values.
    const int monthIndex = (day.year() - first.year()) * 12 + day.month() - first.month();
    if (monthIndex < 0 || monthIndex >= int(months.size()))
        return false;
    row = monthIndex + 1;
    column = day.day();
    return true;
}

CalendarLayout BuildCalendarLayout(QDate from, QDate to)
{
    if (from > to)
        std::swap(from, to);
    CalendarLayout layout;
    layout.from = from;
    layout.to = to;
    const QDate first(from.year(), from.month(), 1);
    layout.gridStart = text::dayNumber(first);
    // Both end months count: 15.11.2023 to 3.2.2024 gives 12 + 2 - 11 + 1 = 4 rows.
    const int count = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    for (int i = 0; i < count; ++i) {
        const QDate month = first.addMonths(i);
        layout.months.push_back({month.year(), month.month(), month.daysInMonth(),
                                 QString::number(month.month()) + QLatin1Char('.') + QString::number(month.year())});
    }
    return layout;
}

int CalendarKindOf(int type, int subtype)
{
    if (type == 0 && subtype == 0)
        return CalendarManual;
    if (type == 0 && subtype == 1)
        return CalendarChart;
    if (type == 1 && subtype == 1)
        return CalendarCard;
    // The result serves as an array index in LoadCalendarMarks, so -1 has to be tested first. The
    // pair (1,0) ends here too.
    return -1;
}

CalendarCounts ParseCalendarCell(const QString &cellText)
{
    CalendarCounts c;
    if (cellText.isEmpty() || cellText == QLatin1String("null"))
        return c;
    const QStringList numbers = cellText.section(kSep, 0, 0).split(QStringLiteral("XX"));
    // Takes off the one that cellText added. A missing number gives 0, and one that does not parse
    // reads as 0 and is held at 0 instead of becoming -1.
    const auto count = [&numbers](int i) { return i < numbers.size() ? std::max(0, numbers[i].toInt() - 1) : 0; };
    for (int k = 0; k < 3; ++k) {
        c.entries[size_t(k)] = count(k);
        c.dayRows[size_t(k)] = count(3 + k);
    }
    c.attestations = count(6);
    return c;
}

CalendarLoadResult LoadCalendarMarks(TDataModule1 &module, int driverId, const QDate &d1, const QDate &d2)
{
    CalendarLoadResult result;
    CalendarMarks &marks = result.marks;
    // No driver chosen is not an error: ok stays true and the marks are empty.
    if (driverId == -1)
        return result;
    std::map<int, DayMarks> days;
    try {
        module.Read.ensureStarted();
        {
            fb::Statement q(module.DB, module.Read);
            q.setSql(QStringLiteral("SELECT IDUNOS,DV,TIP,PODTIP FROM UNOS WHERE IDVOZAC=:DRIVER"
                                    " AND (CAST(DV AS DATE)>=:D1 AND CAST(DV AS DATE)<=:D2) ORDER BY DV"));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            q.param(QStringLiteral("D1")).setDate(d1);
            q.param(QStringLiteral("D2")).setDate(d2);
            for (q.execute(); !q.eof(); q.next()) {
                const double dv = q.field(1).asDayNumber();
                const int type = q.field(2).asInteger(), subtype = q.field(3).asInteger();
                const int kind = CalendarKindOf(type, subtype);
                // The item is the entry's index in marks.entries, so it must be taken before the
                // append below. Entries of unknown kind also use up an index, which can leave gaps
                // in the numbers of a cell.
                if (kind >= 0)
                    days[dayOf(dv)].items[size_t(kind)] << QString::number(marks.entries.size()) + QLatin1Char('|');
                else
                    days[dayOf(dv)];
                marks.entries << QStringList{QString::number(dayOf(dv)), QString::number(q.field(0).asInteger()),
                                             QString::number(type), QString::number(subtype), text::formatFloat(dv)}
                                     .join(kSep);
            }
        }
        {
            fb::Statement q(module.DB, module.Read);
            // The driver's entries lead, each with its days of the period. The note is read by its day after the
            // sort: sorted with the rows, its 4000 characters cost more than the reading.
            q.setSql(QStringLiteral("SELECT IDD,DUNOS.IDUNOS,DATUM,TIP,PODTIP,DKM,"
                                    "(SELECT N.NAP FROM DUNOS N WHERE N.IDD=DUNOS.IDD) FROM UNOS"
                                    " JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS WHERE UNOS.IDVOZAC=:DRIVER"
                                    " AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END ORDER BY DATUM"));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            q.param(QStringLiteral("D1")).setDateTime(QDateTime(d1, QTime(0, 0)));
            // The upper bound is 00:00 of the day after d2 and excluded, so a DATUM at any time of
            // d2 still falls in the period.
            q.param(QStringLiteral("D2END")).setDateTime(QDateTime(d2.addDays(1), QTime(0, 0)));
            for (q.execute(); !q.eof(); q.next()) {
                const double date = q.field(2).asDayNumber();
                const int type = q.field(3).asInteger(), subtype = q.field(4).asInteger();
                const int kind = CalendarKindOf(type, subtype);
                if (kind >= 0)
                    days[dayOf(date)].items[size_t(3 + kind)]
                        << QString::number(marks.dayRows.size()) + QLatin1Char('|');
                else
                    days[dayOf(date)];
                // The note stands last, so a separator inside its free text cannot shift the
                // fields before it.
                marks.dayRows << QStringList{QString::number(dayOf(date)),
                                             QString::number(q.field(0).asInteger()),
                                             QString::number(q.field(1).asInteger()),
                                             QString::number(type),
                                             QString::number(subtype),
                                             TDataModule1::QueryListText(q.field(5)),
                                             text::formatFloat(date),
                                             q.field(6).asString()}
                                     .join(kSep);
            }
        }
        {
            fb::Statement q(module.DB, module.Read);
            // Takes each attestation that overlaps the period, also one that starts before d1 and
            // ends after d2. With RAZDO null, a start outside the period leaves the condition
            // unknown and the row is dropped; a start from d1 to d2 passes.
            q.setSql(
                QStringLiteral("SELECT RAZOD,RAZDO,DATVRI,DATUM,TIP FROM AKTPOTVRDA WHERE IDVOZ=:DRIVER AND MODEL=0"
                               " AND (NOT ((CAST(RAZOD AS DATE)<:D1 AND CAST(RAZDO AS DATE)<:D1)"
                               " OR (CAST(RAZOD AS DATE)>:D2 AND CAST(RAZDO AS DATE)>:D2))"
                               " OR (RAZDO IS NULL AND CAST(RAZOD AS DATE)=:D1)"
                               " OR (RAZDO IS NULL AND CAST(RAZOD AS DATE)=:D2))"));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            q.param(QStringLiteral("D1")).setDate(d1);
            q.param(QStringLiteral("D2")).setDate(d2);
            for (q.execute(); !q.eof(); q.next()) {
                const double from = q.field(0).asDayNumber();
                const bool hasEnd = !q.field(1).isNull();
                const double to = q.field(1).asDayNumber();
                const QString fromText = text::formatFloat(from), toText = text::formatFloat(to);
                const QString kind = QString::number(q.field(4).asInteger());
                marks.attestations << QStringList{fromText, toText, text::formatFloat(q.field(2).asDayNumber()),
                                                  QString::number(dayOf(q.field(3).asDayNumber())), kind}
                                          .join(kSep);
                const QString item =
                    kind + QStringLiteral("YY") + fromText + QStringLiteral("YY") + toText + QStringLiteral("ZZ");
                const int last = AttestationLastDay(from, to, hasEnd);
                // Marks each covered day without clipping to d1..d2, so cells can hold days
                // outside the period. From 10.5 to 12.0 the last day is 11, and days 10 and 11 are
                // marked.
                for (int day = dayOf(from); day <= last; ++day)
                    days[day].items[6] << item;
            }
        }
    } catch (const fb::Error &e) {
        result.ok = false;
        result.message = QStringLiteral("Kalendar nije učitan: ") + e.message();
        // Drops what the earlier queries had already loaded, so a failed load never hands out half
        // the marks.
        result.marks = CalendarMarks();
        return result;
    }
    // Runs after all three queries, since a cell text needs the final size of each slot. A day
    // known only from an entry of unknown kind still gets a cell, with all counts zero.
    for (const auto &[day, m] : days)
        marks.cells[day] = cellText(m);
    return result;
}

QString LoadDriverName(TDataModule1 &module, int driverId)
{
    if (driverId == -1)
        return QString();
    try {
        module.Read.ensureStarted();
        fb::Statement q(module.DB, module.Read);
        q.setSql(QStringLiteral("SELECT IMEPREZIME FROM DJELATNICI WHERE IDDJ=:DRIVER"));
        q.param(QStringLiteral("DRIVER")).setInteger(driverId);
        q.execute();
        return q.eof() ? QString() : q.field(0).asString().trimmed();
    } catch (const fb::Error &) {
        // The views show the error of their own load; a name is no reason to stop.
        return QString();
    }
}

namespace {

// The first value of a one-column query over [d1, d2]; 0 when there is none.
double firstMoment(TDataModule1 &module, const QString &sql, int driverId, const QDateTime &d1, const QDateTime &d2)
{
    fb::Statement q(module.DB, module.Read);
    q.setSql(sql);
    q.param(QStringLiteral("DRIVER")).setInteger(driverId);
    q.param(QStringLiteral("D")).setDateTime(d1);
    q.param(QStringLiteral("DD")).setDateTime(d2);
    q.execute();
    // No row and a null value both come back as 0, which ProposeAttestationPeriod takes as
    // "nothing found".
    return q.eof() || q.field(0).isNull() ? 0 : q.field(0).asDayNumber();
}

} // namespace

AttestationPeriodProposal ProposeAttestationPeriod(TDataModule1 &module, int driverId, const QDate &day)
{
    AttestationPeriodProposal p;
    const QDateTime d(day, QTime(0, 0));
    try {
        module.Read.ensureStarted();
        double start = firstMoment(module,
                                   QStringLiteral("SELECT FIRST 1 DT2 FROM SATIUNOS WHERE IDVOZAC=:DRIVER"
                                                  " AND (DT2<=:D) AND (DT2>=:DD) ORDER BY DT2 DESC"),
                                   driverId, d, d.addDays(-7));
        const double attestedEnd = firstMoment(module,
                                               QStringLiteral("SELECT FIRST 1 RAZDO FROM AKTPOTVRDA WHERE IDVOZ=:DRIVER"
                                                              " AND (RAZDO<=:D) AND (RAZDO>=:DD) ORDER BY RAZDO DESC"),
                                               driverId, d, d.addDays(-7));
        // The later of the two ends wins: an activity ending at 100.75 and an attestation ending
        // at 101.0 give 101.0. A 0 on either side leaves the other in force.
        if (attestedEnd != 0 && (start == 0 || start < attestedEnd))
            start = attestedEnd;
        double end = firstMoment(module,
                                 QStringLiteral("SELECT FIRST 1 DT1 FROM SATIUNOS WHERE IDVOZAC=:DRIVER"
                                                " AND (DT1>=:D) AND (DT1<=:DD) ORDER BY DT1 ASC"),
                                 driverId, d, d.addDays(7));
        const double attestedStart =
            firstMoment(module,
                        QStringLiteral("SELECT FIRST 1 RAZOD FROM AKTPOTVRDA WHERE IDVOZ=:DRIVER"
                                       " AND (RAZOD>=:D) AND (RAZOD<=:DD) ORDER BY RAZOD ASC"),
                        driverId, d, d.addDays(7));
        // The mirror case, where the earlier start wins. The test for 0 is needed because 0 would
        // otherwise pass as the earliest moment.
        if (attestedStart != 0 && (end == 0 || end > attestedStart))
            end = attestedStart;
        // Both ends are set only after the four queries have succeeded; on an error they stay null
        // dates.
        p.from = start == 0 ? d : text::daysToDateTime(start);
        p.to = end == 0 ? d.addDays(1) : text::daysToDateTime(end);
    } catch (const fb::Error &e) {
        p.ok = false;
        p.message = QStringLiteral("Razdoblje potvrde nije određeno: ") + e.message();
    }
    return p;
}

} // namespace reports
