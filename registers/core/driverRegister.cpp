/*
 * Builds the employee list's query, and loads, saves and deletes single rows of DJELATNICI. Reads
 * and writes alike run in a write scope on IBTransaction1 that is committed before the result is
 * used. After a committed save or delete, driversChanged tells the listeners to refresh. The
 * job-title rules at the end use only the text they are given and touch no data.
 */
#include "registers/core/driverRegister.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QStringList>

namespace registers {

QString DriverListSql(DriverFilter filter, bool onlyActive)
{
    QStringList lines{QStringLiteral("SELECT * FROM DJELATNICI")};
    // The first condition gets WHERE and later ones AND, judged by whether the text so far
    // contains WHERE. DriversOnly with onlyActive thus gives WHERE, the driver test, AND, the
    // active test. Conditions that contain OR need their own brackets, or the joining AND would
    // bind to only one part.
    const auto condition = [&lines](const QString &text) {
        lines << (lines.join(QLatin1Char('\n')).contains(QLatin1String("WHERE")) ? QStringLiteral("AND")
                                                                                 : QStringLiteral("WHERE"));
        lines << text;
    };
    switch (filter) {
    case DriverFilter::DriversOnly:
        condition(QStringLiteral(" (VOZAC<>0 AND NOT VOZAC IS NULL)"));
        break;
    case DriverFilter::NonDrivers:
        condition(QStringLiteral("(VOZAC=0 OR VOZAC IS NULL)"));
        break;
    case DriverFilter::ActiveEmployees:
        condition(QStringLiteral("( AKTIVNOALL<>0 OR AKTIVNOALL IS NULL)"));
        break;
    case DriverFilter::ActiveDrivers:
        // A NULL VOZAC needs no test of its own here: NULL<>0 is not true, so the row drops out.
        condition(QStringLiteral("( (AKTIVNOALL<>0 OR AKTIVNOALL IS NULL) AND (VOZAC<>0))"));
        break;
    case DriverFilter::Everyone:
        break;
    }
    if (onlyActive)
        condition(QStringLiteral("((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))"));
    lines << QStringLiteral("ORDER BY IMEPREZIME");
    return lines.join(QLatin1Char('\n'));
}

bool LoadDriver(TDataModule1 &data, int id, DriverRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM DJELATNICI WHERE IDDJ=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    // The record is left untouched when the employee is not there. This path closes and commits
    // too, so the scope does not end uncommitted.
    if (sql.eof()) {
        sql.close();
        scope.commit();
        return false;
    }
    // Read by name because SELECT * follows the table's column order, which the code does not fix.
    const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
    r.name = text("IMEPREZIME");
    r.givenNames = text("VIME");
    r.surname = text("VPRE");
    r.title = text("ZVANJE");
    r.jobTitle = text("RADNOMJESTO");
    r.driver = sql.fieldByName(QStringLiteral("VOZAC")).asInteger() != 0;
    // Kept as a field so NULL can be told from 0: NULL and any non-zero value mean active, only 0
    // means inactive.
    const fb::Field active = sql.fieldByName(QStringLiteral("AKTIVNOALL"));
    r.active = active.isNull() || active.asInteger() != 0;
    r.note = text("NAPOMENA");
    r.idCard = text("OSOBNA");
    r.address = text("ADRESA");
    r.contact = text("KONTAKT");
    r.registryNumber = WholeNumberText(text("MBR").trimmed());
    r.type = sql.fieldByName(QStringLiteral("TIP")).asInteger();
    r.typeText = text("TIPS");
    // NULL is read as -1, "none". SaveDriver writes that -1 back as a number, and it loads as -1
    // again.
    const fb::Field employment = sql.fieldByName(QStringLiteral("ZAP"));
    r.employment = employment.isNull() ? -1 : employment.asInteger();
    r.employedFrom = sql.fieldByName(QStringLiteral("ZAPOD")).asDate();
    r.birthDate = sql.fieldByName(QStringLiteral("DATROD")).asDate();
    r.licence = text("VOZACKA");
    r.passport = text("PUTOVNICA");
    r.oib = text("OIB");
    r.card = text("KARTICA");
    // As stored: the job-title rule is the editor's, for a title the user changes.
    r.signsAttestations = sql.fieldByName(QStringLiteral("POT")).asInteger() == 1;
    sql.close();
    scope.commit();
    return true;
}

SaveResult SaveDriver(TDataModule1 &data, int id, const DriverRecord &r)
{
    SaveResult result;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // The key is drawn before the insert, so it can be bound as :ID and returned in the result
        // without reading the row back.
        if (id == -1) {
            id = fb::NextId(sql, "GEN_DJELATNICI_ID");
            sql.setSql(QStringLiteral(
                "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,ZVANJE,RADNOMJESTO,VOZAC,AKTIVNOALL,NAPOMENA,OSOBNA,"
                "ADRESA,KONTAKT,MBR,TIP,TIPS,ZAP,\n"
                "VOZACKA, PUTOVNICA, ZAPOD, DATROD,OIB,KARTICA,POT)\n"
                "VALUES "
                "(:ID,:IME,:VIME,:VPRE,:ZV,:RM,:VO,:AK,:NAP,:OS,:ADR,:KON,:MBR,:TIP,:TPS,:ZAP,:VOZ,:PUT,:ZOD,:ROD,"
                ":OIB,:KAR,:POT)"));
        } else {
            // Uses the same parameter names as the INSERT, so the one block of bindings below
            // serves both. A new column has to go into both statements, the bindings and
            // LoadDriver.
            sql.setSql(QStringLiteral("UPDATE DJELATNICI SET IMEPREZIME=:IME,ZVANJE=:ZV,RADNOMJESTO=:RM,VOZAC=:VO,\n"
                                      " NAPOMENA=:NAP,OSOBNA=:OS,ADRESA=:ADR,KONTAKT=:KON,AKTIVNOALL=:AK,MBR=:MBR,TIP=:"
                                      "TIP,TIPS=:TPS,ZAP=:ZAP,\n"
                                      " VOZACKA=:VOZ,PUTOVNICA=:PUT, "
                                      "VIME=:VIME,VPRE=:VPRE,ZAPOD=:ZOD,DATROD=:ROD,OIB=:OIB,KARTICA=:KAR,POT=:POT\n"
                                      " WHERE IDDJ=:ID"));
        }
        const auto str = [&sql](const char *name, const QString &value) {
            sql.param(QString::fromLatin1(name)).setString(value);
        };
        sql.param(QStringLiteral("ID")).setInteger(id);
        str("IME", r.name);
        str("VIME", r.givenNames);
        str("VPRE", r.surname);
        str("ZV", r.title);
        str("RM", r.jobTitle);
        sql.param(QStringLiteral("VO")).setInteger(r.driver ? 1 : 0);
        sql.param(QStringLiteral("AK")).setInteger(r.active ? 1 : 0);
        str("NAP", r.note);
        str("OS", r.idCard);
        str("ADR", r.address);
        str("KON", r.contact);
        sql.param(QStringLiteral("MBR")).setInteger(WholeNumber(r.registryNumber));
        sql.param(QStringLiteral("TIP")).setInteger(r.type);
        str("TPS", r.typeText);
        sql.param(QStringLiteral("ZAP")).setInteger(r.employment);
        str("VOZ", r.licence);
        str("PUT", r.passport);
        sql.param(QStringLiteral("ZOD")).setDate(r.employedFrom);
        sql.param(QStringLiteral("ROD")).setDate(r.birthDate);
        str("OIB", r.oib);
        str("KAR", r.card);
        sql.param(QStringLiteral("POT")).setInteger(r.signsAttestations ? 1 : 0);
        sql.execute();
        // Committing inside the try means a failure at commit is reported like a failed statement.
        // The scope is already gone when the handler runs.
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = SaveFailedMessage(e.message());
        return result;
    }
    // Sent only after the commit, so a listener that reads the register again finds the saved row.
    emit changes().driversChanged();
    result.ok = result.written = true;
    result.id = id;
    return result;
}

QString CardHolderName(TDataModule1 &data, const QString &card, int id)
{
    // Without this test a blank number would match any other employee whose card is stored as
    // blank.
    if (card.trimmed().isEmpty())
        return {};
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // Both sides are trimmed, so stored or typed padding does not hide a match. When several
    // employees share the number, the lowest IDDJ is named.
    sql.setSql(QStringLiteral("SELECT FIRST 1 IMEPREZIME FROM DJELATNICI WHERE TRIM(KARTICA)=:KAR AND IDDJ<>:ID "
                              "ORDER BY IDDJ"));
    sql.param(QStringLiteral("KAR")).setString(card.trimmed());
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    const QString name = found ? sql.field(0).asString().trimmed() : QString();
    sql.close();
    scope.commit();
    // An empty result tells the caller that nobody else has the card, so a holder with a blank
    // name gets a substitute text.
    return found && name.isEmpty() ? QStringLiteral("djelatnik bez imena") : name;
}

void DeleteDriver(TDataModule1 &data, int id)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // Links go before the employee they refer to, and both deletes share one commit. A database
    // error passes on to the caller, and then no change is announced.
    for (const char *text : {"DELETE FROM GRVOZACI WHERE IDVOZAC=:ID", "DELETE FROM DJELATNICI WHERE IDDJ=:ID"}) {
        sql.setSql(QString::fromLatin1(text));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
    }
    scope.commit();
    emit changes().driversChanged();
}

bool JobTitleMakesDriver(const QString &jobTitle)
{
    // The whole title must match: " vozač " becomes "VOZAČ" and counts, while "vozač autobusa"
    // does not.
    const QString folded = UpperCaseHr(jobTitle.trimmed());
    for (const char *name : {"VOZAC", "VOZAČ", "VOZACICA", "VOZAČICA"})
        if (folded == QString::fromUtf8(name))
            return true;
    return false;
}

bool JobTitleSignsAttestations(const QString &jobTitle)
{
    // Searches for a fragment anywhere in the title and stops before the last letter, so C and Č
    // both match. This is not the reverse of JobTitleMakesDriver: "vozač autobusa" is false in
    // both. An empty title gives true.
    return !UpperCaseHr(jobTitle).contains(QLatin1String("VOZA"));
}

} // namespace registers
