/*
 * Loads one manual day into a ManualDay, saves it back, and lists what a driver already has on a
 * date. The entry sits in UNOS, its days in DUNOS and their intervals in SATIUNOS. Saving checks
 * the fields and the grid before it opens the transaction, then writes entry and day, replaces the
 * intervals as a whole and announces the change after the commit. In memory -1 stands for "none"
 * where the tables hold NULL. Loader, save and date query each open their own write scope on
 * IBTransaction1.
 */
#include "dayrecords/core/manualEntryStore.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

#include <cmath>

namespace {

// Another window deleted the entry or the day while this one was open.
const QString kEntryGone = QStringLiteral("Unos više ne postoji u bazi: promjene nisu spremljene.");

// NULL becomes -1, the mark for "none" that bindOptionalInteger turns back into NULL, so an unset
// id survives a load and a save.
int intOrMinusOne(const fb::Field &f) { return f.isNull() ? -1 : f.asInteger(); }

void bindOptionalInteger(fb::Param p, int value)
{
    if (value == -1)
        p.setNull();
    else
        p.setInteger(value);
}

// A place without an id loses its text as well: both columns become NULL, so no text stays behind
// without the id it belongs to.
void bindPlace(fb::Statement &sql, const char *id, const char *text, int place, const QString &placeText)
{
    bindOptionalInteger(sql.param(QString::fromLatin1(id)), place);
    if (place == -1)
        sql.param(QString::fromLatin1(text)).setNull();
    else
        sql.param(QString::fromLatin1(text)).setString(placeText.left(60));
}

} // namespace

QString OdometerReadingText(const QString &stored)
{
    return ParseDecimal(stored) == 0 ? QString() : FormatAmountZero(stored);
}

// The LEFT JOIN keeps an entry that has no day yet: it loads with dayId -1 and no rows, and the
// result is true. Asking for a particular day filters on DUNOS.IDD, so a missing day gives false
// and leaves the caller's day untouched. Of several days, the first by date is read.
bool LoadManualDay(TDataModule1 &data, int entryId, int dayId, ManualDay &day)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    QString text = QStringLiteral("SELECT UNOS.*,DUNOS.* FROM UNOS LEFT JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS "
                                  "WHERE UNOS.IDUNOS=:IDU");
    if (dayId != -1)
        text += QStringLiteral(" AND DUNOS.IDD=:IDD");
    sql.setSql(text + QStringLiteral(" ORDER BY DUNOS.DATUM, DUNOS.IDD"));
    sql.param(QStringLiteral("IDU")).setInteger(entryId);
    if (dayId != -1)
        sql.param(QStringLiteral("IDD")).setInteger(dayId);
    sql.execute();
    if (sql.eof()) {
        scope.commit();
        return false;
    }
    const auto f = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)); };
    // Starts from defaults because rows are appended below; a ManualDay used before would
    // otherwise keep its old intervals.
    day = ManualDay();
    day.entryId = entryId;
    day.dayId = intOrMinusOne(f("IDD"));
    day.driverId = intOrMinusOne(f("IDVOZAC"));
    day.vehicleId = intOrMinusOne(f("IDVOZILO"));
    day.chartSheet = f("TIP").asInteger() == 0 && f("PODTIP").asInteger() == 1 && !f("PODTIP").isNull();
    day.entered = f("DV").asDateTime();
    day.startKm = OdometerReadingText(f("KM1").asDecimalText(u','));
    day.endKm = OdometerReadingText(f("KM2").asDecimalText(u','));
    day.distance = OdometerReadingText(f("DKM").asDecimalText(u','));
    day.out = !f("O").isNull() && f("O").asInteger() == 1;
    day.date = f("DATUM").asDate();
    day.note = f("NAP").asString();
    day.placeIn = intOrMinusOne(f("MJIN"));
    day.placeOut = intOrMinusOne(f("MJOUT"));
    day.placeInText = f("MJINS").asString();
    day.placeOutText = f("MJOUTS").asString();
    day.entryNightFrom = f("NOD").asInteger();
    day.entryNightTo = f("NDO").asInteger();
    day.dayNightFrom = f("DNOD").asInteger();
    day.dayNightTo = f("DNDO").asInteger();
    // The editable window starts from the day's own night times, not the entry's. SaveManualDay
    // writes it back to both tables.
    day.nightFrom = day.dayNightFrom;
    day.nightTo = day.dayNightTo;
    sql.close();

    if (day.dayId != -1) {
        sql.setSql(QStringLiteral("SELECT * FROM SATIUNOS WHERE IDDUNOS=:IDD ORDER BY TOD"));
        sql.param(QStringLiteral("IDD")).setInteger(day.dayId);
        sql.execute();
        // Each row overwrites flags, so crew and coDriver are taken from the last interval;
        // SaveManualDay gives all intervals of a day the same value. A NULL SCP counts as
        // FlagManual, as does a day without rows.
        int flags = FlagManual;
        for (; !sql.eof(); sql.next()) {
            ActivityRow row;
            row.activity = f("TAKT").asInteger();
            const int from = f("TOD").asInteger(), to = f("TDO").asInteger();
            row.from = GridTimeText(from);
            row.to = GridTimeText(to);
            const double km = f("KM").asDouble();
            // The zero test comes before the rounding: 0 is shown blank, 12.5 as 13, and 0.4 as 0.
            row.km = km == 0 ? QString() : QString::number(std::llround(km));
            row.litres = FormatAmount(f("LIT").asDecimalText(u','));
            flags = row.flags = f("SCP").isNull() ? FlagManual : f("SCP").asInteger();
            row.vehicleId = intOrMinusOne(f("IDVOZILO"));
            day.rows << row;
        }
        day.crew = flags & FlagCrew;
        day.coDriver = flags & FlagCoDriver;
        sql.close();
    }
    scope.commit();
    return true;
}

// Each early return leaves ok false, sets a message for the user and keeps both result ids at -1,
// even when new ids were already drawn.
ManualSaveResult SaveManualDay(TDataModule1 &data, const ManualDay &day, int logonUserId)
{
    ManualSaveResult result;
    if (day.driverId == -1) {
        result.message = QStringLiteral("Nije definiran vozač!");
        return result;
    }
    if (day.vehicleId == -1) {
        result.message = QStringLiteral("Nije definirano vozilo!");
        return result;
    }
    if (!day.date.isValid()) {
        result.message = QStringLiteral("Nije definiran datum!");
        return result;
    }
    const ActivityGridResult grid = ReadActivityGrid(day.rows, day.nightFrom, day.nightTo);
    if (!grid.ok) {
        result.message = grid.message;
        return result;
    }
    const bool isNew = day.entryId == -1;
    int entryId = day.entryId, dayId = day.dayId;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        if (isNew)
            entryId = fb::NextId(sql, "GEN_UNOS_ID");
        // Entry and day are new independently of each other: entryId 7 with dayId -1 adds another
        // day to entry 7.
        const bool newDay = dayId == -1;
        if (newDay)
            dayId = fb::NextId(sql, "GEN_DUNOS_ID");

        if (isNew) {
            sql.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,NOD,NDO,IDI) "
                                      "VALUES (:IDU,:IDV,0,:NOD,:NDO,:IDI)"));
            sql.param(QStringLiteral("IDI")).setInteger(logonUserId);
        } else {
            // A chart sheet keeps its subtype; only the driver, kind and night window change.
            sql.setSql(QStringLiteral("UPDATE UNOS SET IDVOZAC=:IDV, TIP=0, NOD=:NOD,NDO=:NDO WHERE IDUNOS=:IDU"));
        }
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.param(QStringLiteral("IDV")).setInteger(day.driverId);
        sql.param(QStringLiteral("NOD")).setInteger(day.nightFrom);
        sql.param(QStringLiteral("NDO")).setInteger(day.nightTo);
        sql.execute();
        // Must come straight after execute(), while the count still belongs to this UPDATE and
        // before sql is passed on to WriteAuditLog.
        if (!isNew && sql.rowsAffected() == 0) {
            result.message = kEntryGone; // leaving the scope uncommitted writes nothing
            return result;
        }
        data.WriteAuditLog(sql, QStringLiteral("UNOS"), isNew ? QStringLiteral("I-DATA") : QStringLiteral("U-DATA"),
                           entryId);

        sql.close();
        if (newDay)
            sql.setSql(QStringLiteral(
                "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2,DKM,IDVOZILO,S1,S2,S3,S4,S5,S6,NAP,N1,N2,DNOD,DNDO,O,"
                "MJIN,MJOUT,MJINS,MJOUTS) VALUES (:IDD,:IDU,:DATUM,:KM1,:KM2,:DKM,:IDV,:S1,:S2,:S3,:S4,:S5,:S6,:NAP,"
                ":N1,:N2,:NOD,:NDO,:O,:MJ1,:MJ2,:MJ1S,:MJ2S)"));
        else
            sql.setSql(QStringLiteral(
                "UPDATE DUNOS SET IDUNOS=:IDU,DATUM=:DATUM,KM1=:KM1,KM2=:KM2,DKM=:DKM,IDVOZILO=:IDV, S1=:S1,S2=:S2,"
                "S3=:S3,S4=:S4,S5=:S5,S6=:S6,NAP=:NAP,N1=:N1,N2=:N2,DNOD=:NOD,DNDO=:NDO,O=:O,MJIN=:MJ1,MJOUT=:MJ2,"
                "MJINS=:MJ1S,MJOUTS=:MJ2S WHERE IDD=:IDD"));
        sql.param(QStringLiteral("IDD")).setInteger(dayId);
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.param(QStringLiteral("DATUM")).setDateTime(QDateTime(day.date, QTime(0, 0)));
        sql.param(QStringLiteral("KM1")).setDouble(ParseDecimal(day.startKm));
        sql.param(QStringLiteral("KM2")).setDouble(ParseDecimal(day.endKm));
        sql.param(QStringLiteral("DKM")).setDouble(ParseDecimal(day.distance));
        sql.param(QStringLiteral("IDV")).setInteger(day.vehicleId);
        // The order is a contract: SumValues has to give at least eight numbers, S1 to S6 and then
        // N1 and N2, to match names.
        const QList<int> sums = SumValues(grid.sums);
        static const char *const names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
        for (int i = 0; i < 8; ++i)
            sql.param(QLatin1String(names[i])).setInteger(sums.at(i));
        sql.param(QStringLiteral("NAP")).setString(day.note);
        sql.param(QStringLiteral("NOD")).setInteger(day.nightFrom);
        sql.param(QStringLiteral("NDO")).setInteger(day.nightTo);
        // Stored as 1 or NULL, not 0; the loader reads NULL as false.
        bindOptionalInteger(sql.param(QStringLiteral("O")), day.out ? 1 : -1);
        bindPlace(sql, "MJ1", "MJ1S", day.placeIn, day.placeInText);
        bindPlace(sql, "MJ2", "MJ2S", day.placeOut, day.placeOutText);
        sql.execute();
        // By now the entry and its audit row are already written in this transaction; returning
        // without a commit drops them as well.
        if (!newDay && sql.rowsAffected() == 0) {
            result.message = kEntryGone;
            return result;
        }

        // The intervals are replaced, not compared, so rows removed in the editor disappear here.
        if (!newDay) {
            sql.setSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS=:IDD"));
            sql.param(QStringLiteral("IDD")).setInteger(dayId);
            sql.execute();
        }
        const int flags = FlagManual | (day.crew ? FlagCrew : 0) | (day.coDriver ? FlagCoDriver : 0);
        sql.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,KM,LIT,IDVOZILO,SCP,DT1,DT2,IDVOZAC,O) "
                                  "VALUES (:IDD,:TOD,:TDO,:TAKT,:KM,:LIT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:O)"));
        // Intervals are minutes from this midnight. On a day without a clock change, minute 450
        // adds 27000 seconds and gives 07:30, and minute 1440 falls on 00:00 of the next day.
        const QDateTime midnight(day.date, QTime(0, 0));
        for (const ActivityInterval &in : grid.intervals) {
            sql.param(QStringLiteral("IDD")).setInteger(dayId);
            sql.param(QStringLiteral("TOD")).setInteger(in.from);
            sql.param(QStringLiteral("TDO")).setInteger(in.to);
            sql.param(QStringLiteral("TAKT")).setInteger(in.activity);
            sql.param(QStringLiteral("KM")).setDouble(in.km);
            sql.param(QStringLiteral("LIT")).setDouble(in.litres);
            sql.param(QStringLiteral("IDV")).setInteger(day.vehicleId);
            sql.param(QStringLiteral("SCP")).setInteger(flags);
            sql.param(QStringLiteral("DT1")).setDateTime(midnight.addSecs(qint64(in.from) * 60));
            sql.param(QStringLiteral("DT2")).setDateTime(midnight.addSecs(qint64(in.to) * 60));
            sql.param(QStringLiteral("IDVOZ")).setInteger(day.driverId);
            bindOptionalInteger(sql.param(QStringLiteral("O")), day.out ? 1 : -1);
            sql.execute();
        }
        // Has to follow the inserts and precede the commit, so that the day's first and last
        // minutes fit the new intervals and are saved with them.
        UpdateDayAggregates(sql, {dayId});
        scope.commit();
    } catch (const fb::Error &e) {
        // The scope was destroyed uncommitted when the exception left the try block, so nothing of
        // the save remains. Other exception types pass through to the caller.
        result.message = QStringLiteral("Spremanje nije uspjelo:\n%1").arg(e.message());
        return result;
    }
    // Sent after the scope has ended, so a listener that reloads on this signal finds the
    // committed rows.
    emit changes().driverRecordsChanged(day.driverId);
    result.ok = true;
    result.entryId = entryId;
    result.dayId = dayId;
    return result;
}

// Gives one item per day row, so an entry with two days on that date appears twice, and the inner
// join leaves out entries without days. The range runs from 00:00 of the date up to but excluding
// 00:00 of the next, so a DATUM with a time of day still matches.
QList<ExistingEntry> ExistingEntriesOn(TDataModule1 &data, int driverId, QDate date)
{
    QList<ExistingEntry> list;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT UNOS.IDUNOS,DUNOS.IDD,UNOS.TIP,UNOS.PODTIP,DKM,S4 FROM UNOS JOIN DUNOS ON "
                              "DUNOS.IDUNOS=UNOS.IDUNOS WHERE UNOS.IDVOZAC=:V AND DUNOS.DATUM>=:D "
                              "AND DUNOS.DATUM<:DNEXT ORDER BY DUNOS.IDD"));
    sql.param(QStringLiteral("V")).setInteger(driverId);
    sql.param(QStringLiteral("D")).setDateTime(QDateTime(date, QTime(0, 0)));
    sql.param(QStringLiteral("DNEXT")).setDateTime(QDateTime(date.addDays(1), QTime(0, 0)));
    for (sql.execute(); !sql.eof(); sql.next()) {
        ExistingEntry e;
        e.entryId = sql.field(0).asInteger();
        e.dayId = sql.field(1).asInteger();
        e.type = sql.field(2).asInteger();
        e.subtype = sql.field(3).asInteger();
        e.caption = MinutesToHHMM(sql.field(5).asInteger()) + QStringLiteral(" vožnje, ")
                    + FormatAmountZero(sql.field(4).asDecimalText(u',')) + QStringLiteral(" km");
        list << e;
    }
    sql.close();
    scope.commit();
    return list;
}

// SortRowsCroatian orders the rows again after the query, so its order is the one the caller gets.
QStringList DriverRows(TDataModule1 &data, bool onlyActive)
{
    QStringList rows;
    data.QueryList(QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI WHERE (VOZAC=1) ")
                       + (onlyActive ? QStringLiteral("AND ((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))") : QString())
                       + QStringLiteral(" ORDER BY 1"),
                   QStringLiteral("||"), rows);
    SortRowsCroatian(rows, {1});
    return rows;
}

// Works like DriverRows, but the active test brings its own WHERE because no other condition
// precedes it.
QStringList VehicleRows(TDataModule1 &data, bool onlyActive)
{
    QStringList rows;
    data.QueryList(QStringLiteral("SELECT OZNAKA,IDVOZ FROM VOZILO ")
                       + (onlyActive ? QStringLiteral("WHERE ((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))") : QString())
                       + QStringLiteral(" ORDER BY 1"),
                   QStringLiteral("||"), rows);
    SortRowsCroatian(rows, {1});
    return rows;
}
