/*
 * Reads and writes the vehicles in VOZILO and builds the query text that lists them. The kind and
 * filter tables hold "name||code" items, which VehicleKindName and VehicleListSql take apart with
 * GetField; LoadVehicle uses the first table to check a stored kind. Loading, saving and deleting
 * each open their own WriteScope on the shared IBTransaction1 and commit it at the end. A save
 * that wrote and a delete emit vehiclesChanged after the commit, so a listener that reads again
 * finds the stored state.
 */
#include "registers/core/vehicleRegister.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/formats.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QDate>

namespace registers {

// Built once on the first call, so the returned reference stays valid afterwards. A code is not a
// position: Ostalo is at position 12 with code 1000 and Nedefinirano at 13 with -1, so a kind has
// to be looked up by its code.
const QStringList &VehicleKindItems()
{
    static const QStringList items{QStringLiteral("Kamion||0"),        QStringLiteral("Priključno vozilo||1"),
                                   QStringLiteral("Osobno vozilo||2"), QStringLiteral("Autobus||3"),
                                   QStringLiteral("Autodizalica||4"),  QStringLiteral("Cisterna||5"),
                                   QStringLiteral("Mikser||6"),        QStringLiteral("Kiper||7"),
                                   QStringLiteral("Tegljač||8"),       QStringLiteral("Labudica||9"),
                                   QStringLiteral("Kamionet||10"),     QStringLiteral("SUV||11"),
                                   QStringLiteral("Ostalo||1000"),     QStringLiteral("Nedefinirano||-1")};
    return items;
}

// The same codes in the same order as VehicleKindItems, then a last item without a code.
// VehicleListSql takes the last position to mean no filter, so a new kind goes in before it, and
// into both lists.
const QStringList &VehicleFilterItems()
{
    static const QStringList items{QStringLiteral("Kamioni||0"),       QStringLiteral("Priključna vozila||1"),
                                   QStringLiteral("Osobna vozila||2"), QStringLiteral("Autobusi||3"),
                                   QStringLiteral("Autodizalice||4"),  QStringLiteral("Cisterne||5"),
                                   QStringLiteral("Mikseri||6"),       QStringLiteral("Kiperi||7"),
                                   QStringLiteral("Tegljači||8"),      QStringLiteral("Labudice||9"),
                                   QStringLiteral("Kamioneti||10"),    QStringLiteral("SUV-ovi||11"),
                                   QStringLiteral("Ostalo||1000"),     QStringLiteral("Nedefirano||-1"),
                                   QStringLiteral("Sva vozila")};
    return items;
}

// Searches the second field, the code, and returns the first field of the item found. Code 1000
// gives "Ostalo" and -1 gives "Nedefinirano"; 12 is not in the table and gives an empty text.
QString VehicleKindName(int code)
{
    const int index = IndexOfFieldValue(code, VehicleKindItems(), 2);
    return index < 0 ? QString() : GetField(VehicleKindItems()[index], 1);
}

QString VehicleListSql(int filterItem, bool onlyActive, bool withCounts)
{
    QStringList lines;
    // Both forms return the columns CNT1 and CNT2, so a reader of the result need not tell them
    // apart. Without counts they are a constant 0, which saves two subqueries for each vehicle.
    lines << (withCounts ? QStringLiteral("SELECT VOZILO.*,(SELECT COUNT(*) FROM DUNOS WHERE IDVOZILO=VOZILO.IDVOZ) AS "
                                          "CNT1, (SELECT COUNT(*) FROM SATIUNOS WHERE IDVOZILO=VOZILO.IDVOZ) AS CNT2 "
                                          "FROM VOZILO")
                         : QStringLiteral("SELECT VOZILO.*,CAST(0 AS INTEGER) AS CNT1, CAST(0 AS INTEGER) AS CNT2 FROM "
                                          "VOZILO"));
    // Keeps rows with a key of 0 or less out of the list and lets each condition below start with
    // AND.
    lines << QStringLiteral("WHERE IDVOZ>0");
    const QStringList &items = VehicleFilterItems();
    // The last item and an index outside the list, such as -1, add no condition. Index 12 adds
    // "AND VRSTA=1000", as the code and not the index is compared.
    if (filterItem >= 0 && filterItem < items.size() - 1)
        lines << QStringLiteral("AND VRSTA=")
                     + QString::number(text::parseIntegerDef(GetField(items[filterItem], 2), -1));
    // NULL counts as active, as it does in CountVehicles and LoadVehicle. The outer brackets keep
    // the OR from breaking out of the chain of ANDs.
    if (onlyActive)
        lines << QStringLiteral("AND  ((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))");
    lines << QStringLiteral("ORDER BY MARKAITIP,OZNAKA");
    return lines.join(QLatin1Char('\n'));
}

VehicleCounts CountVehicles(TDataModule1 &data)
{
    VehicleCounts counts;
    counts.registered = data.QueryInt(QStringLiteral("SELECT COUNT(*) FROM VOZILO"));
    counts.active =
        data.QueryInt(QStringLiteral("SELECT COUNT(*) FROM VOZILO WHERE (AKTIVNOALL IS NULL) OR (AKTIVNOALL=1)"));
    return counts;
}

// Returns false when no row has this id and then leaves r as it was, so the result has to be
// looked at before r is used. Database errors are not caught here and reach the caller.
bool LoadVehicle(TDataModule1 &data, int id, VehicleRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM VOZILO WHERE IDVOZ=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        const auto amount = [&sql](const char *name) {
            // The three masses become display text here; SaveVehicle turns them back into numbers
            // with ParseDecimal.
            return FormatAmount(sql.fieldByName(QString::fromLatin1(name)).asString());
        };
        r.make = text("MARKAITIP");
        r.registration = text("OZNAKA");
        r.mass = amount("MASA");
        r.payload = amount("NOSIVOST");
        r.totalMass = amount("UKUPNAMASA");
        const fb::Field kind = sql.fieldByName(QStringLiteral("VRSTA"));
        // NULL and a code missing from VehicleKindItems both become -1. Saving the record after an
        // edit then stores that -1 in place of the old value.
        r.kind = kind.isNull() || VehicleKindName(kind.asInteger()).isEmpty() ? -1 : kind.asInteger();
        r.note = text("NAPOMENA");
        r.garageNumber = text("GARBR");
        r.chassisNumber = text("BRSASIJE");
        r.seats = text("BRSJED");
        r.productionYear = text("GODPRO");
        r.registrationYear = text("GODPREG");
        const fb::Field active = sql.fieldByName(QStringLiteral("AKTIVNOALL"));
        r.active = active.isNull() || active.asInteger() != 0;
        const fb::Field country = sql.fieldByName(QStringLiteral("DRZAVA"));
        r.countryId = country.isNull() ? -1 : country.asInteger();
    }
    sql.close();
    scope.commit();
    return found;
}

// Id -1 asks for a new row, another id updates that row. A database error does not leave this
// method: it comes back in message with ok still false. The id in the result then is the one
// passed in, since a new key is put there only after the commit.
SaveResult SaveVehicle(TDataModule1 &data, int id, const VehicleRecord &r, const VehicleRecord *shown)
{
    SaveResult result;
    result.id = id;
    // An unchanged edit returns ok with written still false, opens no transaction and announces
    // nothing. A new record is written even if it equals shown.
    if (id != -1 && shown && *shown == r) {
        result.ok = true;
        return result;
    }
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        if (id == -1) {
            // Drawn before the insert so that the key can be returned to the editor. A Firebird
            // generator is not rolled back, so a failed insert leaves a gap in the keys.
            id = fb::NextId(sql, "GEN_VOZILO_ID");
            sql.setSql(
                QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,MASA,NOSIVOST,UKUPNAMASA,VRSTA,NAPOMENA,"
                               "GARBR,BRSASIJE,BRSJED,GODPRO,GODPREG,AKTIVNOALL,DRZAVA)\n"
                               "VALUES (:ID,:TIP,:OZ,:MA,:NO,:UK,:VR,:NA,:GBR,:BRS,:SJED,:GPRO,:GPREG,:AKT,:DRZ)"));
        } else {
            sql.setSql(
                QStringLiteral("UPDATE VOZILO SET MARKAITIP=:TIP,OZNAKA=:OZ,MASA=:MA,NOSIVOST=:NO,UKUPNAMASA=:UK,"
                               "VRSTA=:VR,NAPOMENA=:NA,\n"
                               "GARBR=:GBR,BRSASIJE=:BRS,BRSJED=:SJED,GODPRO=:GPRO,GODPREG=:GPREG,AKTIVNOALL=:AKT, "
                               "DRZAVA=:DRZ\n"
                               " WHERE IDVOZ=:ID"));
        }
        // The INSERT and the UPDATE use the same parameter names, so one set of bindings serves
        // both. A new column has to go into both texts and be bound here.
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.param(QStringLiteral("TIP")).setString(r.make);
        sql.param(QStringLiteral("OZ")).setString(r.registration);
        sql.param(QStringLiteral("MA")).setDouble(ParseDecimal(r.mass));
        sql.param(QStringLiteral("NO")).setDouble(ParseDecimal(r.payload));
        sql.param(QStringLiteral("UK")).setDouble(ParseDecimal(r.totalMass));
        sql.param(QStringLiteral("VR")).setInteger(r.kind);
        sql.param(QStringLiteral("NA")).setString(r.note);
        sql.param(QStringLiteral("GBR")).setString(r.garageNumber);
        sql.param(QStringLiteral("BRS")).setString(r.chassisNumber);
        // A number left empty is not known: stored as none, never as a made-up default.
        const auto whole = [&sql](const char *name, const QString &typed, int fallback) {
            // The fallback applies only to a text that is not blank but does not parse.
            if (typed.trimmed().isEmpty())
                sql.param(QString::fromLatin1(name)).setNull();
            else
                sql.param(QString::fromLatin1(name)).setInteger(text::parseIntegerDef(typed, fallback));
        };
        whole("SJED", r.seats, 2);
        whole("GPRO", r.productionYear, 2007);
        whole("GPREG", r.registrationYear, 2007);
        sql.param(QStringLiteral("AKT")).setInteger(r.active ? 1 : 0);
        // The counterpart of LoadVehicle, which reads a NULL country as -1.
        if (r.countryId == -1)
            sql.param(QStringLiteral("DRZ")).setNull();
        else
            sql.param(QStringLiteral("DRZ")).setInteger(r.countryId);
        sql.execute();
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = SaveFailedMessage(e.message());
        return result;
    }
    emit changes().vehiclesChanged();
    result.ok = result.written = true;
    result.id = id;
    return result;
}

// Unlike SaveVehicle, this lets a database error pass on to the caller, and in that case nothing
// is announced.
void DeleteVehicle(TDataModule1 &data, int id)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The rows in GRVOZILO that point to the vehicle go first, then the vehicle itself, under one
    // commit so that neither is deleted without the other. The loop binds ID for both, so each
    // text has to use that name.
    for (const char *text : {"DELETE FROM GRVOZILO WHERE IDV=:ID", "DELETE FROM VOZILO WHERE IDVOZ=:ID"}) {
        sql.setSql(QString::fromLatin1(text));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
    }
    scope.commit();
    emit changes().vehiclesChanged();
}

} // namespace registers
