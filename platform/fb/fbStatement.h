#pragma once
// A statement with named parameters on a connection and a transaction (like IBX's TIBSQL).
#include "platform/fb/fbField.h"

#include <memory>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace fb {

class Database;
class Transaction;
class Statement;

// A parameter by name; setting it sets every place where the name stands.
class Param {
public:
    void setInteger(int value);
    void setInt64(qint64 value);
    void setDouble(double value);
    void setString(const QString &value);   // stored as Windows-1250 bytes
    void setBytes(const QByteArray &value); // raw bytes, no conversion
    void setDate(QDate value);              // invalid gives NULL
    void
    setDateTime(const QDateTime &value); // its date() and time() as they stand, to the millisecond; no date gives NULL
    void setDayNumber(double days);      // days since 30.12.1899, as a TIMESTAMP (a DATE column keeps the day)
    void setBoolean(bool value);         // 1/0 for number columns, TRUE/FALSE for BOOLEAN
    void setNull();
    // Any of the above from a variant: int, qint64, double, QString, QByteArray, QDate, QDateTime, bool; invalid is
    // NULL.
    void setValue(const QVariant &value);

private:
    friend class Statement;
    Param(Statement *statement, int slot) : statement_(statement), slot_(slot) {}
    Statement *statement_;
    int slot_;
};

class Statement {
public:
    Statement(Database &database, Transaction &transaction);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Database &database() const;
    Transaction &transaction() const;              // throws fb::Error when the transaction no longer exists
    void setTransaction(Transaction &transaction); // closes an open cursor

    // Setting a different text closes the statement and drops its preparation and parameter values; the same
    // text keeps both, so a statement run in a loop is prepared once.
    void setSql(const QString &sql);
    QString sql() const;
    // Whether ":NAME" is a parameter (default true). Off for PSQL bodies and DDL run as they stand.
    void setParamCheck(bool on);

    void prepare(); // throws fb::Error; needs the transaction active
    bool prepared() const;
    void unprepare();
    // The engine's access plan of the prepared text (preparing it when needed), as isql's SET PLAN shows it:
    // which tables are read through which index, and which are read whole ("NATURAL").
    QString plan();

    Param param(const QString &name); // throws fb::Error for a name the text does not hold
    Param paramByName(const QString &name) { return param(name); }
    QStringList paramNames() const; // distinct names in order of first appearance
    void clearParams();             // every parameter NULL

    // Runs the statement (preparing when needed). A SELECT opens its cursor and moves to the first row, so
    // eof() tells at once whether there is any; other statements run to completion (a RETURNING or an
    // EXECUTE PROCEDURE gives its one row as the current row).
    void execute();
    void execQuery() { execute(); }

    bool next();      // moves to the next row; false (and eof()) after the last one
    bool eof() const; // no current row
    bool isOpen() const;
    void close();             // closes an open cursor; keeps the preparation and parameters
    int rowsAffected() const; // of the last INSERT, UPDATE or DELETE; -1 when unknown

    // Columns of the result (available once prepared).
    const std::vector<Column> &columns() const;
    int columnCount() const;
    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent

    // Values of the current row; throws fb::Error for an unknown name or index.
    Field field(int index) const;
    Field fieldByName(const QString &name) const;
    Field operator[](const QString &name) const { return fieldByName(name); }
    const std::vector<Value> &row() const;

private:
    friend class Param;
    friend class Transaction;
    friend class Database;
    void setParamValue(int slot, const Value &value, int kind);
    void run();
    bool restoreConnection(); // see Database::restoreIfLost
    void transactionEnding(); // the transaction commits or rolls back: close the cursor
    void transactionGone();   // the transaction is destroyed before the statement
    bool usesTransaction(const Transaction *transaction) const;
    void connectionClosing(bool databaseDestroyed); // the connection closes: drop everything of the engine
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The generator's next value (GEN_ID(generator, 1)), read with `sql` inside its transaction; `sql` is left closed
// and ready for the caller's next statement.
int NextId(Statement &sql, const char *generator);

} // namespace fb
