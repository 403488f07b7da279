#pragma once
// The grid of the driver and vehicle lists: a list query run on the read transaction, its shown columns drawn
// into the themed grid (the running row number, dimmed names of inactive records), the key of each row kept,
// the row position kept over a reload.
#include "shell/ui/themedGrid.h"

#include <functional>
#include <QList>
#include <QStringList>

class QStandardItemModel;

namespace fb {
class Field;
class Query;
} // namespace fb

class RegisterGrid : public TDBGrid {
    Q_OBJECT
public:
    struct Column {
        QString field; // "" for the running row number
        QString title;
        int width = 100;
        Qt::Alignment alignment = Qt::AlignLeft;
        std::function<QString(const fb::Field &value)> text; // default: the value as text
        bool dimWhenInactive = false;
    };

    RegisterGrid(QList<Column> columns, QString keyField, QWidget *parent = nullptr);
    ~RegisterGrid() override;

    // Rows are shown in Croatian alphabetical order of these fields, first field first (the query's
    // ORDER BY compares bytes); rows that tie keep the query's order.
    void setSortFields(QStringList fields) { m_sortFields = std::move(fields); }
    // Runs the SELECT and refills the grid, returning to the row position it had. Throws fb::Error.
    void load(const QString &sql);
    int rowCount() const;
    // The current row's key; -1 when the list is empty or no row is current.
    int currentKey() const;
    // A value of the current row as the query gave it; "" without one.
    QString currentValue(const QString &field) const;
    bool activeAt(int row) const;
    QStandardItemModel *rows() const { return m_model; }
    // Shows or hides a column of the list.
    void setColumnShown(int column, bool shown);

signals:
    void currentRowChanged();

private:
    QList<Column> m_columns;
    QString m_keyField;
    QStandardItemModel *m_model;
    std::unique_ptr<fb::Query> m_query;
    QStringList m_sortFields;
    QList<int> m_order; // the query's row of each shown row
};
