/*
 * Loads one driver's days for a period and prints them as day charts. The period's activity lines
 * and attestations are read into memory first; then the calendar is walked and each day gets its
 * rows as text joined by "||". Attestation rows go in before the rows are moved onto the day's
 * axis, so both kinds share it. Database errors come back as ok = false with a message. The print
 * works from the finished days and reads nothing from the database.
 */
#include "reports/core/periodDays.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayChart.h"
#include "dayrecords/core/dayLoading.h"
#include "dayrecords/core/dayTimeline.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/report/document.h"
#include "platform/report/recorder.h"
#include "platform/report/units.h"
#include "platform/text/dayNumber.h"
#include "reports/core/attestationDays.h"
#include "shell/core/DBModule.h"

#include <cmath>
#include <map>

namespace reports {

namespace {

const QString kSep = QStringLiteral("||");

// from and to are day numbers whose fraction is the time of day; to counts only when hasEnd is
// set.
struct AttestationSpan {
    double from = 0, to = 0;
    bool hasEnd = false;
    int kind = 0, id = 0;
};

} // namespace

DriverRecordSpan LoadDriverRecordSpan(TDataModule1 &module, int driverId)
{
    DriverRecordSpan span;
    if (driverId == -1)
        return span;
    try {
        module.Read.ensureStarted();
        fb::Statement q(module.DB, module.Read);
        q.setSql(QStringLiteral("SELECT IMEPREZIME FROM DJELATNICI WHERE IDDJ=:DRIVER"));
        q.param(QStringLiteral("DRIVER")).setInteger(driverId);
        q.execute();
        // An id without a row leaves the name empty and is no error.
        span.name = q.eof() ? QString() : q.field(0).asString().trimmed();
        q.close();
        q.setSql(QStringLiteral("SELECT MIN(DATUM),MAX(DATUM) FROM UNOS JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                                " WHERE UNOS.IDVOZAC=:DRIVER"));
        q.param(QStringLiteral("DRIVER")).setInteger(driverId);
        q.execute();
        // MIN and MAX give one row even when nothing matches, with nulls in it, so eof() alone
        // would not show a driver without days.
        if (!q.eof() && !q.field(0).isNull()) {
            span.firstDay = int(std::floor(q.field(0).asDayNumber()));
            span.lastDay = int(std::floor(q.field(1).asDayNumber()));
        }
    } catch (const fb::Error &e) {
        // If the second query fails, the name already read stays in span, so ok decides, not the
        // name.
        span.ok = false;
        span.message = QStringLiteral("Podaci vozača nisu učitani: ") + e.message();
    }
    return span;
}

// Days are added only after both queries have succeeded, so a failed load returns none. With d1
// after d2 the list is empty.
PeriodDaysResult LoadPeriodDays(TDataModule1 &module, int driverId, const QDate &d1, const QDate &d2,
                                bool onlyWithRecords)
{
    PeriodDaysResult result;
    std::map<int, QStringList> intervals;
    std::map<int, std::vector<LineClock>> clocks;
    std::vector<AttestationSpan> attestations;
    try {
        module.Read.ensureStarted();
        {
            fb::Statement q(module.DB, module.Read);
            // The upper bound is the midnight after d2, excluded, so a DATUM with a time on d2
            // still counts. Rows are appended in the sorted order.
            q.setSql(QStringLiteral(
                "SELECT TOD,TDO,TAKT,SCP,DATUM,DUNOS.O,SATIUNOS.GMT FROM UNOS JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                " JOIN SATIUNOS ON SATIUNOS.IDDUNOS=DUNOS.IDD WHERE UNOS.IDVOZAC=:DRIVER"
                " AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END ORDER BY DATUM,TOD,TDO"));
            q.param(QStringLiteral("D1")).setDateTime(QDateTime(d1, QTime(0, 0)));
            q.param(QStringLiteral("D2END")).setDateTime(QDateTime(d2.addDays(1), QTime(0, 0)));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            for (q.execute(); !q.eof(); q.next()) {
                // A null becomes empty text so that later fields keep their place: 480, 600, 2,
                // null, 1 is stored as 480||600||2||||1.
                const auto number = [&q](int i) {
                    return q.field(i).isNull() ? QString() : QString::number(q.field(i).asInteger());
                };
                const int day = int(std::floor(q.field(4).asDayNumber()));
                intervals[day] << QStringList{number(0), number(1), number(2), number(3), number(5)}.join(kSep);
                // The flag tells a null GMT from an offset of 0. Each entry matches the row just
                // added to intervals.
                clocks[day].push_back(
                    {q.field(0).asInteger(), q.field(6).asInteger(), !q.field(6).isNull(), q.field(1).asInteger()});
            }
        }
        {
            fb::Statement q(module.DB, module.Read);
            // Keeps what overlaps the period by dropping spans that lie wholly before D1 or wholly
            // after D2. With RAZDO null, a start inside the period passes, while a start before D1
            // or after D2 makes the condition null and the row stays out.
            q.setSql(QStringLiteral("SELECT RAZOD,RAZDO,TIP,IDP FROM AKTPOTVRDA WHERE IDVOZ=:DRIVER AND MODEL=0"
                                    " AND (NOT ((CAST(RAZOD AS DATE)<:D1 AND CAST(RAZDO AS DATE)<:D1)"
                                    " OR (CAST(RAZOD AS DATE)>:D2 AND CAST(RAZDO AS DATE)>:D2))"
                                    " OR (RAZDO IS NULL AND CAST(RAZOD AS DATE)=:D1)"
                                    " OR (RAZDO IS NULL AND CAST(RAZOD AS DATE)=:D2)) ORDER BY RAZOD,IDP"));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            q.param(QStringLiteral("D1")).setDate(d1);
            q.param(QStringLiteral("D2")).setDate(d2);
            for (q.execute(); !q.eof(); q.next())
                attestations.push_back({q.field(0).asDayNumber(), q.field(1).asDayNumber(), !q.field(1).isNull(),
                                        q.field(2).asInteger(), q.field(3).asInteger()});
        }
    } catch (const fb::Error &e) {
        result.ok = false;
        result.message = QStringLiteral("Razdoblje nije učitano: ") + e.message();
        return result;
    }
    for (int n = text::dayNumber(d1); n <= text::dayNumber(d2); ++n) {
        PeriodDay day;
        day.day = n;
        const auto it = intervals.find(n);
        if (it != intervals.end())
            day.chart = it->second;
        for (const AttestationSpan &a : attestations) {
            if (!AttestationCoversDay(a.from, a.to, a.hasEnd, n))
                continue;
            // A span over several days adds a row to each day it covers: from noon to the next
            // noon gives 720 to 1440, then 0 to 720.
            int fromMinute = 0, toMinute = 1440;
            AttestationMinutesOnDay(a.from, a.to, a.hasEnd, n, fromMinute, toMinute);
            // Five places like an activity row; the added kAttestationActivity keeps the kind
            // apart from the activity codes, and id and name stand where SCP and O do.
            day.chart << QStringList{QString::number(fromMinute), QString::number(toMinute),
                                     QString::number(kAttestationActivity + a.kind), QString::number(a.id),
                                     AttestationKindName(a.kind)}
                             .join(kSep);
        }
        // The chart runs as long as the day: a day of two offsets has its rows on its real-time axis.
        const DayTimeline timeline = DayTimelineOf(clocks[n]);
        // The attestation rows must be in the chart by now, or they would miss the move onto the
        // day's axis.
        day.chart = ChartRowsOnAxis(day.chart, timeline);
        day.axis = timeline.axis;
        // Tested after the attestations are added, so a day with only an attestation counts as one
        // with records.
        if (day.chart.isEmpty() && onlyWithRecords)
            continue;
        result.days.push_back(day);
    }
    return result;
}

QString WeekdayShortName(int dayOfWeek)
{
    static const char *const names[7] = {"pon", "uto", "sri", "čet", "pet", "sub", "ned"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf8(names[dayOfWeek - 1]) : QString();
}

void BuildPeriodPrint(report::Document &document, const PeriodPrint &print, const DayChartColors &screenColors)
{
    using report::mm;
    document.clear();
    document.setOrientation(QPageLayout::Portrait);
    document.title = print.caption;
    report::DocumentPainter out(document);
    QPainter &p = out.painter();
    const QSizeF page = document.pageSize();
    const double left = mm(10), right = page.width() - mm(10);
    // On A4 the rows run from 25 mm to 277 mm, so 11 rows of 22 mm fit on a page.
    const double rowHeight = mm(22), bottom = page.height() - mm(20);
    const auto text = [&p](const QRectF &r, double points, bool bold, Qt::Alignment align, const QString &s) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r, align, s);
    };
    DayChartColors colors = screenColors;
    colors.back = Qt::white;
    colors.outline = Qt::black;
    colors.grid = QColor(192, 192, 192);
    DayChartLayout layout;
    layout.marginX = layout.marginY = int(mm(2));
    layout.penWidth = layout.lineUnit = int(mm(0.2));
    // Rounds up by those 11 rows: 11 days give 1 page, 12 give 2, none still gives 1. The number
    // must change with the row height or the page limits, or the printed total will not match the
    // pages.
    const int pageCount = std::max<int>(1, int((print.days.size() + 10) / 11));
    int pageNo = 1;
    // Reads pageNo when called, so the number must be raised first. It draws the page's foot as
    // well.
    const auto header = [&]() {
        const QString format = QStringLiteral("dd.MM.yyyy");
        text(QRectF(left, mm(8), right - left, mm(7)), 12, true, Qt::AlignHCenter | Qt::AlignTop, print.caption);
        text(QRectF(left, mm(16), right - left, mm(6)), 10, false, Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("Vozač: ") + print.driverName);
        text(QRectF(left, mm(16), right - left, mm(6)), 10, false, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("Razdoblje: ") + print.from.toString(format) + QStringLiteral(" - ")
                 + print.to.toString(format));
        DrawLegend(p, QRect(int(left), int(bottom + mm(4)), int(right - left), int(mm(5))), LegendNames(), colors,
                   Qt::black, int(mm(4)), int(mm(4)), int(mm(0.2)));
        text(QRectF(left, page.height() - mm(10), right - left, mm(5)), 8, false, Qt::AlignRight | Qt::AlignTop,
             QStringLiteral("Str. ") + QString::number(pageNo) + QStringLiteral(" od ") + QString::number(pageCount));
    };
    header();
    double y = mm(25);
    for (const PeriodDay &day : print.days) {
        if (y + rowHeight > bottom) {
            out.newPage();
            ++pageNo;
            header();
            y = mm(25);
        }
        const QDate date = text::dateOfDay(day.day);
        text(QRectF(left + mm(1), y + mm(5), mm(22), mm(5)), 9, true, Qt::AlignLeft | Qt::AlignTop,
             date.toString(QStringLiteral("dd.MM.yyyy.")));
        text(QRectF(left + mm(1), y + mm(11), mm(22), mm(5)), 9, false, Qt::AlignLeft | Qt::AlignTop,
             WeekdayShortName(date.dayOfWeek()));
        layout.axis = day.axis;
        DrawDayChart(p, QRect(int(left + mm(24)), int(y), int(right - left - mm(24)), int(rowHeight - mm(2))),
                     day.chart, colors, layout);
        // Width 0 is Qt's cosmetic pen, one pixel at any scale. The line lies 1 mm under the 20 mm
        // high chart.
        p.setPen(QPen(QColor(192, 192, 192), 0));
        p.drawLine(QPointF(left, y + rowHeight - mm(1)), QPointF(right, y + rowHeight - mm(1)));
        y += rowHeight;
    }
    out.finish();
}

} // namespace reports
