/*
 * Lets the user pick a row from Items or, when that is empty, from the query in ItemsSql. Mode 0
 * shows a combo box, Mode 1 a list and Mode 2 a list with a text filter. The caller sets the
 * fields before showing: setVisible sizes the window, showEvent then loads the rows through
 * FormShow, and done clears the per-showing settings. Items holds the rows now shown, while
 * SourceItems keeps the unfiltered ones from which both filters start. The two widgets are filled
 * alike, whichever is visible.
 */
#include "shell/ui/selector.h"

#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/selectorRows.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/ownerDraw.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TSelectorForm *SelectorForm = nullptr;

namespace {

const char *const kSection = "SelectorForm";

void setLabelLook(QLabel *label, bool pointed)
{
    label->setStyleSheet(pointed ? QStringLiteral("color: black; font-weight: bold; text-decoration: underline;")
                                 : QStringLiteral("color: teal; font-weight: bold;"));
}

} // namespace

TSelectorForm::TSelectorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectorForm"));
    setWindowTitle(QStringLiteral("Odaberite"));
    auto *layout = new QVBoxLayout(this);

    FPanel = new QFrame(this);
    FPanel->setObjectName(QStringLiteral("FPanel"));
    auto *panelLayout = new QHBoxLayout(FPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    FilterEdit = new QLineEdit(FPanel);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    QAction *filterAction =
        FilterEdit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    filterAction->setObjectName(QStringLiteral("FilterButton"));
    connect(filterAction, &QAction::triggered, this, [this] { ApplyTextFilter(); });
    panelLayout->addWidget(FilterEdit);
    layout->addWidget(FPanel);

    ComboSelect = new OwnerDrawComboBox(this);
    ComboSelect->setObjectName(QStringLiteral("ComboSelect"));
    ListSelect = new QListWidget(this);
    ListSelect->setObjectName(QStringLiteral("ListSelect"));
    // Set once for the window's whole life: paintEntry reads DrawStyle and ActiveFilterField at
    // drawing time, so later changes by a caller take effect without a new painter.
    const EntryPainter painter = [this](QPainter *p, const QRect &rect, const QString &entry, bool selected,
                                        const QPalette &palette) { paintEntry(p, rect, entry, selected, palette); };
    ComboSelect->setEntryPainter(painter);
    SetEntryPainter(ListSelect, painter);
    layout->addWidget(ComboSelect);
    layout->addWidget(ListSelect, 1);

    auto *bottom = new QHBoxLayout;
    FilterLabel = new QLabel(this);
    FilterLabel->setObjectName(QStringLiteral("FilterLabel"));
    FilterStatus = new QLabel(this);
    FilterStatus->setObjectName(QStringLiteral("FilterStatus"));
    setLabelLook(FilterLabel, false);
    bottom->addWidget(FilterLabel);
    bottom->addWidget(FilterStatus);
    bottom->addStretch();
    SelectButton = new QPushButton(QStringLiteral("Odaberi"), this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    CancelButton = new QPushButton(QStringLiteral("Otkaži"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *b : {SelectButton, CancelButton}) {
        // Enter is handled in eventFilter; an automatic default button would react to it as well.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    connect(SelectButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click anywhere in the list closes with OK, also on an empty part of it.
    ListSelect->viewport()->installEventFilter(this);
    // Escape, Enter and Ctrl+F arrive at the widget that has the focus, so the filter sits on the
    // controls as well as on the window.
    for (QWidget *w : std::initializer_list<QWidget *>{FilterEdit, ListSelect, ComboSelect, FilterLabel, FilterStatus,
                                                       SelectButton, CancelButton, this})
        w->installEventFilter(this);
    FilterLabel->setMouseTracking(true);

    // A switch never stored reads as off.
    FilterLabel->setProperty("Tag", ReadFormSetting(kSection, QStringLiteral("FFilterOn")) == 1 ? 1 : 0);
}

// The switch is stored when the window is destroyed, not at each toggle. The label can still be
// read here, because child widgets are deleted later, in the base destructor.
TSelectorForm::~TSelectorForm() { WriteFormSetting(kSection, QStringLiteral("FFilterOn"), FilterState()); }

// The label's Tag is the single place where the switch is kept: 1 is on, 0 is off.
int TSelectorForm::FilterState() const { return FilterLabel->property("Tag").toInt(); }

void TSelectorForm::showEvent(QShowEvent *event)
{
    // Running FormShow here would clear the typed filter and the selection of a window that was
    // merely minimized.
    if (ui::restoredFromMinimized(event))
        return QDialog::showEvent(event);
    FormShow();
    QDialog::showEvent(event);
}

void TSelectorForm::setVisible(bool visible)
{
    // Sized before the base call shows the window, and just on the change from hidden to shown, so
    // a repeated call leaves the user's size alone.
    if (visible && !isVisible())
        fitToMode();
    QDialog::setVisible(visible);
}

void TSelectorForm::fitToMode()
{
    ComboSelect->setVisible(Mode == 0);
    ListSelect->setVisible(Mode == 1 || Mode == 2);
    FPanel->setVisible(Mode == 2);
    // A FilterFieldDefault of -1 means the rows have no active switch; ApplyActiveFilter then
    // returns at once because the label is hidden.
    FilterLabel->setVisible(FilterFieldDefault != -1);
    FilterStatus->setVisible(FilterFieldDefault != -1);
    int height = Mode == 0 ? 100 : 220;
    if (Mode == 2)
        height += FPanel->sizeHint().height() + 3;
    // The layout of the controls shown decides the least size first, so the height set is the height shown.
    layout()->activate();
    // The width can grow but not shrink here: a window 300 wide stays so for rows needing 250 and
    // widens to 400 for rows needing 400.
    resize(std::max(width(), widthOfRows()), std::max(height, minimumSizeHint().height()));
}

// Returns 0 when there is nothing to measure, which leaves the width as it is. Rows from ItemsSql
// are loaded later, in FormShow, so they do not count here.
int TSelectorForm::widthOfRows() const
{
    if (Mode == 0 || Items.isEmpty())
        return 0;
    // As paintEntry draws them: 3 pixels in on each side, the right text at least three characters from the left.
    const QFontMetrics metrics(ListSelect->font());
    int widest = 0;
    for (const QString &row : Items) {
        // Uses FilterFieldDefault, since ActiveFilterField still has the previous showing's value
        // until FormShow runs.
        const selector::RowLook look = selector::LookOfRow(row, DrawStyle, FilterFieldDefault);
        // With characters averaging 7 pixels, a left text of 100 and a right text of 50 need 100 +
        // 50 + 21 = 171.
        const int right =
            look.right.isEmpty() ? 0 : metrics.horizontalAdvance(look.right) + 3 * metrics.averageCharWidth();
        widest = std::max(widest, metrics.horizontalAdvance(look.left) + right);
    }
    const QMargins margins = layout()->contentsMargins();
    return widest + 6 + 2 * ListSelect->frameWidth() + ListSelect->verticalScrollBar()->sizeHint().width()
           + margins.left() + margins.right();
}

// Starts a showing from a clean state. The order matters: rows are loaded, then copied to
// SourceItems, then filtered. Filtering before the copy would work on an empty source.
void TSelectorForm::FormShow()
{
    AppliedFilter.clear();
    FilterEdit->clear();
    ComboSelect->clear();
    ListSelect->clear();
    // Kept separately because done resets FilterFieldDefault, while painting and the switch need
    // the field during the showing.
    ActiveFilterField = FilterFieldDefault;

    // Rows given by the caller win over the query. They start at the first row; DefaultIndex and
    // PreselectId apply to queried rows.
    if (Items.isEmpty() && !ItemsSql.isEmpty()) {
        loadFromSql();
    } else {
        showItems(0);
    }
    SourceItems.clear();
    for (int i = 0; i < ListSelect->count(); ++i)
        SourceItems << ListSelect->item(i)->text();

    ApplyActiveFilter();
    if (Mode == 2)
        FilterEdit->setFocus();
}

// Without a data module or a query result the list still gets the ignore row, so there is
// something to choose.
void TSelectorForm::loadFromSql()
{
    QStringList rows;
    if (DataModule1 && !ItemsSql.isEmpty())
        DataModule1->QueryList(ItemsSql, QStringLiteral("||"), rows);
    if (SortNames)
        SortRowsCroatian(rows, {1});
    // Added after sorting so that it stays first. The selection is worked out afterwards, on the
    // rows with this one included.
    rows.prepend(selector::kIgnoreRow);
    Items = rows;
    showItems(selector::LoadedSelection(rows, DefaultIndex, KeyField, PreselectId));
}

void TSelectorForm::showItems(int selected)
{
    ComboSelect->clear();
    ListSelect->clear();
    ComboSelect->addItems(Items);
    ListSelect->addItems(Items);
    // A negative index falls back to the first row; when Items is empty, neither widget has a
    // current row.
    if (selected < 0 && !Items.isEmpty())
        selected = 0;
    ComboSelect->setCurrentIndex(selected);
    ListSelect->setCurrentRow(selected);
}

// The key lets a filter find the same row again after the list has changed. The combo box is asked
// in Mode 0 and the list in Mode 1; otherwise the result is -1.
int TSelectorForm::selectedKey() const
{
    if (Mode == 0 && ComboSelect->currentIndex() >= 0)
        return selector::RowKey(ComboSelect->currentText(), KeyField);
    if (Mode == 1 && ListSelect->currentRow() >= 0)
        return selector::RowKey(ListSelect->currentItem()->text(), KeyField);
    return -1;
}

void TSelectorForm::ApplyActiveFilter()
{
    // isVisibleTo tells whether the label is shown within the window, even if the window itself is
    // not on screen yet.
    if (!FilterLabel->isVisibleTo(this) || DrawStyle != 2)
        return;
    const int state = FilterState();
    // The label names what a double click will do and the status names the present state, so with
    // the switch on they read \"ISKLJUČI\" and \"UKLJUČEN\".
    FilterLabel->setText(state != 0 ? QStringLiteral("Filter -> ISKLJUČI") : QStringLiteral("Filter -> UKLJUČI"));
    FilterStatus->setText(state != 0 ? QStringLiteral("Filter UKLJUČEN") : QStringLiteral("Filter ISKLJUČEN"));
    // Starts from SourceItems and not from Items, so switching off brings the hidden rows back.
    const selector::FilterResult result =
        selector::ApplyActiveSwitch(SourceItems, state, ActiveFilterField, KeyField, selectedKey());
    Items = result.items;
    showItems(result.selected);
}

void TSelectorForm::ToggleActiveFilter()
{
    // Flips between the two states: |1 - 1| = 0 and |0 - 1| = 1. The constructor admits no other
    // value.
    FilterLabel->setProperty("Tag", qAbs(FilterState() - 1));
    ApplyActiveFilter();
}

// Filters the full SourceItems each time, so shortening the text brings rows back.
void TSelectorForm::ApplyTextFilter()
{
    const QString folded = UpperCaseHr(FilterEdit->text().trimmed());
    const selector::FilterResult result = selector::ApplyTextFilter(SourceItems, folded, KeyField, selectedKey());
    Items = result.items;
    showItems(result.selected);
    // Remembered in its folded form, so that eventFilter can tell a second Enter on the same text
    // from a new search.
    AppliedFilter = folded;
    // With one row or none the focus is not moved, so the text can be changed straight away.
    if (ListSelect->count() > 1)
        ListSelect->setFocus();
}

// Reached from accept and reject alike. The widgets keep their rows until the next FormShow, so a
// caller can still read the choice after the window closes. Mode, DrawStyle, KeyField,
// DefaultIndex and PreselectId are not reset and carry over unless the next caller sets them.
void TSelectorForm::done(int result)
{
    // The rows, the query and the caption belong to one showing: a caller that sets none of them gets an empty
    // list under "Odaberite", never the previous caller's rows or title.
    FilterFieldDefault = -1;
    Items.clear();
    SourceItems.clear();
    ItemsSql.clear();
    SortNames = false;
    QDialog::done(result);
    // Changed after the window has closed, so the user does not see the caption switch.
    setWindowTitle(QStringLiteral("Odaberite"));
}

// Returning true ends the handling of an event; whatever is not dealt with goes on to the base
// class.
bool TSelectorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (watched == FilterEdit && enter) {
            // The first Enter applies the text and a second one on unchanged text accepts the
            // current row. Spaces around the text or a change of case do not count as a new
            // search.
            if (UpperCaseHr(FilterEdit->text().trimmed()) != AppliedFilter)
                ApplyTextFilter();
            else if (ListSelect->currentRow() >= 0)
                accept();
            // Consumed even when there is no row to accept, so the key does not reach the dialog.
            return true;
        }
        if (watched == ListSelect && enter) {
            if (ListSelect->currentRow() >= 0)
                accept();
            return true;
        }
        if (watched == ListSelect && key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
            if (FPanel->isVisibleTo(this)) {
                FilterEdit->setFocus();
                // Without a selection, typing adds to the filter text instead of replacing it.
                FilterEdit->deselect();
            }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == FilterLabel || watched == FilterStatus) {
            ToggleActiveFilter();
            return true;
        }
        // Mouse events of a list arrive at its viewport, not at the list widget itself.
        if (watched == ListSelect->viewport()) {
            accept();
            return true;
        }
    } else if (watched == FilterLabel && event->type() == QEvent::Enter) {
        setLabelLook(FilterLabel, true);
    } else if (watched == FilterLabel && event->type() == QEvent::Leave) {
        setLabelLook(FilterLabel, false);
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectorForm::paintEntry(QPainter *painter, const QRect &rect, const QString &entry, bool selected,
                               const QPalette &palette) const
{
    const selector::RowLook look = selector::LookOfRow(entry, DrawStyle, ActiveFilterField);
    // The delegate has already filled the background, so such a row appears blank.
    if (!look.drawn)
        return;
    QColor left = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // Selection takes precedence over grey, which keeps the text readable on the highlight; the
    // right text likewise gives up its blue.
    if (!selected && look.grey)
        left = Qt::gray;
    const QColor right = selected ? palette.color(QPalette::HighlightedText) : QColor(Qt::blue);
    DrawEntryTexts(painter, rect, look.left, left, look.right, right);
}
