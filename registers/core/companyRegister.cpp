/*
 * Reads and writes the company table and its two link tables, each operation in a write scope of
 * its own on the shared IBTransaction1. The lists go through selectItems(), which turns rows into
 * "||" lines, and are then sorted; linkTable() lets Link() and Unlink() serve both kinds with one
 * SQL text. Changes are committed first and announced with companiesChanged() after that, so that
 * a listener reading the tables again finds the new state. SaveCompany() turns an fb::Error into a
 * message; the other functions let it pass to the caller.
 */
#include "registers/core/companyRegister.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

namespace registers {

namespace {

// Table and column names cannot be bound as SQL parameters, so they are put into the text itself;
// they come from the constants below, not from input.
struct LinkTable {
    const char *table, *keyColumn;
};

LinkTable linkTable(LinkKind kind)
{
    return kind == LinkKind::Drivers ? LinkTable{"GRVOZACI", "IDVOZAC"} : LinkTable{"GRVOZILO", "IDV"};
}

// Rows of a SELECT as field lines, the values as the list windows show them.
QStringList selectItems(TDataModule1 &data, const QString &text, int companyId = -1)
{
    QStringList rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(text);
    // -1 stands for a query without :GR; a text that contains :GR needs another id.
    if (companyId != -1)
        sql.param(QStringLiteral("GR")).setInteger(companyId);
    // Fields follow the order of the SELECT's columns: "Alfa", "A1" and 7 become "Alfa||A1||7".
    // Changing a SELECT therefore moves the fields its readers count on. No rows give an empty
    // list.
    for (sql.execute(); !sql.eof(); sql.next()) {
        QStringList fields;
        for (int i = 0; i < sql.columnCount(); ++i)
            fields << sql.field(i).asString().trimmed();
        rows << fields.join(QStringLiteral("||"));
    }
    sql.close();
    scope.commit();
    return rows;
}

} // namespace

// When no row has this id, the result is false and r stays as it was.
bool LoadCompany(TDataModule1 &data, int id, CompanyRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM GRUPE WHERE IDGR=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        r.name = text("NAZIV");
        r.description = text("OPIS");
        r.address = text("ADRESA").trimmed();
        r.contact = text("KONTAKT").trimmed();
        // Held as text in the record, while SaveCompany() binds it as an integer through
        // WholeNumber().
        r.registryNumber = WholeNumberText(text("MBR").trimmed());
        r.oib = text("OIB");
        r.account = text("ZIRO");
        r.foreignAccount = text("DEVIZNI");
        r.code = text("SIFRA");
        r.phone = text("TEL");
        r.fax = text("FAKS");
        r.mail = text("MAIL");
        r.postcode = text("POSTA");
        r.city = text("GRAD");
        r.accountingPlace = text("MJESTOBR");
        r.signingPlace = text("MJESTOPOT");
        r.country = text("DRZAVA2");
        r.type = sql.fieldByName(QStringLiteral("TTIP")).asInteger();
        r.card = text("KARTICA");
    }
    sql.close();
    scope.commit();
    return found;
}

// An id of -1 inserts a new company, another id updates that company. Both SQL texts use the same
// parameter names, so one run of bindings fills either. A new column has to go into both texts,
// the bindings and LoadCompany().
SaveResult SaveCompany(TDataModule1 &data, int id, const CompanyRecord &r)
{
    SaveResult result;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        if (id == -1) {
            // The key is fetched ahead of the INSERT so that it can be bound as :ID and handed
            // back in result.id. NextId() is given the same statement, so it runs before the
            // INSERT text is set.
            id = fb::NextId(sql, "GEN_GRUPE_ID");
            sql.setSql(QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV,OPIS,ADRESA,KONTAKT,MBR,OIB,ZIRO,DEVIZNI,SIFRA,\n"
                                      " TEL,FAKS,MAIL,POSTA,GRAD,MJESTOBR,MJESTOPOT,DRZAVA2,TTIP,KARTICA)\n"
                                      "VALUES (:ID,:IME,:NAP,:ADR,:KON,:MBR,:OIB,:ZIR,:DEV,:SIF,\n"
                                      " :TEL,:FAX,:MAIL,:POSTA,:GRAD,:OBRACUN,:POTPIS,:DRZAVA,:TT,:KART)"));
        } else {
            sql.setSql(QStringLiteral("UPDATE GRUPE SET NAZIV=:IME,OPIS=:NAP,ADRESA=:ADR,KONTAKT=:KON,\n"
                                      "MBR=:MBR,OIB=:OIB,ZIRO=:ZIR,DEVIZNI=:DEV,SIFRA=:SIF,\n"
                                      "TEL=:TEL,FAKS=:FAX,MAIL=:MAIL,POSTA=:POSTA,GRAD=:GRAD,MJESTOBR=:OBRACUN,\n"
                                      "MJESTOPOT=:POTPIS,DRZAVA2=:DRZAVA,TTIP=:TT,KARTICA=:KART\n"
                                      " WHERE IDGR=:ID"));
        }
        const auto str = [&sql](const char *name, const QString &value) {
            sql.param(QString::fromLatin1(name)).setString(value);
        };
        sql.param(QStringLiteral("ID")).setInteger(id);
        str("IME", r.name);
        str("NAP", r.description);
        str("ADR", r.address);
        str("KON", r.contact);
        sql.param(QStringLiteral("MBR")).setInteger(WholeNumber(r.registryNumber));
        str("OIB", r.oib);
        str("ZIR", r.account);
        str("DEV", r.foreignAccount);
        str("SIF", r.code);
        str("TEL", r.phone);
        str("FAX", r.fax);
        str("MAIL", r.mail);
        str("POSTA", r.postcode);
        str("GRAD", r.city);
        str("OBRACUN", r.accountingPlace);
        str("POTPIS", r.signingPlace);
        str("DRZAVA", r.country);
        sql.param(QStringLiteral("TT")).setInteger(r.type);
        str("KART", r.card);
        sql.execute();
        scope.commit();
    } catch (const fb::Error &e) {
        // Returning here skips the flags and the signal below, so a failed save is not announced.
        result.message = QStringLiteral("Greska u izvodenju!\n") + e.message();
        return result;
    }
    result.ok = result.written = true;
    result.id = id;
    emit changes().companiesChanged();
    return result;
}

void DeleteCompany(TDataModule1 &data, int id)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The parameter is set anew for each text, as setSql() replaces the statement. The drivers and
    // vehicles themselves stay; their links to the company go.
    for (const char *text : {"DELETE FROM GRUPE WHERE IDGR=:ID", "DELETE FROM GRVOZACI WHERE IDGR=:ID",
                             "DELETE FROM GRVOZILO WHERE IDGR=:ID"}) {
        sql.setSql(QString::fromLatin1(text));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
    }
    scope.commit();
    emit changes().companiesChanged();
}

// Names the user reads are listed in Croatian order, not the database's byte order.
QStringList CompanyItems(TDataModule1 &data)
{
    QStringList rows = selectItems(data, QStringLiteral("SELECT NAZIV,SIFRA,IDGR FROM GRUPE ORDER BY NAZIV,IDGR"));
    SortRowsCroatian(rows, {1});
    return rows;
}

QStringList LinkableItems(TDataModule1 &data, LinkKind kind)
{
    // ORDER BY 1 means the first selected column, here OZNAKA.
    QStringList rows =
        selectItems(data, kind == LinkKind::Drivers
                              ? QStringLiteral("SELECT IMEPREZIME,OIB,IDDJ FROM DJELATNICI ORDER BY IMEPREZIME")
                              : QStringLiteral("SELECT OZNAKA,MARKAITIP,IDVOZ FROM VOZILO ORDER BY 1"));
    SortRowsCroatian(rows, {1});
    return rows;
}

QStringList LinkItems(TDataModule1 &data, LinkKind kind, int companyId)
{
    // The LEFT JOIN keeps a link whose driver or vehicle no longer exists, where an inner join
    // would hide it: "||7||12" is such a row, for company 7 and key 12.
    QStringList rows = selectItems(
        data,
        kind == LinkKind::Drivers
            ? QStringLiteral("SELECT DJELATNICI.IMEPREZIME,IDGR,IDVOZAC FROM GRVOZACI LEFT JOIN DJELATNICI ON "
                             "DJELATNICI.IDDJ=IDVOZAC WHERE IDGR=:GR ORDER BY IMEPREZIME")
            : QStringLiteral("SELECT VOZILO.OZNAKA,IDGR,IDV FROM GRVOZILO LEFT JOIN VOZILO ON VOZILO.IDVOZ=IDV WHERE "
                             "IDGR=:GR ORDER BY OZNAKA"),
        companyId);
    SortRowsCroatian(rows, {1});
    return rows;
}

// Counts the pair first and inserts it when there is none, both in one scope. For Drivers the
// first text becomes SELECT COUNT(*) FROM GRVOZACI WHERE IDGR=:GR AND IDVOZAC=:ID.
bool Link(TDataModule1 &data, LinkKind kind, int companyId, int key)
{
    const LinkTable t = linkTable(kind);
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDGR=:GR AND %2=:ID")
                   .arg(QLatin1String(t.table), QLatin1String(t.keyColumn)));
    sql.param(QStringLiteral("GR")).setInteger(companyId);
    sql.param(QStringLiteral("ID")).setInteger(key);
    sql.execute();
    // COUNT(*) gives one row even when nothing matches, so the field can be read without an eof()
    // test.
    const bool linked = sql.field(0).asInteger() > 0;
    sql.close();
    if (!linked) {
        sql.setSql(QStringLiteral("INSERT INTO %1 (IDGR,%2) VALUES (:GR,:ID)")
                       .arg(QLatin1String(t.table), QLatin1String(t.keyColumn)));
        sql.param(QStringLiteral("GR")).setInteger(companyId);
        sql.param(QStringLiteral("ID")).setInteger(key);
        sql.execute();
    }
    scope.commit();
    // A pair that was already linked changes nothing, so no window is told to reload.
    if (!linked)
        emit changes().companiesChanged();
    return !linked;
}

// Removes the pair from the link table alone; the company and the driver or vehicle stay. The
// signal is sent even when the pair was not linked and nothing was deleted.
void Unlink(TDataModule1 &data, LinkKind kind, int companyId, int key)
{
    const LinkTable t = linkTable(kind);
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("DELETE FROM %1 WHERE IDGR=:GR AND %2=:ID")
                   .arg(QLatin1String(t.table), QLatin1String(t.keyColumn)));
    sql.param(QStringLiteral("GR")).setInteger(companyId);
    sql.param(QStringLiteral("ID")).setInteger(key);
    sql.execute();
    scope.commit();
    emit changes().companiesChanged();
}

} // namespace registers
