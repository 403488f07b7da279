/*
 * Cuts an SQL script into single statements, then either prepares them all as a check or runs them
 * all inside one write scope. The splitter passes over the text once, copying literals and
 * comments whole so that a terminator inside them is not seen, and it swallows SET TERM commands
 * while switching to the new terminator. Checking and running both split the stored text afresh
 * and reuse one Statement with parameter parsing off. Each statement is noted as the failed one
 * before it is touched and the note is cleared only after the last, so an error leaves the right
 * text behind.
 */
#include "platform/fb/fbScript.h"
#include "platform/fb/fbWriteScope.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <QRegularExpression>

namespace fb {

namespace {

// "SET TERM x" (the old terminator may follow); returns the new terminator or an empty text.
QString setTermOf(const QString &statement)
{
    // The whole statement has to match, with a single word after TERM. "SET TERM ^ ;" arrives here
    // as "SET TERM ^", since the splitter has already cut off the old ";", and gives "^".
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Drops comments and blanks at the start of a statement, so that comments between statements vanish.
QString stripLeadingComments(QString text)
{
    for (;;) {
        text = text.trimmed();
        if (text.startsWith(QLatin1String("--"))) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'));
            text = end < 0 ? QString() : text.mid(end + 1);
        } else if (text.startsWith(QLatin1String("/*"))) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), 2);
            text = end < 0 ? QString() : text.mid(end + 2);
        } else {
            return text;
        }
    }
}

bool isDdl(const QString &statement)
{
    // Anchored at the first character, so it relies on splitScript having removed leading comments
    // and blanks.
    static const QRegularExpression re(QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

} // namespace

QStringList splitScript(const QString &script, const QString &initialTerminator)
{
    QStringList statements;
    QString terminator = initialTerminator;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    // Ends the statement gathered so far. The text is cleared before the test for emptiness, so a
    // comment standing alone does not leak into the next statement.
    auto finish = [&]() {
        const QString statement = stripLeadingComments(current);
        current.clear();
        if (statement.isEmpty())
            return;
        const QString newTerminator = setTermOf(statement);
        if (!newTerminator.isEmpty())
            terminator = newTerminator;
        else
            statements << statement;
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote is part of the literal: 'it''s' is copied as one piece. An
                    // unclosed literal runs to the end of the script.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            // The terminator can be longer than one character; with "!!" the position moves on by
            // two.
            i += terminator.size();
            finish();
        } else {
            current += c;
            ++i;
            // "SET TERM" needs no old terminator to end it when the line ends (a lenient reading of scripts
            // written as "SET TERM ^ ;" is covered by the terminator; this covers "SET TERM ^" alone).
            if (c == QLatin1Char('\n') && !setTermOf(stripLeadingComments(current)).isEmpty())
                finish();
        }
    }
    // Text after the last terminator is a statement too, so the final terminator may be left out.
    finish();
    return statements;
}

// The database and transaction are borrowed, so both must outlive the calls that use them.
struct Script::Impl {
    Database *database;
    Transaction *transaction;
    QString script;
    QString errorMessage;
    QString failedStatement;
    bool commitDdlBeforeData = false;
};

Script::Script(Database &database, Transaction &transaction) : d(std::make_unique<Impl>())
{
    d->database = &database;
    d->transaction = &transaction;
}

Script::~Script() = default;

void Script::setScript(const QString &script) { d->script = script; }
QString Script::script() const { return d->script; }
QStringList Script::statements() const { return splitScript(d->script); }
void Script::setCommitDdlBeforeData(bool on) { d->commitDdlBeforeData = on; }
QString Script::errorMessage() const { return d->errorMessage; }
QString Script::failedStatement() const { return d->failedStatement; }

bool Script::validate()
{
    d->errorMessage.clear();
    d->failedStatement.clear();
    const QStringList list = statements();
    bool changesTables = false;
    try {
        d->transaction->ensureStarted();
        Statement statement(*d->database, *d->transaction);
        // Colons in trigger and procedure bodies must reach the engine as written, not be taken
        // for named parameters.
        statement.setParamCheck(false);
        for (const QString &sql : list) {
            d->failedStatement = sql;
            try {
                statement.setSql(sql);
                statement.prepare();
            } catch (const Error &e) {
                // A statement on a table the script has yet to create or change cannot be prepared before it runs.
                const bool unknownName = e.sqlCode() == -204 || e.sqlCode() == -206;
                // After "CREATE TABLE T", an INSERT into T that fails with -204 is let through;
                // with no DDL before it the same error fails the check.
                if (!(changesTables && unknownName && !isDdl(sql)))
                    throw;
            }
            // Set after the statement's own prepare, so it excuses only the statements that
            // follow.
            if (isDdl(sql))
                changesTables = true;
        }
        d->failedStatement.clear();
        return true;
    } catch (const Error &e) {
        d->errorMessage = e.message();
        return false;
    }
}

void Script::execute()
{
    d->errorMessage.clear();
    d->failedStatement.clear();
    const QStringList list = statements();
    WriteScope scope(*d->transaction);
    try {
        Statement statement(*d->database, *d->transaction);
        statement.setParamCheck(false);
        // True while DDL has run since the last retained commit. With the option on, CREATE,
        // CREATE, INSERT, INSERT commits once, before the first INSERT.
        bool ddlPending = false;
        for (const QString &sql : list) {
            d->failedStatement = sql;
            const bool ddl = isDdl(sql);
            if (!ddl && ddlPending && d->commitDdlBeforeData) {
                scope.commitRetaining();
                ddlPending = false;
            }
            ddlPending = ddlPending || ddl;
            statement.setSql(sql);
            statement.execute();
            // A SELECT in the script leaves a cursor open; it must be gone before the next
            // statement or commit.
            statement.close();
        }
        d->failedStatement.clear();
    } catch (const Error &e) {
        d->errorMessage = e.message(); // the scope rolls back on the way out
        throw;
    }
    scope.commit();
}

} // namespace fb
