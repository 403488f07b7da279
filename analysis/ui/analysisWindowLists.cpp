// The lists and tables of the analysis windows: the result list and day list drawing, the interval tables and
// their cross-links, the totals of marked rows.
#include "analysis/core/analysisViews.h"
#include "analysis/core/intervalGrid.h"
#include "analysis/core/resultLines.h"
#include "analysis/ui/analysisWindow.h"
#include "dayrecords/core/dayChart.h"
#include "platform/text/dayNumber.h"
#include "reports/ui/dayListRow.h"
#include "shell/core/commonFunctions.h"
#include "shell/ui/opcije.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <set>

using namespace analysis;

namespace {

// Two text lines of 16 pixels each: paintResult splits the row at 16 and starts the second line at
// 17, so those offsets have to change together with this height.
constexpr int kResultRowHeight = 32;

// Gives an empty text outside 0 to 3. ShowMarkedTotals searches these same names to turn a table
// cell back into its number, so a changed name has to come from here for both directions.
QString activityName(int activity)
{
    static const QString names[] = {QStringLiteral("Odmor"), QStringLiteral("Spremnost"), QStringLiteral("Ostali rad"),
                                    QStringLiteral("Vožnja")};
    return activity >= 0 && activity <= 3 ? names[activity] : QString();
}

// The result lines as the window draws them: black headers with a red gradient, two-line result rows.
class ResultLineDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the window instead of copying values, so each repaint reads the days
    // and the generation the window holds at that moment.
    ResultLineDelegate(const AnalysisWindow &window, QObject *parent) : QStyledItemDelegate(parent), window_(window) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {400, kResultRowHeight}; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString line = index.data(Qt::DisplayRole).toString();
        const QRect r = option.rect;
        // Both branches change the pen and the font; save and restore keep the settings of one row
        // from reaching the next.
        painter->save();
        if (IsHeaderLine(line))
            paintHeader(painter, r, line, option.font);
        else
            paintResult(painter, r, line, option, index);
        painter->restore();
    }

private:
    void paintHeader(QPainter *painter, const QRect &r, const QString &line, const QFont &base) const
    {
        painter->fillRect(r, Qt::black);
        // The gradient fills the bottom 14 pixel rows: k = 1 draws black at bottom - 13, k = 14
        // draws red 19 * 13 = 247 on the bottom row. More steps would pass the colour limit of
        // 255.
        for (int k = 1; k <= 14; ++k) {
            painter->setPen(QColor(19 * (k - 1), 0, 0));
            const int y = r.bottom() - 14 + k;
            painter->drawLine(r.left(), y, r.right(), y);
        }
        painter->setPen(Qt::white);
        QFont title = base;
        title.setPointSizeF(base.pointSizeF() + 4);
        painter->setFont(title);
        painter->drawText(QRect(r.left() + 3, r.top() + 2, r.width() - 6, r.height() - 2), Qt::AlignLeft | Qt::AlignTop,
                          ReadHeaderLine(line).title);
        const QString count = HeaderCountText(line, ResultView::Window2015);
        if (!count.isEmpty()) {
            painter->setFont(base);
            painter->drawText(QRect(r.left(), r.bottom() - 17, r.width() - 3, 17), Qt::AlignRight | Qt::AlignTop,
                              count);
        }
    }

    void paintResult(QPainter *painter, const QRect &r, const QString &line, const QStyleOptionViewItem &option,
                     const QModelIndex &) const
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->fillRect(r, option.palette.highlight());
        } else {
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 16), Qt::white);
            painter->fillRect(QRect(r.left(), r.top() + 16, r.width(), r.height() - 16), QColor(0xFC, 0xFC, 0xFC));
            // Shades the bottom 14 pixel rows from grey 250 (k = 1) down to 224 (k = 14). A
            // selected row skips this, so the highlight stays one even colour.
            for (int k = 1; k <= 14; ++k) {
                const int v = 0xFC - 2 * k;
                painter->setPen(QColor(v, v, v));
                const int y = r.bottom() - 14 + k;
                painter->drawLine(r.left(), y, r.right(), y);
            }
        }
        const QColor ink = selected ? option.palette.highlightedText().color() : QColor(Qt::black);
        painter->setPen(ink);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const int lineHeight = 16;
        painter->drawText(QRect(r.left() + 2, r.top() + 1, 96, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                          ResultDayText(line));
        painter->setFont(option.font);
        painter->drawText(QRect(r.left() + 100, r.top() + 1, r.width() - 145, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                          ReadResultLine(line).text);
        const QString moment = ResultMomentText(line, window_.State.days);
        if (!moment.isEmpty())
            painter->drawText(QRect(r.left() + 3, r.top() + 17, 135, lineHeight), Qt::AlignLeft | Qt::AlignTop, moment);
        const ResultView view =
            window_.generation() == Generation::Y2015 ? ResultView::Window2015 : ResultView::FirstWindow;
        painter->drawText(QRect(r.left() + 140, r.top() + 17, r.width() - 185, lineHeight),
                          Qt::AlignLeft | Qt::AlignTop, ResultDetailText(line, view));
        // Both text rectangles end 45 pixels before the right edge (100 + width - 145 and 140 +
        // width - 185), which leaves room for this box starting 40 pixels from it.
        if (IsInformationRow(line)) {
            QFont mark = option.font;
            mark.setPointSize(16);
            painter->setFont(mark);
            const QString text = InformationMarkText();
            const QRect box(r.right() - 40, r.top() + 3, QFontMetrics(mark).horizontalAdvance(text), 26);
            painter->fillRect(box, Qt::yellow);
            painter->setPen(Qt::blue);
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }

    const AnalysisWindow &window_;
};

} // namespace

void AnalysisWindow::FillTable(QTableWidget *grid, const QStringList &captions, const std::vector<QStringList> &rows)
{
    grid->setUpdatesEnabled(false);
    // clear() drops the header labels along with the cells, so the captions are set again on every
    // fill.
    grid->clear();
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()) && c < int(captions.size()); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
    // Columns without caption carry hidden values.
    for (int c = 0; c < int(captions.size()); ++c)
        grid->setColumnHidden(c, captions[c].isEmpty());
    grid->resizeColumnsToContents();
    grid->setUpdatesEnabled(true);
}

void AnalysisWindow::FillText(QPlainTextEdit *edit, const QStringList &lines)
{
    edit->setPlainText(lines.join(QLatin1Char('\n')));
}

void AnalysisWindow::fillResultList(const QStringList &lines)
{
    // The delegate is installed on the first fill and found again by its type on later ones. The
    // view does not own its delegate, so analizaBox is also given as the parent that deletes it.
    if (!analizaBox->itemDelegate() || !dynamic_cast<ResultLineDelegate *>(analizaBox->itemDelegate()))
        analizaBox->setItemDelegate(new ResultLineDelegate(*this, analizaBox));
    analizaBox->clear();
    analizaBox->addItems(lines);
}

void AnalysisWindow::fillIntervalTables()
{
    // Other methods read these columns by number: 0 is the date, 1 the activity, 2 the start and 4
    // the duration. Moving a caption means changing matchingRow, rowOfDate and ShowMarkedTotals as
    // well.
    const QStringList captions{QStringLiteral("Datum"), QStringLiteral("Aktivnost"), QStringLiteral("Od"),
                               QStringLiteral("Do"),    QStringLiteral("Trajanje"),  QStringLiteral("Km"),
                               QStringLiteral("?"),     QStringLiteral("V"),         QStringLiteral("Vozilo"),
                               QStringLiteral("GMT")};
    // Adds one grid row per interval in the order of the list, so grid row r stands for
    // intervals[r], including the rows hidden below.
    const auto fill = [&](QTableWidget *grid, const std::vector<Interval> &intervals, int hiddenRows) {
        std::vector<QStringList> rows;
        rows.reserve(intervals.size());
        for (const Interval &interval : intervals) {
            const IntervalGridRow row = IntervalGridRowOf(interval, State.days);
            rows.push_back({row.Datum, activityName(row.Aktivnost), row.Od, row.Do, row.Trajanje, QString(),
                            row.Posada ? QStringLiteral("Posada") : QStringLiteral("Samostalno"),
                            row.V == -1 ? QString() : QStringLiteral("V"), QString(), QString()});
        }
        FillTable(grid, captions, rows);
        // Km, Vozilo and GMT get empty cells above but do have captions, so FillTable has just
        // shown them. Hiding them has to come after that call.
        for (int c : {5, 8, 9})
            grid->setColumnHidden(c, true);
        // Hides leading rows instead of leaving them out, which keeps row numbers equal to list
        // positions. The second condition covers a count larger than the table.
        for (int r = 0; r < hiddenRows && r < grid->rowCount(); ++r)
            grid->setRowHidden(r, true);
    };
    fill(orgTablica, State.orgTablica, State.orgTablicaHiddenRows);
    fill(obrTablica, State.obrTablica, State.obrTablicaHiddenRows);
}

void AnalysisWindow::BuildDayList()
{
    // The delegate is created once and reports the scale of a chart through the callback, which
    // stores it in the window's three chart fields. With several days in the list these fields
    // hold only the last reported one.
    if (!dynamic_cast<DayListRowDelegate *>(Dani->itemDelegate()))
        Dani->setItemDelegate(new DayListRowDelegate(
            Qt::UserRole, Qt::UserRole + 1,
            [this](const DayChartScale &scale) {
                ChartScale = scale.minuteScale;
                ChartLeft = scale.chartLeft;
                ChartLength = scale.length;
            },
            Dani));
    // Entry 1 of ComboBox1 takes the processed intervals; any other index, also -1 for no choice,
    // takes the original ones. PrintActiveTab tests the same index to pick the matching table.
    const QStringList &source = ComboBox1->currentIndex() == 1 ? State.Intervals : State.OriginalIntervals;
    // The namespace has to be written out: inside the class the plain name BuildDayList finds this
    // method and hides the free function.
    const std::vector<DayListItem> items = analysis::BuildDayList(
        source, generation(), State.days, text::dayNumber(Dani2->date()),
        CheckBox1->isVisible() || generation() == Generation::First ? CheckBox1->isChecked() : false);
    Dani->setUpdatesEnabled(false);
    Dani->clear();
    for (const DayListItem &day : items) {
        auto *item = new QListWidgetItem(day.text);
        // These roles have to match the two given to the delegate above: UserRole for the day
        // number, UserRole + 1 for its rows.
        item->setData(Qt::UserRole, day.day);
        item->setData(Qt::UserRole + 1, day.rows);
        item->setData(kDayAxisRole, DayAxisData(day.axis));
        Dani->addItem(item);
    }
    Dani->setUpdatesEnabled(true);
    Dani->viewport()->update();
}

// Compares the date as shown text, so both sides need the same format. Hidden rows are passed
// over; the result is the first visible row of the date, or -1.
int AnalysisWindow::rowOfDate(QTableWidget *grid, const QString &date)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->isRowHidden(r) && grid->item(r, 0) && grid->item(r, 0)->text() == date)
            return r;
    return -1;
}

namespace {

// In the other grid: the last row of the same date starting at or before the time; the first row of the date
// when none does and firstOtherwise is set.
int matchingRow(QTableWidget *grid, const QString &date, double time, bool firstOtherwise)
{
    int first = -1;
    int best = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (!grid->item(r, 0) || grid->item(r, 0)->text() != date)
            continue;
        if (first < 0)
            first = r;
        // Each fitting row replaces the one before. With rows 3, 4 and 5 starting at 06:00, 08:30
        // and 11:00 and the time 09:00, rows 3 and 4 fit and 4 stays. The small margin lets equal
        // times match despite rounding.
        if (ParseTimeText(grid->item(r, 2)->text()) <= time + 1e-9)
            best = r;
    }
    // In the same example the time 05:00 fits no row: the result is row 3 with firstOtherwise and
    // -1 without it.
    return best >= 0 ? best : (firstOtherwise ? first : -1);
}

void selectAndShow(QTableWidget *grid, int row)
{
    // matchingRow gives -1 when nothing fits; the other grid then keeps its selection and scroll
    // position.
    if (row < 0)
        return;
    grid->selectRow(row);
    grid->scrollToItem(grid->item(row, 0));
}

} // namespace

void AnalysisWindow::obrTablicaDblClick(int row)
{
    if (row < 0 || !obrTablica->item(row, 0))
        return;
    // Passes true, so a row of the same date in orgTablica is enough for a jump, even when all of
    // them start later.
    selectAndShow(orgTablica, matchingRow(orgTablica, obrTablica->item(row, 0)->text(),
                                          ParseTimeText(obrTablica->item(row, 2)->text()), true));
}

void AnalysisWindow::orgTablicaDblClick(int row)
{
    if (row < 0 || !orgTablica->item(row, 0))
        return;
    // Passes false: when no row of that date in obrTablica starts at or before this one, nothing
    // is selected there.
    selectAndShow(obrTablica, matchingRow(obrTablica, orgTablica->item(row, 0)->text(),
                                          ParseTimeText(orgTablica->item(row, 2)->text()), false));
}

void AnalysisWindow::ShowMarkedTotals(QTableWidget *grid)
{
    if (generation() != Generation::Y2015)
        return;
    QFrame *panel = grid == orgTablica ? HintPanel0 : hintPanel;
    QLabel *label = grid == orgTablica ? HintLabel0 : hintLabel;
    // The set puts the rows in ascending order, whatever order they were marked in.
    std::set<int> rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows.insert(index.row());
    // A single row already shows its own duration, so the panel appears from two marked rows on
    // and goes away again below that.
    if (rows.size() <= 1) {
        panel->hide();
        return;
    }
    std::vector<MarkedRow> marked;
    for (int r : rows) {
        const QString activity = grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
        // Turns the cell text back into the activity number, for example "Ostali rad" into 2. A
        // text that matches none of the four names ends at 4.
        int index = 0;
        while (index < 4 && activityName(index) != activity)
            ++index;
        marked.push_back({index, grid->item(r, 4) ? grid->item(r, 4)->text() : QString()});
    }
    label->setText(MarkedTotalsText(marked));
    panel->show();
    panel->raise();
    placeTables();
}

void AnalysisWindow::MarkSameDay(QTableWidget *grid)
{
    const int current = grid->currentRow();
    if (current < 0 || !grid->item(current, 0))
        return;
    const QString date = grid->item(current, 0)->text();
    // Collects the rows first and applies them in one call. Each range spans all columns because
    // selectedRows, which ShowMarkedTotals reads, returns only rows selected over their full
    // width.
    QItemSelection selection;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == date)
            selection.select(grid->model()->index(r, 0), grid->model()->index(r, grid->columnCount() - 1));
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    ShowMarkedTotals(grid);
}

void AnalysisWindow::ClearMarks(QTableWidget *grid)
{
    // Hides the panel that ShowMarkedTotals uses for the same grid: HintPanel0 for orgTablica,
    // hintPanel for the other one.
    grid->clearSelection();
    (grid == orgTablica ? HintPanel0 : hintPanel)->hide();
}

// Opens a painter on the target widget, which Qt allows only while that widget handles its paint
// event. The colours are read from the settings at each call, and the captions keep the order of
// activityName.
void AnalysisWindow::paintLegend(QWidget *target)
{
    QPainter painter(target);
    DayChartColors colors = ChartColorsFromSettings(CurrentSettings());
    DrawLegend(painter, target->rect().translated(0, 3), QStringLiteral("Odmor||Spremnost za rad||Ostali rad||Vožnja"),
               colors, Qt::black, 20, 20, 1);
}
