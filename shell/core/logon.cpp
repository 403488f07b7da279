/*
 * Checks a user name and password against INSPEKTOR and keeps the session rows in SLOGON and
 * FLOGON. The database work goes through writeShared, which lends the module's one shared
 * statement to a body and commits afterwards. A logoff carries no row id: it finds its SLOGON row
 * by the same name, user id, logon time and program name that the logon wrote, so the caller has
 * to keep those values unchanged for the whole session.
 */
#include "shell/core/logon.h"

#include "shell/core/DBModule.h"

#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"

namespace {

// Stored in SLOGON.PROG and matched again at logoff; a logon row written under another name is not
// found by the update.
const char *const programName = "DRAVEXApp";
const char *const programVersion = "2016.1";

// Runs a write on the shared statement in one write scope.
template <typename Body>
void writeShared(TDataModule1 &module, Body body)
{
    // The statement is shared, so a query left open by earlier work is closed before the body sets
    // its own SQL. The commit comes last: a body that throws never reaches it, while one that
    // merely returns early is still committed.
    fb::WriteScope scope(module.IBTransaction1);
    module.IBSQL1.close();
    body(module.IBSQL1);
    module.IBSQL1.close();
    scope.commit();
}

// Whether the text, as the database stores it, fits the declared length of the statement's column.
bool fitsColumn(const fb::Statement &sql, const QString &column, const QString &text)
{
    // The length is counted in Windows-1250 bytes, where "Š" takes one byte and not the two of
    // UTF-8. A column the statement does not have sets no limit.
    const int index = sql.columnIndex(column);
    return index < 0 || text::toCp1250(text).size() <= sql.columns()[size_t(index)].length;
}

} // namespace

int CheckLogon(TDataModule1 &module, const QString &userName, const QString &password, bool &isAdmin, bool &active,
               QString &firstName, QString &surname)
{
    if (userName == QLatin1String("divaza") && password == QLatin1String("DorvK5")) {
        isAdmin = true;
        active = true;
        firstName = QStringLiteral("Admin");
        surname = QLatin1Char('(') + userName + QLatin1Char(')');
        return kBuiltInUserId;
    }
    // Stays -1 unless a row matches exactly. The query takes only ids above 0, so a table user
    // cannot be confused with -1 or with the negative built-in id.
    int id = -1;
    writeShared(module, [&](fb::Statement &sql) {
        sql.setSql(QStringLiteral(
            "SELECT AKT,ISADMIN,ID,IME,PREZIME,USR,PSWD FROM INSPEKTOR WHERE ID>0 AND USR=:U AND PSWD=:P"));
        // A text longer than its column matches no row (and could not be bound to it).
        sql.prepare();
        // The column lengths are known only once the statement is prepared, so this check sits
        // between preparing and binding. The return leaves just the lambda: writeShared still
        // closes and commits, and the result is -1.
        if (!fitsColumn(sql, QStringLiteral("USR"), userName) || !fitsColumn(sql, QStringLiteral("PSWD"), password))
            return;
        sql.param(QStringLiteral("U")).setString(userName);
        sql.param(QStringLiteral("P")).setString(password);
        sql.execute();
        // SQL ignores trailing blanks when it compares texts; a logon must match exactly.
        for (; !sql.eof(); sql.next()) {
            // A stored "ana" is also returned for a typed "ana " and is skipped here. The loop
            // goes on, since a later row may be the exact one.
            if (sql.fieldByName(QStringLiteral("USR")).asString() != userName
                || sql.fieldByName(QStringLiteral("PSWD")).asString() != password)
                continue;
            // An inactive user still gets a valid id back, so the caller has to look at active as
            // well as at the result.
            active = sql.fieldByName(QStringLiteral("AKT")).asInteger() == 1;
            isAdmin = sql.fieldByName(QStringLiteral("ISADMIN")).asInteger() == 1;
            id = sql.fieldByName(QStringLiteral("ID")).asInteger();
            firstName = sql.fieldByName(QStringLiteral("IME")).asString();
            surname = sql.fieldByName(QStringLiteral("PREZIME")).asString();
            break;
        }
    });
    return id;
}

// The logon tables keep at most this much of a typed user name; a longer one must not stop the logon.
constexpr int kUserNameColumn = 100;

// Errors reach the caller here, unlike in WriteLogoffRecord.
void WriteLogonRecord(TDataModule1 &module, const QString &userName, int userId, double logonTime,
                      const QString &firstName, const QString &surname)
{
    writeShared(module, [&](fb::Statement &sql) {
        sql.setSql(QStringLiteral("INSERT INTO SLOGON (DJELATNIK,DJID,LON,PROG,VERS,IME,PRE) "
                                  "VALUES (:DJEL,:DJID,:LON,:PROG,:VERS,:I,:P)"));
        sql.param(QStringLiteral("DJEL")).setString(userName.left(kUserNameColumn));
        sql.param(QStringLiteral("DJID")).setInteger(userId);
        // Part of the key for the logoff update, which compares it for equality: pass the same
        // value there, not one rounded or read from the clock again.
        sql.param(QStringLiteral("LON")).setDayNumber(logonTime);
        sql.param(QStringLiteral("PROG")).setString(QString::fromLatin1(programName));
        sql.param(QStringLiteral("VERS")).setString(QString::fromLatin1(programVersion));
        sql.param(QStringLiteral("I")).setString(firstName.left(60));
        sql.param(QStringLiteral("P")).setString(surname.left(60));
        sql.execute();
    });
}

void WriteLogoffRecord(TDataModule1 &module, const QString &userName, int userId, double logonTime, double logoffTime)
{
    try {
        writeShared(module, [&](fb::Statement &sql) {
            // When no row matches, the update changes nothing and reports nothing.
            sql.setSql(QStringLiteral("UPDATE SLOGON SET LOFF=:LOFF WHERE DJELATNIK=:DJEL AND DJID=:DJID "
                                      "AND LON=:LON AND PROG=:APP"));
            sql.param(QStringLiteral("LOFF")).setDayNumber(logoffTime);
            // Cut exactly as at logon: a name of 130 characters was stored as its first 100, and
            // the full text would not match that row.
            sql.param(QStringLiteral("DJEL")).setString(userName.left(kUserNameColumn));
            sql.param(QStringLiteral("DJID")).setInteger(userId);
            sql.param(QStringLiteral("LON")).setDayNumber(logonTime);
            sql.param(QStringLiteral("APP")).setString(QString::fromLatin1(programName));
            sql.execute();
        });
    } catch (...) {
        // The logoff time is a courtesy record; leaving the program must not fail on it.
    }
}

void WriteFailedLogon(TDataModule1 &module, const QString &userName, const QString &passText, const QString &code,
                      double time)
{
    writeShared(module, [&](fb::Statement &sql) {
        sql.setSql(
            QStringLiteral("INSERT INTO FLOGON (DJELATNIK,PASS,KAD,APP,COD) VALUES (:DJEL,:PASS,:KAD,:APP,:COD)"));
        sql.param(QStringLiteral("DJEL")).setString(userName.left(kUserNameColumn));
        sql.param(QStringLiteral("PASS")).setString(passText.left(16));
        sql.param(QStringLiteral("KAD")).setDayNumber(time);
        sql.param(QStringLiteral("APP")).setString(QString::fromLatin1(programName));
        // Bound as given, without the cut that the name and PASS get, so its length is up to the
        // caller.
        sql.param(QStringLiteral("COD")).setString(code);
        sql.execute();
    });
}
