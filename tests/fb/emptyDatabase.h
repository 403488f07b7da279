#pragma once
// A new empty database (no tables) in a temporary folder, connected, with a write transaction: for the tests of
// the Firebird layer itself. Tests that need the program's schema use tests/shell/database's TempDatabase.
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbTransaction.h"

#include <memory>
#include <QTemporaryDir>

class EmptyDatabase {
public:
    EmptyDatabase();
    QString path() const;
    fb::Database &db() { return db_; }
    fb::Transaction &tr() { return *transaction_; }
    // Runs a statement in a transaction of its own and commits.
    void exec(const QString &sql);

private:
    QTemporaryDir dir_;
    fb::Database db_;
    std::unique_ptr<fb::Transaction> transaction_;
};
