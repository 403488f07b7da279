/*
 * Reads, adds, changes and deletes the rows of KAZNADEF over the data module's connection and
 * transaction. Every function that runs SQL opens a write scope first and commits it as its last
 * database step. Loading lets fb::Error reach the caller, while saving and deleting catch it and
 * hand its text back in the result. Saving checks the typed text before the database is touched,
 * then binds one set of parameters for either INSERT or UPDATE.
 */
#include "inspections/core/kaznaDefStore.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

namespace inspections {

namespace {

// Spaces around the number are accepted; empty text, "12a" and "1.5" are not. On failure value
// becomes 0, so a caller has to test the result and not the number.
bool wholeNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString FineDefinitionListSql()
{
    // COALESCE treats a null NE like 0, so a row that was never marked comes out with AKTIVNOALL
    // 1.
    return QStringLiteral("SELECT ID,IDD,SCLAN,STAVAK,TOCKA,VEZA,TKO,OPISFULL,IZNOS,TKODEF,"
                          "CASE WHEN COALESCE(NE,0)=0 THEN 1 ELSE 0 END AS AKTIVNOALL FROM KAZNADEF ORDER BY IDD,ID");
}

bool LoadFineDefinitionRecord(TDataModule1 &data, int id, FineDefinitionRecord &r)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM KAZNADEF WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    const bool found = !sql.eof();
    // When no row is found the caller's record stays as it was.
    if (found) {
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        r.code = text("IDD");
        r.article = text("SCLAN");
        r.paragraph = text("STAVAK");
        r.point = text("TOCKA");
        r.link = text("VEZA");
        r.law = text("ZAKON");
        r.description = text("OPISFULL");
        // The amount becomes text with a decimal comma here; SaveFineDefinition turns the text
        // back into a number with ParseDecimal.
        r.amount = FormatAmount(sql.fieldByName(QStringLiteral("IZNOS")).asDecimalText(QLatin1Char(',')));
        r.currency = text("VALUTA");
        r.liable = sql.fieldByName(QStringLiteral("TKODEF")).asInteger();
    }
    sql.close();
    scope.commit();
    return found;
}

DefinitionSaveResult SaveFineDefinition(TDataModule1 &data, int id, const FineDefinitionRecord &r)
{
    DefinitionSaveResult result;
    result.id = id;
    int code = 0;
    if (!wholeNumber(r.code, code) || r.article.trimmed().isEmpty() || r.description.trimmed().isEmpty()) {
        result.message = QStringLiteral("Niste unijeli neophodne podatke - obavezan je unos šifre (broj), članka i "
                                        "opisa prekršaja!");
        return result;
    }
    // An empty paragraph skips the number check and is stored in STAVAK as -1.
    int paragraph = -1;
    if (!r.paragraph.trimmed().isEmpty() && !wholeNumber(r.paragraph, paragraph)) {
        result.message = QStringLiteral("Stavak mora biti cijeli broj!");
        return result;
    }
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        if (id == -1) {
            id = fb::NextId(sql, "KAZNAD_ID_GEN");
            // A new row starts with DEF 0. The UPDATE below names neither DEF nor NE, so a change
            // keeps both.
            sql.setSql(QStringLiteral(
                "INSERT INTO KAZNADEF (ID,IDD,CLAN,SCLAN,STAVAK,TOCKA,VEZA,ZAKON,TKO,TKODEF,KOPIS,OPIS,OPISFULL,"
                "IZNOS,VALUTA,DEF) VALUES (:ID,:IDD,:CLAN,:SCLAN,:STAVAK,:TOCKA,:VEZA,:ZAKON,:TKO,:TKODEF,:KOPIS,"
                ":OPIS,:OPISFULL,:IZNOS,:VALUTA,0)"));
        } else {
            sql.setSql(QStringLiteral(
                "UPDATE KAZNADEF SET IDD=:IDD,CLAN=:CLAN,SCLAN=:SCLAN,STAVAK=:STAVAK,TOCKA=:TOCKA,VEZA=:VEZA,"
                "ZAKON=:ZAKON,TKO=:TKO,TKODEF=:TKODEF,KOPIS=:KOPIS,OPIS=:OPIS,OPISFULL=:OPISFULL,IZNOS=:IZNOS,"
                "VALUTA=:VALUTA WHERE ID=:ID"));
        }
        // CLAN takes the article only when it is a plain number: "12" gives CLAN 12 and SCLAN
        // "12", while "12a" gives a null CLAN and SCLAN "12a".
        int article = 0;
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.param(QStringLiteral("IDD")).setInteger(code);
        if (wholeNumber(r.article, article))
            sql.param(QStringLiteral("CLAN")).setInteger(article);
        else
            sql.param(QStringLiteral("CLAN")).setNull();
        sql.param(QStringLiteral("SCLAN")).setString(r.article.trimmed().left(8));
        sql.param(QStringLiteral("STAVAK")).setInteger(paragraph);
        sql.param(QStringLiteral("TOCKA")).setString(r.point.trimmed().left(8));
        sql.param(QStringLiteral("VEZA")).setString(r.link.left(40));
        sql.param(QStringLiteral("ZAKON")).setString(r.law.left(40));
        sql.param(QStringLiteral("TKO")).setString(TDataModule1::PartyFlagsText(r.liable).left(20));
        sql.param(QStringLiteral("TKODEF")).setInteger(r.liable);
        // The description is stored three times: one of 400 characters puts 60 in KOPIS, 300 in
        // OPIS and all 400 in OPISFULL.
        sql.param(QStringLiteral("KOPIS")).setString(r.description.left(60));
        sql.param(QStringLiteral("OPIS")).setString(r.description.left(300));
        sql.param(QStringLiteral("OPISFULL")).setString(r.description);
        sql.param(QStringLiteral("IZNOS")).setDouble(ParseDecimal(r.amount));
        sql.param(QStringLiteral("VALUTA")).setString(r.currency.left(10));
        sql.execute();
        // An UPDATE whose row has meanwhile been deleted raises no error by itself. Throwing
        // before the commit sends it through the catch below, as a message to the user.
        if (sql.rowsAffected() == 0)
            throw fb::Error(QStringLiteral("Definicija kazne više ne postoji u evidenciji."));
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Spremanje nije uspjelo:\n") + e.message();
        return result;
    }
    result.ok = true;
    // For an added row id now holds the generated number. A failed save returns earlier, with the
    // ID the caller passed.
    result.id = id;
    return result;
}

// The number of deleted rows is not looked at, so an ID that no longer exists also ends with ok.
DefinitionSaveResult DeleteFineDefinition(TDataModule1 &data, int id)
{
    DefinitionSaveResult result;
    result.id = id;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        sql.setSql(QStringLiteral("DELETE FROM KAZNADEF WHERE ID=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Brisanje nije uspjelo:\n") + e.message();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace inspections
