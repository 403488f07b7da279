/*
 * Lets the user edit one day as a table of intervals and turns the table back into ActivityRow
 * values. setRows() fills the cells and keeps what has no visible column as item data or in the
 * hidden ColCard; rows() rebuilds the list from both. Typed text arrives through itemChanged in
 * afterEdit(), which normalises it, recomputes the duration and moves the next row's start.
 * m_updating is the shared guard: methods that fill several cells set it, or their writes would
 * come back as user edits. Keys reach keyPressEvent() from the grid and, through eventFilter(),
 * from an open cell editor.
 */
#include "dayrecords/ui/activityGridTable.h"

#include "dayrecords/core/activityNames.h"
#include "platform/ui/prompts.h"
#include "shell/core/commonFunctions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// This role and the next two live on the row's activity item, so that item has to exist before
// they are set.
constexpr int kVehicleRole = Qt::UserRole;
// An invalid value here means the row has no offset, which keeps it apart from an offset of 0.
constexpr int kZoneRole = Qt::UserRole + 1;
// Flags the grid has no column for (an activity entered by hand on the tachograph), kept as loaded.
constexpr int kOtherFlagsRole = Qt::UserRole + 2;

// Column 0 (and the crew columns) edited as a list of names whose index is the stored code.
class ListColumnDelegate : public QStyledItemDelegate {
public:
    ListColumnDelegate(QStringList items, QObject *parent) : QStyledItemDelegate(parent), m_items(std::move(items)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems(m_items);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // indexOf() gives -1 for a text that is not in the list, such as the blank crew cell of a
        // row inserted with Ctrl+Insert; max() turns that into the first entry.
        static_cast<QComboBox *>(editor)->setCurrentIndex(std::max(0, int(m_items.indexOf(index.data().toString()))));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The name is written, not the index; rows() finds the code again from the name, so both
        // must use the same list.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList m_items;
};

// The position is the stored code: setRows() shows activity 3 as "Vožnja" and rows() reads that
// text back as 3. Reordering the names would change the meaning of stored days.
const QStringList kActivities = {QStringLiteral("Odmor"), QStringLiteral("Spremnost"), QStringLiteral("Ostali rad"),
                                 QStringLiteral("Vožnja")};
// In this list and the next, entry 1 stands for the flag being set; rows() compares the cell with
// entry 1, so a blank or any other text reads as the flag being clear.
const QStringList kDriverItems = {QStringLiteral("Vozač"), QStringLiteral("Suvozač")};
const QStringList kCrewItems = {QStringLiteral("Samostalno"), QStringLiteral("Posada")};
const QString kHandEntered = QStringLiteral("Ručni unos");
const QString kHandEnteredHint = QStringLiteral("Aktivnost unesena rukom na tahografu (kartica nije u uređaju)");

} // namespace

// The headers are listed in the order of the Column enum and their number sets the column count.
// Without card columns the grid ends at ColLitres, so code touching later columns has to check
// m_cardColumns first.
ActivityGridTable::ActivityGridTable(bool withCardColumns, bool activityKeys, QWidget *parent)
    : QTableWidget(parent), m_cardColumns(withCardColumns), m_activityKeys(activityKeys)
{
    setObjectName(QStringLiteral("AGrid"));
    QStringList headers = {QStringLiteral("Aktivnost"), QStringLiteral("Od"), QStringLiteral("Do"),
                           QStringLiteral("Trajanje"),  QStringLiteral("Km"), QStringLiteral("L")};
    if (withCardColumns)
        headers << QStringLiteral("Vozač") << QString() << QStringLiteral("Vozilo") << QString()
                << QStringLiteral("GMT");
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    // ColCard carries the card-out state as "1" or "0" between setRows() and rows(); the user
    // neither sees nor edits it.
    if (withCardColumns)
        setColumnHidden(ColCard, true);
    setItemDelegateForColumn(ColActivity, new ListColumnDelegate(kActivities, this));
    if (withCardColumns) {
        setItemDelegateForColumn(ColDriver, new ListColumnDelegate(kDriverItems, this));
        setItemDelegateForColumn(ColCrew, new ListColumnDelegate(kCrewItems, this));
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setMinimumSectionSize(44);
    // itemChanged fires for writes by code as well as for typing, hence the m_updating test at the
    // top of afterEdit().
    connect(this, &QTableWidget::itemChanged, this, &ActivityGridTable::afterEdit);
}

QString ActivityGridTable::cell(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

// Creates the item on first use and fixes there whether it can be edited, so a computed or
// informative column is read-only however the row came about. An equal text is not written again,
// which avoids a needless itemChanged.
void ActivityGridTable::setCell(int row, int column, const QString &text)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        const bool readOnly = column == ColDuration || column == ColVehicle || column == ColZone;
        if (readOnly)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(row, column, it);
    }
    if (it->text() != text)
        it->setText(text);
}

// Replaces the whole content without emitting edited(), so loading a day does not count as a
// change by the user.
void ActivityGridTable::setRows(const QList<ActivityRow> &list)
{
    m_updating = true;
    clearContents();
    setRowCount(0);
    for (const ActivityRow &r : list) {
        const int row = rowCount();
        insertRow(row);
        // value() gives an empty name for a code outside the list instead of failing; rows() would
        // read such a row back as activity 0.
        setCell(row, ColActivity, kActivities.value(r.activity));
        setCell(row, ColFrom, r.from);
        setCell(row, ColTo, r.to);
        setCell(row, ColKm, r.km);
        setCell(row, ColLitres, r.litres);
        item(row, ColActivity)->setData(kVehicleRole, r.vehicleId);
        item(row, ColActivity)->setData(kZoneRole, r.hasZone ? QVariant(r.zone) : QVariant());
        // The three flags masked out have cells of their own and are rebuilt from them in rows().
        // Keeping them here too would let an old value survive after the user changed the cell.
        item(row, ColActivity)->setData(kOtherFlagsRole, r.flags & ~(FlagManual | FlagCrew | FlagCoDriver));
        if (m_cardColumns) {
            setCell(row, ColDriver, kDriverItems.at(r.flags & FlagCoDriver ? 1 : 0));
            // FlagHandEntered counts only together with FlagManual; without it the row gets the
            // ordinary crew choice.
            if ((r.flags & FlagManual) && (r.flags & FlagHandEntered))
                markHandEntered(row);
            else
                setCell(row, ColCrew, kCrewItems.at(r.flags & FlagCrew ? 1 : 0));
            setCell(row, ColVehicle, r.vehicle);
            setCell(row, ColCard, r.flags & FlagManual ? QStringLiteral("1") : QStringLiteral("0"));
            setCell(row, ColZone, r.hasZone ? QString::number(r.zone) : QString());
        }
        updateDuration(row);
    }
    m_updating = false;
}

// Needs the driver cell to be filled already, since it sets a tooltip on that item. The crew cell
// becomes read-only for this row alone; the driver cell can still be changed.
void ActivityGridTable::markHandEntered(int row)
{
    // Marked as the import window and the day view mark it. With the card out there is no crew to choose.
    setCell(row, ColCrew, kHandEntered);
    QTableWidgetItem *crew = item(row, ColCrew);
    crew->setFlags(crew->flags() & ~Qt::ItemIsEditable);
    for (int column : {int(ColDriver), int(ColCrew)})
        item(row, column)->setToolTip(kHandEnteredHint);
}

// Reads the cells as they stand, without checking times or order, and leaves out the duration
// because it follows from the start and end. Text still being typed is not included until
// endEditing() commits it.
QList<ActivityRow> ActivityGridTable::rows() const
{
    QList<ActivityRow> list;
    for (int row = 0; row < rowCount(); ++row) {
        ActivityRow r;
        r.activity = std::max(0, int(kActivities.indexOf(cell(row, ColActivity))));
        r.from = cell(row, ColFrom);
        r.to = cell(row, ColTo);
        r.km = cell(row, ColKm);
        r.litres = cell(row, ColLitres);
        if (const QTableWidgetItem *it = item(row, ColActivity)) {
            const QVariant vehicle = it->data(kVehicleRole);
            // The vehicle id falls back to -1 when none was stored, the same value appendRow()
            // writes for a new row.
            r.vehicleId = vehicle.isValid() ? vehicle.toInt() : -1;
            const QVariant zone = it->data(kZoneRole);
            r.hasZone = zone.isValid() && !zone.isNull();
            r.zone = zone.toInt();
        }
        if (m_cardColumns) {
            // Entered by hand on the tachograph only while the card is out.
            const QTableWidgetItem *it = item(row, ColActivity);
            const bool cardOut = cell(row, ColCard) == QLatin1String("1");
            // The flags come from three places: the remembered ones from the activity item,
            // FlagManual from ColCard, and crew and co-driver from their texts. For example, "1"
            // in ColCard with "Suvozač" gives FlagManual and FlagCoDriver plus whatever was
            // remembered.
            r.flags = (it && cardOut ? it->data(kOtherFlagsRole).toInt() : 0) | (cardOut ? FlagManual : 0)
                      | (cell(row, ColCrew) == kCrewItems.at(1) ? FlagCrew : 0)
                      | (cell(row, ColDriver) == kDriverItems.at(1) ? FlagCoDriver : 0);
            r.vehicle = cell(row, ColVehicle);
        }
        list << r;
    }
    return list;
}

// Adds a blank interval at the end without moving the current cell or emitting edited(); both are
// left to the caller. No zone is stored, so the row reads back with hasZone false.
void ActivityGridTable::appendRow(int activity)
{
    m_updating = true;
    const int row = rowCount();
    insertRow(row);
    setCell(row, ColActivity, kActivities.value(activity));
    for (int c = ColFrom; c < columnCount(); ++c)
        setCell(row, c, QString());
    item(row, ColActivity)->setData(kVehicleRole, -1);
    if (m_cardColumns) {
        setCell(row, ColDriver, kDriverItems.at(0));
        setCell(row, ColCrew, kCrewItems.at(0));
        setCell(row, ColCard, QStringLiteral("0"));
    }
    m_updating = false;
}

// Works without the m_updating guard, so a changed name passes through afterEdit() and emits
// edited() from there. A row out of range is ignored.
void ActivityGridTable::setActivity(int row, int activity)
{
    if (row >= 0 && row < rowCount())
        setCell(row, ColActivity, kActivities.value(activity));
}

// Callers hold m_updating, because the write to ColDuration would otherwise be reported as an
// edit.
void ActivityGridTable::updateDuration(int row)
{
    int from = 0, to = 0;
    if (!ParseGridTime(cell(row, ColFrom), from) || !ParseGridTime(cell(row, ColTo), to)) {
        setCell(row, ColDuration, QString());
        return;
    }
    // An end of 0 after a later start means midnight: 22:00 to 00:00 is counted as 1320 to 1440
    // and gives 120 minutes. When both are 0, or the end lies before the start, the duration stays
    // blank.
    if (to == 0 && from > 0)
        to = 1440;
    setCell(row, ColDuration, (from == 0 && to == 0) || to < from ? QString() : MinutesToHHMM(to - from));
}

// Adjusts one following row and goes no further, so later rows keep their times.
void ActivityGridTable::PropagateRowEnd(int row)
{
    if (row < 0 || row + 1 >= rowCount())
        return;
    int end = 0;
    // At 0 or 1440 there is no time left in the day for the next row to start at.
    if (!ParseGridTime(cell(row, ColTo), end) || end == 0 || end == 1440)
        return;
    // The old value is put back at the end instead of false, so a caller that already holds the
    // guard keeps it.
    const bool was = m_updating;
    m_updating = true;
    const int next = row + 1;
    setCell(next, ColFrom, GridTimeText(end));
    int nextEnd = 0;
    const bool readable = ParseGridTime(cell(next, ColTo), nextEnd);
    // With an end of 12:00, a next row of 11:00 to 11:30 becomes 12:00 to 24:00, while one ending
    // at 16:00 keeps its end. Text that cannot be read as a time is left for the user to correct.
    if (fillDay && readable && nextEnd != 1440 && (nextEnd == 0 || nextEnd < end))
        setCell(next, ColTo, GridTimeText(1440));
    updateDuration(next);
    m_updating = was;
}

// Runs after each committed cell. The guard is held while the text is rewritten, since setText()
// fires itemChanged again and would re-enter this method.
void ActivityGridTable::afterEdit(QTableWidgetItem *it)
{
    if (m_updating || !it)
        return;
    m_updating = true;
    const int row = it->row();
    switch (it->column()) {
    case ColFrom:
    case ColTo: {
        int minute = 0;
        if (!it->text().trimmed().isEmpty() && ParseGridTime(it->text(), minute)) {
            int from = 0;
            // An end of 00:00 after a start is midnight and shows as such.
            if (it->column() == ColTo && minute == 0 && ParseGridTime(cell(row, ColFrom), from) && from > 0)
                minute = 1440;
            it->setText(GridTimeText(minute));
        }
        updateDuration(row);
        // The duration of this row is done, and PropagateRowEnd() takes the guard itself for the
        // next row.
        m_updating = false;
        PropagateRowEnd(row);
        break;
    }
    case ColKm:
        it->setText(QString::number(WholeKilometres(it->text())));
        break;
    case ColLitres:
        it->setText(FormatAmount(it->text()));
        break;
    default:
        break;
    }
    m_updating = false;
    emit edited();
}

void ActivityGridTable::deleteSelectedRow()
{
    const int row = currentRow();
    if (row < 0 || !ui::askYesNo(QStringLiteral("Obrisati redak?")))
        return;
    removeRow(row);
    emit edited();
}

bool ActivityGridTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The base class has to open the editor first, as there is nothing to attach the filter to
    // before that. Qt runs the filter installed last first, so the grid sees a key before the
    // delegate does.
    const bool editing = QTableWidget::edit(index, trigger, event);
    // The activity keys and the arrows act even while a cell is being typed into.
    if (editing)
        if (QWidget *editor = indexWidget(index))
            editor->installEventFilter(this);
    return editing;
}

namespace {

bool isArrow(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
           || key->key() == Qt::Key_Down;
}

} // namespace

// Returning true keeps the key from the editor, so V, B, N and M cannot be typed into a cell while
// activity keys are on. Arrows with Shift or Ctrl stay with the editor, where they select text or
// jump by words.
bool ActivityGridTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != viewport()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool activityKey =
            key->key() == Qt::Key_V || key->key() == Qt::Key_B || key->key() == Qt::Key_N || key->key() == Qt::Key_M;
        const bool plainArrow = isArrow(key) && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if ((activityKey && m_activityKeys) || plainArrow || enter) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

// At the edge of the grid the cell stays the same, but typing is still ended and the key counts as
// handled.
bool ActivityGridTable::moveFrom(int key)
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0)
        return false;
    int toRow = row, toColumn = column;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        toRow = std::clamp(row + (key == Qt::Key_Down ? 1 : -1), 0, rowCount() - 1);
    } else {
        const int step = key == Qt::Key_Right ? 1 : -1;
        int c = column + step;
        // The computed duration is stepped over to the right, as are hidden columns either way.
        while (c >= 0 && c < columnCount() && (isColumnHidden(c) || (step > 0 && c == ColDuration)))
            c += step;
        if (c >= 0 && c < columnCount())
            toColumn = c;
    }
    // Must come before the current cell changes, because endEditing() finds the editor through
    // currentIndex().
    endEditing();
    setCurrentCell(toRow, toColumn);
    return true;
}

void ActivityGridTable::endEditing()
{
    if (QWidget *editor = indexWidget(currentIndex())) {
        // Committing first writes the text to the model and runs afterEdit(); closing alone would
        // drop what was typed.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ActivityGridTable::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const int row = currentRow();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endEditing();
        return;
    case Qt::Key_Insert:
        endEditing();
        // Ctrl+Insert puts the row above the current one; without Ctrl, or with no current row, it
        // goes to the end.
        if (ctrl && row >= 0) {
            m_updating = true;
            insertRow(row);
            for (int c = 0; c < columnCount(); ++c)
                setCell(row, c, QString());
            setCell(row, ColActivity, kActivities.at(0));
            item(row, ColActivity)->setData(kVehicleRole, -1);
            m_updating = false;
        } else {
            appendRow();
        }
        emit edited();
        return;
    case Qt::Key_Delete:
        if (ctrl) {
            deleteSelectedRow();
            return;
        }
        break;
    case Qt::Key_Down:
        // Tested before the ordinary move, which would clamp to the last row and add nothing.
        // Typing is ended first so that the end just entered is what PropagateRowEnd() carries
        // into the new row.
        if (row >= 0 && row == rowCount() - 1) {
            endEditing();
            appendRow();
            setCurrentCell(row + 1, currentColumn());
            if (carryEndOnDown) {
                PropagateRowEnd(row);
                emit edited();
            }
            return;
        }
        if (plain && moveFrom(event->key()))
            return;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (plain && moveFrom(event->key()))
            return;
        break;
    case Qt::Key_V:
    case Qt::Key_B:
    case Qt::Key_N:
    case Qt::Key_M: {
        if (!m_activityKeys)
            break;
        const int activity = event->key() == Qt::Key_V   ? ActivityDriving
                             : event->key() == Qt::Key_B ? ActivityRest
                             : event->key() == Qt::Key_N ? ActivityOtherWork
                                                         : ActivityAvailability;
        if (row < 0)
            return;
        // An activity box left open would write its old choice over the new activity when it is
        // committed later.
        endEditing();
        if (ctrl) {
            setActivity(row, activity);
            emit edited();
            return;
        }
        appendRow(activity);
        // The cursor goes to the end time, as the start can be filled from the row before: after a
        // last row ending at 12:00, V adds a driving row from 12:00.
        setCurrentCell(rowCount() - 1, ColTo);
        PropagateRowEnd(row);
        emit edited();
        return;
    }
    default:
        break;
    }
    QTableWidget::keyPressEvent(event);
}
