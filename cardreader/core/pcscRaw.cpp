/*
 * Turns the abstract PC/SC calls into calls through function pointers taken from a library opened
 * at run time, and holds the helpers that name result codes and split reader lists. Load has to
 * succeed before a call reaches the service; until then, and again after Unload, each call returns
 * kPcscNotLoaded. PcscServiceGone counts that code as a lost service, so callers handle a missing
 * library like a stopped one. The helpers keep no state and work whether or not the library is
 * loaded.
 */
#include "cardreader/core/pcscRaw.h"

#include <dlfcn.h>

#include <array>

namespace {

// Indexed by code minus 0x80100001, so the order is part of the data: an entry inserted or dropped
// would rename the codes after it. The 46 entries cover 0x80100001 to 0x8010002E, the range
// PcscErrorName tests.
constexpr std::array<const char *, 46> kErrorNames = {"F_INTERNAL_ERROR",
                                                      "E_CANCELLED",
                                                      "E_INVALID_HANDLE",
                                                      "E_INVALID_PARAMETER",
                                                      "E_INVALID_TARGET",
                                                      "E_NO_MEMORY",
                                                      "F_WAITED_TOO_LONG",
                                                      "E_INSUFFICIENT_BUFFER",
                                                      "E_UNKNOWN_READER",
                                                      "E_TIMEOUT",
                                                      "E_SHARING_VIOLATION",
                                                      "E_NO_SMARTCARD",
                                                      "E_UNKNOWN_CARD",
                                                      "E_CANT_DISPOSE",
                                                      "E_PROTO_MISMATCH",
                                                      "E_NOT_READY ",
                                                      "E_INVALID_VALUE",
                                                      "E_SYSTEM_CANCELLED",
                                                      "F_COMM_ERROR",
                                                      "F_UNKNOWN_ERROR",
                                                      "E_INVALID_ATR",
                                                      "E_NOT_TRANSACTED",
                                                      "E_READER_UNAVAILABLE",
                                                      "P_SHUTDOWN",
                                                      "E_PCI_TOO_SMALL",
                                                      "E_READER_UNSUPPORTED",
                                                      "E_DUPLICATE_READER",
                                                      "E_CARD_UNSUPPORTED",
                                                      "E_NO_SERVICE",
                                                      "E_SERVICE_STOPPED",
                                                      "E_UNEXPECTED",
                                                      "E_ICC_INSTALLATION",
                                                      "E_ICC_CREATEORDER",
                                                      "E_UNSUPPORTED_FEATURE",
                                                      "E_DIR_NOT_FOUND",
                                                      "E_FILE_NOT_FOUND",
                                                      "E_NO_DIR",
                                                      "E_NO_FILE",
                                                      "E_NO_ACCESS",
                                                      "E_WRITE_TOO_MANY",
                                                      "E_BAD_SEEK",
                                                      "E_INVALID_CHV",
                                                      "E_UNKNOWN_RES_MNG",
                                                      "E_NO_SUCH_CERTIFICATE",
                                                      "E_CERTIFICATE_UNAVAILABLE",
                                                      "E_NO_READERS_AVAILABLE"};

// Indexed by code minus 0x80100065, up to 0x8010006E for the tenth entry; 0x80100069 gives index
// 4, W_REMOVED_CARD.
constexpr std::array<const char *, 10> kWarningNames = {
    "W_UNSUPPORTED_CARD",   "W_UNRESPONSIVE_CARD", "W_UNPOWERED_CARD", "W_RESET_CARD", "W_REMOVED_CARD",
    "W_SECURITY_VIOLATION", "W_WRONG_CHV",         "W_CHV_BLOCKED",    "W_EOF",        "W_CANCELLED_BY_USER"};

// Looks up one symbol and stores it with the type of the target pointer. dlsym knows nothing of
// signatures, so the declaration in EntryPoints must match the library's function.
template <typename Function>
bool bind(void *handle, const char *name, Function &target)
{
    target = reinterpret_cast<Function>(dlsym(handle, name));
    return target != nullptr;
}

} // namespace

QString PcscErrorName(LONG code)
{
    // LONG may be wider than 32 bits; cutting it to quint32 makes the comparisons hold whether or
    // not the code was sign-extended. 0x8010000A then gives index 9 and SCARD_E_TIMEOUT.
    const quint32 value = static_cast<quint32>(code);
    const char *name = "??";
    if (value == 0)
        name = "S_SUCCESS";
    else if (value >= 0x80100001 && value <= 0x8010002E)
        name = kErrorNames[value - 0x80100001];
    else if (value >= 0x80100065 && value <= 0x8010006E)
        name = kWarningNames[value - 0x80100065];
    return QStringLiteral("SCARD_") + QLatin1String(name);
}

QString PcscCodeHex(LONG code)
{
    // The cast keeps a sign-extended code from printing as 16 digits; small codes are padded, so
    // 87 becomes 00000057.
    return QStringLiteral("%1").arg(static_cast<quint32>(code), 8, 16, QLatin1Char('0')).toUpper();
}

bool PcscServiceGone(LONG result)
{
    // Compared as 32 bits for the same reason as in PcscErrorName. A timeout or a cancelled wait
    // falls to the default, because neither makes the context useless.
    switch (static_cast<quint32>(result)) {
    case 0x80100001: // internal error, also every call while the library is missing
    case 0x80100003: // invalid handle: the context belongs to a service that has since restarted
    case 0x80100013: // communication error: the service went away during the call
    case 0x8010001D: // no service
    case 0x8010001E: // service stopped
        return true;
    default:
        return false;
    }
}

int SplitMultiString(const char *buffer, qsizetype length, QStringList *list)
{
    if (!list)
        return -1;
    // Cleared before the block is checked, so a malformed block leaves an empty list rather than
    // old names.
    list->clear();
    if (!buffer || length == 0)
        return 0;
    // A lone NUL is an empty list. This case has to come before the next test, which reads
    // buffer[length - 2].
    if (length == 1)
        return buffer[0] == '\0' ? 0 : -1;
    if (buffer[length - 1] != '\0' || buffer[length - 2] != '\0')
        return -1;
    QByteArray name;
    // The loop stops before the final NUL, since the NUL before it has already closed the last
    // name. A, NUL, B, NUL, NUL has length 5: indexes 0 to 3 are visited and give the names A and
    // B.
    for (qsizetype i = 0; i < length - 1; ++i) {
        if (buffer[i] != '\0') {
            name.append(buffer[i]);
            continue;
        }
        // Empty names, as from two NULs in a row, are skipped; a longer name is cut to 255 bytes
        // before it is decoded.
        if (!name.isEmpty())
            list->append(QString::fromLocal8Bit(name.left(255)));
        name.clear();
    }
    return 0;
}

TPCSCRaw::~TPCSCRaw()
{
    if (m_loaded)
        Unload();
}

int TPCSCRaw::Load(const QByteArray &libraryName)
{
    // A second Load keeps the library already open and ignores the name given.
    if (m_loaded)
        return 0;
    // RTLD_NOW resolves the library's own references here, so an unusable library fails at load
    // and not in a later call; RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded
    // afterwards.
    void *handle = dlopen(libraryName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return 1;
    // pcsclite has no A-suffixed names and not every entry point of other platforms; the ones called must be there.
    EntryPoints entry;
    // The addresses go into a local table first. The members change only once the whole table is
    // filled, so a failed Load leaves the object unloaded and can be repeated.
    const bool all = bind(handle, "SCardEstablishContext", entry.establishContext)
                     && bind(handle, "SCardReleaseContext", entry.releaseContext)
                     && bind(handle, "SCardCancel", entry.cancel) && bind(handle, "SCardListReaders", entry.listReaders)
                     && bind(handle, "SCardGetStatusChange", entry.getStatusChange)
                     && bind(handle, "SCardConnect", entry.connect) && bind(handle, "SCardDisconnect", entry.disconnect)
                     && bind(handle, "SCardTransmit", entry.transmit);
    if (!all) {
        dlclose(handle);
        return 2;
    }
    m_handle = handle;
    m_entry = entry;
    m_loaded = true;
    return 0;
}

bool TPCSCRaw::Unload()
{
    if (!m_loaded)
        return false;
    // The flag and the pointers go before the library does, so later calls answer kPcscNotLoaded
    // instead of jumping into unmapped code. No lock guards them: threads that call through this
    // object must have ended first.
    m_loaded = false;
    m_entry = EntryPoints();
    dlclose(m_handle);
    m_handle = nullptr;
    return true;
}

LONG TPCSCRaw::EstablishContext(DWORD scope, SCARDCONTEXT *context)
{
    // The two null arguments fill the parameters that PC/SC reserves.
    return m_loaded ? m_entry.establishContext(scope, nullptr, nullptr, context) : kPcscNotLoaded;
}

LONG TPCSCRaw::ReleaseContext(SCARDCONTEXT context)
{
    return m_loaded ? m_entry.releaseContext(context) : kPcscNotLoaded;
}

LONG TPCSCRaw::Cancel(SCARDCONTEXT context) { return m_loaded ? m_entry.cancel(context) : kPcscNotLoaded; }

LONG TPCSCRaw::ListReaders(SCARDCONTEXT context, const char *groups, char *readers, DWORD *length)
{
    return m_loaded ? m_entry.listReaders(context, groups, readers, length) : kPcscNotLoaded;
}

LONG TPCSCRaw::GetStatusChange(SCARDCONTEXT context, DWORD timeoutMs, SCARD_READERSTATE *states, DWORD count)
{
    return m_loaded ? m_entry.getStatusChange(context, timeoutMs, states, count) : kPcscNotLoaded;
}

LONG TPCSCRaw::Connect(SCARDCONTEXT context, const char *reader, DWORD shareMode, DWORD protocols, SCARDHANDLE *card,
                       DWORD *activeProtocol)
{
    return m_loaded ? m_entry.connect(context, reader, shareMode, protocols, card, activeProtocol) : kPcscNotLoaded;
}

LONG TPCSCRaw::Disconnect(SCARDHANDLE card, DWORD disposition)
{
    return m_loaded ? m_entry.disconnect(card, disposition) : kPcscNotLoaded;
}

LONG TPCSCRaw::Transmit(SCARDHANDLE card, const SCARD_IO_REQUEST *sendPci, const BYTE *send, DWORD sendLength,
                        SCARD_IO_REQUEST *receivePci, BYTE *receive, DWORD *receiveLength)
{
    return m_loaded ? m_entry.transmit(card, sendPci, send, sendLength, receivePci, receive, receiveLength)
                    : kPcscNotLoaded;
}
