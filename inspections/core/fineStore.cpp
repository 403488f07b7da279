/*
 * Reads and writes fines, with their case data and a copy of the penalty definition they rest on.
 * Inserting copies the definition's columns into the fine and then fills in the case data with an
 * update, which the later saves share. Updating first compares snapshots, then copies the old row
 * to the history table, and just then changes it. Each save runs in one write scope, so leaving
 * before the commit undoes all its steps. Reading functions let database errors pass to the
 * caller, while the two saves turn them into a message in their result.
 */
#include "inspections/core/fineStore.h"

#include "inspections/core/fineArticle.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"

namespace inspections {

namespace {

const QString kSaveFailed = QStringLiteral("Došlo je do greške pri pohrani! \n");

QString failedMessage(const fb::Error &e)
{
    return kSaveFailed + QStringLiteral("Greška baze podataka (SQLCODE %1)\n").arg(e.sqlCode()) + e.message();
}

// The definition columns of a fine or of a definition row.
FineDefinitionView definitionOf(const fb::Statement &sql)
{
    // Works on a row of KAZNADEF and of IKAZNA alike, because a fine carries the definition
    // columns under the same names. The statement must stand on a row.
    const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
    FineDefinitionView v;
    v.code = text("IDD");
    v.paragraph = FineParagraphText(text("STAVAK"));
    v.point = text("TOCKA");
    // The paragraph was already cleaned above; FineArticleText cleans it again, which changes
    // nothing.
    v.article = FineArticleText(text("SCLAN"), v.paragraph, v.point);
    v.link = text("VEZA");
    // The decimal comma is asked for here because the amount is text for display, not for
    // calculation.
    v.amount = FormatAmount(sql.fieldByName(QStringLiteral("IZNOS")).asDecimalText(QLatin1Char(',')));
    v.currency = text("VALUTA");
    v.description = text("OPISFULL");
    v.liable = sql.fieldByName(QStringLiteral("TKODEF")).asInteger();
    return v;
}

// Opens no scope of its own, so the caller must already be inside one; the answer then belongs to
// the same transaction as the save that follows.
bool definitionExists(TDataModule1 &data, int definitionId)
{
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM KAZNADEF WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(definitionId);
    sql.execute();
    // COUNT gives exactly one row even when nothing matches, so the field can be read without
    // testing for the end.
    return sql.field(0).asInteger() > 0;
}

// " 12 " gives 12; an empty text or "12a" gives the fallback.
int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The case data of both saves.
void bindCaseData(fb::Statement &sql, const FineRecord &f)
{
    // The statement must already hold the text from caseDataSql, since parameters are bound by
    // name. ID, and UINSPEKTOR when it is present, are left to the caller.
    const auto textOrNull = [&sql](const char *name, bool present, const QString &value) {
        if (present)
            sql.param(QString::fromLatin1(name)).setString(value);
        else
            sql.param(QString::fromLatin1(name)).setNull();
    };
    sql.param(QStringLiteral("IDINSPEKTOR")).setInteger(f.inspectorId);
    sql.param(QStringLiteral("DATUM")).setDate(f.checkDate);
    sql.param(QStringLiteral("NAPOMENA")).setString(f.note);
    sql.param(QStringLiteral("ITKO")).setInteger(f.liable);
    sql.param(QStringLiteral("OPISTKO")).setString(f.liableText);
    // liable is a set of bits, so several parties can be liable at once. A party whose bit is off
    // gets null in its columns, so an update also removes a driver or workshop stored earlier. The
    // id is the second field of the row text: "name||17" gives 17, and a second field that is not
    // a number gives -1.
    const bool driver = f.liable & Driver;
    if (driver)
        sql.param(QStringLiteral("IDVOZAC")).setInteger(integerOr(GetField(f.driverRow, 2), -1));
    else
        sql.param(QStringLiteral("IDVOZAC")).setNull();
    // The whole row text is stored, with the id part inside it, so LoadFine can give it back as
    // driverRow and the next save finds the id again.
    textOrNull("SVOZAC", driver, f.driverRow.left(200));
    const bool workshop = f.liable & WorkshopManager;
    if (workshop)
        sql.param(QStringLiteral("IDRADIONICA")).setInteger(integerOr(GetField(f.workshopRow, 2), -1));
    else
        sql.param(QStringLiteral("IDRADIONICA")).setNull();
    textOrNull("SRADIONICA", workshop, f.workshopRow.left(200));
    textOrNull("SODGOVORAN", f.liable & ResponsiblePerson, f.responsible.left(200));
    sql.param(QStringLiteral("REG")).setString(f.registration.left(80));
    // A running number that is empty or not a number is stored as 1.
    sql.param(QStringLiteral("RBR")).setInteger(integerOr(f.runningNumber, 1));
    sql.param(QStringLiteral("DAT")).setDateTime(QDateTime(f.infringementDate, QTime(0, 0)));
    // A time that is switched off or blank is stored as null, which LoadFine reads back as timeOn
    // being false.
    if (f.timeOn && !f.timeText.trimmed().isEmpty()) {
        double time = 0;
        try {
            // If the text cannot be read as a time, time stays 0 and midnight is stored, so the
            // save goes on.
            time = ParseTimeText(f.timeText);
        } catch (const ConvertError &) {
        }
        // The column holds date and time together, so the time is joined to the infringement date;
        // LoadFine uses just its time part.
        sql.param(QStringLiteral("VRI")).setDateTime(QDateTime(f.infringementDate, text::daysToTime(time)));
    } else {
        sql.param(QStringLiteral("VRI")).setNull();
    }
    sql.param(QStringLiteral("GDJEN")).setInteger(f.place);
    sql.param(QStringLiteral("GDJEOPIS")).setString(f.placeText);
    sql.param(QStringLiteral("IPREKRSAJ")).setString(f.infringementSummary.left(80));
    sql.param(QStringLiteral("KAZNA")).setString(f.penaltySummary.left(80));
    sql.param(QStringLiteral("IIZNOS")).setDouble(ParseDecimal(f.amount));
    sql.param(QStringLiteral("IVALUTA")).setString(f.currency);
    sql.param(QStringLiteral("PLACENO")).setInteger(f.paid);
    sql.param(QStringLiteral("ZALBA")).setInteger(f.appeal);
}

// The parameter names must stay in step with bindCaseData. With withCreator the text also contains
// :UINSPEKTOR, which the caller then has to bind.
QString caseDataSql(bool withCreator)
{
    return QStringLiteral("UPDATE IKAZNA\n")
           + (withCreator
                  ? QStringLiteral(" SET IDINSPEKTOR=:IDINSPEKTOR, UINSPEKTOR=:UINSPEKTOR,DATUM=:DATUM, "
                                   "NAPOMENA=:NAPOMENA, ITKO=:ITKO,\n")
                  : QStringLiteral(" SET IDINSPEKTOR=:IDINSPEKTOR,DATUM=:DATUM, NAPOMENA=:NAPOMENA, ITKO=:ITKO,\n"))
           + QStringLiteral("     OPISTKO=:OPISTKO,IDVOZAC=:IDVOZAC,SVOZAC=:SVOZAC,IDRADIONICA=:IDRADIONICA,\n"
                            "     SRADIONICA=:SRADIONICA,SODGOVORAN=:SODGOVORAN,REG=:REG,\n"
                            "     RBR=:RBR,DAT=:DAT,VRI=:VRI,GDJEN=:GDJEN,GDJEOPIS=:GDJEOPIS,IPREKRSAJ=:IPREKRSAJ,\n"
                            "     IIZNOS=:IIZNOS,IVALUTA=:IVALUTA,KAZNA=:KAZNA,PLACENO=:PLACENO,\n"
                            "     ZALBA=:ZALBA\n"
                            "WHERE ID=:ID");
}

// Refusals both saves share; empty when the save may go on.
QString refusal(int definitionId, int inspectionId)
{
    // An id of -1 means that none was chosen. The definition is tested first, so its message wins
    // when both are missing.
    if (definitionId == -1)
        return QStringLiteral("Nije definiran prekršaj!");
    if (inspectionId == -1)
        return QStringLiteral("Nije definirana inspekcija!");
    return QString();
}

const QString kMissingDefinition =
    QStringLiteral("Odabrana definicija prekršaja ne postoji u evidenciji (obrisana je?)!\nKazna nije pohranjena.");

// Used both as the column list of the insert and as the select list, which keeps source and target
// columns in the same order. It ends with a comma because the two history columns follow it. A
// column added here must exist in IKAZNA and in IKAZNA_MOD.
const char *const kHistoryColumns =
    " ID,IDINSPEKCIJA,IDINSPEKTOR,UINSPEKTOR,DATUM,DV,TIPVOZILA,NAPOMENA,ITKO,OPISTKO,IDTVRTKA,\n"
    " IDVOZAC,IDRADIONICA,IDOVLASTEN,STVRTKA,SVOZAC,SRADIONICA,SODGOVORAN,RBR,DAT,VRI,REG,GDJEN,\n"
    " GDJEOPIS,IPREKRSAJ,ICLANAK,IZAKON,IIZNOS,IVALUTA,PLACENO,DPLACENO,DEL,ZALBA,DZALBA,\n"
    " RZALBA,DRZALBA,KAZNA,IDKAZNA,IDD,CLAN,STAVAK,TOCKA,SCLAN,VEZA,TKO,TKODEF,OPISFULL,\n"
    " IZNOS,VALUTA,ZAKON,VRIJEDIOD,VRIJEDIDO,ZAKONID,BOJA,BOJA2,URGENT,DEF,\n";

} // namespace

// Gives one text for the editable state of a fine. UpdateFine compares it with the text taken when
// the fine was loaded, so both must come from this function. Any change in formatting between the
// two would count as an edit.
QString BuildSnapshot(const FineRecord &f)
{
    const auto state = [&f](int bit) { return (f.liable & bit) ? QStringLiteral("-1") : QStringLiteral("0"); };
    QString s = QString::number(f.definitionId) + QLatin1Char('|');
    s += text::formatFloat(text::dayNumber(f.checkDate)) + text::formatFloat(text::dayNumber(f.infringementDate));
    // The time counts just while it is switched on, in the same way as it is saved.
    if (f.timeOn)
        s += f.timeText.trimmed();
    s += f.amount.trimmed() + f.placeText + QString::number(f.place) + f.note + f.liableText;
    s += state(LegalPerson) + state(NaturalPerson) + state(Driver) + state(ResponsiblePerson) + state(WorkshopManager);
    // The names count only while their party is liable. Text left in a field whose party is
    // switched off is not saved, so it is not seen as a change either.
    if (f.liable & Driver)
        s += f.driverRow;
    if (f.liable & ResponsiblePerson)
        s += f.responsible;
    if (f.liable & WorkshopManager)
        s += f.workshopRow;
    s += f.infringementSummary + f.penaltySummary + f.runningNumber + QString::number(f.paid)
         + QString::number(f.appeal) + QString::number(f.inspectorId) + f.registration;
    return s;
}

QString RegionalCurrency(int region)
{
    switch (region) {
    case 0:
        return QStringLiteral("HRK");
    case 1:
        return QStringLiteral("KM");
    case 2:
        return QStringLiteral("EUR");
    case 3:
        return QStringLiteral("RSD");
    case 4:
        return QStringLiteral("EUR");
    // A region outside 0 to 4 has no currency and gives an empty text.
    default:
        return QString();
    }
}

// Returns false and leaves view untouched when the definition does not exist.
bool LoadFineDefinition(TDataModule1 &data, int definitionId, FineDefinitionView &view)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM KAZNADEF WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(definitionId);
    sql.execute();
    const bool found = !sql.eof();
    // The fields come from the current row, so they must be copied out before the statement is
    // closed.
    if (found)
        view = definitionOf(sql);
    sql.close();
    scope.commit();
    return found;
}

// fine is overwritten only when the row is found; otherwise it keeps what the caller had in it.
bool LoadFine(TDataModule1 &data, int fineId, StoredFine &fine)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM IKAZNA WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(fineId);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        const auto number = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asInteger(); };
        fine = StoredFine();
        fine.inspectionId = number("IDINSPEKCIJA");
        // The definition is taken from the fine's own row and not from KAZNADEF, so the fine shows
        // the definition as it was copied, even if that was changed or deleted since.
        fine.definition = definitionOf(sql);
        FineRecord &r = fine.record;
        // A null id becomes -1, the value that refusal rejects. Such a fine can be shown, but is
        // not saved until a definition is chosen.
        r.definitionId = sql.fieldByName(QStringLiteral("IDKAZNA")).isNull() ? -1 : number("IDKAZNA");
        r.inspectorId = sql.fieldByName(QStringLiteral("IDINSPEKTOR")).isNull() ? -1 : number("IDINSPEKTOR");
        r.registration = text("REG");
        r.liable = number("ITKO");
        r.checkDate = sql.fieldByName(QStringLiteral("DATUM")).asDate();
        r.note = text("NAPOMENA");
        r.liableText = text("OPISTKO");
        r.runningNumber = text("RBR");
        r.place = number("GDJEN");
        r.placeText = text("GDJEOPIS");
        r.infringementSummary = text("IPREKRSAJ");
        r.penaltySummary = text("KAZNA");
        r.paid = number("PLACENO");
        r.appeal = number("ZALBA");
        r.amount = FormatAmount(sql.fieldByName(QStringLiteral("IIZNOS")).asDecimalText(QLatin1Char(',')));
        r.currency = text("IVALUTA");
        r.responsible = text("SODGOVORAN");
        r.infringementDate = sql.fieldByName(QStringLiteral("DAT")).asDate();
        const fb::Field time = sql.fieldByName(QStringLiteral("VRI"));
        r.timeOn = !time.isNull();
        // With no stored time the text is still a valid one, while timeOn keeps it from being
        // saved.
        r.timeText = r.timeOn ? text::formatShortTime(time.asDateTime().time()) : QStringLiteral("00:00");
        r.driverRow = text("SVOZAC");
        r.workshopRow = text("SRADIONICA");
        fine.driverText = text("SVOZAC");
        fine.workshopText = text("SRADIONICA");
        fine.driverId = sql.fieldByName(QStringLiteral("IDVOZAC")).isNull() ? -1 : number("IDVOZAC");
    }
    sql.close();
    scope.commit();
    return found;
}

// Each row is built as "PRE IME||IDVOZAC", the form from which bindCaseData takes the id as second
// field. Rows marked as deleted are left out, and an inspection without drivers gives an empty
// list.
QStringList InspectionDriverRows(TDataModule1 &data, int inspectionId)
{
    QStringList rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT IDVOZAC,IME,PRE FROM IVOZAC WHERE DEL=0 AND IDINSPEKCIJA=:ID ORDER BY ID"));
    sql.param(QStringLiteral("ID")).setInteger(inspectionId);
    for (sql.execute(); !sql.eof(); sql.next())
        rows << sql.field(2).asString() + QLatin1Char(' ') + sql.field(1).asString() + QStringLiteral("||")
                    + sql.field(0).asString();
    sql.close();
    scope.commit();
    return rows;
}

FineSaveResult InsertFine(TDataModule1 &data, int inspectionId, const FineRecord &fine)
{
    FineSaveResult result;
    // Tested before the scope is opened, so a refused save does not touch the database.
    result.message = refusal(fine.definitionId, inspectionId);
    if (!result.message.isEmpty())
        return result;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        // The insert below selects from KAZNADEF; with no such definition it would add no row and
        // raise no error, and the update after it would match nothing.
        if (!definitionExists(data, fine.definitionId)) {
            result.message = kMissingDefinition;
            return result; // the scope rolls back
        }
        fb::Statement sql(data.DB, data.IBTransaction1);
        // The id is taken first because the insert, the update and the audit entry all need it.
        // Generators work outside transactions, so a save that fails afterwards leaves a gap in
        // the numbers.
        const int id = fb::NextId(sql, "IKAZNA_ID_GEN");
        // The definition's columns are copied into the fine, which makes it independent of later
        // edits to the definition. The casts give the two parameters a type, which Firebird cannot
        // work out for a bare parameter in a select list.
        sql.setSql(QStringLiteral(
            "INSERT INTO IKAZNA\n"
            "(ID,IDINSPEKCIJA,IDKAZNA,IDD,CLAN,STAVAK,TOCKA,SCLAN,VEZA,TKO,TKODEF,OPISFULL,IZNOS,VALUTA,ZAKON,\n"
            " VRIJEDIOD,VRIJEDIDO,ZAKONID,BOJA,BOJA2,URGENT,DEF)\n"
            "SELECT CAST(:ID AS INTEGER),CAST(:INSP AS INTEGER),ID,IDD,CLAN,STAVAK,TOCKA,SCLAN,VEZA,TKO,\n"
            " TKODEF,OPISFULL,IZNOS,VALUTA,ZAKON,VRIJEDIOD,VRIJEDIDO,ZAKONID,BOJA,BOJA2,URGENT,DEF\n"
            " FROM KAZNADEF WHERE ID=:IDKAZNA"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.param(QStringLiteral("INSP")).setInteger(inspectionId);
        sql.param(QStringLiteral("IDKAZNA")).setInteger(fine.definitionId);
        sql.execute();
        // The second step fills the case data of the row just inserted. The same statement object
        // is used again, so the ID has to be bound anew.
        sql.setSql(caseDataSql(true));
        bindCaseData(sql, fine);
        // The creator is the logged-on user, who may differ from the inspector named in the fine.
        sql.param(QStringLiteral("UINSPEKTOR")).setInteger(CurrentSession.LogonUserId);
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        data.WriteAuditLog(sql, QStringLiteral("IKAZNA"), QStringLiteral("I-DATA"), id);
        scope.commit();
        // Set after the commit, so that a commit that throws cannot be reported as a success.
        result.ok = result.written = true;
        result.id = id;
        result.message.clear();
    } catch (const fb::Error &e) {
        result = FineSaveResult();
        result.message = failedMessage(e);
    }
    return result;
}

FineSaveResult UpdateFine(TDataModule1 &data, int fineId, int inspectionId, int loadedDefinitionId,
                          const FineRecord &fine, const QString &loadedSnapshot)
{
    FineSaveResult result;
    result.id = fineId;
    result.message = refusal(fine.definitionId, inspectionId);
    if (!result.message.isEmpty())
        return result;
    // An unchanged fine counts as ok but not as written, and gets no history row. The caller can
    // tell this case from a real save by the written flag.
    if (BuildSnapshot(fine) == loadedSnapshot) {
        result.ok = true;
        result.message = QStringLiteral("Nije bilo nikakvih promjena u zapisu!");
        return result;
    }
    try {
        fb::WriteScope scope(data.IBTransaction1);
        // The definition columns are copied again only when another definition was chosen.
        // Otherwise the fine keeps its copy, and it can be saved even if its definition has been
        // deleted since.
        const bool newDefinition = fine.definitionId != loadedDefinitionId;
        if (newDefinition && !definitionExists(data, fine.definitionId)) {
            result.message = kMissingDefinition;
            return result;
        }
        fb::Statement sql(data.DB, data.IBTransaction1);
        const int historyId = fb::NextId(sql, "IKAZNAMOD_ID_GEN");
        // The current row goes to IKAZNA_MOD before any update runs; done later, the history would
        // hold the new values instead of the old ones. MID is the history row's own id, and MUNOS
        // receives the user who makes the change.
        sql.setSql(QStringLiteral("INSERT INTO IKAZNA_MOD (\n") + QString::fromLatin1(kHistoryColumns)
                   + QStringLiteral(" MID,MUNOS)\nSELECT") + QString::fromLatin1(kHistoryColumns)
                   + QStringLiteral(" CAST(:MID AS INTEGER),CAST (:MUNOS AS INTEGER)\n FROM IKAZNA WHERE ID=:ID"));
        sql.param(QStringLiteral("MID")).setInteger(historyId);
        sql.param(QStringLiteral("MUNOS")).setInteger(CurrentSession.LogonUserId);
        sql.param(QStringLiteral("ID")).setInteger(fineId);
        sql.execute();
        // No row copied means the fine is gone. The throw leaves the scope without a commit and
        // ends in the catch below, which turns it into the message.
        if (sql.rowsAffected() == 0)
            throw fb::Error(QStringLiteral("Kazna više ne postoji u evidenciji."));
        data.WriteAuditLog(sql, QStringLiteral("IKAZNA_MOD"), QStringLiteral("I-LOG"), historyId);

        if (newDefinition) {
            QStringList sets;
            for (const char *column : {"IDD", "CLAN", "STAVAK", "TOCKA", "SCLAN", "VEZA", "TKO", "TKODEF", "OPISFULL",
                                       "IZNOS", "VALUTA", "ZAKON", "VRIJEDIOD", "VRIJEDIDO", "ZAKONID"})
                sets << QStringLiteral("%1=(SELECT %1 FROM KAZNADEF WHERE ID=:IDKAZNA)").arg(QLatin1String(column));
            sql.setSql(QStringLiteral("UPDATE IKAZNA SET IDKAZNA=:IDKAZNA,\n") + sets.join(QStringLiteral(",\n"))
                       + QStringLiteral("\nWHERE ID=:ID"));
            // The name :IDKAZNA stands 16 times in the text, once for the id column and once in
            // each of the 15 subqueries; this one binding by name has to reach all of them.
            sql.param(QStringLiteral("IDKAZNA")).setInteger(fine.definitionId);
            sql.param(QStringLiteral("ID")).setInteger(fineId);
            sql.execute();
            data.WriteAuditLogEx(sql, QStringLiteral("IKAZNA"), QStringLiteral("U-PART"), fineId, fine.definitionId);
        }

        // Without the creator column, so UINSPEKTOR keeps the user who first entered the fine.
        sql.setSql(caseDataSql(false));
        bindCaseData(sql, fine);
        sql.param(QStringLiteral("ID")).setInteger(fineId);
        sql.execute();
        data.WriteAuditLog(sql, QStringLiteral("IKAZNA"), QStringLiteral("U-DATA"), fineId);
        scope.commit();
        result.ok = result.written = true;
        result.message.clear();
    } catch (const fb::Error &e) {
        // The result is built afresh, so ok and written are those of an unsaved fine; the id is
        // put back because the fine it names was there before the save.
        result = FineSaveResult();
        result.id = fineId;
        result.message = failedMessage(e);
    }
    return result;
}

} // namespace inspections
