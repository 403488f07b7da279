/*
 * Holds one attachment to a Firebird database together with the statements and transactions
 * registered with it. open() builds the parameter block, attaches and runs the preparation;
 * close() and drop() first end the engine objects of everything registered, then let the
 * attachment go. Recovery rests on two fields: broken marks a connection that has to be made
 * again, and lossesSeen is compared with the program-wide count of losses to decide whether asking
 * the server is worth a round trip. The catalogue queries at the end run in short transactions of
 * their own.
 */
#include "platform/fb/fbDatabase.h"

#include "platform/fb/fbConnectTimeout.h"
#include "platform/fb/fbDatabaseImpl.h"
#include "platform/fb/fbInternal.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <ibase.h>
#include <QDebug>

#include <algorithm>

namespace fb {

namespace detail {
// Fetched at the first call and kept for the life of the program.
Firebird::IMaster *master()
{
    static Firebird::IMaster *instance = Firebird::fb_get_master_interface();
    return instance;
}
} // namespace detail

using namespace detail;

Database::Database() : d(std::make_unique<Impl>()) {}

// close() does nothing more when there is no attachment, yet statements and transactions may still
// be registered and outlive this object. The loops therefore run in either case, with true where
// releaseAll() passes false.
Database::~Database()
{
    close();
    for (Statement *statement : d->statements)
        statement->connectionClosing(true);
    for (Transaction *transaction : d->transactions)
        transaction->forgetHandle(true);
}

void Database::setDatabaseName(const QString &name) { d->name = name; }
QString Database::databaseName() const { return d->name; }
void Database::setUserName(const QString &userName) { d->user = userName; }
void Database::setPassword(const QString &password) { d->password = password; }
void Database::setCharacterSet(const QString &charSet) { d->charSet = charSet; }
QString Database::userName() const { return d->user; }
QString Database::password() const { return d->password; }
QString Database::characterSet() const { return d->charSet; }
// Tells that an attachment is held, not that the server still answers; restoreIfLost() finds that
// out.
bool Database::connected() const { return d->attachment != nullptr; }
Firebird::IAttachment *Database::attachment() const { return d->attachment; }
Firebird::IMaster *Database::master() { return detail::master(); }
Firebird::IUtil *Database::util() { return detail::util(); }

namespace {
int connectTimeoutSeconds = kDefaultConnectTimeout;
} // namespace

// A negative number counts as 0, for which connectionBlock() writes no timeout at all.
void setConnectTimeout(int seconds) { connectTimeoutSeconds = std::max(0, seconds); }
int connectTimeout() { return connectTimeoutSeconds; }

namespace {

// The connection parameters; pageSize > 0 adds those of a new database.
QByteArray connectionBlock(const QString &user, const QString &password, const QString &charSet, int timeoutSeconds,
                           int pageSize)
{
    // Empty values are left out of the block, so the client applies its own defaults for them. The
    // builder has to be disposed of on both ways out, as nothing else frees it.
    return call([&](Firebird::ThrowStatusWrapper *status) {
        Firebird::IXpbBuilder *dpb = util()->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        try {
            if (!user.isEmpty())
                dpb->insertString(status, isc_dpb_user_name, user.toUtf8().constData());
            if (!password.isEmpty())
                dpb->insertString(status, isc_dpb_password, password.toUtf8().constData());
            if (!charSet.isEmpty())
                dpb->insertString(status, isc_dpb_lc_ctype, charSet.toLatin1().constData());
            if (timeoutSeconds > 0)
                dpb->insertInt(status, isc_dpb_connect_timeout, timeoutSeconds);
            if (pageSize > 0) {
                dpb->insertInt(status, isc_dpb_page_size, pageSize);
                dpb->insertInt(status, isc_dpb_sql_dialect, 3);
                dpb->insertString(status, isc_dpb_set_db_charset, "NONE");
            }
            // Copies the bytes while the builder is alive; its buffer goes with dispose().
            QByteArray bytes(reinterpret_cast<const char *>(dpb->getBuffer(status)), int(dpb->getBufferLength(status)));
            dpb->dispose();
            return bytes;
        } catch (...) {
            dpb->dispose();
            throw;
        }
    });
}

} // namespace

// Does nothing on an open connection, so the preparation is not repeated either. When attaching
// throws, attachment stays null and broken stays set.
void Database::open()
{
    if (connected())
        return;
    // Thrown before broken is set: a missing name is no connection to try again.
    if (d->name.trimmed().isEmpty())
        throw Error(QStringLiteral("Naziv baze podataka nije zadan."));
    QByteArray dpb = connectionBlock(d->user, d->password, d->charSet, connectTimeout(), 0);
    QByteArray path = d->name.toUtf8();
    // Read before attaching, so that a loss counted in the meantime is still noticed by the next
    // restoreIfLost().
    d->lossesSeen = lostConnectionCount();
    // A connection that could not be made (a missing or read-only file, a server not up yet) is tried again at
    // the next transaction or statement, as one the server dropped: the file may be usable by then.
    d->broken = true;
    d->attachment = call([&](Firebird::ThrowStatusWrapper *status) {
        Firebird::IProvider *provider = detail::master()->getDispatcher();
        try {
            Firebird::IAttachment *attachment =
                provider->attachDatabase(status, path.constData(), unsigned(dpb.size()),
                                         reinterpret_cast<const unsigned char *>(dpb.constData()));
            // The provider is reference counted and needed for this one call; the attachment lives
            // on without it.
            provider->release();
            return attachment;
        } catch (...) {
            provider->release();
            throw;
        }
    });
    // Cleared before the preparation, whose own transactions would otherwise find the connection
    // broken and make it again.
    d->broken = false;
    // If the connection is lost during the preparation and made again, open() is entered a second
    // time; preparing makes that inner call skip this block. Because every exception is caught,
    // the flag is sure to be reset.
    if (d->prepare && !d->preparing) {
        d->preparing = true;
        try {
            d->prepare();
        } catch (...) {
            // The preparation reports its own failures; the connection stays usable.
        }
        d->preparing = false;
    }
}

void Database::setPreparation(std::function<void()> prepare) { d->prepare = std::move(prepare); }

// A page size of 0 or less becomes 8192, since connectionBlock() takes 0 to mean an existing
// database and would leave out the dialect and character set as well. No preparation is run here.
void Database::create(int pageSize)
{
    if (connected())
        throw Error(QStringLiteral("Veza s bazom je već otvorena."));
    QByteArray dpb =
        connectionBlock(d->user, d->password, d->charSet, connectTimeout(), pageSize > 0 ? pageSize : 8192);
    QByteArray path = d->name.toUtf8();
    d->attachment = call([&](Firebird::ThrowStatusWrapper *status) {
        Firebird::IProvider *provider = detail::master()->getDispatcher();
        try {
            Firebird::IAttachment *attachment =
                provider->createDatabase(status, path.constData(), unsigned(dpb.size()),
                                         reinterpret_cast<const unsigned char *>(dpb.constData()));
            provider->release();
            return attachment;
        } catch (...) {
            provider->release();
            throw;
        }
    });
}

// Statements go before the transactions they run in. The lists themselves are not emptied here, so
// the objects stay registered for the next connection.
void Database::releaseAll()
{
    for (Statement *statement : d->statements)
        statement->connectionClosing(false);
    for (Transaction *transaction : d->transactions)
        transaction->forgetHandle(false);
}

bool Database::restoreIfLost()
{
    if (!d->broken) {
        // With 3 losses seen and 3 counted there is nothing to ask, and the usual call costs no
        // round trip. At 4 the server is pinged once; if it answers, 4 is remembered and the next
        // call is free again. A connection closed on purpose has no attachment and is not broken,
        // so it stays closed.
        if (!d->attachment || lostConnectionCount() == d->lossesSeen)
            return false;
        try {
            call([&](Firebird::ThrowStatusWrapper *status) { d->attachment->ping(status); });
            d->lossesSeen = lostConnectionCount();
            return false;
        } catch (const Error &) {
            // Gone: made again below.
        }
    }
    reconnect();
    return true;
}

void Database::reconnect()
{
    close();
    // close() has just cleared the flag, and open() can throw before setting it, as it does for an
    // empty name.
    d->broken = true;
    try {
        open();
    } catch (const Error &e) {
        // No usable connection, and the next transaction or statement tries again. The user is told why a new one
        // could not be made (the file gone, no server), under the database's own name, or else that it was lost.
        d->broken = true;
        // A failure of no known kind is told as a lost connection. The file or server is named
        // just for the three kinds where the user can act on it.
        const Trouble trouble = e.trouble() == Trouble::None ? Trouble::ConnectionLost : e.trouble();
        const bool named =
            trouble == Trouble::FileMissing || trouble == Trouble::FileDenied || trouble == Trouble::ServerGone;
        // Errors of a known kind were already logged by Error::fromStatus().
        if (e.trouble() == Trouble::None)
            qWarning().noquote() << "Baza podataka:" << e.engineMessage();
        throw Error(trouble, named ? troubleSentence(trouble, d->name) : troubleSentence(trouble), e.engineMessage(),
                    e.sqlCode(), e.gdsCode(), true);
    }
}

// An error already explained, or one without an attachment to ask about, comes back at once
// without a ping.
Error Database::explained(const Error &error)
{
    if (error.trouble() != Trouble::None || !d->attachment)
        return error;
    try {
        call([&](Firebird::ThrowStatusWrapper *status) { d->attachment->ping(status); });
        return error;
    } catch (const Error &) {
        // Makes the count differ from lossesSeen, so the next restoreIfLost() looks again. The
        // failed ping may have been counted already; a second step does no harm, as the numbers
        // are compared for equality alone.
        countLostConnection();
    }
    qWarning().noquote() << "Baza podataka:" << error.engineMessage();
    return Error(Trouble::ConnectionLost, connectionLostSentence(), error.engineMessage(), error.sqlCode(),
                 error.gdsCode(), true);
}

void Database::close()
{
    // Cleared even without an attachment, so a deliberate close also ends the attempts to connect
    // again.
    d->broken = false;
    if (!d->attachment)
        return;
    releaseAll();
    try {
        call([&](Firebird::ThrowStatusWrapper *status) { d->attachment->detach(status); });
        d->attachment = nullptr; // detach released it
    } catch (const Error &) {
        // A failed detach leaves the reference with us, so it is given up here and the error goes
        // no further.
        release(d->attachment);
    }
}

// Unlike close(), lets a failure reach the caller, with the attachment still held but the engine
// objects of its statements and transactions already ended.
void Database::drop()
{
    if (!d->attachment)
        return;
    releaseAll();
    call([&](Firebird::ThrowStatusWrapper *status) { d->attachment->dropDatabase(status); });
    d->attachment = nullptr;
}

QStringList Database::tableNames()
{
    Transaction transaction(*this, true);
    transaction.start();
    Statement statement(*this, transaction);
    // The catalogue pads names with blanks, hence TRIM. The system flag may be null for user
    // tables, and a view is told from a table by its stored definition.
    statement.setSql(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                    "ORDER BY RDB$RELATION_NAME"));
    QStringList names;
    for (statement.execute(); !statement.eof(); statement.next())
        names << statement.field(0).asString();
    statement.close();
    transaction.commit();
    return names;
}

QStringList Database::columnNames(const QString &table)
{
    Transaction transaction(*this, true);
    transaction.start();
    Statement statement(*this, transaction);
    statement.setSql(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"));
    // Unquoted names are stored in upper case, so "vozac" finds VOZAC; a table created under a
    // quoted lower-case name is not found.
    statement.param(QStringLiteral("T")).setString(table.toUpper());
    QStringList names;
    for (statement.execute(); !statement.eof(); statement.next())
        names << statement.field(0).asString();
    statement.close();
    transaction.commit();
    return names;
}

qint64 Database::pageFetches()
{
    // The engine's own fetch count (isc_info_fetches) is the whole database's, so another connection or the
    // engine's garbage collection would be counted too; the monitoring tables tell this connection's alone. Each
    // transaction sees a snapshot of them taken at its first read of them.
    Transaction transaction(*this, true);
    transaction.start();
    Statement statement(*this, transaction);
    statement.setSql(QStringLiteral("SELECT S.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A "
                                    "JOIN MON$IO_STATS S ON S.MON$STAT_ID = A.MON$STAT_ID "
                                    "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    statement.execute();
    // -1 when the row is not there. The number grows for as long as the connection lives, so work
    // is measured as a difference: 1200 before and 1500 after make 300, the cost of measuring
    // included.
    const qint64 fetches = statement.eof() ? -1 : statement.field(0).asInt64();
    statement.close();
    transaction.commit();
    return fetches;
}

} // namespace fb
