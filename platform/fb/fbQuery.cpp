/*
 * Runs a SELECT, copies its whole result into memory and serves it both as a table model and as a
 * data set with a current record. open() fills the rows and columns, close() empties them, and the
 * navigation methods only move an index and the two end flags over the stored rows. Views read
 * cells by row and column, so painting a grid does not move the current record. Field objects
 * point into the stored rows and columns, so they must not be used after close(), open() or
 * refresh().
 */
#include "platform/fb/fbQuery.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

namespace fb {

struct Query::Impl {
    Statement statement;
    bool active = false;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    int current = 0; // 0-based; == rows.size() past the end
    bool eof = true;
    bool bof = true;
    Formatter formatter;

    Impl(Database &database, Transaction &transaction) : statement(database, transaction) {}
};

Query::Query(Database &database, Transaction &transaction, QObject *parent)
    : QAbstractTableModel(parent), d(std::make_unique<Impl>(database, transaction))
{
}

Query::~Query() = default;

// Setting the same text again returns early, so an open data set keeps its rows and its position.
void Query::setSql(const QString &sql)
{
    if (sql == d->statement.sql())
        return;
    close();
    d->statement.setSql(sql);
}

QString Query::sql() const { return d->statement.sql(); }
Param Query::param(const QString &name) { return d->statement.param(name); }
Param Query::paramByName(const QString &name) { return d->statement.param(name); }

void Query::open()
{
    if (d->active)
        close();
    d->statement.transaction().ensureStarted();
    // Rows are collected in a local vector before the model reset begins. If execute() or next()
    // throws, no reset is left half done and the data set stays closed and empty, as an open one
    // was closed above.
    std::vector<std::vector<Value>> rows;
    for (d->statement.execute(); !d->statement.eof(); d->statement.next())
        rows.push_back(d->statement.row());
    d->statement.close();
    beginResetModel();
    d->columns = d->statement.columns();
    d->rows = std::move(rows);
    d->active = true;
    d->current = 0;
    d->bof = true;
    d->eof = d->rows.empty();
    endResetModel();
}

void Query::close()
{
    if (!d->active)
        return;
    beginResetModel();
    d->active = false;
    d->rows.clear();
    d->columns.clear();
    d->current = 0;
    d->eof = d->bof = true;
    endResetModel();
}

void Query::refresh()
{
    // Read before open(), which puts the position back on the first record. With record 5 kept and
    // only 3 rows after the new fetch, the position stays on record 1.
    const int keep = recNo();
    open();
    if (keep > 0 && keep <= recordCount())
        setRecNo(keep);
}

bool Query::active() const { return d->active; }

void Query::first()
{
    d->current = 0;
    d->bof = true;
    d->eof = d->rows.empty();
}

void Query::last()
{
    d->current = d->rows.empty() ? 0 : int(d->rows.size()) - 1;
    d->bof = d->rows.empty();
    d->eof = d->rows.empty();
}

void Query::next()
{
    // With 3 rows, the first two calls move to indexes 1 and 2, and the third only sets eof. A
    // loop that tests eof() before each call therefore visits each row once.
    if (d->rows.empty() || d->current >= int(d->rows.size()) - 1) {
        d->eof = true; // stays on the last record, as a data set does
        return;
    }
    ++d->current;
    d->bof = false;
}

void Query::prior()
{
    if (d->current <= 0) {
        d->bof = true;
        return;
    }
    --d->current;
    d->eof = false;
}

bool Query::eof() const { return d->eof; }
bool Query::bof() const { return d->bof; }
bool Query::isEmpty() const { return d->rows.empty(); }
int Query::recNo() const { return d->rows.empty() ? 0 : d->current + 1; }
int Query::recordCount() const { return int(d->rows.size()); }

void Query::setRecNo(int recNo)
{
    if (d->rows.empty())
        return;
    // Numbers out of range go to the nearest record: with 3 rows, 10 gives index 2 and 0 gives
    // index 0.
    d->current = qBound(0, recNo - 1, int(d->rows.size()) - 1);
    d->eof = false;
    d->bof = d->current == 0;
}

const std::vector<Column> &Query::columns() const { return d->columns; }
int Query::columnIndex(const QString &name) const { return findColumn(d->columns, name); }

Field Query::field(int row, int column) const
{
    if (column < 0 || column >= int(d->columns.size()))
        throw Error(QStringLiteral("Nepoznato polje: %1").arg(column));
    if (row < 0 || row >= int(d->rows.size())) {
        // A row out of range reads as NULL, while an unknown column throws. Reading a known column
        // of an empty result therefore gives 0 or "" without an error. The value is static because
        // the Field keeps a pointer to it after this call returns.
        static const Value null;
        return Field(&d->columns[size_t(column)], &null);
    }
    return Field(&d->columns[size_t(column)], &d->rows[size_t(row)][size_t(column)]);
}

Field Query::field(int column) const { return field(d->current, column); }

Field Query::fieldByName(const QString &name) const
{
    const int column = columnIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("Nepoznato polje: %1").arg(name));
    return field(column);
}

void Query::setFormatter(Formatter formatter)
{
    // The reset makes attached views read their cell texts again; the rows and the current record
    // stay as they are.
    beginResetModel();
    d->formatter = std::move(formatter);
    endResetModel();
}

// A valid parent means a cell is asked for its children; a flat table has none, so the count is 0.
int Query::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(d->rows.size()); }

int Query::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(d->columns.size()); }

QVariant Query::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(d->rows.size()) || index.column() >= int(d->columns.size()))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Field f = field(index.row(), index.column());
    return d->formatter ? d->formatter(f) : f.asString();
}

QVariant Query::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < int(d->columns.size()) ? QVariant(d->columns[size_t(section)].name)
                                                                : QVariant();
    // Row headers count from 1, matching recNo().
    return section + 1;
}

} // namespace fb
