/*
 * Moves inspections between InspectionRecord and the INSPEKCIJA table, and converts dates with
 * optional times between their typed form and a stored date-time plus flag. A save binds the
 * record by name to either the insert or the update through one shared function, and an update
 * first copies the old row to INSPEKCIJA_MOD in the same transaction. Typed moments pass through
 * StoreMoment before they can enter a record, which holds only StoredMoment pairs. Loading and
 * listing let fb::Error reach the caller, while saving turns it into the message of a SaveOutcome.
 */
#include "inspections/core/inspection.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <cmath>

namespace inspections {

namespace {

const QString inspectionTable = QStringLiteral("INSPEKCIJA");

// Turns a fraction of a day into whole minutes: 0.3125 * 1440 = 450, which is 07:30. Rounding
// keeps a fraction a hair below a minute from losing that minute. The upper bound matters because
// 0.9999 rounds to 1440, which addSecs would wrap to 00:00; it becomes 23:59 instead.
QTime timeOfDay(double fraction)
{
    const int minutes = static_cast<int>(std::lround(fraction * 1440.0));
    return QTime(0, 0).addSecs(qBound(0, minutes, 1439) * 60);
}

void bindMoment(fb::Statement &sql, const char *valueName, const char *flagName, const StoredMoment &moment)
{
    sql.param(QString::fromLatin1(valueName)).setDateTime(moment.value);
    sql.param(QString::fromLatin1(flagName)).setInteger(moment.flag);
}

// A NULL column leaves value invalid, which MomentOf reads as a switched-off date.
StoredMoment readMoment(const fb::Statement &sql, const char *valueName, const char *flagName)
{
    StoredMoment moment;
    const fb::Field value = sql.fieldByName(QString::fromLatin1(valueName));
    if (!value.isNull())
        moment.value = value.asDateTime();
    moment.flag = sql.fieldByName(QString::fromLatin1(flagName)).asInteger();
    return moment;
}

// Serves both insertSql and updateSql, so a parameter added here must appear in both. The caller
// sets the SQL first and binds ID itself. UNOSINSPEKTOR takes the user of the current save, on
// updates too, and the record's enteredBy, deleted and inserted are not written.
void bindRecord(fb::Statement &sql, const InspectionRecord &r, int logonUserId)
{
    const auto text = [&sql](const char *name, const QString &value) {
        sql.param(QString::fromLatin1(name)).setString(value);
    };
    text("OZNAKA", r.mark);
    // ONUM is derived from the mark at each save, which keeps it in step with the text and gives
    // NextMark a number to take the maximum of.
    sql.param(QStringLiteral("ONUM")).setInteger(MarkNumber(r.mark));
    sql.param(QStringLiteral("DATUM")).setDate(r.date);
    text("MJESTO1", r.place);
    text("OPIS", r.description);
    text("IIME", r.inspectorFirstName);
    text("IPRE", r.inspectorSurname);
    text("IKONTAKT", r.inspectorContact);
    text("IOIB", r.inspectorOib);
    sql.param(QStringLiteral("UNOSINSPEKTOR")).setInteger(logonUserId);
    sql.param(QStringLiteral("DEFINSPEKTOR")).setInteger(r.inspectorId);
    text("NAP", r.note);
    text("IZVJ", r.report);
    text("DETALJI", r.details);
    bindMoment(sql, "DVPOC", "VPOC", r.start);
    bindMoment(sql, "DVKRAJ", "VKRAJ", r.end);
    bindMoment(sql, "DOD", "VOD", r.from);
    bindMoment(sql, "DDO", "VDO", r.to);
    sql.param(QStringLiteral("TIP")).setInteger(r.kind);
    sql.param(QStringLiteral("GDJE")).setInteger(r.where);
    sql.param(QStringLiteral("DEFTVRTKA")).setInteger(r.companyId);
    text("TNAZIV", r.companyName);
    text("TADRESA", r.companyAddress);
    text("TOIB", r.companyOib);
    text("TODG", r.responsible);
    text("TMJESTO", r.companyPlace);
}

// DEL is a literal 0 because bindRecord does not bind the record's deleted value.
const char *const insertSql =
    "INSERT INTO INSPEKCIJA\n"
    "(ID,OZNAKA,ONUM,DATUM,MJESTO1,OPIS,IIME,IPRE,IKONTAKT,IOIB,UNOSINSPEKTOR,DEFINSPEKTOR,NAP,IZVJ,DETALJI,\n"
    " DVPOC,VPOC,DVKRAJ,VKRAJ,TIP,DOD,VOD,DDO,VDO,DEFTVRTKA,\n"
    " TNAZIV,TADRESA,TOIB,TODG,TMJESTO,DEL,GDJE)\n"
    "VALUES\n"
    "(:ID,:OZNAKA,:ONUM,:DATUM,:MJESTO1,:OPIS,:IIME,:IPRE,:IKONTAKT,:IOIB,:UNOSINSPEKTOR,:DEFINSPEKTOR,:NAP,:IZVJ,"
    ":DETALJI,\n"
    " :DVPOC,:VPOC,:DVKRAJ,:VKRAJ,:TIP,:DOD,:VOD,:DDO,:VDO,:DEFTVRTKA,\n"
    " :TNAZIV,:TADRESA,:TOIB,:TODG,:TMJESTO,0,:GDJE)";

// Columns are matched by position, so both lists must keep the same order, with MID and MUNOS just
// before GDJE. The casts give the two parameters a type, which Firebird can't infer for a bare
// parameter in a select list. An unknown ID copies no row, and SaveInspection relies on that.
const char *const historySql =
    "INSERT INTO INSPEKCIJA_MOD (\n"
    "ID,OPIS,ONUM,GODINA,OZNAKA,DETALJI,MJESTO1,MJESTO2,DATUM,DV,DOD,DDO,VOD,VDO,\n"
    "DVPOC,VPOC,DVKRAJ,VKRAJ,TIP,DATUMPOTPIS,NAP,DEL,IZVJ,UNOSINSPEKTOR,DEFINSPEKTOR,\n"
    "DEFTVRTKA,IIME,IPRE,IKONTAKT,IOIB,TNAZIV,TADRESA,TOIB,TMBR,TODG,TMJESTO,MID,MUNOS,GDJE) \n"
    "SELECT ID,OPIS,ONUM,GODINA,OZNAKA,DETALJI,MJESTO1,MJESTO2,DATUM,DV,DOD,DDO,VOD,VDO,\n"
    "DVPOC,VPOC,DVKRAJ,VKRAJ,TIP,DATUMPOTPIS,NAP,DEL,IZVJ,UNOSINSPEKTOR,DEFINSPEKTOR,\n"
    "DEFTVRTKA,IIME,IPRE,IKONTAKT,IOIB,TNAZIV,TADRESA,TOIB,TMBR,TODG,TMJESTO,CAST(:MID AS INTEGER),"
    "CAST(:MUNOS AS INTEGER),GDJE\n"
    "FROM INSPEKCIJA WHERE ID=:ID";

// DEL and DV are left out, so saving neither removes nor restores an inspection and keeps its DV.
const char *const updateSql =
    "UPDATE INSPEKCIJA SET\n"
    "  OZNAKA=:OZNAKA,ONUM=:ONUM,DATUM=:DATUM,MJESTO1=:MJESTO1,OPIS=:OPIS,IIME=:IIME,IPRE=:IPRE,\n"
    "  IKONTAKT=:IKONTAKT,IOIB=:IOIB,UNOSINSPEKTOR=:UNOSINSPEKTOR,DEFINSPEKTOR=:DEFINSPEKTOR,NAP=:NAP,\n"
    "  IZVJ=:IZVJ,DETALJI=:DETALJI,DVPOC=:DVPOC,VPOC=:VPOC,DVKRAJ=:DVKRAJ,VKRAJ=:VKRAJ,TIP=:TIP,\n"
    "  DOD=:DOD,VOD=:VOD,DDO=:DDO,VDO=:VDO,DEFTVRTKA=:DEFTVRTKA,TNAZIV=:TNAZIV,TADRESA=:TADRESA,\n"
    "  TOIB=:TOIB,TODG=:TODG,TMJESTO=:TMJESTO,GDJE=:GDJE\n"
    "WHERE ID=:ID";

} // namespace

// A blank time gives midnight with flag 0, a typed midnight the same value with flag 1; only the
// flag tells them apart. On false, stored already holds the date at midnight, so the caller must
// check the result before using it.
bool StoreMoment(const Moment &moment, StoredMoment &stored)
{
    stored = {};
    if (!moment.dateOn)
        return true;
    stored.value = QDateTime(moment.date, QTime(0, 0));
    if (moment.timeOn && !moment.time.trimmed().isEmpty()) {
        try {
            stored.value.setTime(timeOfDay(ParseTimeText(moment.time)));
        } catch (const ConvertError &) {
            return false;
        }
        stored.flag = 1;
    }
    return true;
}

// A flag of 1 beside a NULL date is ignored. Seconds in the stored value are not shown, so they
// would be lost if the moment were stored again.
Moment MomentOf(const StoredMoment &stored)
{
    Moment moment;
    moment.dateOn = stored.value.isValid();
    moment.date = stored.value.date();
    moment.timeOn = moment.dateOn && stored.flag == 1;
    if (moment.timeOn)
        moment.time = stored.value.time().toString(QStringLiteral("HH:mm"));
    return moment;
}

QString SaveFailedText(const QString &detail)
{
    const QString text = QStringLiteral("Došlo je do pogreške tijekom pohrane podataka u evidenciju!");
    return detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail;
}

// Truncation goes toward zero: a mark that reads as 12.9 gives 12, not 13.
int MarkNumber(const QString &mark) { return static_cast<int>(std::trunc(ParseDecimal(mark.trimmed()))); }

// With 41 as the highest ONUM this returns "42". Removed inspections count too, as the query does
// not filter on DEL. The number is only proposed, not reserved.
QString NextMark(TDataModule1 &data)
{
    return QString::number(data.QueryInt(QStringLiteral("SELECT MAX(ONUM) FROM INSPEKCIJA")) + 1);
}

// Removed inspections are loaded as well; the caller tells them by r.deleted. When no row is
// found, r is left untouched and no audit row is written.
bool LoadInspection(TDataModule1 &data, int id, InspectionRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM INSPEKCIJA WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        // Fields are read by name because SELECT * promises no column positions.
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        const auto number = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asInteger(); };
        r = {};
        r.mark = text("OZNAKA");
        r.date = sql.fieldByName(QStringLiteral("DATUM")).asDate();
        r.place = text("MJESTO1");
        r.description = text("OPIS");
        r.inspectorFirstName = text("IIME");
        r.inspectorSurname = text("IPRE");
        r.inspectorContact = text("IKONTAKT");
        r.inspectorOib = text("IOIB");
        r.enteredBy = number("UNOSINSPEKTOR");
        r.inspectorId = number("DEFINSPEKTOR");
        r.note = text("NAP");
        r.report = text("IZVJ");
        r.details = text("DETALJI");
        r.start = readMoment(sql, "DVPOC", "VPOC");
        r.end = readMoment(sql, "DVKRAJ", "VKRAJ");
        r.from = readMoment(sql, "DOD", "VOD");
        r.to = readMoment(sql, "DDO", "VDO");
        r.kind = number("TIP");
        r.where = number("GDJE");
        r.companyId = number("DEFTVRTKA");
        r.companyName = text("TNAZIV");
        r.companyAddress = text("TADRESA");
        r.companyPlace = text("TMJESTO");
        r.companyOib = text("TOIB");
        r.responsible = text("TODG");
        r.deleted = number("DEL");
        r.inserted = sql.fieldByName(QStringLiteral("DV")).asDateTime();
    }
    // All fields are in r by now, so the statement can be closed and handed on for the audit row.
    sql.close();
    if (found)
        data.WriteAuditLog(sql, inspectionTable, QStringLiteral("S-DATA"), id);
    // The commit is needed even though this is a read, since it is what keeps the audit row.
    scope.commit();
    return found;
}

// Exactly -1 means a new inspection; another id is taken as stored. After a failure the outcome's
// id is -1 even when an existing id was passed in.
SaveOutcome SaveInspection(TDataModule1 &data, int id, const InspectionRecord &record, int logonUserId)
{
    SaveOutcome outcome;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // Remembered before id is overwritten with the generated one, because the audit code
        // further down still depends on it.
        const bool fresh = id == -1;
        if (fresh) {
            id = fb::NextId(sql, "GEN_INSPEKCIJA");
            sql.setSql(QString::fromLatin1(insertSql));
        } else {
            // The copy has to run before the update, or the history would hold the new values
            // instead of the old ones.
            const int historyId = fb::NextId(sql, "GEN_MODINSPEKCIJA");
            sql.setSql(QString::fromLatin1(historySql));
            sql.param(QStringLiteral("MID")).setInteger(historyId);
            sql.param(QStringLiteral("MUNOS")).setInteger(logonUserId);
            sql.param(QStringLiteral("ID")).setInteger(id);
            sql.execute();
            // No copied row means the inspection is gone. Without this throw the update would
            // change nothing and the save would still report success.
            if (sql.rowsAffected() == 0)
                throw fb::Error(QStringLiteral("Inspekcija %1 više nije u evidenciji.").arg(id));
            sql.setSql(QString::fromLatin1(updateSql));
        }
        sql.param(QStringLiteral("ID")).setInteger(id);
        bindRecord(sql, record, logonUserId);
        sql.execute();
        data.WriteAuditLog(sql, inspectionTable, fresh ? QStringLiteral("I-DATA") : QStringLiteral("U-DATA"), id);
        scope.commit();
        // Set only after the commit, so an fb::Error from the commit itself also leaves ok false.
        outcome.ok = true;
        outcome.id = id;
    } catch (const fb::Error &error) {
        outcome.message = SaveFailedText(error.message());
    }
    return outcome;
}

// A NULL in DEL counts as not removed. Inspections of the same date are ordered by the higher ID
// first.
QList<InspectionListRow> StoredInspections(TDataModule1 &data)
{
    QList<InspectionListRow> rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT ID,DATUM,OZNAKA,TNAZIV,IPRE,IIME FROM INSPEKCIJA WHERE COALESCE(DEL,0)=0 "
                              "ORDER BY DATUM DESC,ID DESC"));
    for (sql.execute(); !sql.eof(); sql.next()) {
        InspectionListRow row;
        row.id = sql.field(0).asInteger();
        row.date = sql.field(1).asDate();
        row.mark = sql.field(2).asString();
        row.company = sql.field(3).asString();
        // The outer trim removes the joining space when either name is blank, so a lone surname
        // has no trailing space.
        row.inspector =
            (sql.field(4).asString().trimmed() + QLatin1Char(' ') + sql.field(5).asString().trimmed()).trimmed();
        rows << row;
    }
    sql.close();
    scope.commit();
    return rows;
}

} // namespace inspections
