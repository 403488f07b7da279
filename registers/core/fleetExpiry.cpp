/*
 * Finds the vehicle records whose validity ends soon or has ended, flags them by date and by
 * odometer, marks them as done and formats them for display. ExpirySettingsFrom supplies the
 * limits that both scans need. Each scan narrows the rows in SQL with one wide date limit, builds
 * items through itemFrom and then applies the exact limit per kind with listed. ScanDueItems adds
 * the odometers afterwards from two grouped queries, while ScanDueItemsPerVehicle reads them with
 * each row.
 */
#include "registers/core/fleetExpiry.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/formats.h"
#include "registers/core/fleetRecords.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"

#include <QHash>

#include <algorithm>

namespace registers {

namespace {

// A setting read within its range: a hand-edited file may hold any integer, and dates are counted from it.
int setting(const settings::Values &values, settings::Setting key, int fallback, int highest)
{
    // Results are held within 0 and highest: a stored -5 becomes 0, and 99999 days becomes 3660.
    return std::clamp(settings::IntegerOrDefault(values.text(key), fallback), 0, highest);
}

constexpr int kMostDays = 3660;     // ten years ahead
constexpr int kMostKm = 10'000'000; // further than any vehicle runs

int maxListedDays(const ExpirySettings &s, int kind)
{
    // A negative kind means all kinds. The query then needs the widest of the three limits, and
    // listed cuts each row down to its own.
    if (kind >= 0)
        return s.listedDaysFor(kind);
    return std::max({s.daysDelta, s.daysService, s.daysOther});
}

// The window is inclusive and reaches both ways. With the odometer at 100000 and kmDelta 500, a
// nextKm from 99500 to 100500 is due; one passed by more than 500 no longer is.
void setDueByKm(DueItem &item, const ExpirySettings &s)
{
    // Without a next-service reading there is nothing to compare the odometer with.
    item.dueByKm =
        item.nextKm > 0 && item.vehicleKm - s.kmDelta <= item.nextKm && item.nextKm <= item.vehicleKm + s.kmDelta;
}

// Fills an item from a row of kItemColumns, read by position.
DueItem itemFrom(const fb::Statement &sql, const ExpirySettings &s, QDate today)
{
    // Positions 0 to 14 follow the select list, so both column constants must keep the same order
    // and count.
    DueItem item;
    item.kind = sql.field(0).asInteger();
    item.vehicleId = sql.field(1).asInteger();
    item.registration = sql.field(2).asString();
    item.make = sql.field(3).asString();
    item.id = sql.field(4).asInteger();
    item.subKind = sql.field(5).asInteger();
    item.date = sql.field(6).asDate();
    item.validFrom = sql.field(7).asDateTime();
    item.validTo = sql.field(8).asDateTime();
    item.km = sql.field(9).asDouble();
    item.nextKm = sql.field(10).asDouble();
    // Readings come from two tables, and the higher one counts. In ScanDueItems both are NULL at
    // this point and vehicleKm is set later.
    item.vehicleKm = std::max(sql.field(11).asDouble(), sql.field(12).asDouble());
    item.alert = sql.field(13).asInteger();
    item.shortNote = sql.field(14).asString();
    const QDate due = item.validTo.date();
    // Runs from today to the kind's own limit, both included: on 10 May with 7 days, 10 to 17 May.
    // An end date already passed is not flagged here.
    item.dueByDate = due >= today && due <= today.addDays(s.daysFor(item.kind));
    setDueByKm(item, s);
    return item;
}

bool listed(const DueItem &item, const ExpirySettings &s, QDate today)
{
    // There is no lower bound, so overdue items stay in the list although dueByDate is false for
    // them.
    return item.validTo.date() <= today.addDays(s.listedDaysFor(item.kind));
}

// Each subquery takes the highest reading of the row's own vehicle. The text ends in a line break
// so that the caller can append its WHERE.
const char *kItemColumns =
    "SELECT VEVID.TIP, VEVID.VOZILOID, VOZILO.OZNAKA, VOZILO.MARKAITIP, VEVID.IDEV, VEVID.PODTIP,\n"
    "VEVID.DATUM, VEVID.DOD, VEVID.DDO, VEVID.STANJEKM, VEVID.STANJEKM2,\n"
    "(SELECT MAX(KM2) FROM DUNOS WHERE IDVOZILO=VEVID.VOZILOID) AS ZKM,\n"
    "(SELECT MAX(KM2) FROM KVOZILO WHERE IDV=VEVID.VOZILOID) AS ZKM2, VEVID.ALERT, VEVID.OPIS2\n"
    "FROM VEVID LEFT JOIN VOZILO ON VOZILO.IDVOZ=VEVID.VOZILOID\n";

// The same columns without the odometer readings, which ScanDueItems takes once per vehicle: DUNOS has no index on
// the vehicle, so a reading per item would scan the stored days again for every item.
const char *kItemColumnsWithoutOdometers =
    "SELECT VEVID.TIP, VEVID.VOZILOID, VOZILO.OZNAKA, VOZILO.MARKAITIP, VEVID.IDEV, VEVID.PODTIP,\n"
    "VEVID.DATUM, VEVID.DOD, VEVID.DDO, VEVID.STANJEKM, VEVID.STANJEKM2,\n"
    "CAST(NULL AS NUMERIC(15,3)) AS ZKM, CAST(NULL AS NUMERIC(15,3)) AS ZKM2, VEVID.ALERT, VEVID.OPIS2\n"
    "FROM VEVID LEFT JOIN VOZILO ON VOZILO.IDVOZ=VEVID.VOZILOID\n";

// The highest reading per vehicle of one table, for the vehicles asked.
void addOdometers(TDataModule1 &data, const char *sql, QHash<int, double> &readings)
{
    fb::Statement q(data.DB, data.Read);
    q.setSql(QString::fromLatin1(sql));
    for (q.execute(); !q.eof(); q.next()) {
        // Vehicles not in the hash are skipped rather than added. Taking the maximum with the
        // value already there lets successive calls combine several tables.
        const auto found = readings.find(q.field(0).asInteger());
        if (found != readings.end())
            found.value() = std::max(found.value(), q.field(1).asDouble());
    }
    q.close();
}

} // namespace

int ExpirySettings::daysFor(int kind) const
{
    // Insurance, registration and any other kind fall back to the general daysDelta.
    return kind == ServiceKind ? daysService : kind == OtherItemKind ? daysOther : daysDelta;
}

// daysDelta acts as a minimum. With daysDelta 14 and daysService 7, a service is listed 14 days
// ahead but flagged by date only in the last 7.
int ExpirySettings::listedDaysFor(int kind) const { return std::max(daysDelta, daysFor(kind)); }

ExpirySettings ExpirySettingsFrom(const settings::Values &values)
{
    ExpirySettings s;
    using settings::Setting;
    s.daysDelta = setting(values, Setting::Signal_BrojDanaDelta, 7, kMostDays);
    s.daysService = setting(values, Setting::Signal_BrojDanaServis, 7, kMostDays);
    s.daysOther = setting(values, Setting::Signal_BrojDanaOstalo, 7, kMostDays);
    s.kmDelta = setting(values, Setting::Signal_BrojKmDelta, 500, kMostKm);
    return s;
}

std::vector<DueItem> ScanDueItems(TDataModule1 &data, int kind, const ExpirySettings &s, QDate today)
{
    std::vector<DueItem> items;
    // Only reads: the grids' read transaction, no commit of the write transaction.
    data.Read.ensureStarted();
    fb::Statement sql(data.DB, data.Read);
    QString text = QString::fromLatin1(kItemColumnsWithoutOdometers)
                   + QStringLiteral("WHERE VEVID.VOZILOID>0 AND VEVID.DDO IS NOT NULL AND VEVID.DDO<:LIMIT\n"
                                    "AND ((VOZILO.AKTIVNOALL IS NULL) OR (VOZILO.AKTIVNOALL=1))\n");
    if (kind >= 0)
        text += QStringLiteral("AND VEVID.TIP=:KIND\n");
    sql.setSql(text);
    // The SQL test is "less than", so the limit is one day further. With 7 days from 10 May it is
    // 18 May, and an end at any time on 17 May still passes.
    sql.param(QStringLiteral("LIMIT")).setDate(today.addDays(maxListedDays(s, kind) + 1));
    // Bound only when the text contains :KIND, under the same test that added it.
    if (kind >= 0)
        sql.param(QStringLiteral("KIND")).setInteger(kind);
    for (sql.execute(); !sql.eof(); sql.next()) {
        DueItem item = itemFrom(sql, s, today);
        if (listed(item, s, today))
            items.push_back(std::move(item));
    }
    sql.close();
    // With nothing listed, the two odometer queries over the whole tables are spared.
    if (items.empty())
        return items;
    // By vehicle, then record: sorted here, where it costs a fraction of the engine's sort.
    std::sort(items.begin(), items.end(), [](const DueItem &a, const DueItem &b) {
        return a.vehicleId != b.vehicleId ? a.vehicleId < b.vehicleId : a.id < b.id;
    });

    QHash<int, double> odometers; // 0 where nothing is recorded, as the readings' NULL
    // Every listed vehicle must be entered before addOdometers runs, since that only updates
    // existing keys. Several items of one vehicle just set the same 0 again.
    for (const DueItem &item : items)
        odometers.insert(item.vehicleId, 0.0);
    addOdometers(data, "SELECT IDVOZILO, MAX(KM2) FROM DUNOS WHERE IDVOZILO>0 GROUP BY IDVOZILO", odometers);
    addOdometers(data, "SELECT IDV, MAX(KM2) FROM KVOZILO WHERE IDV>0 GROUP BY IDV", odometers);
    for (DueItem &item : items) {
        item.vehicleKm = odometers.value(item.vehicleId);
        // Has to be worked out again: itemFrom compared nextKm with an odometer that was not yet
        // read.
        setDueByKm(item, s);
    }
    return items;
}

// Lists due items with one query per vehicle instead of one for all, inside the write transaction.
// Items come grouped by vehicle in the order of the first query, and by IDEV within each.
std::vector<DueItem> ScanDueItemsPerVehicle(TDataModule1 &data, int kind, const ExpirySettings &s, QDate today)
{
    std::vector<DueItem> items;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement vehicles(data.DB, data.IBTransaction1);
    vehicles.setSql(
        QStringLiteral("SELECT DISTINCT VOZILOID FROM VEVID LEFT JOIN VOZILO ON VOZILO.IDVOZ=VEVID.VOZILOID\n"
                       "WHERE (VOZILO.AKTIVNOALL IS NULL) OR (VOZILO.AKTIVNOALL=1)"));
    // The ids are collected first, so the vehicle cursor is closed before the item queries start.
    // Ids of 0 or below name no vehicle and are left out.
    std::vector<int> ids;
    for (vehicles.execute(); !vehicles.eof(); vehicles.next())
        if (vehicles.field(0).asInteger() > 0)
            ids.push_back(vehicles.field(0).asInteger());
    vehicles.close();
    fb::Statement sql(data.DB, data.IBTransaction1);
    QString text = QString::fromLatin1(kItemColumns)
                   + QStringLiteral("WHERE VEVID.VOZILOID=:VID AND VEVID.DDO IS NOT NULL AND VEVID.DDO<:LIMIT\n");
    if (kind >= 0)
        text += QStringLiteral("AND VEVID.TIP=:KIND\n");
    text += QStringLiteral("ORDER BY VEVID.IDEV");
    sql.setSql(text);
    // The text is set once and only the parameters change, so the statement is closed after each
    // vehicle before it runs again.
    for (int id : ids) {
        sql.param(QStringLiteral("VID")).setInteger(id);
        sql.param(QStringLiteral("LIMIT")).setDate(today.addDays(maxListedDays(s, kind) + 1));
        if (kind >= 0)
            sql.param(QStringLiteral("KIND")).setInteger(kind);
        for (sql.execute(); !sql.eof(); sql.next()) {
            DueItem item = itemFrom(sql, s, today);
            if (listed(item, s, today))
                items.push_back(std::move(item));
        }
        sql.close();
    }
    scope.commit();
    return items;
}

int MarkDueItem(TDataModule1 &data, int id, DueMark mark, QDate today)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // Only the two dated marks write FINDATUM; Done and NotDone change ALERT and leave the stored
    // date as it is.
    switch (mark) {
    case DueMark::DoneToday:
    case DueMark::DoneYesterday:
        sql.setSql(QStringLiteral("UPDATE VEVID SET ALERT=1,FINDATUM=:D WHERE IDEV=:ID"));
        sql.param(QStringLiteral("D")).setDate(mark == DueMark::DoneToday ? today : today.addDays(-1));
        break;
    case DueMark::Done:
        sql.setSql(QStringLiteral("UPDATE VEVID SET ALERT=1 WHERE IDEV=:ID"));
        break;
    case DueMark::NotDone:
        sql.setSql(QStringLiteral("UPDATE VEVID SET ALERT=0 WHERE IDEV=:ID"));
        break;
    }
    // Bound after the switch because every variant has :ID, while :D exists only in the dated one.
    sql.param(QStringLiteral("ID")).setInteger(id);
    sql.execute();
    scope.commit();
    emit changes().fleetRecordsChanged();
    // Returns the ALERT value just written, so a caller can update its item without scanning
    // again.
    return mark == DueMark::NotDone ? 0 : 1;
}

QString DueItemText(const DueItem &item)
{
    switch (item.kind) {
    case ServiceKind:
        return QStringLiteral("Servis - ") + item.shortNote;
    case InsuranceKind:
        return QStringLiteral("Osiguranje [") + FleetSubKindText(InsuranceKind, item.subKind) + QLatin1Char(']');
    case RegistrationKind:
        return QStringLiteral("Registracija [") + FleetSubKindText(RegistrationKind, item.subKind) + QLatin1Char(']');
    case OtherItemKind:
        // For this kind subKind is a number of months, shown as it is: 6 gives "[6 mjeseci]" after
        // the note.
        return item.shortNote + QStringLiteral(" [") + QString::number(item.subKind) + QStringLiteral(" mjeseci]");
    default:
        return QString();
    }
}

QString DueDateText(const DueItem &item)
{
    return item.validFrom.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-')
           + item.validTo.toString(QStringLiteral("dd.MM.yyyy"));
}

QString DueKmText(const DueItem &item)
{
    // A reading of 0 counts as not entered and is left out. With only nextKm set, the text is just
    // the bracketed part; with neither, it is empty.
    QString t;
    if (item.km != 0)
        t = FormatAmountZero(text::formatFloat(item.km));
    if (item.nextKm != 0)
        t += QLatin1Char('[') + FormatAmountZero(text::formatFloat(item.nextKm)) + QLatin1Char(']');
    return t;
}

// Unlike the item's own readings, an odometer of 0 is still passed to the formatter.
QString DueVehicleKmText(const DueItem &item) { return FormatAmountZero(text::formatFloat(item.vehicleKm)); }

} // namespace registers
