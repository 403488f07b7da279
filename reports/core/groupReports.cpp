/*
 * Runs one report routine for a list of drivers and prints the results as one document.
 * GroupRequestError checks the request; OverviewGroupRoutine or InfringementGroupRoutine makes the
 * function that RunGroupReport calls with each driver id. RunGroupReport keeps the non-empty
 * results as GroupCopy items in a GroupRun, and the two Build functions turn those copies into
 * band reports joined by a composite. The routines hold references to the database and the read
 * transaction, so both must outlive the run.
 */
#include "reports/core/groupReports.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/dayNumber.h"
#include "reports/core/overviewData.h"
#include "shell/core/settingsModel.h"

#include <QElapsedTimer>

#include <deque>

namespace reports {

QStringList GroupReportKindNames()
{
    return {QStringLiteral("Radne aktivnosti vozača po danima (unosi)"),
            QStringLiteral("Radne aktivnosti grupirano po tjednima"),
            QStringLiteral("Analiza prekršaja - upozorenje za vozača"),
            QStringLiteral("Radne aktivnosti po danima (sumarno)")};
}

OverviewMode OverviewModeOf(GroupReportKind kind)
{
    switch (kind) {
    case GroupReportKind::Weekly:
        return OverviewMode::Weekly;
    case GroupReportKind::DailySummary:
        return OverviewMode::DailySummary;
    // Infringements lands here too: it has no overview mode of its own, so a caller must treat
    // that kind separately before asking for one.
    default:
        return OverviewMode::ByEntries;
    }
}

QStringList LoadGroupDrivers(fb::Database &database, fb::Transaction &read, bool activeOnly)
{
    QStringList items = LoadOverviewDrivers(database, read, activeOnly);
    // Rewrites each item in place: "Ana||7||55||" splits into four fields with the last one empty
    // and becomes "Ana||7||55||1". An item whose flag is already set, 0 included, is joined back
    // unchanged.
    for (QString &item : items) {
        QStringList fields = item.split(QStringLiteral("||"));
        // The size test guards fields[3]; an item with another number of fields passes through as
        // it came.
        if (fields.size() == 4 && fields[3].isEmpty())
            fields[3] = QStringLiteral("1");
        item = fields.join(QStringLiteral("||"));
    }
    return items;
}

// Takes the driver from the database and the company from the settings values. An id without a row
// in DJELATNICI is no error: the driver's name and OIB stay empty while the company fields are
// still filled.
GroupDriverHeader LoadGroupDriverHeader(fb::Database &database, fb::Transaction &read, int driverId,
                                        const settings::Values &values)
{
    GroupDriverHeader h;
    read.ensureStarted();
    fb::Statement q(database, read);
    q.setSql(QStringLiteral("SELECT OIB,IMEPREZIME FROM DJELATNICI WHERE IDDJ=:ID"));
    q.param(QStringLiteral("ID")).setInteger(driverId);
    q.execute();
    if (!q.eof()) {
        h.driverOib = q.field(0).asString().trimmed();
        h.driverName = q.field(1).asString().trimmed();
    }
    q.close();
    h.companyName = values.text(settings::Setting::Tvrtka_Naziv);
    h.companyOib = values.text(settings::Setting::Tvrtka_OIB);
    h.companyAddress = values.text(settings::Setting::Tvrtka_Adresa);
    return h;
}

// The first failing check decides the message. Equal dates are a valid period of one day, and the
// limit is inclusive: 100 drivers pass, 101 are refused.
QString GroupRequestError(QDate from, QDate to, int checkedDrivers)
{
    if (from > to)
        return QStringLiteral("Datumi pogrešno definirani!");
    if (checkedDrivers == 0)
        return QStringLiteral("Niste odabrali nijednog vozača!");
    if (checkedDrivers > kMaxGroupDrivers)
        return QStringLiteral("Maksimalno 100 vozača!");
    return QString();
}

GroupRoutine OverviewGroupRoutine(fb::Database &database, fb::Transaction &read, GroupReportKind kind,
                                  const OverviewLineOptions &options, QDate from, QDate to)
{
    // The kind, options and dates are copied into the closure, so the caller's own may go away
    // before it runs; database and read are captured by reference and may not.
    return [&database, &read, kind, options, from, to](int driverId) {
        GroupRoutineResult r;
        BuildReportLines(database, read, driverId, OverviewModeOf(kind), from, to, options, r.lines, r.totalsText,
                         &r.totals);
        return r;
    };
}

// Stops at the first matching interval, so the cost does not grow with the length of the driver's
// record. A day row without a row in SATIUNOS does not count as activity, because the join drops
// it.
bool DriverHasActivity(fb::Database &database, fb::Transaction &read, int driverId, QDate from, QDate to)
{
    read.ensureStarted();
    fb::Statement q(database, read);
    // The driver's entries lead, each with its days of the period, as the analysis's own reading does.
    q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM SATIUNOS JOIN DUNOS ON DUNOS.IDD=SATIUNOS.IDDUNOS"
                            " JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS"
                            " WHERE UNOS.IDVOZAC=:ID AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END"));
    q.param(QStringLiteral("ID")).setInteger(driverId);
    q.param(QStringLiteral("D1")).setDayNumber(text::dayNumber(from));
    // The upper bound is exclusive, so the day after to is bound and to itself still counts. For a
    // single day with number 100 the range is >=100 and <101.
    q.param(QStringLiteral("D2END")).setDayNumber(text::dayNumber(to) + 1);
    q.execute();
    const bool found = !q.eof();
    q.close();
    return found;
}

GroupRoutine InfringementGroupRoutine(fb::Database &database, fb::Transaction &read, QDate from, QDate to,
                                      GroupRoutine analysis)
{
    // The analysis is moved into the closure, which then owns it; the reference rule for database
    // and read is the same as for the overview routine.
    return [&database, &read, from, to, analysis = std::move(analysis)](int driverId) {
        if (!DriverHasActivity(database, read, driverId, from, to))
            return GroupRoutineResult();
        return analysis(driverId);
    };
}

// Works through the ids one after another on the calling thread. An id whose routine gives no
// lines leaves no copy and no log line, but it still counts in checked and in done.
GroupRun RunGroupReport(const QStringList &driverIds, const GroupRoutine &routine,
                        const std::function<GroupDriverHeader(int driverId)> &header, QDate from, QDate to,
                        QDate reportDate, const std::function<void(int done, int kept)> &progress)
{
    QElapsedTimer total;
    total.start();
    GroupRun run;
    run.checked = int(driverIds.size());
    int done = 0;
    for (const QString &text : driverIds) {
        bool number = false;
        const int id = text.trimmed().toInt(&number);
        if (number) {
            QElapsedTimer clock;
            clock.start();
            GroupRoutineResult result = routine(id);
            // Read before the header is loaded, so the logged time covers the routine alone.
            const int ms = int(clock.elapsed());
            if (!result.lines.isEmpty()) {
                GroupCopy copy;
                copy.driverId = id;
                copy.header = header(id);
                copy.from = from;
                copy.to = to;
                copy.reportDate = reportDate;
                // After this move the result must be read through copy.result, as the log line
                // below does for its line count.
                copy.result = std::move(result);
                copy.milliseconds = ms;
                // Numbered before the copy is appended, hence the + 1: the first kept driver gets
                // 1, and skipped drivers leave no gap in the numbering.
                run.log << QStringLiteral("%1. %2 %3 ms  IDV=%4  r[].count=%5")
                               .arg(run.copies.size() + 1)
                               .arg(copy.header.driverName)
                               .arg(ms)
                               .arg(id)
                               .arg(copy.result.lines.size());
                run.copies.push_back(std::move(copy));
            }
        }
        // Outside the number test, so done reaches checked at the end even when some ids were
        // skipped.
        ++done;
        if (progress)
            progress(done, int(run.copies.size()));
    }
    run.milliseconds = total.elapsed();
    return run;
}

QString GroupProgressText(int kept, int checked)
{
    return QStringLiteral("%1 od %2 u izvještaju").arg(kept).arg(checked);
}

QString GroupDoneMessage(const GroupRun &run)
{
    const QString breaks = QStringLiteral("\n\n");
    return QStringLiteral("Ukupno vrijeme analize i obrade: %1 ms").arg(run.milliseconds) + breaks
           + QStringLiteral("U izvještaju :%1 vozača").arg(run.copies.size()) + breaks
           + run.log.join(QLatin1Char('\n'));
}

QString GroupNoDataMessage()
{
    return QStringLiteral("Nema podataka za ispis - nema evidentiranih aktivnosti ili prekrsaja!");
}

QString GroupJobTitle() { return QStringLiteral("DRAVEX grupni izvještaj"); }

// Each copy starts from base, which supplies whatever is not overwritten here; the lines, texts,
// totals and column choices are set per driver. The vehicle column appears only for the by-entries
// mode, and the summary kinds set the summary flag instead.
int BuildGroupOverviewDocument(report::Document &document, const GroupRun &run, GroupReportKind kind,
                               const OverviewReportInputs &base)
{
    const OverviewMode mode = OverviewModeOf(kind);
    const bool summary = mode != OverviewMode::ByEntries;
    std::deque<report::BandReport> copies; // stable addresses for the composite
    for (const GroupCopy &c : run.copies) {
        OverviewReportInputs in = base;
        in.lines = c.result.lines;
        in.title = OverviewReportTitle(mode);
        in.period =
            QStringLiteral("za razdoblje od %1 do %2")
                .arg(c.from.toString(QStringLiteral("dd.MM.yyyy")), c.to.toString(QStringLiteral("dd.MM.yyyy")));
        in.companyName = c.header.companyName;
        in.companyOib = c.header.companyOib;
        in.driverName = c.header.driverName;
        in.driverOib = c.header.driverOib;
        in.vehicleColumn = !summary;
        in.outColumn = false;
        in.summary = summary;
        in.totals = c.result.totals;
        in.summaryCount = c.result.totals.days;
        in.groupMode = true;
        SetUpOverviewReport(copies.emplace_back(), in);
    }
    report::CompositeReport composite;
    composite.title = GroupJobTitle();
    // The callback captures the local deque by reference. That holds because prepare is called
    // below, before copies goes out of scope.
    composite.addReports = [&copies](report::CompositeReport &self) {
        for (report::BandReport &r : copies)
            self.add(r);
    };
    return composite.prepare(document);
}

// Follows the same scheme as the overview document, but also passes on the day data the lines were
// made from, the company address and the report date as the creation date.
int BuildGroupInfringementDocument(report::Document &document, const GroupRun &run,
                                   const analysis::InfringementReportInputs &base)
{
    // A deque again, since emplace_back on a vector could move the earlier reports while
    // references to them are in use.
    std::deque<report::BandReport> copies;
    for (const GroupCopy &c : run.copies) {
        analysis::InfringementReportInputs in = base;
        in.lines = c.result.lines;
        in.days = c.result.days;
        in.companyName = c.header.companyName;
        in.companyOib = c.header.companyOib;
        in.companyAddress = c.header.companyAddress;
        in.driverName = c.header.driverName;
        in.driverOib = c.header.driverOib;
        in.from = c.from;
        in.to = c.to;
        in.creationDate = c.reportDate;
        in.groupMode = true;
        analysis::SetUpInfringementReport(copies.emplace_back(), in);
    }
    report::CompositeReport composite;
    composite.title = GroupJobTitle();
    composite.addReports = [&copies](report::CompositeReport &self) {
        for (report::BandReport &r : copies)
            self.add(r);
    };
    return composite.prepare(document);
}

} // namespace reports
