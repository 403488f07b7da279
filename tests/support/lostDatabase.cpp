#include "tests/support/lostDatabase.h"

#include "platform/fb/fbDatabase.h"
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
    QFile::rename(path_, away_);
}

void LostDatabase::back() { QFile::rename(away_, path_); }
