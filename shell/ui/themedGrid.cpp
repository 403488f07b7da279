/*
 * Implements a table view with its own title row and record indicator, both header views that
 * paint themselves from the grid's state. The title header writes the mouse state (hot, pressed,
 * sizing) into the grid's public fields and reads it back when painting. The grid turns wheel
 * movement into moves of the current record, cancelling an open edit first. Column widths are
 * mirrored in m_storedWidths: resizes in the view are recorded there, and the stored widths are
 * put back when the model is set or its columns change.
 */
#include "shell/ui/themedGrid.h"

#include "shell/core/wheelRule.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QWheelEvent>

// The title row: the style's header sections, hot under the mouse and sunken while pressed.
class TDBGridTitle : public QHeaderView {
public:
    // Sections must be clickable, as QHeaderView otherwise sends no sectionClicked, which the grid
    // uses to end the pressed look.
    explicit TDBGridTitle(TDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setMouseTracking(true);
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    // CE_HeaderSection draws only the frame and background of a title, so the text is drawn by
    // hand afterwards. That also lets the text move with the pressed look.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.text = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        if (model()) {
            // The model may give its own alignment; vertical centring is added to it, so a model
            // that says only "right" still gets centred text.
            QVariant align = model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole);
            if (align.isValid())
                opt.textAlignment = Qt::Alignment(align.toInt()) | Qt::AlignVCenter;
        }
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        // HotColumn and PressedColumn hold raw indexes, so the section is converted before
        // comparing: with the indicator shown, section 2 is raw column 3. A pressed title is
        // sunken even if it is also the hot one.
        const int raw = m_grid->rawColumn(logicalIndex);
        if (m_grid->TitlePressed && raw == m_grid->PressedColumn)
            opt.state |= QStyle::State_Sunken;
        else if (raw == m_grid->HotColumn)
            opt.state |= QStyle::State_MouseOver;
        opt.position = QStyleOptionHeader::Middle;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        QRect textRect = rect.adjusted(2, 0, -2, 0);
        // Moves the text one pixel right and down, so it sinks with the frame.
        if (opt.state & QStyle::State_Sunken)
            textRect.adjust(1, 1, 1, 1);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(textRect, int(opt.textAlignment), opt.text);
        painter->restore();
    }

    // Decides whether a press starts a column resize or presses a title, then lets the base class
    // do its own handling.
    void mousePressEvent(QMouseEvent *event) override
    {
        const int edge = 4;
        const int pos = event->position().toPoint().x();
        const int section = logicalIndexAt(pos);
        const int left = section >= 0 ? sectionViewportPosition(section) : -1;
        const int right = section >= 0 ? left + sectionSize(section) : -1;
        // Within 4 pixels of either edge counts as sizing. For a section from 100 to 180,
        // positions 103 and 177 size the column, while 104 and 176 press the title. A press beyond
        // the last section is not sizing and leaves no title pressed.
        m_grid->Sizing = section >= 0 && (pos - left < edge || right - pos < edge);
        if (!m_grid->Sizing) {
            m_grid->PressedColumn = -1;
            m_grid->TitlePressed = false;
            m_grid->HotColumn = -1;
            if (event->button() == Qt::LeftButton && section >= 0) {
                m_grid->TitlePressed = true;
                m_grid->PressedColumn = m_grid->rawColumn(section);
                m_grid->invalidateRemembered();
                // Row 0 of MouseCell stands for the title row, and x is again a raw index.
                m_grid->MouseCell = QPoint(m_grid->PressedColumn, 0);
            }
            viewport()->update();
        }
        QHeaderView::mousePressEvent(event);
    }

    // Follows the hot title, but not during a resize, a column drag or while the left button is
    // held. It repaints only when the mouse enters another title; outside all sections the raw
    // column is -1 and no title is hot.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_grid->Sizing && !m_grid->ColumnDragging && !(event->buttons() & Qt::LeftButton)) {
            const int section = logicalIndexAt(event->position().toPoint().x());
            const QPoint cell(section >= 0 ? m_grid->rawColumn(section) : -1, 0);
            if (cell != m_grid->MouseCell) {
                m_grid->HotColumn = cell.x();
                m_grid->MouseCell = cell;
                viewport()->update();
            }
        }
        QHeaderView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class goes first because it sends the click and move signals from here; their
        // handlers still see the mouse state that is cleared below.
        QHeaderView::mouseReleaseEvent(event);
        m_grid->Sizing = false;
        m_grid->ColumnDragging = false;
        m_grid->TitlePressed = false;
        m_grid->PressedColumn = -1;
        // Forgetting the cell makes the next move count as a change, so the title under the mouse
        // turns hot again although the press had cleared HotColumn.
        m_grid->MouseCell = QPoint(-1, -1);
        viewport()->update();
    }

    void leaveEvent(QEvent *event) override
    {
        m_grid->MouseCell = QPoint(-1, -1);
        m_grid->HotColumn = -1;
        // No section has raw index -1, so this alone raises a sunken title, even with TitlePressed
        // still set.
        m_grid->PressedColumn = -1;
        viewport()->update();
        QHeaderView::leaveEvent(event);
    }

private:
    TDBGrid *m_grid;
};

// The record indicator: an arrow at the current record, an edit mark while it is edited,
// a dot at the selected records of a multi-select grid.
class TDBGridIndicator : public QHeaderView {
public:
    // Rows cannot be resized by dragging, which suits visibleRowCount, as it divides by the
    // default row height. Clicks on the indicator select nothing because its sections are not
    // clickable.
    explicit TDBGridIndicator(TDBGrid *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }

    QSize sizeHint() const override { return QSize(14, QHeaderView::sizeHint().height()); }

protected:
    // Draws at most one mark per row, in this order: edit mark, arrow, dot. The current record
    // therefore shows its arrow and not a dot, even when it is among the selected ones.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect.adjusted(0, 0, 1, 0);
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        painter->save();
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        const bool current = m_grid->currentIndex().isValid() && m_grid->currentIndex().row() == logicalIndex;
        const QPoint c = rect.center();
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (current && m_grid->isEditing()) {
            // I-beam: the record is being edited.
            painter->setPen(QPen(Qt::black, 1));
            painter->drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
            painter->drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
            painter->drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
        } else if (current) {
            auto arrow = [&](int left, const QColor &color) {
                QPainterPath path;
                path.moveTo(left, c.y() - 4);
                path.lineTo(left + 5, c.y());
                path.lineTo(left, c.y() + 4);
                path.closeSubpath();
                painter->fillPath(path, color);
            };
            // The white arrow lies one pixel to the right of the black one and is drawn first, so
            // only a light edge of it remains visible.
            arrow(rect.left() + 4, Qt::white);
            arrow(rect.left() + 3, Qt::black);
        } else if (m_grid->selectionMode() == QAbstractItemView::MultiSelection
                   || m_grid->selectionMode() == QAbstractItemView::ExtendedSelection) {
            if (m_grid->selectionModel() && m_grid->selectionModel()->isRowSelected(logicalIndex, QModelIndex())) {
                painter->setBrush(Qt::black);
                painter->setPen(Qt::NoPen);
                painter->drawEllipse(c, 2, 2);
            }
        }
        painter->restore();
    }

private:
    TDBGrid *m_grid;
};

// Both headers get the grid as parent, which owns them. Their signals are connected here, so
// resizes reach m_storedWidths through columnResized.
TDBGrid::TDBGrid(QWidget *parent)
    : QTableView(parent), m_title(new TDBGridTitle(this)), m_indicator(new TDBGridIndicator(this))
{
    setHorizontalHeader(m_title);
    setVerticalHeader(m_indicator);
    m_indicator->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    connect(m_title, &QHeaderView::sectionResized, this, &TDBGrid::columnResized);
    connect(m_title, &QHeaderView::sectionMoved, this, [this] {
        ColumnDragging = false;
        viewport()->update();
    });
    connect(m_title, &QHeaderView::sectionClicked, this, [this] {
        TitlePressed = false;
        PressedColumn = -1;
        invalidateRemembered();
    });
}

// The indicator counts as raw column 0 while visible, which shifts every data column by one.
int TDBGrid::rawColumn(int column) const { return column + (verticalHeader()->isVisible() ? 1 : 0); }

int TDBGrid::TitleOffset() const { return horizontalHeader()->isVisible() ? 1 : 0; }

// Counts whole rows only: a viewport of 215 pixels with rows of 21 gives 10. The result is at
// least 1, so a step by page still moves, and a row height of 0 causes no division.
int TDBGrid::visibleRowCount() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return rowHeight > 0 ? qMax(1, viewport()->height() / rowHeight) : 1;
}

bool TDBGrid::isEditing() const { return state() == QAbstractItemView::EditingState; }

// Does nothing unless the current cell has an editor open. Works together with commitData, which
// compares against the editor remembered here.
void TDBGrid::cancelEdit()
{
    if (!model() || !currentIndex().isValid())
        return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // The delegate writes the typed text back when the editor loses the focus; that write is dropped.
    m_cancelledEditor = editor;
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Clamps the target to the existing rows: from row 8 of 10, a delta of 5 goes to row 9 and returns
// 1. With no current record it counts from row 0, so a delta of -1 makes row 0 current and still
// returns 0.
int TDBGrid::moveBy(int delta)
{
    if (!model() || model()->rowCount() == 0)
        return 0;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    const int target = qBound(0, row + delta, model()->rowCount() - 1);
    if (target == row && current.isValid())
        return 0;
    setCurrentIndex(model()->index(target, column));
    return target - row;
}

void TDBGrid::wheelEvent(QWheelEvent *event)
{
    if (isEditing())
        cancelEdit();
    // A wheel notch is 120 units, but fine wheels and touchpads send less per event. The rest is
    // carried over: three turns of 50 make 150, which gives one step up and leaves 30.
    m_wheelRemainder += event->angleDelta().y();
    bool handled = false;
    while (qAbs(m_wheelRemainder) >= 120) {
        const bool down = m_wheelRemainder < 0;
        m_wheelRemainder += down ? 120 : -120;
        if (focusPolicy() != Qt::NoFocus && isEnabled())
            setFocus(Qt::MouseFocusReason);
        if (moveBy(wheelRowDelta(down, event->modifiers(), visibleRowCount())) != 0)
            handled = true;
    }
    // A vertical turn is accepted even if no row changed, at the last record for instance, so it
    // does not go on to scroll a parent. Purely horizontal turns are left to the table view.
    if (handled || event->angleDelta().y() != 0)
        event->accept();
    else
        QTableView::wheelEvent(event);
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The arrow has to leave the old row and appear at the new one, so the whole indicator is
    // repainted.
    m_indicator->viewport()->update();
}

void TDBGrid::commitData(QWidget *editor)
{
    // The remembered editor is a QPointer and becomes null once that editor is deleted, so a later
    // editor is never mistaken for the cancelled one.
    if (editor != m_cancelledEditor)
        QTableView::commitData(editor);
}

void TDBGrid::setModel(QAbstractItemModel *newModel)
{
    QTableView::setModel(newModel);
    if (newModel) {
        // These model changes can bring sections back at default widths, so the stored ones are
        // applied again. The unique connection keeps a model that is set twice from being
        // connected twice.
        connect(newModel, &QAbstractItemModel::modelReset, this, &TDBGrid::applyStoredWidths, Qt::UniqueConnection);
        connect(newModel, &QAbstractItemModel::columnsInserted, this, &TDBGrid::applyStoredWidths,
                Qt::UniqueConnection);
        connect(newModel, &QAbstractItemModel::layoutChanged, this, &TDBGrid::applyStoredWidths, Qt::UniqueConnection);
    }
    applyStoredWidths();
}

int TDBGrid::storedWidth(int column) const
{
    return column >= 0 && column < m_storedWidths.size() ? m_storedWidths[column] : -1;
}

// Works before a model is set: the width is kept and applied later. Skipped columns are filled
// with -1, so storing column 3 in an empty list gives -1, -1, -1 and the width. A negative width
// is recorded as "none kept" and leaves the view alone.
void TDBGrid::setStoredWidth(int column, int width)
{
    if (column < 0)
        return;
    if (column >= m_storedWidths.size())
        m_storedWidths.resize(column + 1, -1);
    m_storedWidths[column] = width;
    if (model() && column < model()->columnCount() && columnWidth(column) != width && width >= 0) {
        // setColumnWidth reports back through columnResized at once; the flag marks the change as
        // the grid's own, so it is not recorded again.
        m_applyingWidths = true;
        setColumnWidth(column, width);
        m_applyingWidths = false;
    }
}

void TDBGrid::applyStoredWidths()
{
    if (!model())
        return;
    m_applyingWidths = true;
    // Widths for columns the model does not have yet stay stored until such columns appear.
    for (int c = 0; c < m_storedWidths.size() && c < model()->columnCount(); ++c)
        if (m_storedWidths[c] >= 0 && columnWidth(c) != m_storedWidths[c])
            setColumnWidth(c, m_storedWidths[c]);
    m_applyingWidths = false;
}

// Records resizes that did not come from the grid's own width setting, such as the user dragging a
// title edge.
void TDBGrid::columnResized(int column, int, int newWidth)
{
    if (m_applyingWidths || column < 0)
        return;
    if (column >= m_storedWidths.size())
        m_storedWidths.resize(column + 1, -1);
    m_storedWidths[column] = newWidth;
}

// Repaints the titles only if the mouse was last known to be over one.
void TDBGrid::invalidateRemembered()
{
    if (IsValidCell(MouseCell))
        m_title->viewport()->update();
}
