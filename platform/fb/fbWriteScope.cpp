#include "platform/fb/fbWriteScope.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbTransaction.h"

namespace fb {

namespace {

void rollbackQuietly(Transaction &transaction)
{
    try {
        if (transaction.inTransaction())
            transaction.rollback();
    } catch (...) {
        // The error that brought us here is the one to report.
    }
}

} // namespace

WriteScope::WriteScope(Transaction &transaction)
    : m_transaction(transaction), m_outermost(transaction.scopeDepth() == 0), m_uncaught(std::uncaught_exceptions())
{
    if (m_outermost) {
        m_transaction.setScopeFailed(false);
        m_transaction.ensureStarted();
    } else if (m_transaction.scopeFailed() || !m_transaction.inTransaction()) {
        // The outer operation already failed: nothing may be added to it.
        throw Error(QStringLiteral("Spremanje je već poništeno zbog ranije pogreške."));
    }
    m_transaction.enterScope();
}

WriteScope::~WriteScope()
{
    if (m_committed)
        return; // an outermost scope that committed has already left
    m_transaction.leaveScope();
    const bool failing = std::uncaught_exceptions() > m_uncaught;
    if (failing) {
        if (!m_outermost)
            m_transaction.setScopeFailed(true);
        rollbackQuietly(m_transaction);
    } else if (m_outermost) {
        rollbackQuietly(m_transaction);
    }
    if (m_outermost)
        m_transaction.setScopeFailed(false);
}

void WriteScope::commit()
{
    if (!m_outermost)
        return;
    if (m_transaction.scopeFailed() || !m_transaction.inTransaction()) {
        rollbackQuietly(m_transaction);
        throw Error(QStringLiteral("Spremanje je poništeno zbog ranije pogreške."));
    }
    m_transaction.commit();
    // The operation is over: a write that follows in the same block is an operation of its own.
    m_committed = true;
    m_transaction.leaveScope();
}

void WriteScope::commitRetaining()
{
    if (!m_outermost)
        return;
    if (m_transaction.scopeFailed() || !m_transaction.inTransaction()) {
        rollbackQuietly(m_transaction);
        throw Error(QStringLiteral("Spremanje je poništeno zbog ranije pogreške."));
    }
    m_transaction.commitRetaining();
}

} // namespace fb
