#pragma once
// Reads a driver card file by file and writes it as a download file, first as "tmp.ddd", then under its own name.
#include "cardreader/core/pcscBinding.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// Bytes of a command text: hex digit pairs, other characters ignored, an odd last digit completed with "0".
QByteArray HexTextToBytes(const QString &text);

// A name built from card data with path separators and characters invalid in file names replaced.
QString SafeFileNamePart(const QString &text);

// The holder's text of a field whose first byte is its code page.
QString CodePageText(const QByteArray &field);

struct DownloadOutcome {
    enum class Result {
        Saved,      // the final file holds the download
        CardLost,   // a command could not be exchanged: no final file was made
        FileError,  // "tmp.ddd" could not be written
        NotMoved,   // the download stayed under a temporary name
        Incomplete, // the card refused or cut short a file, or lacks one the download needs: no final file
    };
    Result result = Result::Saved;
    QString tmpPath;
    QString name;      // the download name, shown by the window
    QString savedPath; // where the data is when the run ends; empty when nothing was kept
    QString cardNumber;
    QString holder;  // initial + "_" + surname
    QString problem; // what went wrong and what is missing, for the user
    int apduCount = 0;
};

class DriverCardDownload {
public:
    using Transmit = std::function<LONG(const QByteArray &command, QByteArray &reply)>;
    using LogSink = std::function<void(const QString &)>;

    DriverCardDownload(Transmit transmit, LogSink log, QString folder);

    // Reads the card into "tmp.ddd" (the card is connected by the caller).
    DownloadOutcome Read(const QDateTime &now);
    // Moves "tmp.ddd" to its final name, never over an existing file; after a failure the data keeps a name that says
    // so, and an incomplete download is kept only under a name that says it is incomplete.
    void Save(DownloadOutcome &outcome) const;

    // One command: 0 when it was exchanged with the card, whatever its status.
    LONG SendApdu(const QString &command);

    QString StatusWord;
    QByteArray ResponseData;
    QString ResponseHex;

    struct FileRow;

private:
    enum class Selection { Selected, Absent, Failed };
    void SplitResponse(const QByteArray &reply);
    Selection Select(const FileRow &row);
    bool ReplyIsWhole(const FileRow &row, int offset, int wanted);
    bool ReadFixed(const FileRow &row);
    bool ReadChunked(const FileRow &row);
    int ChunkedLength(quint16 fid) const;
    bool WriteRecord(quint16 fid, int appendix, const QByteArray &data);
    bool WriteSignature(quint16 fid);
    void TakeIdentification(const QByteArray &data);
    void TakeSizing(const QByteArray &data);
    void StopFile(DownloadOutcome::Result result, const QString &problem);
    // A file the download needed and did not get; a fault also stops the download.
    void Missing(const FileRow &row, const QString &what);
    void Fault(const FileRow &row, const QString &what);

    Transmit m_transmit;
    LogSink m_log;
    QString m_folder;
    QFile m_file;
    DownloadOutcome m_outcome;
    bool m_stopped = false;
    QStringList m_missing;
    int m_eventsPerType = 0;
    int m_faultsPerType = 0;
    int m_activityLength = 0;
    int m_vehicleRecords = 0;
    int m_placeRecords = 0;
    QString m_initialText;
    QString m_surname;
};
