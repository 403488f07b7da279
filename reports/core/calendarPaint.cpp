/*
 * Draws the calendar's day cells, icons and legend with a QPainter and lays the whole grid out on
 * printed pages. PaintCalendarDayCell parses the cell text into counts and paints in layers, from
 * the background and frame through the marks to the Sunday bar, so later layers cover earlier
 * ones. Its lengths come from CalendarCellMetrics: BuildCalendarPrint fills that with page units
 * and calls the same cell painter for each day. The helpers that change the painter's pen, brush
 * or font save and restore its state, so callers can mix them freely.
 */
#include "reports/core/calendarPaint.h"

#include "platform/report/document.h"
#include "platform/report/recorder.h"
#include "platform/report/units.h"
#include "platform/text/dayNumber.h"

#include <QPainterPath>

namespace reports {

namespace {

QColor lighter16(const QColor &c)
{
    // Black is left as it is, so a day of mixed entries has no lighter band. Other colours gain 16
    // per channel up to 255: (0,0,128) becomes (16,16,144).
    if (c == QColor(Qt::black))
        return c;
    return QColor(std::min(255, c.red() + 16), std::min(255, c.green() + 16), std::min(255, c.blue() + 16));
}

void fillWithBand(QPainter &p, const QRectF &r, const QColor &color, double band)
{
    p.fillRect(r, color);
    // Painted over the full fill; the smaller of band and height keeps it inside a low rectangle.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), std::min(band, r.height())), lighter16(color));
}

void frame(QPainter &p, const QRectF &r, const QColor &color, double width)
{
    p.save();
    p.setPen(QPen(color, width));
    // Without a brush the rectangle is only outlined, so a frame can be drawn over marks that are
    // already there.
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

void count(QPainter &p, const QRectF &cell, int value, const QColor &color, const CalendarCellMetrics &m)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPointSizeF(m.countPoints);
    p.save();
    p.setFont(f);
    p.setPen(color);
    // The box is measured from the cell's bottom edge and starts countLeft from its left edge,
    // which by the default lengths leaves 16 units at the left for the day-row icon.
    const QRectF r(cell.left() + m.countLeft, cell.bottom() - m.countBottom - m.countHeight,
                   cell.width() - m.countLeft - m.countRight, m.countHeight);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, QString::number(value));
    p.restore();
}

} // namespace

QColor CalendarEntryColor(const CalendarCounts &c)
{
    // A kind whose count equals the sum is the only one present: two card entries give 2 == 2 and
    // navy, while one manual and one card entry match nothing and give black. With no entries at
    // all the first test already holds, so callers check for entries first.
    const int e = c.E();
    if (c.entries[CalendarCard] == e)
        return QColor(0, 0, 128);
    if (c.entries[CalendarChart] == e)
        return QColor(128, 0, 0);
    if (c.entries[CalendarManual] == e)
        return QColor(0, 0, 255);
    return QColor(Qt::black);
}

void PaintCalendarIcon(QPainter &p, const QRectF &r, CalendarIcon icon)
{
    // Colours and letters are indexed by CalendarIcon. Its first three values match CalendarKind,
    // which PaintCalendarDayCell relies on when it casts a kind to an icon.
    static const QColor colors[4] = {QColor(0, 0, 255), QColor(128, 0, 0), QColor(0, 0, 128), QColor(0, 128, 0)};
    static const char *const letters[4] = {"R", "S", "K", "A"};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, r.width() / 16));
    p.setBrush(colors[icon]);
    p.drawRoundedRect(r, r.width() / 5, r.width() / 5);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // The letter's size follows the rectangle, on screen and page alike: a height of 16 gives 11.
    // At least 1 is kept because QFont takes only pixel sizes above zero.
    f.setPixelSize(std::max(1, int(r.height() * 0.7)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QLatin1String(letters[icon]));
    p.restore();
}

void PaintCalendarDayCell(QPainter &p, const QRectF &cell, const QString &cellText, bool inPeriod, bool sunday,
                          const CalendarCellMetrics &m)
{
    if (cellText == QLatin1String("null"))
        return;
    const QRectF inner = cell.adjusted(m.fillInset, m.fillInset, -m.fillInset, -m.fillInset);
    // The printed cell is white right to its edge; on the screen the tinted fill stays fillInset
    // inside the frame and has a white band on top.
    if (m.page) {
        p.fillRect(cell, Qt::white);
    } else {
        p.fillRect(inner, QColor(255, 251, 240));
        p.fillRect(QRectF(inner.left(), inner.top(), inner.width(), m.topBand), Qt::white);
    }
    frame(p, cell, inPeriod ? QColor(128, 128, 128) : QColor(192, 192, 192), m.pen);
    if (!inPeriod) {
        const QRectF x = cell.adjusted(m.crossInset, m.crossInset, -m.crossInset, -m.crossInset);
        p.save();
        p.setPen(QPen(QColor(192, 192, 192), m.pen));
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        p.restore();
        // On the page a day outside the period ends here with its cross. On the screen its marks
        // and Sunday bar are still drawn, over the cross.
        if (m.page)
            return;
    }
    const CalendarCounts c = ParseCalendarCell(cellText);
    const int e = c.E(), r = c.R(), a = c.A(), n = c.N();
    const QRectF marks = cell.adjusted(m.markInset, m.markInset, -m.markInset, -m.markInset);
    // Entries take precedence: day rows and attestations of the same day then show only through
    // the missing white square.
    if (e > 0) {
        fillWithBand(p, marks, CalendarEntryColor(c), m.topBand);
        // Entries were made on this day, but neither a day row nor an attestation covers it. The
        // square fills the lower left quarter of the marks on the page and has a fixed side on the
        // screen.
        if (n == 0) {
            const QRectF square = m.page
                                      ? QRectF(marks.left(), marks.center().y(), marks.width() / 2, marks.height() / 2)
                                      : QRectF(marks.left(), marks.bottom() - m.square, m.square, m.square);
            p.fillRect(square, Qt::white);
        }
        if (e > 1)
            count(p, cell, e, Qt::white, m);
    } else if (n > 0) {
        // Darker grey when day rows exist, lighter grey when only attestations cover the day.
        fillWithBand(p, marks, r > 0 ? QColor(192, 192, 192) : QColor(229, 229, 229), m.topBand);
        // Only one day-row icon is drawn, for the first kind present in the order manual, chart,
        // card. The count tells of the rest: two day rows and one attestation show 3.
        for (int kind = 0; kind < 3; ++kind) {
            if (c.dayRows[size_t(kind)] > 0) {
                PaintCalendarIcon(p, QRectF(cell.left() + m.iconLeft, cell.bottom() - m.iconUp, m.icon, m.icon),
                                  CalendarIcon(kind));
                break;
            }
        }
        if (a > 0)
            PaintCalendarIcon(p, QRectF(cell.right() - m.iconRight, cell.bottom() - m.iconUp, m.icon, m.icon),
                              IconAttestation);
        if (n > 1)
            count(p, cell, n, Qt::black, m);
    }
    // Redrawn after the fills, so the black frame lies over both the grey one and the marks.
    if (m.page && (e > 0 || n > 0))
        frame(p, cell, Qt::black, m.pen);
    if (sunday)
        p.fillRect(QRectF(cell.left() + m.sundaySide, cell.top() + m.sundayTop, cell.width() - 2 * m.sundaySide,
                          m.sundayHeight),
                   QColor(255, 255, 0));
}

void PaintCalendarLegend(QPainter &p, const QFont &font)
{
    p.save();
    p.setFont(font);
    // Has to measure with the same font the captions are drawn in, or the column widths below
    // would not fit the texts.
    const QFontMetrics metrics(font);
    const auto caption = [&p](double x, double y, const QString &text) {
        p.setPen(Qt::black);
        p.drawText(QRectF(x, y, 400, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    const auto icon = [&](double x, double y, CalendarIcon kind, const QString &text) {
        PaintCalendarIcon(p, QRectF(x, y + 2, 16, 16), kind);
        caption(x + 16 + 5, y, text);
    };
    const auto box = [&](double x, double y, const QColor &color, const QString &text) {
        frame(p, QRectF(x, y, 20, 20), QColor(128, 128, 128), 1);
        p.fillRect(QRectF(x + 2, y + 2, 17, 17), color);
        caption(x + 20 + 10, y, text);
    };
    // Each column starts where it is drawn to stand, or further right when the face's texts need the room.
    double x = 20;
    const auto next = [&](double planned, double itemWidth, const QString &a, const QString &b) {
        // itemWidth is the symbol and its gap, 16 + 5 for icons and 20 + 10 for boxes. From x = 20
        // with a longest text of 80, the next column needs 20 + 21 + 80 + 15 = 136 and so moves
        // past the planned 120; with a text of 50 it needs 106 and stays at 120.
        x = std::max(planned,
                     x + itemWidth + std::max(metrics.horizontalAdvance(a), metrics.horizontalAdvance(b)) + 15);
        return x;
    };
    const QString manual = QStringLiteral("Ručni unos"), card = QStringLiteral("Kartica vozača");
    const QString scan = QStringLiteral("Skenirani listić"), attested = QStringLiteral("AETR potvrda");
    const QString cardEntry = QStringLiteral("Unos s kartice"), count = QStringLiteral("Broj unosa (npr. 4)");
    const QString scans = QStringLiteral("Unos skenova"),
                  empty = QStringLiteral("Unos na dan, nema aktivnosti na taj dan");
    const QString manualEntry = QStringLiteral("Unos ručno");
    icon(x, 6, IconManual, manual);
    icon(x, 29, IconCard, card);
    next(120, 21, manual, card);
    icon(x, 6, IconChart, scan);
    icon(x, 29, IconAttestation, attested);
    next(250, 21, scan, attested);
    // Kept before x moves on, because the sample number for this box is drawn at the very end in
    // the bold font.
    const double countX = x;
    box(x, 4, QColor(0, 0, 128), cardEntry);
    box(x, 27, QColor(128, 128, 128), count);
    next(380, 30, cardEntry, count);
    box(x, 6, QColor(128, 0, 0), scans);
    box(x, 29, Qt::black, empty);
    // Repeats the white square that PaintCalendarDayCell puts on a day with entries but no
    // activity.
    p.fillRect(QRectF(x + 2, 39, 8, 8), Qt::white);
    next(510, 30, scans, empty);
    box(x, 6, QColor(0, 0, 255), manualEntry);
    next(700, 30, manualEntry, QString());
    box(x, 6, Qt::white, QStringLiteral("Nedjelja"));
    p.fillRect(QRectF(x + 2, 8, 16, 3), QColor(255, 255, 0));
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(QRectF(countX, 27, 18, 19), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("4"));
    p.restore();
}

void BuildCalendarPrint(report::Document &document, const CalendarPrint &print)
{
    using report::mm;
    document.clear();
    // Set before the page size is read, as the caption's width and the page break depend on it.
    document.setOrientation(QPageLayout::Landscape);
    document.title = print.caption;
    report::DocumentPainter out(document);
    QPainter &p = out.painter();
    const double pageHeight = document.pageSize().height();
    const double left = mm(10), top = mm(6);
    const auto textAt = [&p](const QRectF &r, double points, bool bold, Qt::Alignment align, const QString &text) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r, align, text);
    };
    const QString format = QStringLiteral("dd.MM.yyyy");
    textAt(QRectF(left, top + mm(5), document.pageSize().width() - 2 * left, mm(6)), 12, false,
           Qt::AlignHCenter | Qt::AlignTop, print.caption);
    textAt(QRectF(left + mm(30), top + mm(13), mm(200), mm(5)), 11, false, Qt::AlignLeft | Qt::AlignTop,
           QStringLiteral("Razdoblje: ") + print.layout.from.toString(format) + QStringLiteral(" - ")
               + print.layout.to.toString(format));
    textAt(QRectF(left + mm(30), top + mm(18), mm(200), mm(5)), 11, false, Qt::AlignLeft | Qt::AlignTop,
           QStringLiteral("Vozač: ") + print.driverName);

    CalendarCellMetrics m;
    m.page = true;
    // The cell lengths below are the screen's pixel values times this factor, except those given
    // directly in millimetres.
    const double px = mm(0.25); // one screen pixel on the page
    m.fillInset = 0;
    m.markInset = 2 * px;
    // Rows are 10 mm high and the marks start 2 px inside the cell, so the band ends exactly at
    // the cell's middle.
    m.topBand = mm(5) - 2 * px; // the upper half, lighter
    m.icon = 16 * px;
    m.iconLeft = 3 * px;
    m.iconUp = 19 * px;
    m.iconRight = 17 * px;
    m.countLeft = 16 * px;
    m.countRight = 3 * px;
    m.countBottom = 3 * px;
    m.countHeight = mm(4);
    m.crossInset = mm(3);
    m.sundayTop = mm(0.5);
    m.sundayHeight = mm(1.5);
    m.sundaySide = mm(0.5);
    m.pen = mm(0.2);
    m.countPoints = 8;
    // About 8.06 mm per day, rounded to a whole unit so that all 31 columns have the same pitch;
    // each cell is drawn 0.5 mm narrower to leave a gap.
    const double w = double(qRound(mm(250.0 / 31.0)));
    const auto headerCell = [&](const QRectF &r, const QString &text) {
        p.fillRect(r, QColor(192, 192, 192));
        frame(p, r, QColor(128, 128, 128), m.pen);
        textAt(r, 9, true, Qt::AlignCenter, text);
    };
    double y = mm(32);
    const int rows = print.layout.rowCount();
    for (int row = 0; row < rows; ++row) {
        const double height = row == 0 ? mm(6) : mm(10);
        for (int column = 0; column < CalendarLayout::kColumnCount; ++column) {
            const QRectF r = column == 0 ? QRectF(mm(15), y, mm(19), height)
                                         : QRectF(mm(35) + (column - 1) * w, y, w - mm(0.5), height);
            if (row == 0) {
                if (column > 0)
                    headerCell(r, QString::number(column));
                continue;
            }
            if (column == 0) {
                headerCell(r, print.layout.months[size_t(row - 1)].label);
                continue;
            }
            if (print.layout.isNullCell(row, column))
                continue;
            const QDate date = print.layout.cellDate(row, column);
            const auto it = print.cells.find(text::dayNumber(date));
            // A day without marks is passed as an empty text, which counts as zero, so its frame,
            // cross and Sunday bar still appear.
            PaintCalendarDayCell(p, r, it == print.cells.end() ? QString() : it->second, print.layout.inPeriod(date),
                                 date.dayOfWeek() == 7, m);
        }
        y += height + mm(2);
        // y is already the next row's top, so y less 2 mm is the bottom of the row just drawn. On
        // a page 210 mm high the limit is 198 mm: the fourteenth month ends at 206 mm and the
        // fifteenth opens a new page. The test on rows avoids an empty last page.
        if (row + 1 < rows && y - mm(2) > pageHeight - mm(12)) {
            out.newPage();
            y = mm(18);
        }
    }
    out.finish();
}

} // namespace reports
