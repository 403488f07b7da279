/*
 * Declares the binding that forwards each PC/SC call through a table of function pointers. Load
 * fills the table and Unload empties it; one flag decides whether a call is forwarded or answered
 * with kPcscNotLoaded.
 */
#pragma once
// The system's PC/SC library, loaded by name at run time so that the program starts without it.
#include "cardreader/core/pcscBinding.h"

#include <QByteArray>

inline constexpr const char *kPcscLibraryName = "libpcsclite.so.1";

class TPCSCRaw : public PcscBinding {
public:
    TPCSCRaw() = default;
    ~TPCSCRaw() override;
    // A copy would share the library handle, and both destructors would close it.
    TPCSCRaw(const TPCSCRaw &) = delete;
    TPCSCRaw &operator=(const TPCSCRaw &) = delete;

    // 0 loaded, 1 library missing, 2 an entry point missing.
    int Load(const QByteArray &libraryName = kPcscLibraryName);
    // False when nothing was loaded. The destructor unloads too, so an explicit call is needed
    // only to close the library earlier.
    bool Unload();
    bool IsLoaded() const { return m_loaded; }

    LONG EstablishContext(DWORD scope, SCARDCONTEXT *context) override;
    LONG ReleaseContext(SCARDCONTEXT context) override;
    LONG Cancel(SCARDCONTEXT context) override;
    LONG ListReaders(SCARDCONTEXT context, const char *groups, char *readers, DWORD *length) override;
    LONG GetStatusChange(SCARDCONTEXT context, DWORD timeoutMs, SCARD_READERSTATE *states, DWORD count) override;
    LONG Connect(SCARDCONTEXT context, const char *reader, DWORD shareMode, DWORD protocols, SCARDHANDLE *card,
                 DWORD *activeProtocol) override;
    LONG Disconnect(SCARDHANDLE card, DWORD disposition) override;
    LONG Transmit(SCARDHANDLE card, const SCARD_IO_REQUEST *sendPci, const BYTE *send, DWORD sendLength,
                  SCARD_IO_REQUEST *receivePci, BYTE *receive, DWORD *receiveLength) override;

private:
    // One pointer per call, null until Load succeeds. Each signature has to match the library's,
    // since the symbols are cast to these types without a check.
    struct EntryPoints {
        LONG (*establishContext)(DWORD, LPCVOID, LPCVOID, LPSCARDCONTEXT) = nullptr;
        LONG (*releaseContext)(SCARDCONTEXT) = nullptr;
        LONG (*cancel)(SCARDCONTEXT) = nullptr;
        LONG (*listReaders)(SCARDCONTEXT, LPCSTR, LPSTR, LPDWORD) = nullptr;
        LONG (*getStatusChange)(SCARDCONTEXT, DWORD, SCARD_READERSTATE *, DWORD) = nullptr;
        LONG (*connect)(SCARDCONTEXT, LPCSTR, DWORD, DWORD, LPSCARDHANDLE, LPDWORD) = nullptr;
        LONG (*disconnect)(SCARDHANDLE, DWORD) = nullptr;
        using Transmit = LONG(SCARDHANDLE, const SCARD_IO_REQUEST *, LPCBYTE, DWORD, SCARD_IO_REQUEST *, LPBYTE,
                              LPDWORD);
        Transmit *transmit = nullptr;
    };

    // True only while m_handle and the whole of m_entry are valid.
    bool m_loaded = false;
    void *m_handle = nullptr;
    EntryPoints m_entry;
};
