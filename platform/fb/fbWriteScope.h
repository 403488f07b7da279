#pragma once
// One write operation on a transaction. Every write of the program follows this rule:
//
// - A scope starts its transaction when it is not active. A scope opened while another scope is open on the same
//   transaction joins it: it is inner, the first one is outermost.
// - Only the outermost scope commits, at its commit() (or commitRetaining() at a commit point inside a long save);
//   an inner scope's commit() does nothing, so a helper called inside a caller's scope never commits under it.
//   Once the outermost scope has committed, the operation is over: a write after it is an operation of its own.
//   A helper called where no scope is open is outermost and commits its own work, as before.
// - Leaving the outermost scope without commit() rolls the transaction back. Leaving any scope by an exception rolls
//   the whole transaction back at once and marks it failed: the outer scope's commit() then throws instead of
//   committing what was left, so nothing half-written is ever committed by someone else's commit.
// - Code inside a scope never calls the transaction's commit or rollback itself.
#include <exception>

namespace fb {

class Transaction;

class WriteScope {
public:
    explicit WriteScope(Transaction &transaction);
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

    // Outermost: commits (throws fb::Error when an inner scope failed, after rolling back). Inner: nothing.
    void commit();
    // Outermost: commits and keeps the transaction active; the scope stays open. Inner: nothing.
    void commitRetaining();

    bool outermost() const { return m_outermost; }
    Transaction &transaction() const { return m_transaction; }

private:
    Transaction &m_transaction;
    bool m_outermost;
    bool m_committed = false;
    int m_uncaught;
};

} // namespace fb
