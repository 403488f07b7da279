#include "tests/support/lostDatabase.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <stdexcept>

namespace {

int otherAttachments(fb::Database &database)
{
    // The monitoring tables are read once per transaction: each look takes a new one.
    fb::Transaction transaction(database);
    transaction.start();
    fb::Statement count(database, transaction);
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    count.execute();
    const int others = count.field(0).asInteger();
    transaction.commit();
    return others;
}

bool reachable(const QString &path)
{
    fb::Database probe;
    probe.setDatabaseName(path);
    probe.setPassword(QStringLiteral("x"));
    try {
        probe.open();
    } catch (const fb::Error &) {
        return false;
    }
    probe.close();
    return true;
}

} // namespace

LostDatabase::LostDatabase(const QString &path) : path_(path), away_(path + QStringLiteral(".away"))
{
    fb::Database other;
    other.setDatabaseName(path);
    other.setPassword(QStringLiteral("x"));
    other.open();
    {
        fb::Transaction transaction(other);
        transaction.start();
        fb::Statement end(other, transaction);
        end.setSql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        end.execute();
        transaction.commit();
    }
    // The engine ends the attachments on a thread of its own after the delete returns: only once they are gone is
    // the program's connection certain to fail at its next call.
    const QDeadlineTimer bound(60000);
    while (otherAttachments(other) > 0) {
        if (bound.hasExpired())
            throw std::runtime_error("the engine kept the other connections to the database");
        QThread::msleep(2);
    }
    other.close();
    if (!QFile::rename(path_, away_))
        throw std::runtime_error("the database file could not be moved away");
    // The engine may keep the database open under its old name for a moment after its last attachment went, and a
    // new attachment by that name then joins it: only once one fails is the program's next connection sure to.
    while (reachable(path_)) {
        if (bound.hasExpired())
            throw std::runtime_error("the engine kept the moved database open");
        QThread::msleep(2);
    }
}

void LostDatabase::back() { QFile::rename(away_, path_); }

QString LostDatabase::sentence() const { return fb::troubleSentence(fb::Trouble::FileMissing, path_); }
