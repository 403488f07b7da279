#pragma once
// A data set for grids: runs a SELECT, keeps all rows in memory and shows them as a table model
// (like IBX's TIBQuery with a current record).
#include "platform/fb/fbField.h"

#include <functional>
#include <memory>
#include <QAbstractTableModel>
#include <vector>

namespace fb {

class Database;
class Transaction;
class Param;

class Query : public QAbstractTableModel {
    Q_OBJECT
public:
    Query(Database &database, Transaction &transaction, QObject *parent = nullptr);
    ~Query() override;

    void setSql(const QString &sql); // closes the data set when the text changes
    QString sql() const;
    Param param(const QString &name);
    Param paramByName(const QString &name);

    // Starts the transaction when it is not active, runs the SELECT and fetches every row. Throws fb::Error.
    void open();
    void close();   // empties the data set
    void refresh(); // close and open again, keeping the current record number where it still exists
    bool active() const;

    // Current record.
    void first();
    void last();
    void next(); // past the last record eof() becomes true
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recNo() const;        // 1-based; 0 when empty
    void setRecNo(int recNo); // 1-based
    int recordCount() const;

    const std::vector<Column> &columns() const;
    int columnIndex(const QString &name) const;   // case-insensitive, -1 when absent
    Field fieldByName(const QString &name) const; // of the current record; throws fb::Error
    Field field(int column) const;
    Field field(int row, int column) const; // 0-based row

    // Cell texts of the model; the default is Field::asString().
    using Formatter = std::function<QString(const Field &)>;
    void setFormatter(Formatter formatter);

    // QAbstractTableModel: rows, columns, DisplayRole texts, headers = column names (aliases).
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
