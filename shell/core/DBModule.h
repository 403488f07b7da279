#pragma once
// The data module: the program's one database connection, its three transactions, the shared statement and
// script runner, and the small helpers every window uses to run statements, read rows as text and write the
// audit log.
//
// Writes go through IBTransaction1, one fb::WriteScope per operation (the rule is in platform/fb/fbWriteScope.h):
// a save opens a scope, the helpers below join it and commit nothing under it; where no scope is open a helper
// commits its own work. An error escaping a helper rolls IBTransaction1 back, so nothing half-written is committed
// later by someone else's commit. New core operations use short-lived fb::Statements of their own; IBSQL1 stays
// where the program's own code names it.
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbField.h"
#include "platform/fb/fbScript.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;

class TDataModule1 {
public:
    TDataModule1();
    ~TDataModule1();
    TDataModule1(const TDataModule1 &) = delete;
    TDataModule1 &operator=(const TDataModule1 &) = delete;

    fb::Database DB;
    fb::Transaction IBTransaction1; // every write of the program
    fb::Transaction Read;           // the grids' queries, read-only; stays active once started
    fb::Transaction SCRead;         // the schema upgrade's scripts
    fb::Statement IBSQL1;           // shared statement on IBTransaction1
    fb::Script IBScript1;           // script runner on SCRead
    QStringList VehicleList;        // filled by LoadVehicles for the fleet-record windows

    // Runs one statement; commits unless a caller's write scope is open.
    void ExecSql(const QString &sql);
    // Column 0 of the first row as an integer (0 for NULL or no row); commits as ExecSql.
    int QueryInt(const QString &sql);
    // Rows becomes one line per result row, the columns as QueryListText joined by separator; commits as ExecSql.
    void QueryList(const QString &sql, const QString &separator, QStringList &rows);
    // List becomes "make||registration||id||active" per vehicle; active is "1" unless AKTIVNOALL is 0.
    void LoadVehicles(QStringList &list, bool activeOnly);
    // The grid's rows as tab-separated text on the clipboard; an empty grid leaves the clipboard as it is.
    // A modifiable model that loads rows on demand has every row loaded first.
    void CopyGridToClipboard(QAbstractItemModel &grid);
    void CopyGridToClipboard(const QAbstractItemModel &grid);

    static QString LocationText(int code);
    static QString PartyFlagsText(int flags);

    // An audit row on the caller's statement, joining the caller's write scope: the row is committed or lost with
    // the caller's save. The statement's text is replaced. On failure the save is rolled back and the error goes on.
    void WriteAuditLog(fb::Statement &sql, const QString &table, const QString &op, int recordId);
    void WriteAuditLogEx(fb::Statement &sql, const QString &table, const QString &op, int recordId, int recordId2);

    // The text of one value as QueryList writes it: NULL empty; a nullable DATE its day number ("42736");
    // a DATE "dd.mm.yyyy."; a TIMESTAMP the date, and " hh:mm:ss" unless it is midnight; numbers in decimal
    // with "," and no trailing zeros; texts decoded from Windows-1250.
    static QString QueryListText(const fb::Field &field);

    // Rolls back IBTransaction1 when it is active; never throws. For write paths that catch their own errors.
    void RollbackWrites();

private:
    void writeAudit(fb::Statement &sql, const QString &text, const QString &table, const QString &op, int recordId,
                    const int *recordId2);
};

// Created first at start-up, destroyed last.
extern TDataModule1 *DataModule1;

// Rolls a transaction back when it is active, swallowing a failure of the rollback itself (the connection may be
// gone): used on the way out of a failed operation, where the first error is the one to report.
void RollbackQuietly(fb::Transaction &transaction);
