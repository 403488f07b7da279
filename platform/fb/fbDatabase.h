#pragma once
// One connection to a Firebird database: a local file through the embedded engine or host:path on a server.
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

#include "platform/fb/fbError.h"

namespace Firebird {
class IAttachment;
class IMaster;
class IUtil;
} // namespace Firebird

namespace fb {

class Transaction;
class Statement;

class Database {
public:
    Database();
    ~Database(); // closes the connection; active transactions are rolled back
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A file path (embedded engine) or "host:path" / "host/port:path" (server).
    void setDatabaseName(const QString &name);
    QString databaseName() const;

    // Connection parameters; the defaults are user SYSDBA, no password, character set NONE.
    void setUserName(const QString &userName);
    void setPassword(const QString &password);
    void setCharacterSet(const QString &charSet);
    QString userName() const;
    QString password() const;
    QString characterSet() const;

    void open();  // attaches, then runs the preparation (setPreparation); throws fb::Error when it cannot attach
    void close(); // rolls back active transactions, frees statements, detaches; never throws
    bool connected() const;

    // A connection that broke (a server restarted) is made again at the next transaction or statement, so one
    // lost connection does not leave the program without its database.
    //
    // restoreIfLost: when an error said a connection was lost since this one last looked, or this one broke and
    // could not be made again, asks the server whether it is still there (one round) and, when it is not,
    // reconnects. True when it reconnected: every transaction and statement of the old connection was ended (their
    // work is gone). Throws fb::Error (connectionLost) when the database cannot be reached yet.
    bool restoreIfLost();
    // Closes what is left of the connection and opens it again with the same parameters.
    void reconnect();
    // An error of no known kind (fb::Trouble::None) that came while the connection was going, such as a request
    // out of step with a server that went down: told as the lost connection when the server no longer answers (one
    // round), and counted, so the next action connects again. Any other error comes back as it is.
    Error explained(const Error &error);

    // What every connection needs before its first statement (the program's schema upgrade): run by open() on each
    // connection it makes, the first one and every one made again at a later action, so a database that appears
    // or is replaced while the program runs is made ready as at the start. It runs on its own transactions, never
    // inside itself (a connection lost under it and made again is not prepared twice over); an error escaping it is
    // swallowed (the preparation says its own failures) and the connection stays.
    void setPreparation(std::function<void()> prepare);

    // Creates the database file (dialect 3, default character set NONE) and leaves it connected.
    void create(int pageSize = 8192);
    // Drops the connected database (tests and tools only).
    void drop();

    // Names of the user tables (no system tables, no views), upper case, sorted.
    QStringList tableNames();
    // Column names of one table in their position order, upper case; empty when the table does not exist.
    QStringList columnNames(const QString &table);
    // Pages this connection has read from the engine's cache or the disk since it was opened, counting neither
    // other connections nor the engine's background work: how much work a statement did, independent of the
    // machine's speed. Each call reads the monitoring tables in a transaction of its own, which costs a few fetches
    // the same every time.
    qint64 pageFetches();

    // For this layer's classes.
    Firebird::IAttachment *attachment() const;
    static Firebird::IMaster *master();
    static Firebird::IUtil *util();

private:
    friend class Transaction;
    friend class Statement;
    void releaseAll(); // ends the engine's objects of every statement and transaction
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
