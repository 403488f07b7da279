#pragma once
// Loading of a driver's intervals and night-work windows for an analysis run. Reads through the given
// (read) transaction, starting it when it is not active; never commits anything.
#include "analysis/core/intervalLines.h"
#include "analysis/core/intervalRows.h"

#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace analysis {

// Where the run reads: the connection and the read transaction of the data module.
struct AnalysisSource {
    fb::Database &database;
    fb::Transaction &read;
};

// The intervals of the driver's day rows from fromDay to toDay (both included), ordered by day, start
// and end. First generation: the driver of the entry (UNOS.IDVOZAC); 2015: the driver of the interval
// (SATIUNOS.IDVOZAC) and the OUT mark of the day row.
std::vector<IntervalRow> LoadIntervalRows(const AnalysisSource &source, Generation generation, int driverId,
                                          int fromDay, int toDay);

// The distinct night-work windows (DNOD, DNDO) of the driver's day rows in the range; DATUM stays 0.
std::vector<NightWindowRow> LoadNightWindowRows(const AnalysisSource &source, int driverId, int fromDay, int toDay);
// The distinct (day, window) triples of the same range.
std::vector<NightWindowRow> LoadNightWindowDayRows(const AnalysisSource &source, int driverId, int fromDay, int toDay);

} // namespace analysis
