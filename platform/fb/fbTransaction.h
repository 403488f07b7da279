#pragma once
// A transaction: read committed, record version, no wait; optionally read only.
#include <memory>
#include <QStringList>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;

class Transaction {
public:
    explicit Transaction(Database &database, bool readOnly = false);
    ~Transaction(); // an active transaction is rolled back
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database &database() const;
    bool readOnly() const;

    // Tables reserved for protected write from the start (set while not active): another transaction that
    // writes one of them conflicts with this one, so operations that must not run twice at once (registering a
    // record that may not exist twice) are taken one after the other.
    void setWriteReservations(const QStringList &tables);

    // Each throws fb::Error. Open cursors of statements on this transaction are closed first.
    void start(); // throws when already active
    void commit();
    void commitRetaining(); // commits and stays active
    void rollback();
    void rollbackRetaining();
    bool inTransaction() const;

    // Starts when not active (the pattern of every write operation).
    void ensureStarted()
    {
        if (!inTransaction())
            start();
    }

    Firebird::ITransaction *handle() const; // nullptr when not active

    // Bookkeeping of the write scopes open on this transaction (see fbWriteScope.h).
    int scopeDepth() const;
    bool scopeFailed() const;

private:
    friend class Database;
    friend class WriteScope;
    void enterScope();
    void leaveScope();
    void setScopeFailed(bool failed);
    friend class Statement;
    void forgetHandle(bool databaseDestroyed); // the connection closes under it
    void closeCursors();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
