/*
 * Reads and writes the country and place lists and converts the texts their editors use: country
 * entries, coordinates and filter texts. The functions that touch the database hand a lambda to
 * inWriteTransaction, which runs it on the data module's shared IBSQL1, closes that statement,
 * commits and then emits referenceListsChanged. As they share one statement, a lambda has to
 * finish with one query's fields before it sets the next SQL. A place stores its country as text,
 * code and id together, which SavePlace takes from one editor entry through ParseCountryEntry.
 */
#include "shell/core/referenceData.h"

#include "platform/fb/fbWriteScope.h"
#include "platform/text/formats.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/globalSearch.h"

namespace reference {

namespace {

const QString kFieldSeparator = QStringLiteral("||");

// Runs body as one write scope on IBTransaction1.
template <typename Body>
void inWriteTransaction(TDataModule1 &data, Body &&body)
{
    {
        // The inner block ends the scope before the signal goes out, so a listener that reads the
        // lists again finds committed data. If body throws, neither the commit nor the signal is
        // reached.
        fb::WriteScope scope(data.IBTransaction1);
        body();
        data.IBSQL1.close();
        scope.commit();
    }
    emit changes().referenceListsChanged();
}

} // namespace

QString TableName(Table table)
{
    return table == Table::Country ? QStringLiteral("DEFSTATE") : QStringLiteral("DEFPLACE");
}

QString CountryEntry(const QString &countryRow)
{
    // GetField counts from 1, so 2, 4 and 1 are NAZIV, CCODE and ID. A row
    // "7||Hrvatska||Croatia||HR||..." gives "Hrvatska|HR||7".
    return GetField(countryRow, 2) + QLatin1Char('|') + GetField(countryRow, 4) + kFieldSeparator
           + GetField(countryRow, 1);
}

CountryChoice ParseCountryEntry(const QString &entry)
{
    CountryChoice choice;
    // Searching from the end matters when the code is empty: "Hrvatska|||7" splits at the last
    // "||" into "Hrvatska|" and 7, while the first "||" would leave "|7", which is no id.
    const qsizetype split = entry.lastIndexOf(kFieldSeparator);
    choice.nameAndCode = split < 0 ? entry : entry.left(split);
    if (split >= 0)
        choice.id = text::parseIntegerDef(entry.mid(split + kFieldSeparator.size()), -1);
    const qsizetype bar = choice.nameAndCode.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        choice.code = choice.nameAndCode.mid(bar + 1);
    return choice;
}

bool ParseCoordinate(const QString &text, double &value)
{
    QString t = text.trimmed();
    double sign = 1;
    // The sign is taken off first because the character check below accepts digits and separators
    // only. Spaces after it are allowed, so "- 15,5" gives -15.5, but a sign alone is refused.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sign = t.startsWith(QLatin1Char('-')) ? -1 : 1;
        t = t.mid(1).trimmed();
        if (t.isEmpty())
            return false;
    }
    for (QChar c : t)
        if (!(c >= u'0' && c <= u'9') && c != u',' && c != u'.')
            return false;
    // Digits with at most one decimal separator: "45.815.5" or "1,2,3" is no coordinate.
    const qsizetype separators = t.count(QLatin1Char(',')) + t.count(QLatin1Char('.'));
    // The second test refuses a lone "," or ".", where the one separator is the whole text. Empty
    // text passes and goes on to ParseDecimal. On each false return, value keeps what the caller
    // had in it.
    if (separators > 1 || (!t.isEmpty() && separators == t.size()))
        return false;
    value = sign * ParseDecimal(t);
    // "-0" gives -1 * 0, a negative zero that compares equal to 0, so this assignment replaces it
    // with a plain zero.
    if (value == 0)
        value = 0; // no "-0"
    return true;
}

QString LatLongText(double latitude, double longitude)
{
    return text::formatFloat(latitude) + QLatin1Char(',') + text::formatFloat(longitude);
}

void SaveCountry(TDataModule1 &data, int id, const CountryRecord &record)
{
    inWriteTransaction(data, [&] {
        fb::Statement &sql = data.IBSQL1;
        if (id == -1)
            sql.setSql(QStringLiteral("INSERT INTO DEFSTATE (NAZIV,NAME,CCODE,TAHOCCID,AKT)\n"
                                      "VALUES (:N,:N2,:CC,:TID,:AK)"));
        else
            sql.setSql(QStringLiteral("UPDATE DEFSTATE SET NAZIV=:N,NAME=:N2,CCODE=:CC,TAHOCCID=:TID,AKT=:AK\n"
                                      "WHERE ID=:ID"));
        sql.param(QStringLiteral("N")).setString(record.name);
        sql.param(QStringLiteral("N2")).setString(record.internationalName);
        sql.param(QStringLiteral("CC")).setString(record.code);
        // A tahoId that is empty or no integer is stored as 0, not refused.
        sql.param(QStringLiteral("TID")).setInteger(text::parseIntegerDef(record.tahoId.trimmed(), 0));
        sql.param(QStringLiteral("AK")).setInteger(record.active ? 1 : 0);
        if (id != -1)
            sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
    });
}

int SavePlace(TDataModule1 &data, int id, const PlaceRecord &record)
{
    int savedId = id;
    inWriteTransaction(data, [&] {
        fb::Statement &sql = data.IBSQL1;
        if (id == -1) {
            // NextId works on the same statement, so it has to run before setSql puts the INSERT
            // there. The id is fetched beforehand so that it can be both bound as NID and
            // returned.
            savedId = fb::NextId(sql, "DEFPLACE_ID_GEN");
            sql.setSql(
                QStringLiteral("INSERT INTO DEFPLACE (ID,NAZIV,GCOUNTRY,CCODE,CCID,GLATLONG,GLAT,GLONG,GPOST,AKT)\n"
                               "VALUES (:NID,:N,:GC,:CC,:CID,:GG,:LAT,:LONG,:POSTA,:AK)"));
            sql.param(QStringLiteral("NID")).setInteger(savedId);
        } else {
            sql.setSql(QStringLiteral("UPDATE DEFPLACE SET NAZIV=:N, GCOUNTRY=:GC,CCODE=:CC,CCID=:CID,GLATLONG=:GG,"
                                      "GLAT=:LAT,GLONG=:LONG,GPOST=:POSTA,AKT=:AK\nWHERE ID=:ID"));
            sql.param(QStringLiteral("ID")).setInteger(id);
        }
        // An entry without a readable id gives -1, which is stored in CCID as it is. LoadPlace
        // also turns a null CCID into -1, so both read back alike.
        const CountryChoice country = ParseCountryEntry(record.countryEntry);
        sql.param(QStringLiteral("N")).setString(record.name);
        sql.param(QStringLiteral("GC")).setString(country.nameAndCode);
        sql.param(QStringLiteral("CC")).setString(country.code);
        sql.param(QStringLiteral("CID")).setInteger(country.id);
        // GLATLONG repeats GLAT and GLONG as text; all three are written from the same two
        // numbers, so a change to one column has to be made in the others too.
        sql.param(QStringLiteral("GG")).setString(LatLongText(record.latitude, record.longitude));
        sql.param(QStringLiteral("LAT")).setDouble(record.latitude);
        sql.param(QStringLiteral("LONG")).setDouble(record.longitude);
        sql.param(QStringLiteral("POSTA")).setString(record.postalCode);
        sql.param(QStringLiteral("AK")).setInteger(record.active ? 1 : 0);
        sql.execute();
    });
    return savedId;
}

bool LoadCountry(TDataModule1 &data, int id, CountryRecord &record)
{
    bool found = false;
    inWriteTransaction(data, [&] {
        fb::Statement &sql = data.IBSQL1;
        sql.setSql(QStringLiteral("SELECT * FROM DEFSTATE WHERE ID=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        // This return leaves only the lambda: the statement is still closed and the scope
        // committed, found stays false and record keeps its earlier contents.
        if (sql.eof())
            return;
        found = true;
        record.name = sql.fieldByName(QStringLiteral("NAZIV")).asString();
        record.internationalName = sql.fieldByName(QStringLiteral("NAME")).asString();
        record.code = sql.fieldByName(QStringLiteral("CCODE")).asString();
        record.tahoId = TDataModule1::QueryListText(sql.fieldByName(QStringLiteral("TAHOCCID")));
        record.active = sql.fieldByName(QStringLiteral("AKT")).asInteger() == 1;
    });
    return found;
}

bool LoadPlace(TDataModule1 &data, int id, PlaceRecord &record, int &countryId, QString &latitudeText,
               QString &longitudeText)
{
    bool found = false;
    inWriteTransaction(data, [&] {
        fb::Statement &sql = data.IBSQL1;
        sql.setSql(QStringLiteral("SELECT * FROM DEFPLACE WHERE ID=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        if (sql.eof())
            return;
        found = true;
        record.name = sql.fieldByName(QStringLiteral("NAZIV")).asString();
        record.postalCode = sql.fieldByName(QStringLiteral("GPOST")).asString();
        record.latitude = sql.fieldByName(QStringLiteral("GLAT")).asDouble();
        record.longitude = sql.fieldByName(QStringLiteral("GLONG")).asDouble();
        // The coordinates are read twice, as numbers for the record and as texts for the edit
        // fields.
        latitudeText = TDataModule1::QueryListText(sql.fieldByName(QStringLiteral("GLAT")));
        longitudeText = TDataModule1::QueryListText(sql.fieldByName(QStringLiteral("GLONG")));
        record.active = sql.fieldByName(QStringLiteral("AKT")).asInteger() == 1;
        countryId =
            sql.fieldByName(QStringLiteral("CCID")).isNull() ? -1 : sql.fieldByName(QStringLiteral("CCID")).asInteger();
    });
    return found;
}

void MarkDeleted(TDataModule1 &data, Table table, int id)
{
    inWriteTransaction(data, [&] {
        fb::Statement &sql = data.IBSQL1;
        // A table name cannot be bound as a parameter, so it is joined into the SQL; TableName
        // yields one of two fixed names.
        sql.setSql(QStringLiteral("UPDATE ") + TableName(table) + QStringLiteral(" SET DEL=1 WHERE ID=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        data.WriteAuditLog(sql, TableName(table), QStringLiteral("D-DATA"), id);
    });
}

bool PlaceMatchesFilter(const QString &placeRow, const QString &text)
{
    const QString haystack =
        GetField(placeRow, 1) + QLatin1Char(' ') + GetField(placeRow, 9) + QLatin1Char(' ') + GetField(placeRow, 3);
    return search::SearchKey(haystack).contains(search::SearchKey(text));
}

// Text without a "|" comes back whole, as section 0 then covers all of it.
QString PlaceCountryName(const QString &placeRow) { return GetField(placeRow, 3).section(QLatin1Char('|'), 0, 0); }

} // namespace reference
