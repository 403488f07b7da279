#pragma once
// Rows of the driver's records as the loading queries give them, before any preparation.
#include <optional>
#include <vector>

namespace analysis {

// One SATIUNOS row with the date of its day row.
struct IntervalRow {
    int TOD = 0;             // start, minute of the day
    int TDO = 0;             // end, minute of the day (1440 at midnight)
    std::optional<int> TAKT; // activity; empty when the database holds NULL
    int SCP = 0;             // card status bits; NULL reads as 0
    double DATUM = 0;        // the day row's date as a day number
    bool OUT = false;        // DUNOS.O is 1 (read by the 2015 run only)
    std::optional<int> zone; // SATIUNOS.GMT: the offset from UTC the times were stored in, where known
};

// One row of the night-work window query: the day (0 when the query has no date column) and the window.
struct NightWindowRow {
    double DATUM = 0;
    int DNOD = 0;
    int DNDO = 0;
    bool windowNull = false; // DNOD or DNDO is NULL: the day takes the settings' window
};

} // namespace analysis
