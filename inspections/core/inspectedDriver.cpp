/*
 * Keeps an inspection's drivers as an in-memory list whose edits only mark rows, then turns those
 * marks into INSERT and UPDATE statements on IVOZAC. Rows arrive from LoadInspectedDrivers with an
 * empty mark, are altered through InspectedDriverList, and go back through SaveInspectedDrivers,
 * which skips unmarked rows. The save takes its rows as const, so new ids and cleared marks reach
 * the caller only by loading again. Removal in the database is logical: the save sets DEL=1 and
 * the load selects DEL=0.
 */
#include "inspections/core/inspectedDriver.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"

#include <algorithm>

namespace inspections {

namespace {

// Two table names in the same order as the two ids passed to WriteAuditLogEx: the inspection, then
// the driver row.
const QString auditTable = QStringLiteral("INSPEKCIJA||IVOZAC");

// Binds the parameters that the insert and the update share, so both must keep the names D1, D2,
// TIP, NAP and KON. The driver's name and OIB are bound by the insert alone; an update leaves them
// as first stored.
void bindPeriod(fb::Statement &sql, const InspectedDriver &row)
{
    sql.param(QStringLiteral("D1")).setDateTime(row.from);
    sql.param(QStringLiteral("D2")).setDateTime(row.to);
    sql.param(QStringLiteral("TIP")).setInteger(row.kind);
    sql.param(QStringLiteral("NAP")).setString(row.note);
    sql.param(QStringLiteral("KON")).setString(row.contact);
}

} // namespace

// The position is what TIP stores, so a new text belongs at the end; inserting one earlier would
// relabel stored rows.
QStringList KindTexts()
{
    return {QStringLiteral("Analogni tahografi"), QStringLiteral("Digitalni tahografi"),
            QStringLiteral("Analogni+digitalni"), QStringLiteral("Ostalo")};
}

QString KindText(int kind)
{
    const QStringList texts = KindTexts();
    return kind >= 0 && kind < texts.size() ? texts.at(kind) : QString();
}

QString PeriodText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

// Drops the flag that StoreMoment sets, so a date without a time and a date at 00:00 both come out
// as midnight. On false, value keeps what it held.
bool PeriodEnd(const Moment &moment, QDateTime &value)
{
    StoredMoment stored;
    if (!StoreMoment(moment, stored))
        return false;
    value = stored.value;
    return true;
}

bool InspectedDriverList::contains(int driverId) const
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [driverId](const InspectedDriver &r) { return r.driverId == driverId; });
}

// With rows marked empty, "D" and "N" the result is 0, 2: positions in rows, as change and remove
// expect. They go stale once remove takes out a new row, because later rows move up.
QList<int> InspectedDriverList::shown() const
{
    QList<int> indexes;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).op != QLatin1String("D"))
            indexes << i;
    return indexes;
}

void InspectedDriverList::add(InspectedDriver driver)
{
    driver.op = QStringLiteral("N");
    driver.id = -1;
    driver.inspectionId = -1;
    rows << driver;
}

// Pass an index from shown(): on a row marked "D" the mark would become "U" and the removal would
// be lost.
void InspectedDriverList::change(int index, const InspectedDriver &changed)
{
    InspectedDriver &row = rows[index];
    row.note = changed.note;
    row.from = changed.from;
    row.to = changed.to;
    row.kind = changed.kind;
    row.contact = changed.contact;
    // A new row must stay "N" to be inserted; as "U" it would be updated by id -1, which it only
    // holds as a placeholder.
    if (row.op != QLatin1String("N"))
        row.op = QStringLiteral("U");
}

// A new row has nothing in the database to mark, so it simply leaves the list. On a stored row "D"
// replaces an earlier "U", and the save then writes only DEL, not the edited values.
void InspectedDriverList::remove(int index)
{
    if (rows.at(index).op == QLatin1String("N"))
        rows.removeAt(index);
    else
        rows[index].op = QStringLiteral("D");
}

bool InspectedDriverList::pending() const
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const InspectedDriver &r) { return !r.op.isEmpty(); });
}

QList<InspectedDriver> LoadInspectedDrivers(TDataModule1 &data, int inspectionId)
{
    QList<InspectedDriver> rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT ID,IDVOZAC,DOD,DDO,TIP,NAP,IME,PRE,KONTAKT,OIB FROM IVOZAC "
                              "WHERE DEL=0 AND IDINSPEKCIJA=:IDI"));
    sql.param(QStringLiteral("IDI")).setInteger(inspectionId);
    // The field numbers follow the column order of the SELECT, so the two must change together.
    for (sql.execute(); !sql.eof(); sql.next()) {
        InspectedDriver row;
        row.id = sql.field(0).asInteger();
        row.driverId = sql.field(1).asInteger();
        row.from = sql.field(2).asDateTime();
        row.to = sql.field(3).asDateTime();
        row.kind = sql.field(4).asInteger();
        row.note = sql.field(5).asString();
        row.firstName = sql.field(6).asString();
        row.surname = sql.field(7).asString();
        row.contact = sql.field(8).asString();
        row.oib = sql.field(9).asString();
        row.inspectionId = inspectionId;
        rows << row;
    }
    sql.close();
    scope.commit();
    return rows;
}

// An inspection must be stored first: an id of 0 or less returns ok false with an empty message. A
// list without marks still succeeds.
SaveOutcome SaveInspectedDrivers(TDataModule1 &data, int inspectionId, const QList<InspectedDriver> &rows)
{
    SaveOutcome outcome;
    outcome.id = inspectionId;
    if (inspectionId <= 0)
        return outcome;
    // The scope lives inside the try, so an fb::Error destroys it uncommitted before the handler
    // builds the message.
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        for (const InspectedDriver &row : rows) {
            if (row.op == QLatin1String("N")) {
                // The new id serves both the insert and its audit row; row.id is still -1 here.
                const int id = fb::NextId(sql, "GEN_IVOZAC");
                sql.setSql(
                    QStringLiteral("INSERT INTO IVOZAC (ID,IDINSPEKCIJA,IDVOZAC,DOD,DDO,TIP,DEL,NAP,IME,PRE,"
                                   "KONTAKT,OIB)\nVALUES (:ID,:IDI,:IDV,:D1,:D2,:TIP,0,:NAP,:IME,:PRE,:KON,:OIB)"));
                sql.param(QStringLiteral("ID")).setInteger(id);
                sql.param(QStringLiteral("IDI")).setInteger(inspectionId);
                sql.param(QStringLiteral("IDV")).setInteger(row.driverId);
                sql.param(QStringLiteral("IME")).setString(row.firstName);
                sql.param(QStringLiteral("PRE")).setString(row.surname);
                sql.param(QStringLiteral("OIB")).setString(row.oib);
                bindPeriod(sql, row);
                sql.execute();
                data.WriteAuditLogEx(sql, auditTable, QStringLiteral("I-FOR"), inspectionId, id);
            } else if (row.op == QLatin1String("D")) {
                sql.setSql(QStringLiteral("UPDATE IVOZAC SET DEL=1 WHERE IDINSPEKCIJA=:IDI AND ID=:ID"));
                sql.param(QStringLiteral("IDI")).setInteger(inspectionId);
                sql.param(QStringLiteral("ID")).setInteger(row.id);
                sql.execute();
                data.WriteAuditLogEx(sql, auditTable, QStringLiteral("D-FOR"), inspectionId, row.id);
            } else if (row.op == QLatin1String("U")) {
                sql.setSql(QStringLiteral("UPDATE IVOZAC SET DOD=:D1,DDO=:D2,TIP=:TIP,KONTAKT=:KON,NAP=:NAP "
                                          "WHERE IDINSPEKCIJA=:IDI AND ID=:ID"));
                sql.param(QStringLiteral("IDI")).setInteger(inspectionId);
                sql.param(QStringLiteral("ID")).setInteger(row.id);
                bindPeriod(sql, row);
                sql.execute();
                data.WriteAuditLogEx(sql, auditTable, QStringLiteral("U-FOR"), inspectionId, row.id);
            }
        }
        scope.commit();
        outcome.ok = true;
    } catch (const fb::Error &error) {
        outcome.message = SaveFailedText(error.message());
    }
    return outcome;
}

} // namespace inspections
