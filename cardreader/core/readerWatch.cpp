#include "cardreader/core/readerWatch.h"

#include <cstring>
#include <utility>

namespace {

constexpr DWORD kWaitMs = 250;
constexpr int kPauseMs = 250;
constexpr DWORD kSystemScope = SCARD_SCOPE_SYSTEM;

} // namespace

PcscWatchThread::PcscWatchThread(PcscBinding &binding, QByteArray readerName, QObject *parent)
    : QThread(parent), m_binding(binding), m_readerName(std::move(readerName))
{
    static const int registered = qRegisterMetaType<ReaderStateReport>();
    Q_UNUSED(registered);
}

PcscWatchThread::~PcscWatchThread() { StopAndWait(); }

void PcscWatchThread::RequestStop()
{
    m_stop = true;
    if (m_hasContext)
        m_binding.Cancel(m_context);
}

void PcscWatchThread::StopAndWait()
{
    RequestStop();
    // A cancel sent while the thread was between waits is lost; the 250-ms wait bounds the rest.
    while (!wait(50))
        RequestStop();
}

void PcscWatchThread::Pause()
{
    for (int slept = 0; slept < kPauseMs && !m_stop; slept += 25)
        msleep(25);
}

void PcscWatchThread::RenewContext()
{
    if (m_hasContext) {
        m_hasContext = false;
        m_binding.ReleaseContext(m_context);
    }
    SCARDCONTEXT context = 0;
    if (m_binding.EstablishContext(kSystemScope, &context) == SCARD_S_SUCCESS) {
        m_context = context;
        m_hasContext = true;
    }
}

void PcscWatchThread::run()
{
    SCARD_READERSTATE state;
    std::memset(&state, 0, sizeof state);
    state.szReader = m_readerName.constData();
    RenewContext();
    bool serviceLost = !m_hasContext;
    if (serviceLost && m_serviceSeenUp)
        ServiceChanged();
    // The service's reader-arrival wait reports only changes made during a wait: once a new context is taken, the
    // readers that came with the service are asked for twice, at once and after the first quiet wait.
    bool recheck = false;
    while (!m_stop) {
        if (!m_hasContext) {
            Pause();
            RenewContext();
            if (m_hasContext && serviceLost) {
                serviceLost = false;
                recheck = true;
                state.dwCurrentState = SCARD_STATE_UNAWARE;
                ServiceChanged();
            }
            continue;
        }
        const LONG result = m_binding.GetStatusChange(m_context, kWaitMs, &state, 1);
        if (result == kPcscCancelled)
            break;
        if (result == SCARD_S_SUCCESS) {
            state.dwCurrentState = state.dwEventState;
            Report(state);
            continue;
        }
        if (result == kPcscTimeout) {
            if (std::exchange(recheck, false))
                ServiceChanged();
            continue;
        }
        if (PcscServiceGone(result)) {
            // Its context is of no further use: the loop takes a new one once the service answers again.
            m_hasContext = false;
            m_binding.ReleaseContext(m_context);
            if (!std::exchange(serviceLost, true))
                ServiceChanged();
            continue;
        }
        // Any other failure returns at once: pause before the next wait.
        Pause();
    }
    if (m_hasContext) {
        m_hasContext = false;
        m_binding.ReleaseContext(m_context);
    }
}

TReaderListThread::TReaderListThread(PcscBinding &binding, QObject *parent)
    : PcscWatchThread(binding, QByteArrayLiteral("\\\\?PnP?\\Notification"), parent)
{
}

void TReaderListThread::Report(const SCARD_READERSTATE &) { emit readersChanged(); }

void TReaderListThread::ServiceChanged() { emit readersChanged(); }

TCardStateThread::TCardStateThread(PcscBinding &binding, const QString &readerName, QObject *parent)
    : PcscWatchThread(binding, readerName.toLocal8Bit().left(254), parent)
{
}

void TCardStateThread::Report(const SCARD_READERSTATE &state)
{
    ReaderStateReport report;
    report.eventState = static_cast<quint32>(state.dwEventState);
    const DWORD atrLength = std::min<DWORD>(state.cbAtr, sizeof state.rgbAtr);
    report.atr = QByteArray(reinterpret_cast<const char *>(state.rgbAtr), static_cast<qsizetype>(atrLength));
    emit stateReported(report);
}
