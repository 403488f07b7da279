/*
 * Creates the database file in the constructor and runs single setup statements, each committed at
 * once.
 */
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbStatement.h"

EmptyDatabase::EmptyDatabase()
{
    db_.setDatabaseName(path());
    db_.setUserName(QStringLiteral("SYSDBA"));
    db_.create();
    // Made here but not started: a test calls tr().start() itself.
    transaction_ = std::make_unique<fb::Transaction>(db_);
}

QString EmptyDatabase::path() const { return dir_.filePath(QStringLiteral("TEST.FDB")); }

void EmptyDatabase::exec(const QString &sql)
{
    fb::Transaction transaction(db_);
    transaction.start();
    fb::Statement statement(db_, transaction);
    statement.setSql(sql);
    statement.execute();
    transaction.commit();
}
