// Reader and card monitoring against a stand-in service: state codes, reader arrival and removal, a missing service.
#include "cardreader/core/readerRoster.h"
#include "tests/cardreader/standInBinding.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr DWORD kPresent = SCARD_STATE_PRESENT;

TEST(ReaderState, CodesOfEventStates)
{
    const struct {
        DWORD state;
        int atrLength;
        quint8 code;
    } cases[] = {
        {kPresent | SCARD_STATE_INUSE | SCARD_STATE_EXCLUSIVE, 4, kStateExclusive},
        {kPresent | SCARD_STATE_INUSE | SCARD_STATE_MUTE, 4, kStateShared},
        {kPresent | SCARD_STATE_MUTE, 4, kStateBadCard},
        {kPresent, 4, kStateAvailable},
        {SCARD_STATE_EMPTY, 4, kStateNoCard},
        {SCARD_STATE_UNAVAILABLE, 4, kStateUnknown},
        {SCARD_STATE_UNAVAILABLE, 0, kStateNoCard},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReaderStateCodeOf(c.state, c.atrLength), c.code) << std::hex << c.state;
}

TEST(ReaderState, UpdatesReportChangesOnlyAndKeepTheLastAtr)
{
    StandInBinding service;
    TReaderObject reader(QStringLiteral("R"), service, false);
    QSignalSpy changes(&reader, &TReaderObject::changed);
    const QByteArray atr = QByteArray::fromHex("3B021450");
    reader.UpdateState({kPresent, atr});
    reader.UpdateState({kPresent | SCARD_STATE_CHANGED, atr});
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(reader.StateCode(), kStateAvailable);
    EXPECT_EQ(reader.AtrText(), QStringLiteral("3B 02 14 50 "));

    // Transmit needs a connection; a second connect calls nothing.
    QByteArray reply;
    EXPECT_EQ(reader.Transmit(QByteArray::fromHex("00A4"), reply), kNoActiveProtocol);
    EXPECT_EQ(service.transmits, 0);
    EXPECT_EQ(reader.Connect(1, SCARD_SHARE_SHARED), SCARD_S_SUCCESS);
    EXPECT_EQ(reader.ActiveProtocol(), 2);
    EXPECT_EQ(reader.Connect(1, SCARD_SHARE_SHARED), SCARD_S_SUCCESS);
    EXPECT_EQ(service.connects, 1);

    // A removed card drops the connection without a disconnect; its ATR text stays.
    reader.UpdateState({SCARD_STATE_EMPTY, {}});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(reader.StateCode(), kStateNoCard);
    EXPECT_FALSE(reader.IsConnected());
    EXPECT_EQ(service.disconnects, 0);
    EXPECT_EQ(reader.AtrText(), QStringLiteral("3B 02 14 50 "));
    EXPECT_EQ(reader.Disconnect(), SCARD_S_SUCCESS);
    EXPECT_EQ(service.disconnects, 0);
}

TEST(ReaderMonitoring, ReadersArriveAndGoAndCardsChange)
{
    StandInBinding service;
    service.SetReaders({QStringLiteral("A")});
    QStringList log;
    ReaderRoster roster(service, [&log](const QString &line) { log << line; });
    TReaderListThread watcher(service);
    QObject::connect(
        &watcher, &TReaderListThread::readersChanged, &roster, [&roster] { roster.Sync(1); }, Qt::QueuedConnection);
    watcher.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return roster.Find(QStringLiteral("A")); }, 5000));
    TReaderObject *a = roster.Find(QStringLiteral("A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->StateCode() == kStateNoCard; }, 5000));

    service.SetReaders({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return roster.Find(QStringLiteral("B")); }, 5000));
    TReaderObject *b = roster.Find(QStringLiteral("B"));
    // The new reader's first state comes from its own watcher: the card change is counted after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->StateCode() == kStateNoCard; }, 5000));
    QSignalSpy changed(&roster, &ReaderRoster::readerChanged);
    service.SetCard(QStringLiteral("B"), kPresent, QByteArray::fromHex("3B021450"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->StateCode() == kStateAvailable; }, 5000));
    // Each reader's first state comes when its watcher gets to it: only B's changes count here.
    int changesOfB = 0;
    for (const QList<QVariant> &change : changed)
        changesOfB += change.at(0).value<TReaderObject *>() == b;
    EXPECT_EQ(changesOfB, 1);

    service.SetReaders({QStringLiteral("B")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !roster.Find(QStringLiteral("A")); }, 5000));
    EXPECT_EQ(log, (QStringList{"New reader found: A", "New reader found: B", "Reader removed: A"}));

    service.SetReaders({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return roster.Readers().isEmpty(); }, 5000));
    EXPECT_EQ(log.mid(3), (QStringList{"(SCARD_E_NO_READERS_AVAILABLE).", "Reader removed: B"}));

    const int cancelsBefore = service.cancels;
    watcher.StopAndWait();
    EXPECT_GT(service.cancels, cancelsBefore);
}

TEST(ReaderMonitoring, WithoutTheServiceTheWatcherPausesAndComesBack)
{
    StandInBinding service;
    service.SetServiceUp(false);
    TReaderListThread watcher(service);
    QSignalSpy changes(&watcher, &TReaderListThread::readersChanged);
    watcher.start();
    QTest::qWait(600);
    // Failing calls are paused, not repeated at once.
    EXPECT_LE(service.waits + service.establishes, 10);
    EXPECT_EQ(changes.count(), 0);

    service.SetReaders({QStringLiteral("A")});
    service.SetServiceUp(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() > 0; }, 5000));
    watcher.StopAndWait();
}

// The window listed the readers with the service running, and the service stopped before the watcher took its
// first context: the watcher tells about the stop once, or the window would keep readers that are gone.
TEST(ReaderMonitoring, AWatcherStartedAfterTheServiceStoppedTellsOfTheStopOnce)
{
    StandInBinding service;
    service.SetServiceUp(false);
    TReaderListThread watcher(service);
    QSignalSpy changes(&watcher, &TReaderListThread::readersChanged);
    watcher.SetServiceSeenUp(true);
    watcher.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1; }, 5000));
    QTest::qWait(600);
    EXPECT_EQ(changes.count(), 1);
    watcher.StopAndWait();
}

} // namespace
