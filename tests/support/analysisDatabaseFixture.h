#pragma once
// Whole analysis runs against a real upgraded database: one database for a suite, and a driver's records written
// into it the way the import and the manual entry write them.
#include "analysis/core/analysisRun.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <optional>
#include <QVariant>
#include <utility>
#include <vector>

namespace analysis::testdb {

int day(int y, int m, int d);

class Records {
public:
    explicit Records(TDataModule1 &module);

    // A new entry of the driver; returns its key.
    int entry(int driver);
    // A day row of the entry with its night window (NULL where not given); returns its key.
    int dayRow(int entry, int dayNumber, std::optional<int> nightFrom = 0, std::optional<int> nightTo = 300,
               bool out = false);
    // An interval of the day row; a missing activity or status is stored as NULL.
    void interval(int dayRow, int driver, int from, int to, std::optional<int> activity, std::optional<int> status = 0);
    // A duty of parts repeated day after day: rest (status 1) from 00:00 of the first day to startMinute, then
    // the parts in turn, split at midnight into day rows of the entry, up to the day untilDay begins.
    struct Part {
        int activity, minutes, status;
    };
    void repeatDuty(int entry, int driver, int firstDay, int startMinute, int untilDay, const std::vector<Part> &duty);
    void commit();

private:
    void run(const QString &sql, const std::vector<std::pair<const char *, QVariant>> &params);

    TDataModule1 &module_;
    fb::Statement sql_;
    // Shared by every test of the program, which share one database.
    static inline int nextEntry_ = 1;
    static inline int nextDay_ = 1;
};

// One database for the suite (creating one takes seconds), installed as DataModule1; every test uses its own driver.
class AnalysisDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static AnalysisSource source();
    static TDataModule1 &module();

    static inline ScriptedPrompts *prompts = nullptr;
    static inline TempDatabase *database = nullptr;
    const int base = day(2024, 3, 4);   // time base of the period below
    const double d1 = day(2024, 3, 18); // Monday
    const double d2 = day(2024, 3, 24); // Sunday
};

} // namespace analysis::testdb
