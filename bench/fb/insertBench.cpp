// 10,000 activity-interval rows inserted in one transaction: through the layer and straight through the OO API.
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Also the highest key, as each pass inserts the keys 1 to 10000.
constexpr int kRows = 10000;

const char *const kInsert = "INSERT INTO SATIUNOS (IDSATIUNOS,IDDUNOS,IDVOZAC,IDVOZILO,DT1,OD,DO_,TAKT,SCP) "
                            "VALUES (:ID,:IDDUNOS,:IDVOZAC,:IDVOZILO,:DT1,:OD,:DO_,:TAKT,:SCP)";

// The folder outlives the database because members are destroyed in reverse order, so the file is
// closed before it is removed.
struct BenchDatabase {
    QTemporaryDir dir;
    fb::Database db;

    BenchDatabase()
    {
        db.setDatabaseName(dir.filePath(QStringLiteral("BENCH.FDB")));
        db.create();
        run("CREATE TABLE SATIUNOS (IDSATIUNOS INTEGER NOT NULL PRIMARY KEY, IDDUNOS INTEGER, IDVOZAC INTEGER, "
            "IDVOZILO INTEGER, DT1 TIMESTAMP, OD INTEGER, DO_ INTEGER, TAKT INTEGER, SCP INTEGER)");
        // With this index and the primary key, each inserted row also has two indexes to maintain,
        // and both benchmarks pay for it.
        run("CREATE INDEX SATIUNOS_IDX1 ON SATIUNOS (IDDUNOS)");
    }

    // Commits each statement by itself, so the index finds its table already committed.
    void run(const char *sql)
    {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement s(db, tr);
        s.setSql(QString::fromLatin1(sql));
        s.execute();
        tr.commit();
    }
};

BenchDatabase &database()
{
    static BenchDatabase instance;
    return instance;
}

// Every pass inserts the same keys, so rows left behind would violate the primary key in the next
// one. Call it only after the pass has committed: the deletion runs in another transaction, which
// can't see uncommitted rows.
void clearTable(benchmark::State &state)
{
    state.PauseTiming();
    database().run("DELETE FROM SATIUNOS");
    state.ResumeTiming();
}

void BM_InsertThroughLayer(benchmark::State &state)
{
    fb::Database &db = database().db;
    fb::Transaction tr(db);
    fb::Statement s(db, tr);
    const double firstDay = 45292.0; // 01.01.2024
    for (auto _ : state) {
        tr.start();
        // Set again in each pass and so part of the measured time, while the direct version
        // prepares its statement once before the loop.
        s.setSql(QString::fromLatin1(kInsert));
        for (int i = 0; i < kRows; ++i) {
            s.param(QStringLiteral("ID")).setInteger(i + 1);
            // Integer division puts twenty rows under one key: rows 0 to 19 get 0, row 20 gets 1.
            s.param(QStringLiteral("IDDUNOS")).setInteger(i / 20);
            s.param(QStringLiteral("IDVOZAC")).setInteger(7);
            s.param(QStringLiteral("IDVOZILO")).setInteger(-1);
            // Each row is one minute later, as a fraction of a day: row 720 gives 45292.5, noon of
            // the first day.
            s.param(QStringLiteral("DT1")).setDayNumber(firstDay + i / 1440.0);
            s.param(QStringLiteral("OD")).setInteger(i % 1440);
            s.param(QStringLiteral("DO_")).setInteger(i % 1440 + 1);
            s.param(QStringLiteral("TAKT")).setInteger(i % 4);
            s.param(QStringLiteral("SCP")).setInteger(0);
            s.execute();
        }
        tr.commit();
        clearTable(state);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void insertThroughOoApi(benchmark::State &state);

void BM_InsertThroughOoApi(benchmark::State &state)
{
    try {
        insertThroughOoApi(state);
    } catch (const Firebird::FbException &e) {
        char text[1024];
        Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        state.SkipWithError(text);
    }
}

void insertThroughOoApi(benchmark::State &state)
{
    fb::Database &db = database().db;
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IAttachment *att = db.attachment();
    // The API takes only positional markers, so the field numbers given to put() follow this
    // column order.
    const char *sql = "INSERT INTO SATIUNOS (IDSATIUNOS,IDDUNOS,IDVOZAC,IDVOZILO,DT1,OD,DO_,TAKT,SCP) "
                      "VALUES (?,?,?,?,?,?,?,?,?)";
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    // Serves only to prepare. The statement outlives its commit and is then executed in the
    // transaction of each pass.
    Firebird::ITransaction *prepareTra = att->startTransaction(&status, sizeof tpb, tpb);
    Firebird::IStatement *stmt = att->prepare(&status, prepareTra, 0, sql, 3, 0);
    prepareTra->commit(&status);
    Firebird::IMessageMetadata *meta = stmt->getInputMetadata(&status);
    // One message buffer serves all rows, so every field has to be written again wherever its
    // value changes.
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    unsigned offsets[9], nulls[9];
    for (unsigned i = 0; i < 9; ++i) {
        offsets[i] = meta->getOffset(&status, i);
        nulls[i] = meta->getNullOffset(&status, i);
    }
    // Copies as many bytes as the argument's type has, so callers convert to the column's exact
    // type first; a wider one would run into the neighbouring field. The zero indicator marks the
    // value as not null.
    auto put = [&](unsigned field, auto value) {
        std::memcpy(buffer.data() + offsets[field], &value, sizeof value);
        const short notNull = 0;
        std::memcpy(buffer.data() + nulls[field], &notNull, sizeof notNull);
    };
    const double firstDay = 45292.0; // 01.01.2024
    // Firebird counts days from 17 November 1858, which is Julian day 2400001 in Qt's count. For 1
    // January 2024 this gives 2460311 - 2400001 = 60310.
    const ISC_DATE day = ISC_DATE(QDate(2024, 1, 1).toJulianDay() - 2400001);
    for (auto _ : state) {
        Firebird::ITransaction *tra = att->startTransaction(&status, sizeof tpb, tpb);
        for (int i = 0; i < kRows; ++i) {
            put(0, ISC_LONG(i + 1));
            put(1, ISC_LONG(i / 20));
            put(2, ISC_LONG(7));
            put(3, ISC_LONG(-1));
            // The same day number turned into Firebird's date and ticks.
            const double days = firstDay + i / 1440.0;
            const double whole = std::floor(days);
            // The time is counted in ten-thousandths of a second. Rounding to whole milliseconds
            // first removes the error of the fraction: row 1 gives 60000 ms and so 600000, and row
            // 1500 gives the next day with 36000000, one o'clock.
            const ISC_TIMESTAMP ts{ISC_DATE(day + qint64(whole) - qint64(firstDay)),
                                   ISC_TIME(std::llround((days - whole) * 86400000.0) * 10)};
            put(4, ts);
            put(5, ISC_LONG(i % 1440));
            put(6, ISC_LONG(i % 1440 + 1));
            put(7, ISC_LONG(i % 4));
            put(8, ISC_LONG(0));
            stmt->execute(&status, tra, meta, buffer.data(), nullptr, nullptr);
        }
        // The commit belongs to the measured time, as it does in the version through the layer.
        tra->commit(&status);
        clearTable(state);
    }
    meta->release();
    stmt->free(&status);
    status.dispose();
    state.SetItemsProcessed(state.iterations() * kRows);
}

// At least two seconds of measuring for each, so that the mean rests on more passes.
BENCHMARK(BM_InsertThroughOoApi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertThroughLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
