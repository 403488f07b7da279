#pragma once
// Runs an SQL script: statements ended by the terminator, "SET TERM" changes it, comments are skipped.
#include <memory>
#include <QString>
#include <QStringList>

namespace fb {

class Database;
class Transaction;

// Splits a script into its statements (terminator removed, trimmed, empty ones dropped). "SET TERM x ;" lines are
// obeyed and not returned; terminators inside '...' and "..." literals and comments do not end a statement.
// Comments are kept inside a statement and dropped between statements.
QStringList splitScript(const QString &script, const QString &terminator = QStringLiteral(";"));

class Script {
public:
    Script(Database &database, Transaction &transaction);
    ~Script();

    void setScript(const QString &script);
    void setScript(const QStringList &lines) { setScript(lines.join(QLatin1Char('\n'))); }
    QString script() const;
    QStringList statements() const; // the split script

    // Prepares every statement without running any (starting the transaction when needed). On failure returns
    // false with errorMessage() (Firebird's text) and failedStatement() set. Firebird checks DDL only for its
    // syntax here (names are resolved when it runs); a data statement after DDL that names a table or column
    // the script is yet to create passes validation and is checked when it runs.
    bool validate();

    // Runs every statement in the transaction (started when not active) and commits at the end; on the first
    // error rolls back and throws fb::Error, with failedStatement() set.
    // Firebird carries out DDL at commit: tables, keys, indexes, triggers and procedures of one script work in
    // one transaction, but rows for a table the script creates cannot be written before it is committed. Such a
    // script fails as a whole unless commitDdlBeforeData is on: then the DDL run before a data statement is
    // committed with retaining first, and a later error rolls back only what followed.
    void execute();
    void setCommitDdlBeforeData(bool on);

    QString errorMessage() const;
    QString failedStatement() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
