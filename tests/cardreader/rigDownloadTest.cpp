// Sample driver cards served through pcscd and vpcd's virtual reader, downloaded and read back by the decoder.
#include "cardreader/core/cardDownload.h"
#include "cardreader/core/pcscRaw.h"
#include "cardreader/core/readerObject.h"
#include "ddd/core/dddFunctions.h"
#include "tests/cardreader/expectedDownload.h"
#include "tests/cardreader/pcscdRig.h"
#include "tests/cardreader/vpcdCard.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Plays emulated cards to a reader of a running pcscd and checks the files the download writes.
// The VirtualReader fixture opens a PC/SC context and a reader object, and each test puts a
// VpcdCard into the virtual reader, waits until the reader object reports it, and calls
// download(). That connects, reads through the reader's Transmit, disconnects and saves. The
// written bytes are compared with what expectedDownload builds from the same EFs. The rig stays up
// between tests and is stopped once, after the last one.
class RigEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PcscdRig::Stop(); }
};
// The variable exists only so that its initializer registers the environment before the tests run.
// GoogleTest owns the object from then on, so nothing here may delete it.
[[maybe_unused]] auto *const kRig = ::testing::AddGlobalTestEnvironment(new RigEnvironment);

// Upper limit for each wait on a reader state. qWaitFor returns as soon as its condition holds, so
// a large value costs time only when a test is about to fail.
constexpr int kStateWaitMs = 10000;

// Gives each test a context and a reader object of its own, starting from an empty reader. Tests
// insert their card themselves.
class VirtualReader : public ::testing::Test {
protected:
    // FAIL, GTEST_SKIP and a failed ASSERT leave this function early. GoogleTest then skips the
    // test body but still calls TearDown, which must therefore cope with a half-built fixture.
    void SetUp() override
    {
        QString reason;
        if (!PcscdRig::Ready(&reason)) {
            // This one reason for the rig not being ready must fail the run, because a skip would
            // look like a machine that merely lacks the rig.
            if (PcscdRig::HeldElsewhere())
                FAIL() << reason.toStdString();
            GTEST_SKIP() << reason.toStdString();
        }
        ASSERT_EQ(m_raw.Load(), 0);
        ASSERT_EQ(m_raw.EstablishContext(SCARD_SCOPE_SYSTEM, &m_context), SCARD_S_SUCCESS);
        // Set only once the context exists, so TearDown does not release a context that was never
        // established.
        m_hasContext = true;
        m_reader = std::make_unique<TReaderObject>(PcscdRig::ReaderName(), m_raw);
        // Starting from an empty reader makes sure that a later "card ready" belongs to the card
        // this test inserts and not to one still leaving from the test before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_reader->StateCode() == kStateNoCard; }, kStateWaitMs))
            << "state " << int(m_reader->StateCode());
    }
    void TearDown() override
    {
        // The reader object goes first, while the context and the binding it was given still
        // exist. Resetting is harmless when SetUp stopped before creating it.
        m_reader.reset();
        if (m_hasContext)
            m_raw.ReleaseContext(m_context);
    }

    // Downloads the card in the reader into the folder.
    DownloadOutcome download(const QString &folder, QStringList *log = nullptr)
    {
        // EXPECT instead of ASSERT, because ASSERT can only be used in functions that return void.
        // After a failed connect the download still runs and reports its own problem.
        EXPECT_EQ(m_reader->Connect(m_context, SCARD_SHARE_SHARED), SCARD_S_SUCCESS);
        DriverCardDownload download(
            [this](const QByteArray &command, QByteArray &reply) { return m_reader->Transmit(command, reply); },
            [log](const QString &line) {
                // Callers that do not look at the log pass no list, so the pointer may be null
                // here.
                if (log)
                    *log << line;
            },
            folder);
        // A fixed time makes the file name predictable: 14 March 2026, 09:05 appears in it as
        // 20260314_0905.
        DownloadOutcome outcome = download.Read(QDateTime(QDate(2026, 3, 14), QTime(9, 5)));
        // The card is needed only for reading. Save works from the outcome, so the connection is
        // closed before the file is written.
        m_reader->Disconnect();
        download.Save(outcome);
        return outcome;
    }

    // Declared before m_reader and so destroyed after it, since the reader object makes its calls
    // through this binding.
    TPCSCRaw m_raw;
    SCARDCONTEXT m_context = 0;
    bool m_hasContext = false;
    std::unique_ptr<TReaderObject> m_reader;
};

// What the decoder gets out of one card file, kept as text so that a failed comparison prints
// readable differences.
struct DayTotals {
    QString totals;
    QStringList dayLines;
    QStringList vehicles;
};

// Indexes the EFs in the bytes and parses the two that are compared. A missing EF leaves its
// fields empty rather than failing, so two undecodable files would compare equal; callers have to
// check that something was decoded.
DayTotals decode(const QByteArray &bytes)
{
    DayTotals d;
    QStringList index;
    IndexCardDownload(index, bytes);
    if (const auto data = EfDataOf(index, bytes, kFidVehiclesUsed))
        ParseVehiclesUsed(*data, d.vehicles);
    // ParseDriverActivity requires these two values, but the comparison does not use them.
    double first = 0;
    double last = 0;
    if (const auto data = EfDataOf(index, bytes, kFidDriverActivityData)) {
        CardTotals totals;
        std::vector<CardUtcDay> days;
        ParseDriverActivity(*data, first, last, d.vehicles, totals, days);
        d.totals = dddtest::totalsText(totals);
        d.dayLines = dddtest::dayLinesOf(days);
    }
    return d;
}

// Takes each sample the whole way round: split into EFs, served by the emulated card, downloaded,
// and decoded again. The bytes are checked against the expected layout of the EFs, and the decoded
// days and vehicles against those of the sample itself.
TEST_F(VirtualReader, SampleCardsRoundTrip)
{
    for (const char *name : {"card-gen1-es-2007.ddd", "card-gen1-ru-2016.ddd"}) {
        const QString path = samplePath(QString::fromLatin1(name));
        // The skip leaves the whole test, not just this turn of the loop, so a missing second
        // sample marks the test as skipped even after the first one passed.
        if (path.isEmpty())
            GTEST_SKIP() << "sample " << name << " is not there";
        QFile sampleFile(path);
        ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
        const QByteArray sample = sampleFile.readAll();
        const QMap<quint16, QByteArray> efs = EmulatedCard::EfsOfFile(sample);

        // Lives for one turn of the loop. Its destructor removes the card, so an ASSERT that
        // leaves early does not keep it in the reader.
        VpcdCard card{EmulatedCard(efs)};
        ASSERT_TRUE(card.Insert());
        // Insert returns once the socket is connected, which is before the reader object has heard
        // of the card. Connecting without this wait could still meet an empty reader.
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsCardReady(m_reader->StateCode()); }, kStateWaitMs)) << name;
        EXPECT_EQ(m_reader->AtrText(), QStringLiteral("3B 02 14 50 "));

        QTemporaryDir folder;
        QElapsedTimer timer;
        timer.start();
        const DownloadOutcome outcome = download(folder.path());
        const qint64 elapsed = timer.elapsed();
        ASSERT_EQ(outcome.result, DownloadOutcome::Result::Saved) << outcome.problem.toStdString();
        // Printed for information only; no limit is checked. The condition avoids dividing by zero
        // when no command was counted.
        std::printf("download of %s through the virtual reader: %lld ms for %d commands (%.2f ms each)\n", name,
                    static_cast<long long>(elapsed), outcome.apduCount,
                    outcome.apduCount ? double(elapsed) / outcome.apduCount : 0.0);

        QFile written(outcome.savedPath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(bytes, cardtest::expectedDownload(efs)) << name;

        const DayTotals fromSample = decode(sample);
        const DayTotals fromDownload = decode(bytes);
        // Without this check the three comparisons below would also pass if neither file could be
        // decoded.
        EXPECT_FALSE(fromSample.dayLines.isEmpty()) << name;
        EXPECT_EQ(fromDownload.totals, fromSample.totals) << name;
        EXPECT_EQ(fromDownload.dayLines, fromSample.dayLines) << name;
        EXPECT_EQ(fromDownload.vehicles, fromSample.vehicles) << name;

        card.Remove();
        // The next turn waits for a ready card, and without this wait it could take the state of
        // the card just removed for that of the new one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_reader->StateCode() == kStateNoCard; }, kStateWaitMs)) << name;
    }
}

// Returns an empty map when the sample is absent or cannot be opened, which the tests turn into a
// skip.
QMap<quint16, QByteArray> sampleEfs()
{
    const QString path = samplePath(QStringLiteral("card-gen1-es-2007.ddd"));
    QFile sampleFile(path);
    if (path.isEmpty() || !sampleFile.open(QIODevice::ReadOnly))
        return {};
    return EmulatedCard::EfsOfFile(sampleFile.readAll());
}

TEST_F(VirtualReader, AFileTheCardDoesNotHaveIsLeftOut)
{
    const QMap<quint16, QByteArray> efs = sampleEfs();
    if (efs.isEmpty())
        GTEST_SKIP() << "sample card-gen1-es-2007.ddd is not there";
    // The card keeps EF Events Data selected after refusing EF Faults Data, and EF Faults Data after refusing
    // EF Vehicles Used: none of those bytes may go in under the refused files.
    VpcdCard card{EmulatedCard(efs)};
    // Configured before Insert, so the setting holds from the first command on. 0x0503 is EF
    // Faults Data and 0x0505 EF Vehicles Used.
    card.Configure([](EmulatedCard &c) { c.answerNotFound = {0x0503, 0x0505}; });
    ASSERT_TRUE(card.Insert());
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsCardReady(m_reader->StateCode()); }, kStateWaitMs));
    QTemporaryDir folder;
    const DownloadOutcome outcome = download(folder.path());
    ASSERT_EQ(outcome.result, DownloadOutcome::Result::Saved) << outcome.problem.toStdString();
    QFile written(outcome.savedPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Refused files are no fault of the download: the result is still Saved, and the expected
    // bytes simply lack both EFs.
    EXPECT_EQ(written.readAll(), cardtest::expectedDownload(efs, {0x0503, 0x0505}));
}

// Runs three faults through the same checks: a short answer, a refused read and a card that
// disappears. Each must give a warning and one file whose name marks it as incomplete.
TEST_F(VirtualReader, AFaultOfTheCardLeavesNoFinalFile)
{
    const QMap<quint16, QByteArray> efs = sampleEfs();
    if (efs.isEmpty())
        GTEST_SKIP() << "sample card-gen1-es-2007.ddd is not there";
    // In the first case the read at byte 500 succeeds with status 9000 but comes back one byte
    // short, so the message must speak of 249 bytes instead of 250. The pulled case leaves the
    // fault empty because it is not used.
    const struct {
        const char *what;
        quint16 fid;
        EmulatedCard::ReadFault fault;
        bool pulled;
        const char *problem;
    } cases[] = {
        {"9000 one byte short",
         0x0504,
         {500, 0x9000, 1},
         false,
         "(EF Driver Activity Data): kartica je od bajta 500 vratila 249 bajtova umjesto 250"},
        {"a file refused",
         0x0503,
         {0, 0x6982, 0},
         false,
         "(EF Faults Data): kartica je odbila čitanje od bajta 0 (status 6982)"},
        {"the card pulled", 0x0504, {}, true, "(EF Driver Activity Data): kartica je prestala odgovarati"},
    };
    for (const auto &c : cases) {
        VpcdCard card{EmulatedCard(efs)};
        // Configure runs the lambda at once, under the card's lock, so capturing the loop variable
        // by reference is enough.
        card.Configure([&c](EmulatedCard &emulated) {
            if (c.pulled)
                emulated.removeOnReadOf = c.fid;
            else
                emulated.readFaults.insert(c.fid, c.fault);
        });
        ASSERT_TRUE(card.Insert());
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsCardReady(m_reader->StateCode()); }, kStateWaitMs)) << c.what;
        QTemporaryDir folder;
        QStringList log;
        const DownloadOutcome outcome = download(folder.path(), &log);
        // Only a card that stops answering counts as lost. A card that still answers, but wrongly
        // or with a refusal, gives an incomplete download.
        EXPECT_EQ(outcome.result, c.pulled ? DownloadOutcome::Result::CardLost : DownloadOutcome::Result::Incomplete)
            << c.what;
        EXPECT_TRUE(outcome.problem.contains(QString::fromUtf8(c.problem))) << outcome.problem.toStdString();
        EXPECT_TRUE(outcome.problem.contains(QStringLiteral("NEPOTPUNA"))) << c.what;
        // What was read before the fault is kept whole, under a name that says it is incomplete.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        // An ASSERT, because first() below needs a list that is not empty.
        ASSERT_EQ(files.size(), 1) << c.what;
        EXPECT_TRUE(files.first().startsWith(QStringLiteral("nepotpuno_ORV_C_20260314_0905_"))) << c.what;
        QFile written(outcome.savedPath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), cardtest::expectedDownload(efs, {}, c.fid)) << c.what;
        if (c.pulled) {
            // Can be checked without waiting: the card sets this flag before it closes its socket,
            // and the download ended only because of that closing.
            EXPECT_TRUE(card.Gone());
            // vpcd answers a transmit to a card that went away either with an error or with an empty reply.
            EXPECT_EQ(log.filter(QStringLiteral("SCardTransmit")).size(), 1);
        }
        card.Remove();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_reader->StateCode() == kStateNoCard; }, kStateWaitMs)) << c.what;
    }
}

} // namespace
