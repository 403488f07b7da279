#pragma once
// The emulated card on vpcd's socket: connecting is inserting the card, disconnecting is removing it.
#include "tests/cardreader/emulatedCard.h"

#include <atomic>
#include <mutex>
#include <thread>

class VpcdCard {
public:
    static constexpr quint16 kPort = 35963;
    // The ATR the card answers with; without it pcscd takes the card for unusable.
    static QByteArray Atr() { return QByteArray::fromHex("3B021450"); }

    explicit VpcdCard(EmulatedCard card) : m_card(std::move(card)) {}
    ~VpcdCard() { Remove(); }

    // Connects to vpcd (retrying for up to the given time); false when nothing answers.
    bool Insert(int timeoutMs = 5000);
    void Remove();
    bool Gone() const { return m_gone; }

    template <typename Change>
    void Configure(Change change)
    {
        std::lock_guard lock(m_mutex);
        change(m_card);
    }

private:
    void Serve(int socket);

    EmulatedCard m_card;
    std::mutex m_mutex;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_gone{false};
};
