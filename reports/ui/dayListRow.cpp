/*
 * Draws a day of a list and finds the clock time under the pointer. The delegate takes the day
 * number, chart rows and axis from the item's roles and hands the scale of each chart it drew to a
 * callback. The receiver can keep that scale and give it back to DayListTimeAt, which fits it to
 * the length of the pointed day's own axis.
 */
#include "reports/ui/dayListRow.h"

#include "dayrecords/core/dayChart.h"
#include "platform/text/dayNumber.h"
#include "reports/core/periodDays.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/opcije.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr int kRowHeight = 80;
// The date's left margin of 7 plus its 63 pixels; the chart starts here.
constexpr int kDateWidth = 70;

} // namespace

QVariant DayAxisData(const DayAxis &axis) { return QVariantList{axis.length, axis.changeAt, axis.shift}; }

// Expects the three values in the order DayAxisData packs them; anything else, such as an item
// without the role, gives the default axis.
DayAxis DayAxisOf(const QVariant &data)
{
    const QVariantList values = data.toList();
    if (values.size() != 3)
        return {};
    return {values[0].toInt(), values[1].toInt(), values[2].toInt()};
}

QString DayListTimeAt(const QAbstractItemView &list, QPoint at, const DayChartScale &painted)
{
    const QModelIndex index = list.indexAt(at);
    if (!index.isValid())
        return {};
    const DayAxis axis = DayAxisOf(index.data(kDayAxisRole));
    return ClockTimeAt(painted.over(axis.length), axis, at.x());
}

DayListRowDelegate::DayListRowDelegate(int dayRole, int chartRole, std::function<void(const DayChartScale &)> painted,
                                       QObject *parent)
    : QStyledItemDelegate(parent), dayRole_(dayRole), chartRole_(chartRole), painted_(std::move(painted))
{
}

QSize DayListRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {200, kRowHeight};
}

void DayListRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor back = selected ? option.palette.highlight().color() : option.palette.base().color();
    painter->fillRect(r, back);
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    const QDate date = text::dateOfDay(index.data(dayRole_).toInt());
    // The date fits the 63 pixels left of the chart: a smaller face where the list's does not.
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy."));
    QFont dateFont = option.font;
    // The lower limit of about 6 points ends the loop even if the text never fits.
    while (QFontMetrics(dateFont).horizontalAdvance(dateText) > 62 && dateFont.pointSizeF() > 6)
        dateFont.setPointSizeF(dateFont.pointSizeF() - 0.5);
    painter->setFont(dateFont);
    painter->drawText(QRect(r.left() + 7, r.top() + 15, 63, 16), Qt::AlignLeft | Qt::AlignTop, dateText);
    painter->setFont(option.font);
    painter->drawText(QRect(r.left() + 7, r.top() + 33, 66, 16), Qt::AlignLeft | Qt::AlignTop,
                      reports::WeekdayShortName(date.dayOfWeek()));

    // Asked for anew at each paint; the delegate keeps no copy of the settings.
    const settings::Values values = CurrentSettings();
    DayChartColors colors = ChartColorsFromSettings(values);
    // The chart takes the row's background, so a selected day is highlighted behind its chart too.
    colors.back = back;
    DayChartLayout layout;
    layout.showSums = true;
    layout.sums2x2 = values.flag(settings::Setting::Print_Sumarno2x2);
    layout.axis = DayAxisOf(index.data(kDayAxisRole));
    const DayChartScale scale =
        DrawDayChart(*painter, QRect(r.left() + kDateWidth, r.top(), r.width() - kDateWidth, r.height()),
                     index.data(chartRole_).toStringList(), colors, layout);
    // Called for each painted row, so a receiver that stores the scale holds that of the last row
    // painted.
    if (painted_)
        painted_(scale);
    painter->restore();
}
