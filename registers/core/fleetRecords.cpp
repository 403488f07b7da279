/*
 * Reads and writes single rows of VEVID and supplies the lists of kinds and companies offered for
 * them. One FleetRecord serves every kind: LoadFleetRecord fills it, the caller edits it, and
 * SaveFleetRecord decides by kind which columns get a value, a zero or NULL. The database
 * functions share the module's one connection and transaction, each opening its own write scope
 * and committing it. Saving and deleting then emit fleetRecordsChanged, so listeners can reload
 * committed data.
 */
#include "registers/core/fleetRecords.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/collation.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

namespace registers {

namespace {

// The column's length; a longer text would fail the whole save.
QString fit(const QString &text, int length) { return text.left(length); }

} // namespace

// The position in the list is the number stored in PODTIP. Reordering or removing an entry would
// change the meaning of saved records; a new one belongs at the end.
const QStringList &InsuranceKindItems()
{
    static const QStringList items{QStringLiteral("Obavezno osiguranje"), QStringLiteral("Kasko osiguranje"),
                                   QStringLiteral("Obavezno+kasko")};
    return items;
}

const QStringList &RegistrationKindItems()
{
    static const QStringList items{QStringLiteral("Godišnja registracija"), QStringLiteral("Periodička registracija")};
    return items;
}

// Every kind but insurance is looked up among the registration texts, so it makes sense for those
// two kinds only: index 1 is "Kasko osiguranje" for insurance and "Periodička registracija" for a
// registration. The -1 of a record without a sub-kind gives an empty text.
QString FleetSubKindText(int kind, int subKind)
{
    const QStringList &items = kind == InsuranceKind ? InsuranceKindItems() : RegistrationKindItems();
    return subKind >= 0 && subKind < items.size() ? items[subKind] : QString();
}

// OtherItemKinds compares these lines whole with the stored name and duration. If a text or number
// here changed, records saved under the old one would appear as a separate kind.
const QStringList &BuiltInOtherItemKinds()
{
    static const QStringList items{QStringLiteral("Istek vatrogasnog aparata||12"),
                                   QStringLiteral("Istek baždarenja tahografa||24"),
                                   QStringLiteral("Skidanje podataka s digitalnog tahografa||3")};
    return items;
}

QDate AddMonths(QDate date, int months) { return date.addMonths(months); }

// Returns false when no row has the id, and then leaves the record as the caller passed it. A NULL
// sub-kind or vehicle becomes -1, which can't be mistaken for the valid sub-kind 0.
bool LoadFleetRecord(TDataModule1 &data, int id, FleetRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM VEVID WHERE IDEV=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        const auto f = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)); };
        r.kind = f("TIP").asInteger();
        r.subKind = f("PODTIP").isNull() ? -1 : f("PODTIP").asInteger();
        r.date = f("DATUM").asDate();
        r.validFrom = f("DOD").asDateTime();
        r.nextDate = f("DDO").asDate();
        r.km = f("STANJEKM").asDouble();
        r.nextKmNull = f("STANJEKM2").isNull();
        r.nextKm = f("STANJEKM2").asDouble();
        r.amount = f("IZNOS").asDouble();
        r.vat = f("PDV").asDouble();
        r.hours = f("SATI").asDouble();
        r.invoice = f("RACUN").asString();
        r.company = f("FIRMA").asString();
        r.contact = f("SERVISER").asString();
        r.employee = f("DJELATNIK").asString();
        r.note = f("OPIS").asString();
        r.shortNote = f("OPIS2").asString();
        r.vehicleId = f("VOZILOID").isNull() ? -1 : f("VOZILOID").asInteger();
        r.vehicleMake = f("VOZILO").asString();
        r.vehicleRegistration = f("REGOZNAKA").asString();
        r.runningNumber = f("RBR").asInteger();
    }
    sql.close();
    scope.commit();
    return found;
}

// An id of -1 inserts, any other updates. A database error is caught and returned as a message
// with the id that was passed in, so a failed insert still reports -1 and can be tried again as an
// insert.
SaveResult SaveFleetRecord(TDataModule1 &data, int id, const FleetRecord &r)
{
    SaveResult result;
    result.id = id;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        int number = r.runningNumber;
        if (id == -1) {
            // The new number is one more than the count of rows of the kind that start strictly
            // earlier: with 4 such rows it is 5. Records with the same start get the same number,
            // and rows already stored are not renumbered.
            sql.setSql(QStringLiteral("SELECT COUNT(*) FROM VEVID WHERE TIP=:TIP AND DOD<:DD"));
            sql.param(QStringLiteral("TIP")).setInteger(r.kind);
            sql.param(QStringLiteral("DD")).setDateTime(r.validFrom);
            sql.execute();
            number = sql.field(0).asInteger() + 1;
            sql.close();
            // RETURNING makes the insert hand back the new key, read as field 0 further down
            // before the statement is closed.
            sql.setSql(QStringLiteral(
                "INSERT INTO VEVID (TIP,PODTIP,DATUM,DOD,DDO,STANJEKM,STANJEKM2,IZNOS,PDV,SATI,RACUN,FIRMA,SERVISER,"
                "DJELATNIK,OPIS,OPIS2,VOZILO,REGOZNAKA,VOZILOID,UNIO,RBR)\n"
                "VALUES (:TIP,:PODTIP,:DATUM,:DOD,:DDO,:STANJEKM,:STANJEKM2,:IZNOS,:PDV,:SATI,:RACUN,:FIRMA,:SERVISER,"
                ":DJELATNIK,:OPIS,:OPIS2,:VOZILO,:REGOZNAKA,:VOZILOID,:UNIO,:RBR) RETURNING IDEV"));
            sql.param(QStringLiteral("TIP")).setInteger(r.kind);
        } else {
            // TIP is not in the update, so a saved record can't change its kind.
            sql.setSql(QStringLiteral(
                "UPDATE VEVID SET PODTIP=:PODTIP,DATUM=:DATUM,DOD=:DOD,DDO=:DDO,STANJEKM=:STANJEKM,"
                "STANJEKM2=:STANJEKM2,IZNOS=:IZNOS,PDV=:PDV,SATI=:SATI,RACUN=:RACUN,FIRMA=:FIRMA,SERVISER=:SERVISER,"
                "DJELATNIK=:DJELATNIK,OPIS=:OPIS,OPIS2=:OPIS2,VOZILO=:VOZILO,REGOZNAKA=:REGOZNAKA,"
                "VOZILOID=:VOZILOID,UNIO=:UNIO,RBR=:RBR\nWHERE IDEV=:ID"));
            sql.param(QStringLiteral("ID")).setInteger(id);
        }
        const auto p = [&sql](const char *name) { return sql.param(QString::fromLatin1(name)); };
        // A service has no sub-kind and stores NULL. For insurance and registrations the number is
        // an index into their texts, for other items the months.
        if (r.kind == ServiceKind)
            p("PODTIP").setNull();
        else
            p("PODTIP").setInteger(r.subKind);
        p("DATUM").setDate(r.date);
        p("DOD").setDateTime(r.validFrom);
        p("DDO").setDate(r.nextDate);
        p("STANJEKM").setDouble(r.km);
        // Only the number decides here; nextKmNull describes the loaded row and isn't consulted. A
        // next reading of 0 is therefore saved as NULL, and kinds other than services store NULL
        // whatever the record holds.
        if (r.kind == ServiceKind && r.nextKm != 0)
            p("STANJEKM2").setDouble(r.nextKm);
        else
            p("STANJEKM2").setNull();
        // Amounts left in the record by another use are not stored for other items; the lists rely
        // on these zeros when they leave out a cost total.
        const bool other = r.kind == OtherItemKind;
        p("IZNOS").setDouble(other ? 0 : r.amount);
        p("PDV").setDouble(other ? 0 : r.vat);
        p("SATI").setDouble(r.kind == ServiceKind ? r.hours : 0);
        p("RACUN").setString(fit(r.invoice, 20));
        p("FIRMA").setString(fit(r.company, 50));
        p("SERVISER").setString(fit(r.contact, 70));
        p("DJELATNIK").setString(fit(r.employee, 70));
        p("OPIS").setString(fit(r.note, 220));
        // For other items this text is the name of the kind, and a stray leading space would make
        // OtherItemKinds list it as a second kind. Trimming comes before cutting, so blanks at the
        // front don't use up the 80 characters.
        p("OPIS2").setString(fit(other ? r.shortNote.trimmed() : r.shortNote, 80));
        p("VOZILO").setString(fit(r.vehicleMake, 50));
        p("REGOZNAKA").setString(fit(r.vehicleRegistration, 20));
        p("VOZILOID").setInteger(r.vehicleId);
        p("UNIO").setString(QStringLiteral("DRAVEX"));
        p("RBR").setInteger(number);
        sql.execute();
        if (id == -1)
            id = sql.field(0).asInteger();
        sql.close();
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = SaveFailedMessage(e.message());
        return result;
    }
    // Sent after the commit and outside the try block: a failed save has already returned, and
    // listeners that query again find the new row.
    emit changes().fleetRecordsChanged();
    result.ok = result.written = true;
    result.id = id;
    return result;
}

// Errors are not caught here: an fb::Error goes on to the caller and no change is announced. An id
// that matches no row still announces one.
void DeleteFleetRecord(TDataModule1 &data, int id)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("DELETE FROM VEVID WHERE IDEV=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    scope.commit();
    emit changes().fleetRecordsChanged();
}

QStringList FleetCompanies(TDataModule1 &data, int kind)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The comparison with an empty text also drops rows whose FIRMA is NULL, because in SQL such a
    // comparison is not true.
    sql.setSql(QStringLiteral("SELECT DISTINCT FIRMA FROM VEVID WHERE TIP=:TIP AND FIRMA<>'' ORDER BY FIRMA"));
    sql.param(QStringLiteral("TIP")).setInteger(kind);
    QStringList out;
    for (sql.execute(); !sql.eof(); sql.next())
        out << sql.field(0).asString();
    sql.close();
    scope.commit();
    // Sorted again here, so the final order follows the Croatian alphabet and not the collation of
    // the column.
    text::sortCroatian(out);
    return out;
}

QStringList OtherItemKinds(TDataModule1 &data)
{
    QStringList out = BuiltInOtherItemKinds();
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // 100 is OtherItemKind written out. DISTINCT works on the pair, so one name stored with 12 and
    // with 24 months gives two lines.
    sql.setSql(QStringLiteral("SELECT DISTINCT OPIS2,PODTIP FROM VEVID WHERE TIP=100"));
    QStringList added;
    for (sql.execute(); !sql.eof(); sql.next()) {
        // Built in the same "name||months" form as the built-in kinds, so that one exact
        // comparison filters out those already listed.
        const QString line = sql.field(0).asString() + QStringLiteral("||") + sql.field(1).asString();
        if (!out.contains(line))
            added << line;
    }
    sql.close();
    scope.commit();
    // The user's own kinds after the built-in ones, in Croatian order.
    SortRowsCroatian(added, {1});
    return out + added;
}

} // namespace registers
