/*
 * Loads one day of a driver's records for editing and writes the edited day back. LoadCardDay
 * joins the DUNOS day with its UNOS entry and its driver, then reads the SATIUNOS lines as grid
 * texts. The CardDay it fills is also the baseline for SaveCardDay, which needs it to see what was
 * edited, to keep the stored sums and to find the lines again. A save updates the day's own row
 * and then either replaces all its lines, updates the km and litres of single lines, or leaves the
 * lines alone. All writes of a save share one write scope, so they are committed together or not
 * at all.
 */
#include "dayrecords/core/cardDayStore.h"

#include "dayrecords/core/manualEntryStore.h"
#include "dayrecords/core/realTimeOrder.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <cmath>

QString EntryKindText(int type, int subtype)
{
    // Type 0 is a manual entry and type 1 an automatic one; any other type gives an empty text.
    // For type 1 the subtype counts from 1, so 1 adds "Vozačeva kartica", while 0 or 7 leaves
    // plain "Automatski".
    if (type == 0)
        return QStringLiteral("Ručni");
    if (type != 1)
        return QString();
    static const QStringList sources = {
        QStringLiteral("Vozačeva kartica"),    QStringLiteral("Kartica radionice"),
        QStringLiteral("Kontrolna kartica"),   QStringLiteral("Kartica tvrtke"),
        QStringLiteral("Kartica proizvođača"), QStringLiteral("Digitalni tahograf (uređaj u vozilu)")};
    QString text = QStringLiteral("Automatski");
    if (subtype >= 1 && subtype <= sources.size())
        text += QStringLiteral(" - ") + sources.at(subtype - 1);
    return text;
}

QString ZoneText(int zone)
{
    // The sign is kept apart from the number so that the padding applies to the digits alone: 2
    // gives "GMT+02", -1 gives "GMT-01" and 0 gives "GMT00".
    const QString sign = zone > 0 ? QStringLiteral("+") : zone < 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("GMT") + sign + QStringLiteral("%1").arg(std::abs(zone), 2, 10, QLatin1Char('0'));
}

bool LoadCardDay(TDataModule1 &data, int dayId, CardDay &day)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The LEFT JOINs keep a day whose entry or driver row is gone; an inner join would report such
    // a day as not found.
    sql.setSql(QStringLiteral("SELECT UNOS.*,DUNOS.*,DJELATNICI.IMEPREZIME FROM DUNOS LEFT JOIN UNOS ON "
                              "DUNOS.IDUNOS=UNOS.IDUNOS LEFT JOIN DJELATNICI ON DJELATNICI.IDDJ=IDVOZAC "
                              "WHERE DUNOS.IDD=:IDD"));
    sql.param(QStringLiteral("IDD")).setInteger(dayId);
    sql.execute();
    // The caller's day is not touched when the id is unknown; it is reset only after this test.
    if (sql.eof()) {
        scope.commit();
        return false;
    }
    // Reads the current row of whatever statement sql is running, so the same helper serves the
    // lines query further down. It must not be used for the day's columns once that statement is
    // closed.
    const auto f = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)); };
    // Starting from an empty day matters because storedSums, otherDates and rows are appended to;
    // loading into a used CardDay would otherwise pile them up.
    day = CardDay();
    day.entryId = f("IDUNOS").asInteger();
    day.dayId = dayId;
    day.driverId = f("IDVOZAC").isNull() ? -1 : f("IDVOZAC").asInteger();
    day.driverName = f("IMEPREZIME").asString();
    day.date = f("DATUM").asDate();
    day.startKm = OdometerReadingText(f("KM1").asDecimalText(u','));
    day.endKm = OdometerReadingText(f("KM2").asDecimalText(u','));
    day.distance = FormatAmountZero(f("DKM").asDecimalText(u','));
    day.loadedDistance = f("DKM").asDouble();
    day.note = f("NAP").asString();
    day.entered = f("DV").asDateTime();
    day.out = !f("O").isNull() && f("O").asInteger() == 1;
    day.fileName = f("FNAME").asString();
    day.kind = f("TIP").isNull() ? QString() : EntryKindText(f("TIP").asInteger(), f("PODTIP").asInteger());
    day.zone = ZoneText(f("GMT").asInteger());
    day.entryNightFrom = f("NOD").asInteger();
    day.entryNightTo = f("NDO").asInteger();
    day.nightFrom = f("DNOD").asInteger();
    day.nightTo = f("DNDO").asInteger();
    // SaveCardDay writes these sums back by position, so this order must stay the same as its
    // names[] table.
    for (const char *name : {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"})
        day.storedSums << f(name).asInteger();
    sql.close();

    // The other days of the same entry, oldest first. The cast compares whole dates, so a time
    // part in DATUM cannot bring the day itself into its own list.
    sql.setSql(QStringLiteral("SELECT DISTINCT DATUM FROM DUNOS WHERE IDUNOS=:IDU AND CAST(DATUM AS DATE)<>:DD "
                              "ORDER BY 1 ASC"));
    sql.param(QStringLiteral("IDU")).setInteger(day.entryId);
    sql.param(QStringLiteral("DD")).setDate(day.date);
    for (sql.execute(); !sql.eof(); sql.next())
        day.otherDates << sql.field(0).asDate().toString(QStringLiteral("dd.MM.yyyy."));
    sql.close();

    sql.setSql(QStringLiteral("SELECT SATIUNOS.*,VOZILO.OZNAKA FROM SATIUNOS LEFT JOIN VOZILO ON "
                              "VOZILO.IDVOZ=SATIUNOS.IDVOZILO WHERE IDDUNOS=:IDD ORDER BY SATIUNOS.TOD"));
    sql.param(QStringLiteral("IDD")).setInteger(dayId);
    std::vector<LineClock> clocks;
    for (sql.execute(); !sql.eof(); sql.next()) {
        ActivityRow row;
        row.activity = f("TAKT").asInteger();
        row.from = GridTimeText(f("TOD").asInteger());
        row.to = GridTimeText(f("TDO").asInteger());
        // The grid shows whole kilometres and leaves a zero blank: 12.6 becomes "13" and 0 becomes
        // an empty cell.
        const double km = f("KM").asDouble();
        row.km = km == 0 ? QString() : QString::number(std::llround(km));
        row.litres = FormatAmount(f("LIT").asDecimalText(u','));
        row.flags = f("SCP").asInteger();
        row.vehicleId = f("IDVOZILO").isNull() ? -1 : f("IDVOZILO").asInteger();
        row.vehicle = f("OZNAKA").asString();
        // Keeps a line without an offset apart from one at GMT 0, which the number alone could not
        // do; the save writes NULL or 0 accordingly.
        row.hasZone = !f("GMT").isNull();
        row.zone = f("GMT").asInteger();
        // One clock for each row, pushed in step with day.rows, since the order worked out from
        // the clocks is applied to the rows by position.
        clocks.push_back({f("TOD").asInteger(), row.zone, row.hasZone, f("TDO").asInteger()});
        day.rows << row;
    }
    sql.close();
    // A day of two offsets is listed in the order its lines happened: the hour of the earlier offset first.
    day.rows = InOrder(day.rows, RealTimeOrder(clocks));
    scope.commit();
    return true;
}

// Compares two lists line by line on activity, times, flags and vehicle. Km and litres are left
// out on purpose: KmOrLitresChanged covers them, and SaveCardDay can store them without rewriting
// the lines. Moving a line counts as a change, since position i is compared with position i.
bool ActivityListChanged(const QList<ActivityRow> &loaded, const QList<ActivityRow> &edited)
{
    if (loaded.size() != edited.size())
        return true;
    for (int i = 0; i < loaded.size(); ++i) {
        const ActivityRow &a = loaded.at(i), &b = edited.at(i);
        if (a.activity != b.activity || a.from != b.from || a.to != b.to || a.flags != b.flags
            || a.vehicle != b.vehicle)
            return true;
    }
    return false;
}

// Compares the typed texts, not the amounts, so "5" and "5,0" differ while blanks around a text do
// not count. The size test comes first because at(i) needs both lists to be equally long.
bool KmOrLitresChanged(const QList<ActivityRow> &loaded, const QList<ActivityRow> &edited)
{
    if (loaded.size() != edited.size())
        return true;
    for (int i = 0; i < loaded.size(); ++i)
        if (loaded.at(i).km.trimmed() != edited.at(i).km.trimmed()
            || loaded.at(i).litres.trimmed() != edited.at(i).litres.trimmed())
            return true;
    return false;
}

namespace {

// A line's typed km or litres; none (NULL) when nothing is typed.
void setAmount(fb::Statement &sql, const QString &name, const QString &typed, double value)
{
    // Nothing typed and a typed 0 are stored differently, NULL against 0. The text decides,
    // because the number alone could not tell them apart.
    if (typed.trimmed().isEmpty())
        sql.param(name).setNull();
    else
        sql.param(name).setDouble(value);
}

} // namespace

// Writes the edited day and returns ok, or a message for the user when the grid is not valid, the
// day is gone or the database reports an error. The given day must be the one LoadCardDay filled,
// as its rows, sums, night limits and ids are used here. Listeners are told only after a
// successful commit.
CardDaySaveResult SaveCardDay(TDataModule1 &data, const CardDay &day, const CardDaySave &save)
{
    CardDaySaveResult result;
    // The km and litres typed on lines of an unchanged list are stored on those lines alone.
    const bool amountsOnly =
        !save.rewriteIntervals && !ActivityListChanged(day.rows, save.rows) && KmOrLitresChanged(day.rows, save.rows);
    ActivityGridResult grid;
    // The grid is read before the transaction starts, so a line that cannot be read ends the save
    // with nothing written. When the lines are not to be stored the grid is not read, and its
    // contents must not be used.
    if (save.rewriteIntervals || amountsOnly) {
        grid = ReadActivityGrid(save.rows, day.nightFrom, day.nightTo);
        if (!grid.ok) {
            result.message = grid.message;
            return result;
        }
    }
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        sql.setSql(QStringLiteral("UPDATE DUNOS SET KM1=:KM1,KM2=:KM2,DKM=:DKM, S1=:S1,S2=:S2,S3=:S3,S4=:S4,S5=:S5,"
                                  "S6=:S6,N1=:N1,N2=:N2,NAP=:NAP,O=:O WHERE IDD=:IDD"));
        sql.param(QStringLiteral("KM1")).setDouble(ParseDecimal(save.startKm));
        sql.param(QStringLiteral("KM2")).setDouble(ParseDecimal(save.endKm));
        sql.param(QStringLiteral("DKM")).setDouble(save.distance);
        // New sums come from the grid only when the lines are replaced. Otherwise the loaded ones
        // are written back, because the statement sets all eight columns each time.
        const QList<int> sums = save.rewriteIntervals ? SumValues(grid.sums) : day.storedSums;
        static const char *const names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
        // value(i) gives 0 for a position the list does not have, where at(i) would be out of
        // range.
        for (int i = 0; i < 8; ++i)
            sql.param(QLatin1String(names[i])).setInteger(sums.value(i));
        sql.param(QStringLiteral("NAP")).setString(save.note);
        if (save.out)
            sql.param(QStringLiteral("O")).setInteger(1);
        else
            sql.param(QStringLiteral("O")).setNull();
        sql.param(QStringLiteral("IDD")).setInteger(day.dayId);
        sql.execute();
        if (sql.rowsAffected() == 0) {
            // Deleted meanwhile; leaving the scope uncommitted writes nothing.
            result.message = QStringLiteral("Dan više ne postoji u bazi: promjene nisu spremljene.");
            return result;
        }

        if (save.rewriteIntervals) {
            // The delete and the inserts share the scope: if an insert fails, the old lines are
            // still there.
            sql.setSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS=:IDD"));
            sql.param(QStringLiteral("IDD")).setInteger(day.dayId);
            sql.execute();
            sql.setSql(
                QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,KM,LIT,IDVOZILO,SCP,DT1,DT2,IDVOZAC,"
                               "O,GMT) VALUES (:IDD,:TOD,:TDO,:TAKT,:KM,:LIT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:O,:GMT)"));
            // Times are minutes from the day's midnight, and DT1 and DT2 hold the same moments as
            // full timestamps. A from of 480 adds 28800 seconds; a to of 1440 adds 86400.
            const QDateTime midnight(day.date, QTime(0, 0));
            for (const ActivityInterval &in : grid.intervals) {
                sql.param(QStringLiteral("IDD")).setInteger(day.dayId);
                sql.param(QStringLiteral("TOD")).setInteger(in.from);
                sql.param(QStringLiteral("TDO")).setInteger(in.to);
                sql.param(QStringLiteral("TAKT")).setInteger(in.activity);
                // An interval carries the index of the grid row it came from. The typed text is
                // needed next to the parsed number so that setAmount can tell blank from zero.
                const ActivityRow &row = save.rows.at(in.row);
                setAmount(sql, QStringLiteral("KM"), row.km, in.km);
                setAmount(sql, QStringLiteral("LIT"), row.litres, in.litres);
                sql.param(QStringLiteral("IDV")).setInteger(in.vehicleId);
                sql.param(QStringLiteral("SCP")).setInteger(in.flags);
                sql.param(QStringLiteral("DT1")).setDateTime(midnight.addSecs(qint64(in.from) * 60));
                sql.param(QStringLiteral("DT2")).setDateTime(midnight.addSecs(qint64(in.to) * 60));
                sql.param(QStringLiteral("IDVOZ")).setInteger(day.driverId);
                if (save.out)
                    sql.param(QStringLiteral("O")).setInteger(1);
                else
                    sql.param(QStringLiteral("O")).setNull();
                // The statement is reused for each interval, so the empty case has to set NULL
                // explicitly and not rely on the parameter being unset.
                if (!in.hasZone)
                    sql.param(QStringLiteral("GMT")).setNull();
                else
                    sql.param(QStringLiteral("GMT")).setInteger(in.zone);
                sql.execute();
            }
            // Runs after the new lines are in and before the commit, so the day's aggregates and
            // its lines are stored in one step.
            UpdateDayAggregates(sql, {day.dayId});
        } else if (amountsOnly) {
            // The offset tells the two lines of a repeated hour apart (a day the clock goes back on).
            sql.setSql(QStringLiteral("UPDATE SATIUNOS SET KM=:KM,LIT=:LIT WHERE IDDUNOS=:IDD AND TOD=:TOD AND "
                                      "TDO=:TDO AND TAKT=:TAKT AND GMT IS NOT DISTINCT FROM :GMT"));
            // in.row is valid in both lists, because amountsOnly requires that they have the same
            // length and the same activities and times. A plain = would not match a NULL offset,
            // hence IS NOT DISTINCT FROM in the statement.
            for (const ActivityInterval &in : grid.intervals) {
                const ActivityRow &row = save.rows.at(in.row), &loaded = day.rows.at(in.row);
                // Lines with neither text edited are skipped. Their stored km may hold a fraction
                // that the grid shows rounded, and writing the shown text back would replace 12.4
                // with 12.
                if (row.km.trimmed() == loaded.km.trimmed() && row.litres.trimmed() == loaded.litres.trimmed())
                    continue;
                setAmount(sql, QStringLiteral("KM"), row.km, in.km);
                setAmount(sql, QStringLiteral("LIT"), row.litres, in.litres);
                sql.param(QStringLiteral("IDD")).setInteger(day.dayId);
                sql.param(QStringLiteral("TOD")).setInteger(in.from);
                sql.param(QStringLiteral("TDO")).setInteger(in.to);
                sql.param(QStringLiteral("TAKT")).setInteger(in.activity);
                if (in.hasZone)
                    sql.param(QStringLiteral("GMT")).setInteger(in.zone);
                else
                    sql.param(QStringLiteral("GMT")).setNull();
                sql.execute();
            }
        }
        // Until this point nothing is final; an fb::Error thrown above leaves the block with the
        // scope uncommitted and ends up as a message.
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Spremanje nije uspjelo:\n%1").arg(e.message());
        return result;
    }
    // Sent after the commit, so a listener that reloads the driver's records reads the new state.
    // The early returns above do not reach it.
    emit changes().driverRecordsChanged(day.driverId);
    result.ok = true;
    return result;
}
