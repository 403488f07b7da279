/*
 * Runs a list query, sorts its rows in memory and copies them as text items into a model that the
 * grid shows. The query stays open after loading, and m_order links each shown row to its query
 * row, so values of fields without a column can still be read. The key and the active flag travel
 * on the first item of each row. Sort fields take effect at the next load.
 */
#include "registers/ui/registerGrid.h"

#include "platform/fb/fbQuery.h"
#include "platform/text/collation.h"
#include "shell/core/DBModule.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace {
const QColor kInactive(0x80, 0x80, 0x80);
}

RegisterGrid::RegisterGrid(QList<Column> columns, QString keyField, QWidget *parent)
    : TDBGrid(parent), m_columns(std::move(columns)), m_keyField(std::move(keyField)),
      m_model(new QStandardItemModel(this))
{
    QStringList titles;
    for (const Column &c : m_columns)
        titles << c.title;
    m_model->setHorizontalHeaderLabels(titles);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_columns.size(); ++i)
        setColumnWidth(i, m_columns[i].width);
    // setModel installs a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit currentRowChanged(); });
}

// Defined here because the header only declares fb::Query, and the unique_ptr needs the complete
// type to delete it.
RegisterGrid::~RegisterGrid() = default;

void RegisterGrid::load(const QString &sql)
{
    // Read before the rows are removed, which loses the current index. Only the position is kept,
    // not the key, so another record may become current.
    const int remembered = currentIndex().isValid() ? currentIndex().row() : 0;
    // Created at the first load, when the data module must exist; the constructor does not need it
    // yet.
    if (!m_query)
        m_query = std::make_unique<fb::Query>(DataModule1->DB, DataModule1->Read);
    m_query->close();
    m_query->setSql(sql);
    m_query->open();
    const int activeColumn = m_query->columnIndex(QStringLiteral("AKTIVNOALL"));
    const int keyColumn = m_query->columnIndex(m_keyField);
    // The old rows go only after open() has succeeded, so an error thrown there leaves them on
    // screen.
    m_model->removeRows(0, m_model->rowCount());
    const int count = m_query->recordCount();
    m_order.clear();
    for (int r = 0; r < count; ++r)
        m_order << r;
    if (!m_sortFields.isEmpty()) {
        QList<int> columns;
        for (const QString &f : m_sortFields)
            columns << m_query->columnIndex(f);
        QList<QStringList> keys;
        for (int r = 0; r < count; ++r) {
            QStringList key;
            for (int column : columns)
                key << m_query->field(r, column).asString().trimmed();
            keys << key;
        }
        // The first differing field decides: for (MAN, B) and (MAN, A) the first ties and the
        // second puts A ahead. A full tie returns false, and the stable sort then keeps the
        // query's order.
        std::stable_sort(m_order.begin(), m_order.end(), [&keys](int a, int b) {
            for (int i = 0; i < keys[a].size(); ++i)
                if (const int c = text::compareCroatian(keys[a][i], keys[b][i]); c != 0)
                    return c < 0;
            return false;
        });
    }
    for (int shown = 0; shown < count; ++shown) {
        const int r = m_order[shown];
        const fb::Field active = m_query->field(r, activeColumn);
        // Only a stored 0 means inactive; a null counts as active.
        const bool inactive = !active.isNull() && active.asInteger() == 0;
        QList<QStandardItem *> items;
        for (const Column &c : m_columns) {
            QString text;
            if (c.field.isEmpty()) {
                text = QString::number(shown + 1);
            } else {
                const fb::Field value = m_query->field(r, m_query->columnIndex(c.field));
                text = c.text ? c.text(value) : value.asString().trimmed();
            }
            auto *item = new QStandardItem(text);
            item->setTextAlignment(c.alignment | Qt::AlignVCenter);
            if (c.dimWhenInactive && inactive)
                item->setForeground(kInactive);
            items << item;
        }
        items.first()->setData(m_query->field(r, keyColumn).asInteger(), Qt::UserRole);
        items.first()->setData(!inactive, Qt::UserRole + 1);
        m_model->appendRow(items);
    }
    // If row 7 was current and 5 rows remain, index 4 becomes current.
    if (count > 0)
        setCurrentIndex(m_model->index(qMin(remembered, count - 1), 0));
    // Sent explicitly because an empty first load changes no current row, and because earlier
    // signals may have come while the rows were still being replaced.
    emit currentRowChanged();
}

int RegisterGrid::rowCount() const { return m_model->rowCount(); }

int RegisterGrid::currentKey() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return -1;
    return m_model->index(current.row(), 0).data(Qt::UserRole).toInt();
}

QString RegisterGrid::currentValue(const QString &field) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !m_query || current.row() >= m_order.size())
        return QString();
    // The shown row is translated first: with an order of 2, 0, 1 the top row reads query row 2.
    return m_query->field(m_order[current.row()], m_query->columnIndex(field)).asString();
}

bool RegisterGrid::activeAt(int row) const { return m_model->index(row, 0).data(Qt::UserRole + 1).toBool(); }

void RegisterGrid::setColumnShown(int column, bool shown) { setColumnHidden(column, !shown); }
