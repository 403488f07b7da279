#pragma once
// One attached reader: its last known state, the card's ATR and the card connection.
#include "cardreader/core/readerWatch.h"

#include <QObject>
#include <QString>

#include <memory>

enum ReaderStateCode : quint8 {
    kStateUnknown = 0,
    kStateExclusive = 1,
    kStateShared = 2,
    kStateAvailable = 3,
    kStateBadCard = 4,
    kStateNoCard = 5,
};

// The state code of a reported event state.
quint8 ReaderStateCodeOf(quint32 eventState, qsizetype atrLength);
// The log word of a state code.
QString ReaderStateWord(quint8 code);
// Bytes as upper-case hex pairs, each followed by a blank.
QString HexPairsText(const QByteArray &bytes);

// A card is ready for a download in these states.
inline bool IsCardReady(quint8 code)
{
    return code == kStateExclusive || code == kStateShared || code == kStateAvailable;
}

class TReaderObject : public QObject {
    Q_OBJECT
public:
    // With startWatching off the object waits for no card (the tests drive UpdateState themselves).
    TReaderObject(const QString &readerName, PcscBinding &binding, bool startWatching = true,
                  QObject *parent = nullptr);
    ~TReaderObject() override;

    // Stops the card-state thread without waiting, so that several readers stop together.
    void RequestStop();

    const QString &ReaderName() const { return m_readerName; }
    const QString &AtrText() const { return m_atrText; }
    quint8 StateCode() const { return m_stateCode; }
    bool IsConnected() const { return m_connected; }
    quint8 ActiveProtocol() const { return m_activeProtocol; }
    const ReaderStateReport &ReaderState() const { return m_readerState; }

    LONG Connect(SCARDCONTEXT context, DWORD shareMode);
    LONG Disconnect();
    // The reply to one command; 87 when no protocol is active.
    LONG Transmit(const QByteArray &command, QByteArray &reply);

public slots:
    void UpdateState(const ReaderStateReport &report);

signals:
    void changed(TReaderObject *reader);

private:
    QString m_readerName;
    PcscBinding &m_binding;
    std::unique_ptr<TCardStateThread> m_thread;
    ReaderStateReport m_readerState;
    QString m_atrText;
    quint8 m_stateCode = kStateUnknown;
    bool m_connected = false;
    SCARDHANDLE m_cardHandle = 0;
    quint8 m_activeProtocol = 0;
};
