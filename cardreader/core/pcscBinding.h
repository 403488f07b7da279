#pragma once
// The PC/SC calls the card reader makes, behind an interface so that a stand-in can play the service.
#include <PCSC/winscard.h>

#include <QString>
#include <QStringList>

// Result code of every call while the library is not loaded (the service's internal-error code).
inline constexpr LONG kPcscNotLoaded = static_cast<LONG>(0x80100001);
inline constexpr LONG kPcscCancelled = static_cast<LONG>(0x80100002);
inline constexpr LONG kPcscTimeout = static_cast<LONG>(0x8010000A);
// Returned by a transmit without an active protocol (the system's invalid-parameter error).
inline constexpr LONG kNoActiveProtocol = 87;

class PcscBinding {
public:
    virtual ~PcscBinding() = default;
    virtual LONG EstablishContext(DWORD scope, SCARDCONTEXT *context) = 0;
    virtual LONG ReleaseContext(SCARDCONTEXT context) = 0;
    virtual LONG Cancel(SCARDCONTEXT context) = 0;
    virtual LONG ListReaders(SCARDCONTEXT context, const char *groups, char *readers, DWORD *length) = 0;
    virtual LONG GetStatusChange(SCARDCONTEXT context, DWORD timeoutMs, SCARD_READERSTATE *states, DWORD count) = 0;
    virtual LONG Connect(SCARDCONTEXT context, const char *reader, DWORD shareMode, DWORD protocols, SCARDHANDLE *card,
                         DWORD *activeProtocol) = 0;
    virtual LONG Disconnect(SCARDHANDLE card, DWORD disposition) = 0;
    virtual LONG Transmit(SCARDHANDLE card, const SCARD_IO_REQUEST *sendPci, const BYTE *send, DWORD sendLength,
                          SCARD_IO_REQUEST *receivePci, BYTE *receive, DWORD *receiveLength) = 0;
};

// "SCARD_" and the name of a result code, "SCARD_??" for a code without a name.
QString PcscErrorName(LONG code);

// The code as 8 upper-case hex digits, as the log shows it.
QString PcscCodeHex(LONG code);

// A context that answers with one of these outlived its service: only a new context reaches the service again.
bool PcscServiceGone(LONG result);

// Splits a block of NUL-terminated names ended by a second NUL. 0 on success, -1 on a malformed block or
// without a list.
int SplitMultiString(const char *buffer, qsizetype length, QStringList *list);
