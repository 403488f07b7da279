/*
 * Lists and saves the inspectors kept in INSPEKTOR. A save trims the input, reads the stored row
 * for an existing id, lets refusal judge the two against the rights of the editor, checks that the
 * user name is free, and then inserts or updates. These steps share one transaction, and nothing
 * is written until the checks have passed. Refusals and database errors come back as a message
 * with ok false; after a commit the other parts of the program are told that the inspectors
 * changed.
 */
#include "inspections/core/inspectorRegister.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/collation.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/logon.h"

#include <algorithm>

namespace inspections {

namespace {

// Expects a query that selects these nine columns. Both SELECTs in this file name the same ones,
// so a new field has to be added to each. AKT and ISADMIN count as set only when they are 1.
InspectorRecord readRow(fb::Statement &sql)
{
    const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
    InspectorRecord r;
    r.id = sql.fieldByName(QStringLiteral("ID")).asInteger();
    r.user = text("USR");
    r.password = text("PSWD");
    r.firstName = text("IME");
    r.surname = text("PREZIME");
    r.oib = text("OIB");
    r.contact = text("KONTAKT");
    r.active = sql.fieldByName(QStringLiteral("AKT")).asInteger() == 1;
    r.admin = sql.fieldByName(QStringLiteral("ISADMIN")).asInteger() == 1;
    return r;
}

// The message that refuses the save, empty when it may go on.
QString refusal(const InspectorRecord &r, const InspectorRecord *stored, const QString &repeat,
                const InspectorEditor &editor)
{
    // An editor without rights over other rows may save just his own existing one. A new record
    // has no stored row and is therefore refused as well.
    if (!editor.editsEveryRow() && (!stored || r.id != editor.userId))
        return QStringLiteral("Možete mijenjati samo vlastite podatke!");
    if (r.firstName.trimmed().isEmpty() || r.surname.trimmed().isEmpty())
        return QStringLiteral("Upišite ime i prezime!");
    if (r.user.trimmed().isEmpty())
        return QStringLiteral("Upišite korisničko ime!");
    // A password is required only for a new inspector. For an existing one an empty field means
    // that the old password stays.
    if (!stored && r.password.isEmpty())
        return QStringLiteral("Upišite lozinku!");
    if (r.password != repeat)
        return QStringLiteral("Lozinka i ponovljena lozinka se razlikuju!");
    const QString oib = r.oib.trimmed();
    // The OIB may be left empty, but when given it needs exactly 11 digits.
    if (!oib.isEmpty()
        && (oib.size() != 11 || !std::all_of(oib.begin(), oib.end(), [](QChar c) { return c.isDigit(); })))
        return QStringLiteral("OIB mora imati 11 znamenki!");
    // An administrator who takes his own rights away, or deactivates himself, could not undo it.
    if (stored && r.id == editor.userId && (!r.active || !r.admin) && stored->admin)
        return QStringLiteral("Ne možete isključiti vlastiti račun niti sebi oduzeti administratorska prava!");
    return QString();
}

} // namespace

bool InspectorEditor::editsEveryRow() const { return admin || userId == kBuiltInUserId; }

QList<InspectorRecord> LoadInspectors(TDataModule1 &data)
{
    QList<InspectorRecord> list;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // Rows with an id of 0 or below are kept out of the list.
    sql.setSql(QStringLiteral("SELECT ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME,OIB,KONTAKT FROM INSPEKTOR WHERE ID>0 "
                              "ORDER BY PREZIME,IME,ID"));
    for (sql.execute(); !sql.eof(); sql.next())
        list.append(readRow(sql));
    sql.close();
    scope.commit();
    // Puts the names in Croatian alphabetical order, whatever order the database's own collation
    // gave. The sort is stable, so inspectors with identical names stay in the order of their ids
    // from the query.
    std::stable_sort(list.begin(), list.end(), [](const InspectorRecord &a, const InspectorRecord &b) {
        const int bySurname = text::compareCroatian(a.surname, b.surname);
        return bySurname != 0 ? bySurname < 0 : text::lessCroatian(a.firstName, b.firstName);
    });
    return list;
}

InspectorSaveResult SaveInspector(TDataModule1 &data, const InspectorRecord &input, const QString &passwordRepeat,
                                  const InspectorEditor &editor)
{
    InspectorSaveResult result;
    InspectorRecord r = input;
    // Trimmed before the checks, so that what is checked is also what gets stored. The password is
    // left as typed, since blanks may belong to it.
    r.user = r.user.trimmed();
    r.firstName = r.firstName.trimmed();
    r.surname = r.surname.trimmed();
    r.oib = r.oib.trimmed();
    r.contact = r.contact.trimmed();
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        InspectorRecord stored;
        bool found = false;
        // A positive id means an existing inspector; otherwise found stays false and a new row is
        // made further down.
        if (r.id > 0) {
            sql.setSql(QStringLiteral("SELECT ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME,OIB,KONTAKT FROM INSPEKTOR "
                                      "WHERE ID=:ID"));
            sql.param(QStringLiteral("ID")).setInteger(r.id);
            sql.execute();
            found = !sql.eof();
            if (found)
                stored = readRow(sql);
            sql.close();
            // The row may have been deleted since the form was opened. Going on would turn the
            // edit into an insert.
            if (!found) {
                result.message = QStringLiteral("Inspektor više ne postoji u bazi!");
                return result;
            }
            // For such an editor the user name and both flags are taken back from the stored row,
            // whatever the input holds. This has to happen before refusal and the update use them.
            if (!editor.editsEveryRow()) {
                r.user = stored.user;
                r.active = stored.active;
                r.admin = stored.admin;
            }
        }
        result.message = refusal(r, found ? &stored : nullptr, passwordRepeat, editor);
        if (!result.message.isEmpty())
            return result;
        // Must come after refusal, which compares the password with its repetition. Filled in
        // earlier, the stored password would differ from the empty repetition and the save would
        // be refused. A new row cannot get here with an empty password.
        if (r.password.isEmpty())
            r.password = stored.password;

        // The logon looks the user name up, so two rows must never share one.
        sql.setSql(QStringLiteral("SELECT COUNT(*) FROM INSPEKTOR WHERE UPPER(USR)=UPPER(:U) AND ID<>:ID"));
        // The comparison ignores case, so "Ana" and "ANA" count as the same name. The inspector's
        // own row is excluded, which lets him be saved with his name unchanged.
        sql.param(QStringLiteral("U")).setString(r.user);
        sql.param(QStringLiteral("ID")).setInteger(r.id);
        sql.execute();
        const bool taken = sql.field(0).asInteger() > 0;
        sql.close();
        if (taken) {
            result.message = QStringLiteral("Korisničko ime \"%1\" već koristi drugi inspektor!").arg(r.user);
            return result;
        }
        if (!found) {
            // The next id is one above the highest: 8 after 7, and 1 for an empty table. qMax
            // keeps it at 1 or more even if the table holds only negative ids.
            sql.setSql(QStringLiteral("SELECT COALESCE(MAX(ID),0)+1 FROM INSPEKTOR"));
            sql.execute();
            r.id = qMax(1, sql.field(0).asInteger());
            sql.close();
            sql.setSql(QStringLiteral("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME,OIB,KONTAKT) "
                                      "VALUES (:ID,:U,:P,:AKT,:ADM,:IME,:PRE,:OIB,:KON)"));
        } else {
            sql.setSql(QStringLiteral("UPDATE INSPEKTOR SET USR=:U,PSWD=:P,AKT=:AKT,ISADMIN=:ADM,IME=:IME,PREZIME=:PRE,"
                                      "OIB=:OIB,KONTAKT=:KON WHERE ID=:ID"));
        }
        // The insert and the update use the same parameter names, so this one block of bindings
        // serves both.
        sql.param(QStringLiteral("ID")).setInteger(r.id);
        sql.param(QStringLiteral("U")).setString(r.user);
        sql.param(QStringLiteral("P")).setString(r.password);
        sql.param(QStringLiteral("AKT")).setInteger(r.active ? 1 : 0);
        sql.param(QStringLiteral("ADM")).setInteger(r.admin ? 1 : 0);
        sql.param(QStringLiteral("IME")).setString(r.firstName);
        sql.param(QStringLiteral("PRE")).setString(r.surname);
        sql.param(QStringLiteral("OIB")).setString(r.oib);
        sql.param(QStringLiteral("KON")).setString(r.contact);
        sql.execute();
        // Stands inside the try, so that a database error raised by the commit is reported like
        // one from the statements.
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Spremanje nije uspjelo:\n") + e.message();
        return result;
    }
    result.ok = true;
    result.id = r.id;
    // Sent after the commit, so that a listener who reloads the inspectors finds the saved row.
    emit changes().inspectorsChanged();
    return result;
}

} // namespace inspections
