#pragma once
// Background waits on the PC/SC service: one for the set of readers, one per reader for its card.
#include "cardreader/core/pcscBinding.h"

#include <QByteArray>
#include <QMetaType>
#include <QThread>

#include <atomic>

// What a card-state wait reported, handed to the user-interface thread by value.
struct ReaderStateReport {
    quint32 eventState = 0;
    QByteArray atr;
};
Q_DECLARE_METATYPE(ReaderStateReport)

// The wait loop both watchers share: its own context, a 250-ms wait, a pause after a failing wait and a new
// context once the service is back.
class PcscWatchThread : public QThread {
    Q_OBJECT
public:
    PcscWatchThread(PcscBinding &binding, QByteArray readerName, QObject *parent = nullptr);
    ~PcscWatchThread() override;

    // Asks the loop to end and wakes a wait on the thread's own context; the caller then waits for the thread.
    void RequestStop();
    void StopAndWait();
    // Before start: whether the starter found the service running. If the thread then finds it gone, the
    // service stopped in between, and the thread says so as it would of any stop.
    void SetServiceSeenUp(bool up) { m_serviceSeenUp = up; }

protected:
    void run() override;
    virtual void Report(const SCARD_READERSTATE &state) = 0;
    // The service went away, or came back and the thread holds a new context.
    virtual void ServiceChanged() {}

private:
    void Pause();
    void RenewContext();

    PcscBinding &m_binding;
    QByteArray m_readerName;
    std::atomic<bool> m_stop{false};
    std::atomic<SCARDCONTEXT> m_context{0};
    std::atomic<bool> m_hasContext{false};
    bool m_serviceSeenUp = false;
};

// Waits on the service's reader-arrival pseudo reader and asks for a fresh reader list after each change, and when
// the service stops or comes back.
class TReaderListThread : public PcscWatchThread {
    Q_OBJECT
public:
    explicit TReaderListThread(PcscBinding &binding, QObject *parent = nullptr);
    // The loop calls Report, so it ends before this part of the object goes.
    ~TReaderListThread() override { StopAndWait(); }

signals:
    void readersChanged();

protected:
    void Report(const SCARD_READERSTATE &state) override;
    void ServiceChanged() override;
};

// Waits for changes of one reader's card.
class TCardStateThread : public PcscWatchThread {
    Q_OBJECT
public:
    TCardStateThread(PcscBinding &binding, const QString &readerName, QObject *parent = nullptr);
    ~TCardStateThread() override { StopAndWait(); }

signals:
    void stateReported(ReaderStateReport report);

protected:
    void Report(const SCARD_READERSTATE &state) override;
};
