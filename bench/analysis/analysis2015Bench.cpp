// The whole 2015 analysis of a driver-year (365 days, 12 intervals a day) in an embedded database: the run
// with every check, and the checking stages alone on the prepared timeline.
#include "analysis/core/analysis2015.h"
#include "analysis/core/nightWork2015.h"
#include "analysis/core/weekly2015.h"
#include "platform/fb/fbScript.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace analysis;

namespace {

constexpr int kDriver = 1;
const int kFirstDay = text::dayNumber(QDate(2024, 1, 1));
const double kD1 = text::dayNumber(QDate(2024, 1, 15)); // the time base is 01.01.2024
const double kD2 = text::dayNumber(QDate(2024, 12, 29));

struct Part {
    int from, to, activity, status;
};

// A long working day: night work, driving runs with short and proper breaks, availability, a crew part.
const Part kDay[] = {{0, 240, 0, 0},     {240, 330, 2, 0},   {330, 600, 3, 0},   {600, 615, 0, 0},
                     {615, 800, 3, 0},   {805, 830, 1, 2},   {830, 860, 2, 0},   {860, 1000, 3, 2},
                     {1000, 1010, 0, 2}, {1010, 1100, 3, 2}, {1100, 1130, 2, 0}, {1130, 1440, 0, 0}};

class DriverYear {
public:
    DriverYear()
    {
        createBaseDatabase(QDir(dir_.path()).filePath(QStringLiteral("DRAVEX.FDB")));
        if (!OpenDatabase(module_, dir_.path(), dir_.path(), [this] { UpgradeSchema(module_); }))
            throw std::runtime_error("cannot open the benchmark database");
        fill(kDriver);
        fill(kDriver + 1); // another driver's year, so that the queries have to choose
    }

    AnalysisSource source() { return AnalysisSource{module_.DB, module_.Read}; }

private:
    void createBaseDatabase(const QString &path)
    {
        QFile file(QStringLiteral(DRAVEX_SOURCE_DIR "/shell/core/base-schema.sql"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the base schema");
        fb::Database db;
        db.setDatabaseName(path);
        db.setPassword(QString::fromLatin1(kDatabasePassword));
        db.create();
        fb::Transaction transaction(db);
        fb::Statement statement(db, transaction);
        statement.setParamCheck(false);
        for (const QString &sql : fb::splitScript(QString::fromUtf8(file.readAll()))) {
            if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
                continue;
            transaction.start();
            statement.setSql(sql);
            statement.execute();
            statement.close();
            transaction.commit();
        }
        db.close();
    }

    void fill(int driver)
    {
        fb::Transaction &write = module_.IBTransaction1;
        write.ensureStarted();
        fb::Statement entry(module_.DB, write), dayRow(module_.DB, write), interval(module_.DB, write);
        entry.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (:ID,:DRIVER,1,1)"));
        entry.param(QStringLiteral("ID")).setInteger(driver);
        entry.param(QStringLiteral("DRIVER")).setInteger(driver);
        entry.execute();
        dayRow.setSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DNOD,DNDO) VALUES (:ID,:ENTRY,:DATUM,0,300)"));
        interval.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,IDVOZILO) "
                                       "VALUES (:DAY,:DRIVER,:TOD,:TDO,:TAKT,:SCP,-1)"));
        for (int d = 0; d < 365; ++d) {
            if (d % 7 == 6)
                continue; // Sundays free
            const int id = driver * 1000 + d;
            dayRow.param(QStringLiteral("ID")).setInteger(id);
            dayRow.param(QStringLiteral("ENTRY")).setInteger(driver);
            dayRow.param(QStringLiteral("DATUM")).setDate(text::dateOfDay(kFirstDay + d));
            dayRow.execute();
            const int shift = (d % 7) * 5;
            for (const Part &part : kDay) {
                interval.param(QStringLiteral("DAY")).setInteger(id);
                interval.param(QStringLiteral("DRIVER")).setInteger(driver);
                interval.param(QStringLiteral("TOD")).setInteger(part.from == 0 ? 0 : part.from + shift);
                interval.param(QStringLiteral("TDO")).setInteger(part.to == 1440 ? 1440 : part.to + shift);
                interval.param(QStringLiteral("TAKT")).setInteger(part.activity);
                interval.param(QStringLiteral("SCP")).setInteger(part.status);
                interval.execute();
            }
        }
        write.commit();
    }

    QTemporaryDir dir_;
    TDataModule1 module_;
};

DriverYear &driverYear()
{
    static DriverYear year;
    return year;
}

// The whole analysis: load, preparation, tables, night work, weekly and daily checks, output.
void BM_Analysis2015(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState window(Generation::Y2015);
    y2015::WindowLists lists;
    for (auto _ : state) {
        benchmark::DoNotOptimize(y2015::RunAnalysis(window, lists, year.source(), options, kDriver, true, kD1, kD2, output));
        // The window's traces grow by a block per run; a run is measured as the window's first.
        state.PauseTiming();
        window.TjObracun.clear();
        window.test3.clear();
        state.ResumeTiming();
    }
    state.counters["intervals"] = double(window.Intervals.size());
    state.counters["results"] = double(output.size());
}

// The checking stages alone, on the prepared timeline of the same year.
void BM_Stages2015(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    QStringList output;
    AnalysisWindowState window(Generation::Y2015);
    y2015::WindowLists lists;
    AnalysisRunContext context(window, options, output);
    StartRun(context, kDriver, true, kD1, kD2);
    PrepareIntervals(context, LoadIntervals(context, year.source()));
    FillIntervalTables(context);
    for (auto _ : state) {
        window.tmpDnevna.clear(); // emptied by every run
        y2015::CheckNightWork(context, lists);
        y2015::RunWeeklyChecks(context, lists);
        benchmark::DoNotOptimize(output.size());
        state.PauseTiming();
        window.TjObracun.clear();
        window.test3.clear();
        state.ResumeTiming();
    }
    state.counters["days"] = double(lists.DayLines.size());
}

BENCHMARK(BM_Analysis2015)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stages2015)->Unit(benchmark::kMillisecond);

} // namespace
