/*
 * Keeps the state of one reader and its card connection. A watcher thread sends reports, which
 * UpdateState turns into a state code, an ATR text and a changed signal. Connect stores the handle
 * and protocol that Transmit needs, and Disconnect or a report without a card ends that
 * connection.
 */
#include "cardreader/core/readerObject.h"

namespace {

// Protocol control records of a transmit, with the record length of this platform.
const SCARD_IO_REQUEST kT0Pci = {SCARD_PROTOCOL_T0, sizeof(SCARD_IO_REQUEST)};
const SCARD_IO_REQUEST kT1Pci = {SCARD_PROTOCOL_T1, sizeof(SCARD_IO_REQUEST)};
// Size of the buffer offered for one reply, and so the longest reply Transmit hands back.
constexpr DWORD kReplyBufferSize = 261;

} // namespace

quint8 ReaderStateCodeOf(quint32 eventState, qsizetype atrLength)
{
    // The order of the tests ranks the flags: a card that is both exclusive and in use counts as
    // exclusive, and a mute card that is in use counts as shared. Present with in-use alone gives
    // kStateShared.
    if (eventState & SCARD_STATE_PRESENT) {
        if (eventState & SCARD_STATE_EXCLUSIVE)
            return kStateExclusive;
        if (eventState & SCARD_STATE_INUSE)
            return kStateShared;
        if (eventState & SCARD_STATE_MUTE)
            return kStateBadCard;
        return kStateAvailable;
    }
    // Without the present flag, a missing ATR is enough for no card; unknown is left for a report
    // that has an ATR but neither flag.
    if ((eventState & SCARD_STATE_EMPTY) || atrLength == 0)
        return kStateNoCard;
    return kStateUnknown;
}

QString ReaderStateWord(quint8 code)
{
    switch (code) {
    case kStateExclusive:
        return QStringLiteral("exclusive");
    case kStateShared:
        return QStringLiteral("shared");
    case kStateAvailable:
        return QStringLiteral("available");
    case kStateBadCard:
        return QStringLiteral("bad card");
    case kStateNoCard:
        return QStringLiteral("no card");
    default:
        return QStringLiteral("unknown");
    }
}

QString HexPairsText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    // The cast to quint8 keeps bytes from 0x80 up from turning negative where char is signed. The
    // bytes 3B and 0F give "3B 0F " with the closing blank.
    for (char byte : bytes)
        text += QStringLiteral("%1 ").arg(static_cast<quint8>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

TReaderObject::TReaderObject(const QString &readerName, PcscBinding &binding, bool startWatching, QObject *parent)
    : QObject(parent), m_readerName(readerName), m_binding(binding)
{
    if (!startWatching)
        return;
    m_thread = std::make_unique<TCardStateThread>(binding, readerName);
    // Connected before the start so that the first report is not missed, and queued so that
    // UpdateState runs in the thread this object lives in.
    connect(m_thread.get(), &TCardStateThread::stateReported, this, &TReaderObject::UpdateState, Qt::QueuedConnection);
    m_thread->start();
}

TReaderObject::~TReaderObject()
{
    // Reports still queued for this object are dropped with it.
    if (m_thread)
        m_thread->StopAndWait();
}

void TReaderObject::RequestStop()
{
    if (m_thread)
        m_thread->RequestStop();
}

void TReaderObject::UpdateState(const ReaderStateReport &report)
{
    m_readerState = report;
    // A report without an ATR keeps the last text, so AtrText can still name a card that has been
    // taken out.
    if (!report.atr.isEmpty())
        m_atrText = HexPairsText(report.atr);
    const quint8 code = ReaderStateCodeOf(report.eventState, report.atr.size());
    // The report and ATR text are already stored here, but a report that maps to the same code
    // sends no signal.
    if (code == m_stateCode)
        return;
    m_stateCode = code;
    if (code == kStateNoCard)
        m_connected = false; // the card is gone: its handle is forgotten, not disconnected
    emit changed(this);
}

LONG TReaderObject::Connect(SCARDCONTEXT context, DWORD shareMode)
{
    // An open connection is reused as it is, whatever share mode is asked for now.
    if (m_connected)
        return SCARD_S_SUCCESS;
    const QByteArray name = m_readerName.toLocal8Bit().left(254);
    // Direct access talks to the reader and may happen without a card, so no card protocol is
    // asked for.
    const DWORD protocols = shareMode == SCARD_SHARE_DIRECT ? 0 : (SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1);
    SCARDHANDLE handle = 0;
    DWORD active = 0;
    const LONG result = m_binding.Connect(context, name.constData(), shareMode, protocols, &handle, &active);
    if (result != SCARD_S_SUCCESS)
        return result;
    m_cardHandle = handle;
    m_connected = true;
    // Transmit works with codes 1 and 2 only; after a raw or unknown protocol the object is
    // connected, yet Transmit answers kNoActiveProtocol.
    switch (active) {
    case SCARD_PROTOCOL_T0:
        m_activeProtocol = 1;
        break;
    case SCARD_PROTOCOL_T1:
        m_activeProtocol = 2;
        break;
    case SCARD_PROTOCOL_RAW:
        m_activeProtocol = 4;
        break;
    default:
        m_activeProtocol = 0;
        break;
    }
    return result;
}

LONG TReaderObject::Disconnect()
{
    if (!m_connected)
        return SCARD_S_SUCCESS;
    const LONG result = m_binding.Disconnect(m_cardHandle, SCARD_UNPOWER_CARD);
    // Cleared whatever the result, so a failed disconnect is not repeated and the next Connect
    // opens a new connection.
    m_activeProtocol = 0;
    m_connected = false;
    m_cardHandle = 0;
    return result;
}

LONG TReaderObject::Transmit(const QByteArray &command, QByteArray &reply)
{
    const SCARD_IO_REQUEST *pci = nullptr;
    // m_connected is tested as well because a removed card clears only that flag and leaves the
    // old protocol code behind.
    if (m_connected && m_activeProtocol == 1)
        pci = &kT0Pci;
    else if (m_connected && m_activeProtocol == 2)
        pci = &kT1Pci;
    if (!pci)
        return kNoActiveProtocol;
    BYTE buffer[kReplyBufferSize];
    DWORD length = kReplyBufferSize;
    const LONG result = m_binding.Transmit(m_cardHandle, pci, reinterpret_cast<const BYTE *>(command.constData()),
                                           static_cast<DWORD>(command.size()), nullptr, buffer, &length);
    if (result == SCARD_S_SUCCESS)
        reply = QByteArray(reinterpret_cast<const char *>(buffer),
                           static_cast<qsizetype>(std::min(length, kReplyBufferSize)));
    else
        reply.clear();
    return result;
}
