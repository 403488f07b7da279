#pragma once
// A driver-year in an embedded database for the analysis benchmarks: one working day repeated through 2024
// (shifted a little day by day), for the measured driver and for another one, so that the queries have to choose.
#include "analysis/core/analysisRun.h"
#include "platform/text/dayNumber.h"
#include "tests/support/tempDatabase.h"

#include <QDate>
#include <span>

namespace analysis::bench {

constexpr int kDriver = 1;
inline const int kFirstDay = text::dayNumber(QDate(2024, 1, 1)); // a Monday
inline const double kD1 = text::dayNumber(QDate(2024, 1, 15));   // the time base is 01.01.2024
inline const double kD2 = text::dayNumber(QDate(2024, 12, 29));

// An interval of the working day: minutes of the day, activity and crew status.
struct DayPart {
    int from, to, activity, status;
};

// A working day of 12 intervals with a short rest between work and a hole.
inline constexpr DayPart kWorkingDay[] = {{0, 300, 0, 0},     {300, 330, 2, 0},   {330, 540, 3, 0},
                                          {540, 585, 0, 0},   {585, 800, 3, 0},   {805, 830, 1, 2},
                                          {830, 860, 2, 0},   {860, 1000, 3, 2},  {1000, 1010, 0, 2},
                                          {1010, 1100, 3, 2}, {1100, 1130, 2, 0}, {1130, 1440, 0, 0}};

enum class Sundays { Worked, Free };

class DriverYear {
public:
    // Throws std::runtime_error when the database cannot be made.
    explicit DriverYear(std::span<const DayPart> day = kWorkingDay, Sundays sundays = Sundays::Worked);

    AnalysisSource source();

private:
    void fill(int driver, std::span<const DayPart> day, Sundays sundays);

    TempDatabase database_;
};

// The year of kWorkingDay, Sundays worked: made on first use, once for the program.
DriverYear &workingYear();

} // namespace analysis::bench
