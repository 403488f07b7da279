#pragma once
// The engine chooses its indexes by the selectivity stored with each one (RDB$INDICES.RDB$STATISTICS), and computes
// it only when an index is made and on SET STATISTICS. An index made on an empty table keeps 0, and the optimizer
// then reads one driver's days through the index of the dates, over every driver's. These keep it current.
//
// SET STATISTICS changes the index's row in RDB$INDICES and is carried out when its transaction commits: it runs
// in a transaction of its own, never under a caller's write scope, and takes no lock on the records: an import
// running meanwhile is neither refused nor made to wait. The engine walks each index whole, so it is done only
// when the stored figures no longer describe the records.
#include <QStringList>

namespace fb {
class Database;
}

// The generator that holds how many record keys had been issued when the statistics were last computed, plus one
// (made by the schema upgrade; 0 until the program first computes them).
inline constexpr const char *kStatisticsKeysGenerator = "GEN_STAT_KEYS";

// Whether the statistics are stale. Before this program first computed them: when a table with an active index
// holds rows (without the mark: when such an index was never computed). After: when the records have been given
// more new keys
// (entries, days, employees, vehicles; every store takes them from the generators) since the last computation
// than a quarter of the rows counted then. Once computed it reads only the system tables and the generators.
// Throws fb::Error.
bool IndexStatisticsStale(fb::Database &database);

// Recomputes the selectivity of every active user index of a table that holds rows (the others have nothing to
// count) and notes the keys issued. Returns the indexes computed. Throws fb::Error; a computation that another
// program's is holding up is rolled back whole.
QStringList ComputeIndexStatistics(fb::Database &database);

// At the start and after a store that wrote many rows: computes when stale. Never throws: statistics are a help to
// the optimizer, and a failure leaves the earlier ones for the next time. True when they were computed.
bool KeepIndexStatisticsCurrent(fb::Database &database);
