/*
 * Fills and draws the activity tables and runs the date controls above them. AddActivityDayRow
 * writes a day's minutes both as readable times and as plain numbers, and ActivityBarDelegate
 * reads the plain numbers back from the row to paint the bar. FollowBarColors supplies the
 * delegates' colours, while GridFooter copies the layout of the grid's header whenever that
 * changes. ShowDriverPeriod fills the date fields from the records, and AcceptPeriod checks them
 * and writes them back.
 */
#include "reports/ui/activityGridParts.h"

#include "platform/ui/prompts.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/opcije.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

ActivityBarDelegate::ActivityBarDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Column 4 is tested first, so a "||" there is never taken for two-part text; cells that match
// neither case go to the base class.
void ActivityBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    if (index.column() == 4) {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QStyledItemDelegate::paint(painter, background, QModelIndex());
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // Reads a column of the same row by its display text; an empty cell or a column the model
        // lacks counts as 0.
        const auto value = [&](int column) {
            const QString text = index.siblingAtColumn(column).data().toString();
            return text.isEmpty() ? 0 : text.toInt();
        };
        reports::PaintActivityBar(*painter, option.rect, value(5), value(6), value(7), maximum, colors);
        return;
    }
    const QString text = index.data().toString();
    if (!text.contains(QStringLiteral("||"))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(selected ? Qt::white : Qt::black);
    painter->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      text.section(QStringLiteral("||"), 0, 0));
    QFont small = option.font;
    // One point smaller than the cell's font but at least 5: 9 becomes 8, 5.5 becomes 5. A font
    // sized in pixels reports -1 and also ends at 5.
    small.setPointSizeF(std::max(5.0, small.pointSizeF() - 1));
    painter->setFont(small);
    painter->setPen(selected ? Qt::yellow : Qt::blue);
    painter->drawText(option.rect.adjusted(0, 2, -4, 0), Qt::AlignRight | Qt::AlignTop,
                      text.section(QStringLiteral("||"), 1, 1));
    painter->restore();
}

GridFooter::GridFooter(QHeaderView *header, QWidget *parent) : QTableWidget(1, header->count(), parent), header_(header)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One row plus the frame above and below: a default row of 30 with a frame of 1 gives 32.
    const int height = verticalHeader()->defaultSectionSize() + 2 * frameWidth();
    setFixedHeight(height);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    connect(header, &QHeaderView::sectionResized, this, [this] { follow(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { follow(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { follow(); });
    // Scrolls sideways with the grid.
    if (auto *view = qobject_cast<QAbstractScrollArea *>(header->parentWidget()))
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    follow();
}

// Hiding is copied before the width, because Qt only stores a width set on a hidden column. The
// loop runs over logical indexes, and the visual position is read anew for each, since an earlier
// move may have shifted it.
void GridFooter::follow()
{
    if (columnCount() != header_->count())
        setColumnCount(header_->count());
    for (int c = 0; c < header_->count(); ++c) {
        setColumnHidden(c, header_->isSectionHidden(c));
        setColumnWidth(c, header_->sectionSize(c));
        const int visual = horizontalHeader()->visualIndex(c);
        if (visual != header_->visualIndex(c))
            horizontalHeader()->moveSection(visual, header_->visualIndex(c));
    }
}

void GridFooter::setText(int column, const QString &text) { setItem(0, column, cell(text)); }

// Setting a null item makes QTableWidget delete the old one; the columns stay.
void GridFooter::clearTexts()
{
    for (int c = 0; c < columnCount(); ++c)
        setItem(0, c, nullptr);
}

// The item has no owner until the caller puts it in a table, which then deletes it. Without
// ItemIsEditable it stays read-only even where the grid allows editing.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// The list of bars is copied into the closure, so the delegates must live as long as the window,
// whose end also ends the connection. Changing a delegate's colours repaints nothing, hence the
// explicit update of the views.
void FollowBarColors(QWidget *window, const QList<ActivityBarDelegate *> &bars)
{
    const auto apply = [window, bars] {
        const reports::BarColors colors = reports::BarColorsFromSettings(CurrentSettings());
        for (ActivityBarDelegate *bar : bars)
            bar->colors = colors;
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
            view->viewport()->update();
    };
    apply();
    QObject::connect(&changes(), &ChangeNotifier::settingsSaved, window, apply);
}

DriverPeriodControls MakeDriverPeriodControls(QWidget *window, const QDate &from)
{
    DriverPeriodControls c{new QLabel(window), new QDateEdit(window), new QDateEdit(window),
                           new QPushButton(QStringLiteral("Obnovi"), window),
                           new QPushButton(QStringLiteral("Ispiši"), window)};
    c.name->setObjectName(QStringLiteral("VIme"));
    QFont bold = c.name->font();
    bold.setBold(true);
    c.name->setFont(bold);
    c.from->setObjectName(QStringLiteral("Dani1"));
    c.to->setObjectName(QStringLiteral("Dani2"));
    // Without a valid start both fields keep Qt's default date until they are set elsewhere.
    if (from.isValid()) {
        c.from->setDate(from);
        c.to->setDate(QDate::currentDate());
    }
    for (QDateEdit *d : {c.from, c.to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    c.refresh->setObjectName(QStringLiteral("BitBtn1"));
    c.print->setObjectName(QStringLiteral("BitBtn2"));
    return c;
}

void ShowDriverPeriod(const DriverPeriod &period, int driverId, int daysBack)
{
    if (driverId == -1)
        period.name->clear();
    RunReportingErrors([&] {
        const reports::ReadSource source{DataModule1->DB, DataModule1->Read};
        period.name->setText(reports::DriverName(source, driverId));
        const QDate latest = reports::LatestRecordDate(source, driverId);
        // A driver with no recorded day keeps the dates shown. With daysBack 28, a latest day of
        // 29 January gives a start of 1 January.
        if (latest.isValid()) {
            period.to->setDate(latest);
            period.from->setDate(latest.addDays(-daysBack));
        }
        return true;
    });
}

bool AcceptPeriod(const DriverPeriod &period, int maxDays)
{
    QDate from = period.from->date(), to = period.to->date();
    const bool fits = reports::CheckPeriod(from, to, maxDays);
    // Written back before the result is looked at, so a reversed period shows exchanged even when
    // it is refused as too long.
    period.from->setDate(from);
    period.to->setDate(to);
    if (!fits)
        ui::showMessage(reports::PeriodTooLongMessage(maxDays));
    return fits;
}

// Columns 5 to 7 must stay plain minutes, since the bar delegate reads them with toInt: "125"
// works, "02:05" would count as 0. Sorting must be off here, or the new row may move between two
// setItem calls.
int AddActivityDayRow(QTableWidget *grid, const reports::ActivityDay &day)
{
    using namespace reports;
    const int row = grid->rowCount();
    grid->insertRow(row);
    // The day is a count from 30 December 1899: 45292 is 1 January 2024.
    grid->setItem(row, 0, cell(ShortDate(QDate(1899, 12, 30).addDays(day.day))));
    grid->setItem(row, 1, cell(MinutesToHHMM(day.minutes[Driving]), Qt::AlignCenter));
    grid->setItem(row, 2, cell(MinutesToHHMM(day.minutes[Availability]), Qt::AlignCenter));
    grid->setItem(row, 3, cell(MinutesToHHMM(day.minutes[OtherWork]), Qt::AlignCenter));
    grid->setItem(row, 4, cell(QString::number(day.workTotal())));
    grid->setItem(row, 5, cell(QString::number(day.minutes[Driving])));
    grid->setItem(row, 6, cell(QString::number(day.minutes[Availability])));
    grid->setItem(row, 7, cell(QString::number(day.minutes[OtherWork])));
    return row;
}
