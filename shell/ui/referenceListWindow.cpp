/*
 * Shows one of two in-memory lists, countries or places, in a grid and edits it through
 * StanicaForm. m_tableKind picks the list, the reload call and the table to mark. FillGrid copies
 * the usable rows into m_rows, and from then on a grid row number is also an index into m_rows,
 * which is how the buttons find the id. After an accepted edit or a deletion the list is reloaded
 * and then the grid refilled, in that order, since FillGrid reads just what is in memory.
 */
#include "shell/ui/referenceListWindow.h"

#include "platform/fb/fbError.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/referenceData.h"
#include "shell/ui/referenceLists.h"
#include "shell/ui/stanica.h"
#include "shell/ui/windowOpening.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The field numbers index the in-memory row, not the grid columns, so an id can be read without
// having a column of its own.
ReferenceListWindow::ReferenceListWindow(int tableKind, const QString &addCaption, QList<Column> columns, int idField,
                                         int activeField, int deletedField, QWidget *parent)
    : QDialog(parent), m_tableKind(tableKind), m_columns(std::move(columns)), m_idField(idField),
      m_activeField(activeField), m_deletedField(deletedField)
{
    m_layout = new QVBoxLayout(this);
    NG = new QTableWidget(this);
    NG->setObjectName(QStringLiteral("NG"));
    NG->setColumnCount(int(m_columns.size()));
    QStringList titles;
    for (const Column &c : m_columns)
        titles << c.title;
    NG->setHorizontalHeaderLabels(titles);
    // Hidden columns stay in the grid and are filled like the others, so column numbers match
    // m_columns.
    for (int i = 0; i < m_columns.size(); ++i)
        NG->setColumnHidden(i, !m_columns[i].visible);
    NG->setSelectionBehavior(QAbstractItemView::SelectRows);
    NG->setSelectionMode(QAbstractItemView::SingleSelection);
    NG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG->verticalHeader()->setVisible(false);
    NG->horizontalHeader()->setStretchLastSection(true);
    NG->setWordWrap(false);
    NG->verticalHeader()->setDefaultSectionSize(NG->fontMetrics().height() + 8);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].visible)
            NG->setColumnWidth(i, i == 0 ? 220 : 110);
    m_layout->addWidget(NG, 1);

    auto *buttons = new QHBoxLayout;
    AddButton = new QPushButton(addCaption, this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    ChangeButton = new QPushButton(QStringLiteral("Promijeni"), this);
    ChangeButton->setObjectName(QStringLiteral("ChangeButton"));
    DeleteButton = new QPushButton(QStringLiteral("Obriši"), this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    for (QPushButton *b : {AddButton, ChangeButton, DeleteButton}) {
        // Otherwise pressing Enter in the dialog could click one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    m_layout->addLayout(buttons);

    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(ChangeButton, &QPushButton::clicked, this, [this] { ChangeButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    connect(NG, &QTableWidget::cellDoubleClicked, this, [this] { ChangeButtonClick(); });
    resize(620, 520);
}

// Kind 0 is countries and any other value places; reload and DeleteButtonClick make the same
// choice.
QStringList ReferenceListWindow::currentRows() const { return m_tableKind == 0 ? CurrentCountries() : CurrentPlaces(); }

void ReferenceListWindow::reload()
{
    if (m_tableKind == 0)
        ReloadCountries();
    else
        ReloadPlaces();
}

void ReferenceListWindow::showEvent(QShowEvent *event)
{
    // Coming back from minimized is not a new showing, so the rows and the selection stay as they
    // were.
    if (ui::restoredFromMinimized(event))
        return QDialog::showEvent(event);
    // Without a follower of the session's lists the window loads them, fresh at every showing.
    if (!SessionListsFollowed())
        reload();
    FillGrid();
    QDialog::showEvent(event);
}

// A row number outside m_rows, such as -1 for no current row, gives an empty string.
QString ReferenceListWindow::rowText(int gridRow) const
{
    return gridRow >= 0 && gridRow < m_rows.size() ? m_rows[gridRow] : QString();
}

QString ReferenceListWindow::shownText(const QString &row, int column) const
{
    return GetField(row, m_columns[column].field);
}

void ReferenceListWindow::FillGrid()
{
    // Read before the rows are removed, since emptying the grid also loses the current row.
    const int remembered = NG->currentRow();
    NG->clearContents();
    NG->setRowCount(0);
    m_rows.clear();
    for (const QString &row : currentRows())
        if (text::parseIntegerDef(GetField(row, m_idField), 0) > 0)
            m_rows << row;
    NG->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const QString &row = m_rows[r];
        // Grey italics mark a row that is inactive (\"0\") or deleted (\"1\"). An empty field
        // counts as neither, so such a row keeps its normal look.
        const bool dim = GetField(row, m_activeField).trimmed() == QLatin1String("0")
                         || GetField(row, m_deletedField).trimmed() == QLatin1String("1");
        for (int c = 0; c < m_columns.size(); ++c) {
            auto *item = new QTableWidgetItem(shownText(row, c));
            item->setBackground(r % 2 == 0 ? QColor(250, 250, 250) : QColor(Qt::white));
            if (dim) {
                item->setForeground(QColor(0xC0, 0xC0, 0xC0));
                QFont font = item->font();
                font.setItalic(true);
                item->setFont(font);
            }
            NG->setItem(r, c, item);
        }
    }
    // The position is kept, not the record: if a row was added above, a different record is
    // selected. With row 4 remembered and four rows left (0 to 3), nothing is selected.
    if (remembered >= 0 && NG->rowCount() > remembered)
        NG->selectRow(remembered);
}

// Returns true when the editor was accepted, which tells the callers to reload. The kind and the
// id are set before exec(), as it blocks until the editor closes; AddButtonClick passes -1 in
// place of a record's id.
bool ReferenceListWindow::openEditor(int id)
{
    if (!StanicaForm)
        return false;
    StanicaForm->TableKind = m_tableKind;
    setTag(StanicaForm, id);
    return StanicaForm->exec() == QDialog::Accepted;
}

void ReferenceListWindow::AddButtonClick()
{
    if (openEditor(-1)) {
        reload();
        FillGrid();
    }
}

void ReferenceListWindow::ChangeButtonClick()
{
    const int row = NG->currentRow();
    // A current row can remain after its selection is removed with Ctrl and a click, so both are
    // checked.
    if (row < 0 || NG->selectedItems().isEmpty())
        return;
    if (openEditor(text::parseIntegerDef(GetField(rowText(row), m_idField), -1))) {
        reload();
        FillGrid();
    }
}

void ReferenceListWindow::DeleteButtonClick()
{
    const int row = NG->currentRow();
    if (row < 0 || NG->selectedItems().isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("Sigurno?")))
        return;
    const int id = text::parseIntegerDef(GetField(rowText(row), m_idField), 0);
    if (id <= 0 || !DataModule1)
        return;
    try {
        reference::MarkDeleted(*DataModule1, m_tableKind == 0 ? reference::Table::Country : reference::Table::Place,
                               id);
    } catch (const fb::Error &e) {
        // After a database error the list and the grid are left as they were, and the user sees
        // the message.
        ui::showError(QStringLiteral("Brisanje nije uspjelo:\n") + e.message());
        return;
    }
    // If the reloaded list still holds the row, FillGrid now shows it in grey italics.
    reload();
    FillGrid();
}
