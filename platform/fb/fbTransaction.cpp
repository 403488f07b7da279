/*
 * Drives one engine transaction at a time and keeps the database's statements in step with it. The
 * handle is the state: null means not active, start() fills it, commit and rollback clear it, and
 * the retaining forms leave it in place. The object is listed with its Database from construction
 * to destruction, and through that database it finds the statements whose cursors must close
 * before the work ends. Engine calls go through call(), and their failures are handled here as
 * Error.
 */
#include "platform/fb/fbTransaction.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbDatabaseImpl.h"
#include "platform/fb/fbInternal.h"
#include "platform/fb/fbStatement.h"

#include <ibase.h>

namespace fb {

using namespace detail;

struct Transaction::Impl {
    // Null once forgetHandle(true) has run; from then on database() throws and the destructor
    // leaves the lists alone.
    Database *database;
    bool readOnly;
    Firebird::ITransaction *handle = nullptr;
    // Built by the first start() and used again by later ones, until setWriteReservations empties
    // it.
    QByteArray tpb;
    QStringList reservations;
    // Number of WriteScopes now open; a scope that finds 0 here is the outermost one.
    int scopeDepth = 0;
    bool scopeFailed = false;
};

Transaction::Transaction(Database &database, bool readOnly) : d(std::make_unique<Impl>())
{
    d->database = &database;
    d->readOnly = readOnly;
    database.d->transactions.push_back(this);
}

Transaction::~Transaction()
{
    if (d->handle) {
        // An Error leaving a destructor would end the program, so a failed rollback stops here.
        try {
            rollback();
        } catch (const Error &) {
            release(d->handle);
        }
    }
    if (d->database) {
        // Statements may outlive the transaction, so those using it are told before their pointer
        // to it dangles.
        for (Statement *statement : d->database->d->statements)
            if (statement->usesTransaction(this))
                statement->transactionGone();
        Database::Impl::remove(d->database->d->transactions, this);
    }
}

Database &Transaction::database() const
{
    if (!d->database)
        throw Error(QStringLiteral("Veza s bazom više ne postoji."));
    return *d->database;
}

bool Transaction::readOnly() const { return d->readOnly; }

void Transaction::setWriteReservations(const QStringList &tables)
{
    // Reservations reach the engine only through start(), so a change during a running transaction
    // would have no effect on it.
    if (d->handle)
        throw Error(QStringLiteral("Transakcija je već pokrenuta."));
    d->reservations = tables;
    d->tpb.clear();
}
bool Transaction::inTransaction() const { return d->handle != nullptr; }
Firebird::ITransaction *Transaction::handle() const { return d->handle; }
int Transaction::scopeDepth() const { return d->scopeDepth; }
bool Transaction::scopeFailed() const { return d->scopeFailed; }
void Transaction::enterScope() { ++d->scopeDepth; }
void Transaction::leaveScope() { --d->scopeDepth; }
void Transaction::setScopeFailed(bool failed) { d->scopeFailed = failed; }

void Transaction::start()
{
    if (d->handle)
        throw Error(QStringLiteral("Transakcija je već pokrenuta."));
    Database &db = database();
    db.restoreIfLost();
    if (!db.connected())
        throw Error(QStringLiteral("Veza s bazom nije otvorena."));
    if (d->tpb.isEmpty()) {
        d->tpb = call([&](Firebird::ThrowStatusWrapper *status) {
            Firebird::IXpbBuilder *tpb = util()->getXpbBuilder(status, Firebird::IXpbBuilder::TPB, nullptr, 0);
            tpb->insertTag(status, d->readOnly ? isc_tpb_read : isc_tpb_write);
            tpb->insertTag(status, isc_tpb_read_committed);
            tpb->insertTag(status, isc_tpb_rec_version);
            // A lock conflict fails at once instead of waiting for the other transaction to end.
            tpb->insertTag(status, isc_tpb_nowait);
            for (const QString &table : d->reservations) {
                tpb->insertString(status, isc_tpb_lock_write, table.toUtf8().constData());
                // The sharing mode belongs to the table named just before it, so the two are
                // inserted as a pair for each table.
                tpb->insertTag(status, isc_tpb_protected);
            }
            // The bytes are copied out first because the buffer belongs to the builder and goes
            // with dispose().
            QByteArray bytes(reinterpret_cast<const char *>(tpb->getBuffer(status)), int(tpb->getBufferLength(status)));
            tpb->dispose();
            return bytes;
        });
    }
    // Asks for the attachment on each call, so the second try after reconnect() uses the new one.
    const auto begin = [&] {
        d->handle = call([&](Firebird::ThrowStatusWrapper *status) {
            return db.attachment()->startTransaction(status, unsigned(d->tpb.size()),
                                                     reinterpret_cast<const unsigned char *>(d->tpb.constData()));
        });
    };
    try {
        begin();
    } catch (const Error &e) {
        // Nothing of this transaction was done yet: on a connection that broke since, it starts on a new one.
        if (!e.connectionLost())
            throw;
        db.reconnect();
        // Outside the try block: a second failure goes straight to the caller, with no further
        // attempt.
        begin();
    }
}

void Transaction::closeCursors()
{
    if (!d->database)
        return;
    for (Statement *statement : d->database->d->statements)
        if (statement->usesTransaction(this))
            statement->transactionEnding();
}

void Transaction::commit()
{
    if (!d->handle)
        throw Error(QStringLiteral("Transakcija nije pokrenuta."));
    // Must come before the engine's commit, which ends the transaction the cursors read in. They
    // stay closed even if the commit then fails.
    closeCursors();
    try {
        // On failure the handle is kept, so the transaction still counts as active and the caller
        // can roll it back.
        call([&](Firebird::ThrowStatusWrapper *status) { d->handle->commit(status); });
    } catch (const Error &e) {
        if (!d->database)
            throw;
        throw d->database->explained(e);
    }
    d->handle = nullptr; // commit released it
}

void Transaction::commitRetaining()
{
    if (!d->handle)
        throw Error(QStringLiteral("Transakcija nije pokrenuta."));
    try {
        call([&](Firebird::ThrowStatusWrapper *status) { d->handle->commitRetaining(status); }); // cursors stay open
    } catch (const Error &e) {
        if (!d->database)
            throw;
        throw d->database->explained(e);
    }
}

void Transaction::rollback()
{
    if (!d->handle)
        throw Error(QStringLiteral("Transakcija nije pokrenuta."));
    closeCursors();
    try {
        call([&](Firebird::ThrowStatusWrapper *status) { d->handle->rollback(status); });
    } catch (const Error &) {
        // Its connection went (the engine ends the work with it): the next operation starts a transaction anew
        // rather than joining a dead one.
        release(d->handle);
        throw;
    }
    d->handle = nullptr;
}

// The handle stays set whether or not the call succeeds, so inTransaction() remains true and work
// can go on without start().
void Transaction::rollbackRetaining()
{
    if (!d->handle)
        throw Error(QStringLiteral("Transakcija nije pokrenuta."));
    call([&](Firebird::ThrowStatusWrapper *status) { d->handle->rollbackRetaining(status); });
}

// Unlike rollback(), this accepts an inactive transaction and lets no Error out. When the database
// itself lives on, the object stays bound to it and can be started again.
void Transaction::forgetHandle(bool databaseDestroyed)
{
    if (d->handle) {
        try {
            call([&](Firebird::ThrowStatusWrapper *status) { d->handle->rollback(status); });
            d->handle = nullptr;
        } catch (const Error &) {
            release(d->handle);
        }
    }
    if (databaseDestroyed)
        d->database = nullptr;
}

} // namespace fb
