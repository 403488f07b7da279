/*
 * Writes a driver's records straight into the test database and manages that database for a suite.
 * A test calls entry, passes the key to dayRow and that key to interval, or lets repeatDuty
 * generate day rows and intervals; commit then ends the transaction. All inserts go through run,
 * which reuses one statement.
 */
#include "tests/support/analysisDatabaseFixture.h"

#include "platform/text/dayNumber.h"

namespace analysis::testdb {

int day(int y, int m, int d) { return text::dayNumber(QDate(y, m, d)); }

Records::Records(TDataModule1 &module) : module_(module), sql_(module.DB, module.IBTransaction1) {}

int Records::entry(int driver)
{
    run(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP) VALUES (:ID,:DRIVER,1,1)"),
        {{"ID", nextEntry_}, {"DRIVER", driver}});
    return nextEntry_++;
}

// The optionals are tested for presence, not value, so a window from 0 is stored as 0 and not as
// NULL. A false out becomes NULL, never 0.
int Records::dayRow(int entry, int dayNumber, std::optional<int> nightFrom, std::optional<int> nightTo, bool out)
{
    run(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DNOD,DNDO,O) VALUES (:ID,:ENTRY,:DATUM,:NOD,:NDO,:O)"),
        {{"ID", nextDay_},
         {"ENTRY", entry},
         {"DATUM", text::dateOfDay(dayNumber)},
         {"NOD", nightFrom ? QVariant(*nightFrom) : QVariant()},
         {"NDO", nightTo ? QVariant(*nightTo) : QVariant()},
         {"O", out ? QVariant(1) : QVariant()}});
    return nextDay_++;
}

void Records::interval(int dayRow, int driver, int from, int to, std::optional<int> activity, std::optional<int> status)
{
    run(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,SCP,IDVOZILO) "
                       "VALUES (:DAY,:DRIVER,:TOD,:TDO,:TAKT,:SCP,-1)"),
        {{"DAY", dayRow},
         {"DRIVER", driver},
         {"TOD", from},
         {"TDO", to},
         {"TAKT", activity ? QVariant(*activity) : QVariant()},
         {"SCP", status ? QVariant(*status) : QVariant()}});
}

// The end day is checked only between rounds of the duty, so a round under way at that midnight is
// still written in full. The duty needs a part of positive length, or the loop never advances.
void Records::repeatDuty(int entry, int driver, int firstDay, int startMinute, int untilDay,
                         const std::vector<Part> &duty)
{
    int dayNumber = firstDay;
    int row = dayRow(entry, dayNumber);
    interval(row, driver, 0, startMinute, 0, 1);
    int minute = startMinute;
    while (dayNumber < untilDay) {
        for (const Part &part : duty) {
            int left = part.minutes;
            while (left > 0) {
                // A part is cut at midnight: 500 minutes from minute 1200 become 1200 to 1440,
                // then 0 to 260 in the next day's row.
                const int end = std::min(1440, minute + left);
                interval(row, driver, minute, end, part.activity, part.status);
                left -= end - minute;
                minute = end;
                if (minute == 1440) {
                    row = dayRow(entry, ++dayNumber);
                    minute = 0;
                }
            }
        }
    }
}

void Records::commit() { module_.IBTransaction1.commit(); }

void Records::run(const QString &sql, const std::vector<std::pair<const char *, QVariant>> &params)
{
    // A commit ends the transaction, so the next insert has to start one again.
    module_.IBTransaction1.ensureStarted();
    sql_.setSql(sql);
    for (const auto &[name, value] : params)
        sql_.param(QString::fromLatin1(name)).setValue(value);
    sql_.execute();
    sql_.close();
}

void AnalysisDatabaseTest::SetUpTestSuite()
{
    // The prompts exist before the database is created and are deleted after it, so they cover its
    // whole life.
    prompts = new ScriptedPrompts;
    database = new TempDatabase;
}

void AnalysisDatabaseTest::TearDownTestSuite()
{
    delete database;
    delete prompts;
}

// A failed assertion here skips the test body, so no test runs against a database that did not
// open.
void AnalysisDatabaseTest::SetUp() { ASSERT_TRUE(database->isOpen()) << database->errorText().toStdString(); }

AnalysisSource AnalysisDatabaseTest::source() { return AnalysisSource{database->module().DB, database->module().Read}; }

TDataModule1 &AnalysisDatabaseTest::module() { return database->module(); }

} // namespace analysis::testdb
