// 10,000 rows of ten typical columns fetched and every value read: through the layer (as the program's lists read
// them) and straight through the OO API (the floor: the client's own fetch, values read from its buffer).
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/localTimeZone.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

// Must agree with the limit written out in the EXECUTE BLOCK below, since the rows per second are
// worked out from it.
constexpr int kRows = 10000;

// Both benchmarks read the columns by position, so a change of order or type here has to be
// followed in both.
const char *const kSelect =
    "SELECT ID, IDVOZ, TIP, OZNAKA, MARKA, DATUM, DDO, IZNOS, KM, OPIS FROM FETCHROWS ORDER BY ID";

// The folder is declared before the database and so is destroyed after it: the connection is gone
// before its file is removed.
struct BenchDatabase {
    QTemporaryDir dir;
    fb::Database db;

    BenchDatabase()
    {
        db.setDatabaseName(dir.filePath(QStringLiteral("FETCH.FDB")));
        db.create();
        // Runs in a transaction of its own, because Firebird needs the new table committed before
        // rows can be inserted.
        run("CREATE TABLE FETCHROWS (ID INTEGER NOT NULL PRIMARY KEY, IDVOZ INTEGER, TIP SMALLINT, "
            "OZNAKA VARCHAR(20), MARKA CHAR(30), DATUM DATE, DDO TIMESTAMP, IZNOS NUMERIC(15,2), "
            "KM DOUBLE PRECISION, OPIS VARCHAR(250))");
        // One block fills the table on the server, without a round trip for each row. Row 1 gets
        // 'ZG-1-AB', 1.25 and 100001.
        run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
            "INSERT INTO FETCHROWS VALUES (:I, MOD(:I, 2000), MOD(:I, 4), 'ZG-' || :I || '-AB', 'Scania R450', "
            "DATEADD(DAY, MOD(:I, 700), DATE '2025-01-01'), DATEADD(MINUTE, :I, TIMESTAMP '2025-01-01 08:00'), "
            ":I * 1.25, 100000 + :I, 'Redovni servis, zamjena ulja i filtara ' || :I); I = I + 1; END END");
    }

    void run(const char *sql)
    {
        fb::Transaction tr(db);
        tr.start();
        fb::Statement s(db, tr);
        s.setParamCheck(false);
        s.setSql(QString::fromLatin1(sql));
        s.execute();
        tr.commit();
    }
};

BenchDatabase &database()
{
    // Created on first use and shared by both benchmarks, which each ask for it before their timed
    // loop.
    static BenchDatabase instance;
    return instance;
}

void BM_FetchThroughLayer(benchmark::State &state)
{
    text::ReadLocalTimeZoneOnce(); // as the program does at start
    fb::Database &db = database().db;
    fb::Transaction tr(db);
    tr.start();
    fb::Statement s(db, tr);
    s.setSql(QString::fromLatin1(kSelect));
    qint64 sum = 0;
    for (auto _ : state) {
        for (s.execute(); !s.eof(); s.next()) {
            // Each value goes into the sum, so that the conversion of every field is really
            // carried out.
            sum += s.field(0).asInteger() + s.field(1).asInteger() + s.field(2).asInteger();
            sum += s.field(3).asString().size() + s.field(4).asString().size();
            sum += s.field(5).asDate().day() + s.field(6).asDateTime().time().minute();
            sum += qint64(s.field(7).asDouble() + s.field(8).asDouble());
            sum += s.field(9).asString().size();
        }
        // Ends the cursor so that the next pass can execute the same statement again.
        s.close();
    }
    benchmark::DoNotOptimize(sum);
    tr.commit();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void fetchThroughOoApi(benchmark::State &state);

void BM_FetchThroughOoApi(benchmark::State &state)
{
    // The API's errors arrive as exceptions; caught here, they mark this benchmark as failed and
    // let the others run.
    try {
        fetchThroughOoApi(state);
    } catch (const Firebird::FbException &e) {
        char text[1024];
        Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        state.SkipWithError(text);
    }
}

// Copies the bytes out, which avoids alignment and aliasing trouble with a cast pointer. T must
// have exactly the column's type in the message.
template <class T>
T at(const unsigned char *buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

void fetchThroughOoApi(benchmark::State &state)
{
    fb::Database &db = database().db;
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    // This wrapper throws when a call reports an error, which is why the calls below aren't
    // checked one by one.
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IAttachment *att = db.attachment();
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    Firebird::ITransaction *tra = att->startTransaction(&status, sizeof tpb, tpb);
    // The length 0 means that the text ends at its null character, and 3 is the SQL dialect.
    Firebird::IStatement *stmt = att->prepare(&status, tra, 0, kSelect, 3, 0);
    Firebird::IMessageMetadata *meta = stmt->getOutputMetadata(&status);
    // Holds a single row; each fetch overwrites the one before.
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    unsigned offsets[10], nulls[10];
    for (unsigned i = 0; i < 10; ++i) {
        offsets[i] = meta->getOffset(&status, i);
        nulls[i] = meta->getNullOffset(&status, i);
    }
    qint64 sum = 0;
    for (auto _ : state) {
        Firebird::IResultSet *cursor = stmt->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        const unsigned char *b = buffer.data();
        while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            // Every column has a two-byte null indicator. It is 0 for a value, so reading them all
            // costs time but leaves the sum unchanged.
            for (unsigned i = 0; i < 10; ++i)
                sum += at<short>(b, nulls[i]);
            sum += at<ISC_LONG>(b, offsets[0]) + at<ISC_LONG>(b, offsets[1]) + at<short>(b, offsets[2]);
            // A VARCHAR starts with its length in two bytes, so the length is read without
            // touching the text.
            sum += at<unsigned short>(b, offsets[3]) + qint64(std::strlen("Scania R450"));
            sum += at<ISC_DATE>(b, offsets[5]) + at<ISC_TIMESTAMP>(b, offsets[6]).timestamp_time;
            // NUMERIC(15,2) arrives as an integer scaled by 100: the 1.25 of row 1 is 125 here.
            sum += at<ISC_INT64>(b, offsets[7]) + qint64(at<double>(b, offsets[8]));
            sum += at<unsigned short>(b, offsets[9]);
        }
        cursor->close(&status);
    }
    benchmark::DoNotOptimize(sum);
    meta->release();
    stmt->free(&status);
    tra->commit(&status);
    // Goes last, since the calls before it still report through this status.
    status.dispose();
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_FetchThroughOoApi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FetchThroughLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
