/*
 * Turns one day's figures into printer settings, a table and a drawing script on a TMojPrinter.
 * BuildDayPrint sets the page and colour fields first, then adds the columns and the rows, then
 * assembles the script for the block under the table, and last hands over the chart rows with
 * their axis. Durations, totals and texts arrive ready in DayPrintData, so what is worked out here
 * is mainly column widths and the vertical place of each script item. Nothing is kept between
 * calls; the printer object carries the whole result.
 */
#include "dayrecords/core/dayPrint.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/mojPrinter.h"
#include "platform/text/dayNumber.h"
#include "shell/core/bgrColor.h"

namespace {

// The fields are joined unescaped, so their number and order alone give them their meaning. The
// result has the same form as the literal items of the script, such as "Unosi||70||2||-10||1||0".
QString item(const QStringList &fields) { return fields.join(QStringLiteral("||")); }

QString num(int value) { return QString::number(value); }

} // namespace

// The fields of parts that are switched off here, such as the logo header, the text block and the
// bottom block, are assigned as well, so a printer object that served another report brings none
// of those values along.
void BuildDayPrint(TMojPrinter &pr, const DayPrintData &data)
{
    pr.Orientation = 0;
    pr.PrinterName = data.printerName;
    // Comes before any AddColumn or AddRow, so the table built below cannot be what it clears.
    pr.Clear();
    pr.ShowPreview = true;
    pr.MarginLeft = pr.MarginRight = 10;
    pr.MarginTop = pr.MarginBottom = 15;
    pr.SetLineCounts(1, 1);
    pr.LineFactor = 1.6;
    pr.TotalsGap = 1.3;
    pr.FirstPageNumber = 1;
    pr.ChartTop = 20;
    pr.ChartHeight = 30;
    pr.LegendHeight = 21;
    pr.ChartColors = data.colors;
    pr.ChartSums2x2 = data.sums2x2;
    pr.LogoHeader = false;
    pr.LogoFile.clear();
    pr.NoLogo = false;
    pr.LogoHeaderHeight = 20;
    pr.LogoLeft = 2;
    pr.LogoTop = 2;
    pr.LogoMaxWidth = -1;
    pr.RepeatLogoHeader = false;
    pr.TitleBlock = false;
    pr.TextBlock = false;
    pr.TextBlockHeight = 60;
    pr.LineUnderTextBlock = false;
    pr.AlternateRows = true;
    pr.EvenRowColor = Qt::white;
    // 0xF0FBFF is 15793151 in decimal, the number in the two FILLBOX items of the script; change
    // them together to keep the odd rows and the heading bars on the same value.
    pr.OddRowColor = bgrToColor(0xF0FBFF);
    pr.EvenRowFontColor = pr.OddRowFontColor = Qt::black;
    pr.RowColor = Qt::white;
    pr.RowFontColor = Qt::black;
    pr.GroupedRows = false;
    pr.HeadingColor = bgrToColor(0xAAAAAA);
    pr.HeadingFontColor = Qt::black;
    pr.TotalsColor = Qt::black;
    pr.TotalsFontColor = Qt::white;

    // The day view's table as it stands on screen.
    const int formWidths[] = {90, 55, 57, 65, 55, 70, 70};
    // The size is tested before the element is read, so a short or empty columnWidths is fine.
    // With {100, 0} the first column gets 100, the second falls back to 55 and the third to 57.
    // The index must stay within 0 to 6, the seven entries of formWidths.
    const auto width = [&](size_t i) {
        return i < data.columnWidths.size() && data.columnWidths[i] > 0 ? data.columnWidths[i] : formWidths[i];
    };
    pr.AddColumn(QStringLiteral("Aktivnost"), 0, width(0), 1);
    pr.AddColumn(QStringLiteral("Od"), 0, width(1), 0);
    pr.AddColumn(QStringLiteral("Do"), 0, width(2), 0);
    pr.AddColumn(QStringLiteral("Trajanje"), 0, width(3), 0);
    pr.AddColumn(QStringLiteral("Km"), 0, width(4), -1);
    pr.AddColumn(QStringLiteral("Vozač"), 0, width(5), 1);
    pr.AddColumn(QStringLiteral("Posada"), 0, 70, 0);
    // Takes width 6 although it is the eighth column, because "Posada" before it has a fixed width
    // and no entry in columnWidths. The cells of each row below follow this same column order.
    pr.AddColumn(QStringLiteral("Vozilo"), 0, width(6), 0);
    // A day of two offsets tells each row's offset after its start ("00:00 +3", to fit the column): the repeated
    // hour's rows are apart.
    for (const DayTableRow &r : data.rows)
        pr.AddRow({ActivityName(r.activity),
                   r.offset.isEmpty() ? r.from : r.from + u' ' + QString(r.offset).remove(QStringLiteral("GMT ")), r.to,
                   r.duration, r.km, DriverRoleText(r), CrewText(r), r.vehicle});

    // The totals and the entries under the table.
    QStringList script = {
        QStringLiteral("Sumarno||5||2||-10||1||0"),
        QStringLiteral("Unosi||70||2||-10||1||0"),
        QStringLiteral("FILLBOX||5||10||55||4||15793151"),
        QStringLiteral("LINE||0.2||0||5||10||60||10"),
        QStringLiteral("LINE||0.2||0||5||14||60||14"),
        QStringLiteral("FILLBOX||70||10||90||4||15793151"),
        QStringLiteral("LINE||0.2||0||70||10||160||10"),
        QStringLiteral("LINE||0.2||0||70||14||160||14"),
        QStringLiteral("TXTC||Aktivnost||5||10.5||3.5||1||25||0"),
        QStringLiteral("TXTC||Ukupno||30||10.5||3.5||1||15||0"),
        QStringLiteral("TXTC||(minute)||45||10.5||3.5||1||10||0"),
        QStringLiteral("TXTC||ID||70||10.5||3.5||1||10||0"),
        QStringLiteral("TXTC||Uneseno||80||10.5||3.5||1||30||0"),
        QStringLiteral("TXTC||Vrsta||110||10.5||3.5||1||20||0"),
        QStringLiteral("TXTC||Noćni||130||10.5||3.5||1||30||0"),
    };
    // Row counter for the vertical positions; it is raised before use, so the first row counts as
    // 1.
    int n = 0;
    for (const QStringList &row : data.totals.rows) {
        // The first row lands at 4 * 1 + 11 = 15, just past the line drawn at 14, and each further
        // row adds 4. The eight totals that RecalcDaySums delivers therefore end at 43.
        const int y = 4 * ++n + 11;
        script << item(
            {row.value(0), QStringLiteral("8"), num(y), QStringLiteral("-8"), QStringLiteral("2"), QStringLiteral("0")})
               << item({row.value(1), QStringLiteral("30"), num(y), QStringLiteral("-8"), QStringLiteral("1"),
                        QStringLiteral("15")})
               << item({row.value(2), QStringLiteral("54"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("-1")});
    }
    // Starts again so that the entries begin at 15 too, beside the totals and not after them.
    n = 0;
    for (const DayPrintEntry &e : data.entries) {
        const int y = 4 * ++n + 11;
        // The four items of an entry share one y and differ in their second field: 70, 80, 112 and
        // 130, to stand under the headings placed at 70, 80, 110 and 130.
        script << item(
            {e.id, QStringLiteral("70"), num(y), QStringLiteral("-8"), QStringLiteral("0"), QStringLiteral("10")})
               << item({e.enteredAt, QStringLiteral("80"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("30")})
               << item({e.kind, QStringLiteral("112"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("0")})
               << item({e.night, QStringLiteral("130"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("30")});
    }
    // The pair without a label is a spacer: it uses up one row between the last entry and the
    // average speed.
    const std::pair<QString, QString> facts[] = {
        {QString(), QString()},
        {QStringLiteral("Prosječna brzina"), data.totals.averageSpeed + QStringLiteral(" km/h")},
        {QStringLiteral("Prva aktivnost u danu"), data.totals.first},
        {QStringLiteral("Zadnja aktivnost u danu"), data.totals.last},
        {QStringLiteral("Razlika"), data.totals.difference},
    };
    // n runs on from the entries here. After three entries the spacer takes row 4 at 27, and the
    // four facts follow at 31, 35, 39 and 43; without entries the spacer stands at 15.
    for (const auto &[label, value] : facts) {
        const int y = 4 * ++n + 11;
        // Stands in for an empty text, so that none of these items goes out with an empty first
        // field. On a day of rest only, first, last and difference are empty and print as this
        // blank.
        const QString blank = QStringLiteral(" ");
        script << item({label.isEmpty() ? blank : label, QStringLiteral("75"), num(y), QStringLiteral("-8"),
                        QStringLiteral("0"), QStringLiteral("0")})
               << item({blank, QStringLiteral("80"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("0")})
               << item({blank, QStringLiteral("112"), num(y), QStringLiteral("-8"), QStringLiteral("0"),
                        QStringLiteral("0")});
        // The spacer gets no value item.
        if (!label.isEmpty())
            script << item({value.isEmpty() ? blank : value, QStringLiteral("155"), num(y), QStringLiteral("-8"),
                            QStringLiteral("1"), QStringLiteral("-1")});
    }
    // The script is handed over once all three loops have appended to it.
    pr.BodyBlock = true;
    pr.BodyScript = script;
    pr.BodyBlockHeight = 50;

    pr.ChartHeader = true;
    // The rows must be told on the very axis passed with them: on a day whose clock goes back an
    // hour their minutes can run to 1500, which a 1440-minute axis does not cover.
    pr.ChartRows = data.chartRows;
    pr.ChartAxis = data.axis;
    // A title followed by three pairs of label and value. Joining keeps an empty value as an empty
    // part, so a day without kilometres still gives seven parts.
    pr.ChartHeaderText = QStringList{QStringLiteral("Pregled radnih aktivnosti vozača"),
                                     QStringLiteral("Datum"),
                                     data.dateText,
                                     QStringLiteral("Vozač"),
                                     data.driverName,
                                     QStringLiteral("Pređeno km"),
                                     data.kilometres}
                             .join(QStringLiteral("||"));
    pr.PageFooter = false;
    pr.FooterDate = false;
    pr.FooterPageNumber = true;
    pr.BottomBlock = false;
    pr.BottomScript.clear();
    pr.BottomBlockHeight = 20;
    pr.LineAboveBlock = pr.LineBelowBlock = false;
}

// The time comes in as an argument and is not read from the clock, so the same arguments give the
// same title.
QString DayPrintJobTitle(const QString &driverName, int day, const QDateTime &now)
{
    return driverName + QLatin1Char(' ') + text::dateOfDay(day).toString(QStringLiteral("yyyy-MM-dd"))
           + now.toString(QStringLiteral("yyyy-MM-dd HH-mm")) + QStringLiteral(" DRAVEX Dnevni izvjestaj");
}
