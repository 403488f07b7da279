/*
 * Implements PcscBinding without a daemon, so tests decide what the program sees. The setters
 * change the state under one mutex and wake the threads blocked in GetStatusChange, which then
 * look again at whether their reader, the reader list or the service has changed. Contexts are
 * rising numbers, and stopping the service makes all those handed out so far invalid. Reader
 * states and the card that answers commands are set separately, so a test that downloads needs
 * both SetCard and InsertCard.
 */
#pragma once
// Plays the PC/SC service in memory: readers come and go, cards change state, commands go to an emulated card.
#include "cardreader/core/pcscBinding.h"
#include "tests/cardreader/emulatedCard.h"

#include <QMap>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

class StandInBinding : public PcscBinding {
public:
    // The default value stands for a reader whose card was never set: empty and without an ATR.
    struct Card {
        DWORD state = SCARD_STATE_EMPTY;
        QByteArray atr;
    };

    // Replaces the whole list and counts a new generation even when the names are the same, so a
    // wait for reader changes ends after each call.
    void SetReaders(const QStringList &readers)
    {
        std::lock_guard lock(m_mutex);
        m_readers = readers;
        ++m_generation;
        m_changed.notify_all();
    }
    // The state must not contain SCARD_STATE_CHANGED: GetStatusChange strips that bit only from
    // the caller's side, so the two would never match and each wait would end at once. The reader
    // need not be listed yet. A new ATR under an unchanged state is not reported.
    void SetCard(const QString &reader, DWORD state, const QByteArray &atr = {})
    {
        std::lock_guard lock(m_mutex);
        m_cards[reader] = Card{state, atr};
        m_changed.notify_all();
    }
    // A stopped service forgets every context: after a restart the old ones are invalid handles.
    void SetServiceUp(bool up)
    {
        std::lock_guard lock(m_mutex);
        // Only the step from running to stopped invalidates contexts. If 102 was the last one, the
        // limit becomes 103: 101 and 102 are dead, and the next context, 103, is valid.
        if (m_serviceUp && !up)
            m_oldestLiveContext = m_lastContext + 1;
        m_serviceUp = up;
        m_changed.notify_all();
    }
    // Replaces the card that answers Transmit, whichever reader is connected. No reader state
    // changes and no wait is woken.
    void InsertCard(EmulatedCard card)
    {
        std::lock_guard lock(m_mutex);
        m_card.emplace(std::move(card));
    }

    // The counters are atomic because watcher threads raise them while the test reads them without
    // the lock.
    std::atomic<int> waits{0};
    std::atomic<int> establishes{0};
    std::atomic<int> cancels{0};
    std::atomic<int> disconnects{0};
    std::atomic<int> transmits{0};
    std::atomic<int> connects{0};
    std::atomic<LONG> connectResult{SCARD_S_SUCCESS};

    LONG EstablishContext(DWORD, SCARDCONTEXT *context) override
    {
        std::lock_guard lock(m_mutex);
        // Counted before the service check, so failed attempts count too; a test can then see
        // whether a watcher retries too often.
        ++establishes;
        if (!m_serviceUp)
            return static_cast<LONG>(0x8010001D);
        *context = ++m_lastContext;
        return SCARD_S_SUCCESS;
    }
    LONG ReleaseContext(SCARDCONTEXT) override { return SCARD_S_SUCCESS; }
    LONG Cancel(SCARDCONTEXT context) override
    {
        std::lock_guard lock(m_mutex);
        ++cancels;
        // Remembered rather than only signalled, so a cancel that comes just before the wait
        // begins still ends that wait.
        m_cancelled.insert(context);
        m_changed.notify_all();
        return SCARD_S_SUCCESS;
    }
    LONG ListReaders(SCARDCONTEXT context, const char *, char *buffer, DWORD *length) override
    {
        std::lock_guard lock(m_mutex);
        if (const LONG dead = deadContext(context))
            return dead;
        if (m_readers.isEmpty())
            return static_cast<LONG>(0x8010002E);
        QByteArray block;
        for (const QString &name : m_readers)
            block += name.toLocal8Bit() + '\0';
        block += '\0';
        // Callers may ask twice: with a null buffer for the length, then with a buffer of that
        // size. Readers A and B give 5 bytes: each name with its zero, and one more zero to end
        // the list.
        if (buffer) {
            if (*length < static_cast<DWORD>(block.size()))
                return static_cast<LONG>(0x80100008);
            std::memcpy(buffer, block.constData(), static_cast<size_t>(block.size()));
        }
        *length = static_cast<DWORD>(block.size());
        return SCARD_S_SUCCESS;
    }
    // Only the first entry of the states is looked at, so each caller has to wait for one reader,
    // or for the reader list, per call.
    LONG GetStatusChange(SCARDCONTEXT context, DWORD timeoutMs, SCARD_READERSTATE *states, DWORD) override
    {
        std::unique_lock lock(m_mutex);
        ++waits;
        // Catches contexts that were dead before the call. A service that stops during the wait is
        // noticed inside the predicate instead.
        if (const LONG dead = deadContext(context))
            return dead;
        SCARD_READERSTATE &state = states[0];
        const bool pnp = std::strcmp(state.szReader, "\\\\?PnP?\\Notification") == 0;
        LONG result = SCARD_S_SUCCESS;
        // The predicate is checked before sleeping, so a change that is already there is returned
        // at once. Cancelling comes first, then the stopped service, then the state itself.
        const bool done = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            // Erasing uses the cancel up: it ends one wait, and the context can be waited on
            // again.
            if (m_cancelled.erase(context)) {
                result = static_cast<LONG>(0x80100002);
                return true;
            }
            if (!m_serviceUp) {
                result = static_cast<LONG>(0x8010001E);
                return true;
            }
            if (pnp) {
                // The upper 16 bits carry the generation the caller saw last. A first call with 0
                // differs from generation 1 and returns at once; handing the returned state back
                // then blocks until SetReaders makes it 2.
                if ((state.dwCurrentState >> 16) == static_cast<DWORD>(m_generation))
                    return false;
                state.dwEventState = (static_cast<DWORD>(m_generation) << 16) | SCARD_STATE_CHANGED;
                return true;
            }
            const Card card = m_cards.value(QString::fromLocal8Bit(state.szReader));
            // Callers may pass the last event state back unchanged, so its CHANGED bit is ignored.
            // A first call with state 0 differs even from an empty reader and returns right away.
            if ((state.dwCurrentState & ~DWORD(SCARD_STATE_CHANGED)) == card.state)
                return false;
            state.dwEventState = card.state | SCARD_STATE_CHANGED;
            state.cbAtr = static_cast<DWORD>(card.atr.size());
            std::memcpy(state.rgbAtr, card.atr.constData(), static_cast<size_t>(card.atr.size()));
            return true;
        });
        // The predicate is still false only when the time ran out, which gets a code of its own.
        return done ? result : static_cast<LONG>(0x8010000A);
    }
    LONG Connect(SCARDCONTEXT context, const char *, DWORD, DWORD, SCARDHANDLE *card, DWORD *active) override
    {
        ++connects;
        {
            std::lock_guard lock(m_mutex);
            if (const LONG dead = deadContext(context))
                return dead;
        }
        // Checked after the context, so a dead context is reported even when a test has set
        // another result.
        if (connectResult != SCARD_S_SUCCESS)
            return connectResult;
        *card = 7;
        *active = SCARD_PROTOCOL_T1;
        return SCARD_S_SUCCESS;
    }
    LONG Disconnect(SCARDHANDLE, DWORD) override
    {
        ++disconnects;
        return SCARD_S_SUCCESS;
    }
    LONG Transmit(SCARDHANDLE, const SCARD_IO_REQUEST *, const BYTE *send, DWORD sendLength, SCARD_IO_REQUEST *,
                  BYTE *receive, DWORD *receiveLength) override
    {
        ++transmits;
        std::lock_guard lock(m_mutex);
        if (!m_card)
            return static_cast<LONG>(0x80100069);
        const auto reply =
            m_card->Answer(QByteArray(reinterpret_cast<const char *>(send), static_cast<qsizetype>(sendLength)));
        // A card without an answer and a reply too big for the caller's buffer end in the same
        // code as no card at all.
        if (!reply || static_cast<DWORD>(reply->size()) > *receiveLength)
            return static_cast<LONG>(0x80100069);
        std::memcpy(receive, reply->constData(), static_cast<size_t>(reply->size()));
        *receiveLength = static_cast<DWORD>(reply->size());
        return SCARD_S_SUCCESS;
    }

private:
    // Called with the mutex held.
    LONG deadContext(SCARDCONTEXT context) const
    {
        if (!m_serviceUp)
            return static_cast<LONG>(0x8010001D);
        // Any context below the limit was handed out before the last stop.
        return context < m_oldestLiveContext ? static_cast<LONG>(0x80100003) : SCARD_S_SUCCESS;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_readers;
    // Starts at 1 so that a caller who has seen nothing yet, with 0, is told of the readers at
    // once.
    int m_generation = 1;
    QMap<QString, Card> m_cards;
    bool m_serviceUp = true;
    SCARDCONTEXT m_lastContext = 100;
    // At 0 any number passes until the service first stops, so a test may connect with a made-up
    // context such as 1.
    SCARDCONTEXT m_oldestLiveContext = 0;
    std::set<SCARDCONTEXT> m_cancelled;
    std::optional<EmulatedCard> m_card;
};
