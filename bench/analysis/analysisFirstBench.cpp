// A driver-year (365 days, 12 intervals a day) in an embedded database: the whole first analysis, run and
// every check, and its checking stages alone.
#include "analysis/core/analysisFirst.h"
#include "analysis/core/weeklyFirst.h"
#include "platform/fb/fbScript.h"
#include "platform/text/dayNumber.h"
#include "shell/core/DBModule.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace analysis;

namespace {

constexpr int kDriver = 1;
const int kFirstDay = text::dayNumber(QDate(2024, 1, 1));
const double kD1 = text::dayNumber(QDate(2024, 1, 15));  // the time base is 01.01.2024
const double kD2 = text::dayNumber(QDate(2024, 12, 29));

struct Day {
    int from, to, activity, status;
};

// A working day of 12 intervals with a short rest between work and a hole; shifted a little day by day.
const Day kDay[] = {{0, 300, 0, 0},     {300, 330, 2, 0},   {330, 540, 3, 0},   {540, 585, 0, 0},
                    {585, 800, 3, 0},   {805, 830, 1, 2},   {830, 860, 2, 0},   {860, 1000, 3, 2},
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
            const int id = driver * 1000 + d;
            dayRow.param(QStringLiteral("ID")).setInteger(id);
            dayRow.param(QStringLiteral("ENTRY")).setInteger(driver);
            dayRow.param(QStringLiteral("DATUM")).setDate(text::dateOfDay(kFirstDay + d));
            dayRow.execute();
            const int shift = (d % 7) * 5;
            for (const Day &part : kDay) {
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

// The whole run: load, preparation, tables and every check, with the settings' defaults.
void BM_FirstAnalysis(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    options.AnalizaNeSve = state.range(0) == 1;
    AnalysisWindowState window(Generation::First);
    first::WindowLists lists;
    QStringList output;
    for (auto _ : state)
        benchmark::DoNotOptimize(first::RunAnalysis(window, lists, year.source(), options, kDriver, true, kD1, kD2, output));
    state.counters["intervals"] = double(window.Intervals.size());
    state.counters["lines"] = double(output.size());
    state.SetLabel(options.AnalizaNeSve ? "chosen variant" : "all variants");
}

// The checking stages alone on the prepared timeline.
void BM_FirstStages(benchmark::State &state)
{
    DriverYear &year = driverYear();
    AnalysisOptions options;
    AnalysisWindowState window(Generation::First);
    QStringList output;
    AnalysisRunContext context(window, options, output);
    StartRun(context, kDriver, true, kD1, kD2);
    PrepareIntervals(context, LoadIntervals(context, year.source()));
    FillIntervalTables(context);
    first::WindowLists lists;
    for (auto _ : state)
        benchmark::DoNotOptimize(first::RunWeeklyChecks(context, lists));
    state.counters["days"] = double(lists.obTablica2.size());
}

BENCHMARK(BM_FirstAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStages)->Unit(benchmark::kMillisecond);

} // namespace
