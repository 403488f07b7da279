/*
 * Loads one driver's day from the database into a DayRecords value: activity intervals, the
 * entries behind them and those made that day, kilometres, attestations and neighbouring days.
 * LoadDay runs the loaders one after another on the module's read transaction, and they add to the
 * same records. The activities must come first, because they fix the row order and the timeline;
 * attestations then join the chart rows, and only after that are the rows put on the day's axis. A
 * database error at any step discards what was gathered and leaves the driver, the day and a
 * message.
 */
#include "dayrecords/core/dayLoading.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayTimeline.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/intervalStarts.h"

#include <cmath>

namespace {

const QString kSep = QStringLiteral("||");
const QString kSection = QStringLiteral("||XIX|");

// Whole days are taken off as minutes: 45000.5 days are 64800720 minutes, and taking off 45000 *
// 1440 = 64800000 leaves 720, which is 12:00.
int minuteOfDay(double days)
{
    const qint64 minutes = text::daysToMinutes(days);
    return int(minutes - qint64(std::floor(days)) * 1440);
}

QString dayTime(const fb::Field &field, const char *format)
{
    return field.isNull() ? QString() : field.asDateTime().toString(QString::fromLatin1(format));
}

DayTimeline loadActivities(TDataModule1 &m, DayRecords &r, QDate date)
{
    fb::Statement q(m.DB, m.Read);
    // An import stores vehicle -1 for time spent in no known vehicle: "N/A", as the import showed it. The intervals
    // name their driver and lead, those starting near the day; the day's date is checked as each one's day is
    // joined, before its entry and vehicle ("DATUM+0": the index of the dates would read every driver's days of the
    // date).
    q.setSql(QStringLiteral("SELECT TOD,TDO,TAKT,SCP,KM,LIT,DNOD,DNDO,SATIUNOS.GMT AS SGMT,"
                            "CASE WHEN SATIUNOS.IDVOZILO=-1 THEN 'N/A' ELSE VOZILO.OZNAKA END AS OZN,"
                            "UNOS.IDUNOS AS IUNOS,UNOS.TIP AS ITIP,"
                            "UNOS.PODTIP AS IPODTIP,UNOS.DV AS IDV,DUNOS.IDD AS IIDD,DUNOS.O AS OUTO FROM SATIUNOS"
                            " JOIN DUNOS ON DUNOS.IDD=SATIUNOS.IDDUNOS"
                            " LEFT JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                            " LEFT JOIN VOZILO ON VOZILO.IDVOZ=SATIUNOS.IDVOZILO"
                            " WHERE DUNOS.DATUM+0=:D AND SATIUNOS.IDVOZAC=:DRIVER AND ")
             + QLatin1String(kIntervalStartsNearDays) + QStringLiteral(" ORDER BY TOD,TDO"));
    q.param(QStringLiteral("D")).setDate(date);
    BindIntervalStartsNearDays(q, text::dayNumber(date), text::dayNumber(date));
    q.param(QStringLiteral("DRIVER")).setInteger(r.driverId);
    std::vector<LineClock> clocks;
    for (q.execute(); !q.eof(); q.next()) {
        DayInterval a;
        // Kept apart from the values, since an interval without times must reach the chart row as
        // empty fields, not as numbers.
        a.hasTimes = !q[QStringLiteral("TOD")].isNull() && !q[QStringLiteral("TDO")].isNull();
        a.from = q[QStringLiteral("TOD")].asInteger();
        a.to = q[QStringLiteral("TDO")].asInteger();
        a.activity = q[QStringLiteral("TAKT")].asInteger();
        a.flags = q[QStringLiteral("SCP")].asInteger();
        a.km = TDataModule1::QueryListText(q[QStringLiteral("KM")]);
        a.litres = TDataModule1::QueryListText(q[QStringLiteral("LIT")]);
        a.nightFrom = q[QStringLiteral("DNOD")].asInteger();
        a.nightTo = q[QStringLiteral("DNDO")].asInteger();
        a.vehicle = q[QStringLiteral("OZN")].asString().trimmed();
        a.outOfScope = TDataModule1::QueryListText(q[QStringLiteral("OUTO")]);
        a.entryType = q[QStringLiteral("ITIP")].asInteger();
        a.entrySubtype = q[QStringLiteral("IPODTIP")].asInteger();
        a.zone = q[QStringLiteral("SGMT")].asInteger();
        a.hasZone = !q[QStringLiteral("SGMT")].isNull();
        clocks.push_back({a.from, a.zone, a.hasZone, a.to});
        r.ChartRows << DayIntervalChartRow(a);
        const QString entry = QStringList{TDataModule1::QueryListText(q[QStringLiteral("IUNOS")]),
                                          text::formatFloat(q[QStringLiteral("IDV")].asDayNumber()),
                                          TDataModule1::QueryListText(q[QStringLiteral("ITIP")]),
                                          TDataModule1::QueryListText(q[QStringLiteral("IPODTIP")]),
                                          TDataModule1::QueryListText(q[QStringLiteral("IIDD")]),
                                          MinutesToHHMM(a.nightFrom),
                                          MinutesToHHMM(a.nightTo)}
                                  .join(kSep);
        // Several intervals can belong to one entry; the joined text is the key, so rows differing
        // in day id or night window are kept separately.
        if (!r.EntryRows.contains(entry))
            r.EntryRows << entry;
        r.activities.push_back(a);
    }
    // A day of two offsets is listed in the order its lines happened: the hour of the earlier offset first.
    const std::vector<int> order = RealTimeOrder(clocks);
    // The order holds indexes of the activity rows only, so this has to happen while ChartRows
    // contains nothing else; attestation rows are appended later.
    r.ChartRows = InOrder(r.ChartRows, order);
    r.activities = InOrder(r.activities, order);
    return DayTimelineOf(InOrder(clocks, order));
}

void loadEntriesMade(TDataModule1 &m, DayRecords &r, QDate date)
{
    fb::Statement q(m.DB, m.Read);
    // Selected by the date of DV and the driver alone, newest first, whichever days the entries
    // describe.
    q.setSql(QStringLiteral("SELECT DISTINCT UNOS.IDUNOS AS IUNOS,UNOS.TIP AS ITIP,UNOS.PODTIP AS IPODTIP,"
                            "UNOS.DV AS IDV FROM UNOS WHERE CAST(DV AS DATE)=:D AND IDVOZAC=:DRIVER"
                            " ORDER BY DV DESC"));
    q.param(QStringLiteral("D")).setDate(date);
    q.param(QStringLiteral("DRIVER")).setInteger(r.driverId);
    for (q.execute(); !q.eof(); q.next())
        r.entriesMade.push_back(
            {q[QStringLiteral("IUNOS")].asInteger(), q[QStringLiteral("IDV")].asDayNumber(),
             EntryKindIndex(q[QStringLiteral("ITIP")].asInteger(), q[QStringLiteral("IPODTIP")].asInteger())});
}

void loadKilometres(TDataModule1 &m, DayRecords &r, QDate date)
{
    fb::Statement q(m.DB, m.Read);
    // The range is half open, from 00:00 of the day up to but not including 00:00 of the next, so
    // any time part of DATUM is covered. SUM without matching rows still returns one row, holding
    // NULL.
    q.setSql(QStringLiteral("SELECT SUM(DKM) FROM UNOS JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                            " WHERE UNOS.IDVOZAC=:DRIVER AND DUNOS.DATUM>=:D AND DUNOS.DATUM<:DNEXT"));
    q.param(QStringLiteral("D")).setDateTime(QDateTime(date, QTime(0, 0)));
    q.param(QStringLiteral("DNEXT")).setDateTime(QDateTime(date.addDays(1), QTime(0, 0)));
    q.param(QStringLiteral("DRIVER")).setInteger(r.driverId);
    q.execute();
    r.kilometres = q.eof() ? QString() : FormatAmount(TDataModule1::QueryListText(q.field(0)));
}

void loadAttestations(TDataModule1 &m, DayRecords &r, QDate date)
{
    fb::Statement q(m.DB, m.Read);
    // A period from the 3rd to the 5th is found on the 3rd, 4th and 5th; one without an end only
    // on the day it starts, because its NULL end can never make the first condition true.
    q.setSql(QStringLiteral("SELECT RAZOD,RAZDO,TIP,IDP,DATVRI FROM AKTPOTVRDA WHERE IDVOZ=:DRIVER AND MODEL=0"
                            " AND ((CAST(RAZOD AS DATE)<=:D1 AND CAST(RAZDO AS DATE)>=:D1)"
                            " OR (CAST(RAZOD AS DATE)=:D1 AND RAZDO IS NULL))"));
    q.param(QStringLiteral("DRIVER")).setInteger(r.driverId);
    q.param(QStringLiteral("D1")).setDate(date);
    for (q.execute(); !q.eof(); q.next()) {
        const fb::Field from = q[QStringLiteral("RAZOD")];
        const fb::Field to = q[QStringLiteral("RAZDO")];
        int fromMinute = 0, toMinute = 1440;
        // The query compares dates only, so a period that ended at 00:00 of this day is found too;
        // toMinute is then 0 and the test below drops it if the period began on an earlier day.
        AttestationMinutesOnDay(from.asDayNumber(), to.asDayNumber(), !to.isNull(), r.day, fromMinute, toMinute);
        // Ending at 00:00 of this day, it attests nothing of it.
        if (!to.isNull() && toMinute <= 0 && from.asDayNumber() < r.day)
            continue;
        const int kind = q[QStringLiteral("TIP")].asInteger();
        const int id = q[QStringLiteral("IDP")].asInteger();
        const QString name = AttestationKindName(kind);
        // Start, end and activity stand where an interval's row has them. AetrRows keeps these
        // clock minutes, while the copy in ChartRows is later passed through ChartRowsOnAxis with
        // the activity rows.
        const QString row = QStringList{QString::number(fromMinute), QString::number(toMinute),
                                        QString::number(kAttestationActivity + kind), QString::number(id), name}
                                .join(kSep);
        r.AetrRows << row;
        r.ChartRows << row;
        // Joins the list that loadActivities began: 100 stands where those rows have the entry
        // type and 0 where they have the subtype, and the day id and night window are left out.
        const QString entry =
            QStringList{QString::number(id), text::formatFloat(q[QStringLiteral("DATVRI")].asDayNumber()),
                        QStringLiteral("100"), QStringLiteral("0")}
                .join(kSep);
        if (!r.EntryRows.contains(entry))
            r.EntryRows << entry;
        r.attestations.push_back({id, dayTime(from, "dd.MM.yyyy. hh:mm") + QStringLiteral(" - ")
                                          + dayTime(to, "dd.MM. hh:mm") + QStringLiteral("  ") + name});
    }
}

void loadOtherDays(TDataModule1 &m, DayRecords &r, QDate date)
{
    fb::Statement q(m.DB, m.Read);
    // The window is 14 days each way without the day itself; D2END is exclusive, hence the 15. For
    // 20 March it runs from 6 March to 3 April.
    q.setSql(QStringLiteral("SELECT DISTINCT CAST(DATUM AS DATE) FROM UNOS JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                            " WHERE UNOS.IDVOZAC=:DRIVER AND CAST(DATUM AS DATE)<>:D"
                            " AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END ORDER BY 1 ASC"));
    q.param(QStringLiteral("DRIVER")).setInteger(r.driverId);
    q.param(QStringLiteral("D")).setDate(date);
    q.param(QStringLiteral("D1")).setDateTime(QDateTime(date.addDays(-14), QTime(0, 0)));
    q.param(QStringLiteral("D2END")).setDateTime(QDateTime(date.addDays(15), QTime(0, 0)));
    for (q.execute(); !q.eof(); q.next())
        r.otherDays << text::dayNumber(q.field(0).asDate());
}

} // namespace

QString DayIntervalChartRow(const DayInterval &a)
{
    const QString from = a.hasTimes ? QString::number(a.from) : QString();
    const QString to = a.hasTimes ? QString::number(a.to) : QString();
    // Fields go by position: nine joined by kSep, then the out-of-scope mark, entry type and
    // subtype, each led by kSection. A missing time stays as an empty field, so that the later
    // ones keep their places.
    return QStringList{from,     to,       QString::number(a.activity),  QString::number(a.flags),
                       a.km,     a.litres, QString::number(a.nightFrom), QString::number(a.nightTo),
                       a.vehicle}
               .join(kSep)
           + kSection + a.outOfScope + kSection + QString::number(a.entryType) + kSection
           + QString::number(a.entrySubtype);
}

// Clips a period to one day, as minutes 0 to 1440. From 100.75 to 102.25, day 100 gets 1080 to
// 1440, day 101 gets 0 to 1440 and day 102 gets 0 to 360. The day must lie within the period; that
// is not checked here.
void AttestationMinutesOnDay(double from, double to, bool hasEnd, int day, int &fromMinute, int &toMinute)
{
    const int fromDay = int(std::floor(from));
    const int toDay = int(std::floor(to));
    // The day is not looked at here: an open period must be passed only for the day it starts, as
    // the query in loadAttestations ensures.
    if (!hasEnd) {
        fromMinute = minuteOfDay(from);
        toMinute = 1440;
        return;
    }
    if (fromDay == toDay && fromDay == day) {
        fromMinute = minuteOfDay(from);
        toMinute = minuteOfDay(to);
        return;
    }
    fromMinute = fromDay != day ? 0 : minuteOfDay(from);
    toMinute = toDay != day ? 1440 : minuteOfDay(to);
}

DayLoadResult LoadDay(TDataModule1 &module, int driverId, int day)
{
    DayLoadResult result;
    DayRecords &r = result.records;
    r.driverId = driverId;
    r.day = day;
    // Returns before any database access, with records that carry just the two values passed in.
    if (driverId == -1 || day == 0)
        return result;
    const QDate date = text::dateOfDay(day);
    try {
        module.Read.ensureStarted();
        {
            fb::Statement q(module.DB, module.Read);
            q.setSql(QStringLiteral("SELECT IMEPREZIME FROM DJELATNICI WHERE IDDJ=:DRIVER"));
            q.param(QStringLiteral("DRIVER")).setInteger(driverId);
            q.execute();
            r.driverName = q.eof() ? QString() : q.field(0).asString().trimmed();
        }
        const DayTimeline timeline = loadActivities(module, r, date);
        loadEntriesMade(module, r, date);
        loadKilometres(module, r, date);
        loadAttestations(module, r, date);
        // The chart runs as long as the day: a day of two offsets has its rows on its real-time axis.
        r.ChartRows = ChartRowsOnAxis(r.ChartRows, timeline);
        r.axis = timeline.axis;
        loadOtherDays(module, r, date);
    } catch (const fb::Error &e) {
        // r refers to result.records, so the assignment below clears it in place; the driver is
        // saved first and put back, and no half-loaded day reaches the caller.
        const int driver = r.driverId;
        r = DayRecords();
        r.driverId = driver;
        r.day = day;
        result.ok = false;
        result.message = QStringLiteral("Podatke dana nije moguće učitati:\n") + e.message();
    }
    return result;
}
