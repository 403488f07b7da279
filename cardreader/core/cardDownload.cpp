/*
 * Reads a driver card over a caller-supplied exchange function and turns it into a download file,
 * one record per card file. Read walks a fixed table of rows in order, selecting each file,
 * fetching it whole or in chunks, and appending it to "tmp.ddd". The order matters, since the
 * sizes taken from EF Application Identification decide how much of the later files is requested.
 * A shared stop flag ends the work: the first failure sets it with its result, and the later steps
 * test it instead of relying on return values. Save runs after Read and gives the temporary file a
 * lasting name that matches the outcome.
 */
#include "cardreader/core/cardDownload.h"

#include "cardreader/core/pcscBinding.h"

#include <QFileInfo>
#include <QHash>

#include <QDir>
#include <QStringDecoder>

// One step of the reading order. The select and read texts are hex commands for HexTextToBytes.
// For a fixed-size file the label is a complete log line, while for a chunked one it is a prefix
// to which the offset is appended. A directory row has no file of its own, so its fid is 0 and its
// read text is empty.
struct DriverCardDownload::FileRow {
    enum Kind { Fixed, Directory, Chunked };
    Kind kind;
    quint16 fid;
    const char *select;
    const char *read; // a fixed-size file's READ BINARY
    const char *label;
    // Only ReadFixed looks at this flag; ReadChunked writes a signature record for every file it
    // finishes.
    bool signature;
    const char *name;  // the file's name on the card, for the log and the user
    const char *title; // what the file holds, for the user
};

namespace {

using Row = DriverCardDownload::FileRow;

// Status words are compared as text, so these must stay in upper case, the form SplitResponse
// produces.
const QString kStatusOk = QStringLiteral("9000");
const QString kNotFound = QStringLiteral("6A82");
// The chunk length travels as one byte, written as two hex digits, so this value may not exceed
// 255.
constexpr int kChunk = 250;
constexpr quint16 kFidIcc = 0x0002;
constexpr quint16 kFidApplicationIdentification = 0x0501;
constexpr quint16 kFidIdentification = 0x0520;

// The reading order: the two chip files, the tachograph application, its fixed-size files, then the files whose
// size EF Application Identification gives.
const Row kRows[] = {
    {Row::Fixed, 0x0002, "00 A4 02 0C 02 00 02", "00 B0 00 00 19", "EF ICC ReadBinary OK", false, "EF ICC",
     "podaci o čipu"},
    {Row::Fixed, 0x0005, "00 A4 02 0C 02 00 05", "00 B0 00 00 08", "EF IC ReadBinary OK", false, "EF IC",
     "podaci o čipu"},
    {Row::Directory, 0, "00 A4 04 0C 06 FF 54 41 43 48 4F", "", "", false, "DF Tachograph",
     "tahografska aplikacija sa svim podacima vozača"},
    {Row::Fixed, 0x0501, "00 A4 02 0C 02 05 01", "00 B0 00 00 0A", "EF App ID ReadBinary OK", true,
     "EF Application Identification", "veličine zapisa na kartici"},
    {Row::Fixed, 0xC100, "00 A4 02 0C 02 C1 00", "00 B0 00 00 C2", "EF Card Certificate ReadBinary OK", false,
     "EF Card Certificate", "certifikat kartice"},
    {Row::Fixed, 0xC108, "00 A4 02 0C 02 C1 08", "00 B0 00 00 C2", "EF CA Certificate ReadBinary OK", false,
     "EF CA Certificate", "certifikat izdavatelja"},
    {Row::Fixed, 0x0520, "00 A4 02 0C 02 05 20", "00 B0 00 00 8F", "EF Identification ReadBinary OK", true,
     "EF Identification", "broj kartice i vozač"},
    {Row::Fixed, 0x050E, "00 A4 02 0C 02 05 0E", "00 B0 00 00 04", "EF Card Download ReadBinary OK", false,
     "EF Card Download", "zadnje preuzimanje kartice"},
    {Row::Fixed, 0x0521, "00 A4 02 0C 02 05 21", "00 B0 00 00 35", "EF Driving Licence ReadBinary OK", true,
     "EF Driving Licence Info", "vozačka dozvola"},
    {Row::Fixed, 0x0507, "00 A4 02 0C 02 05 07", "00 B0 00 00 13", "EF current usage ReadBinary OK", false,
     "EF Current Usage", "trenutna uporaba"},
    {Row::Fixed, 0x0508, "00 A4 02 0C 02 05 08", "00 B0 00 00 2E", "EF control activity ReadBinary OK", true,
     "EF Control Activity Data", "nadzori"},
    {Row::Chunked, 0x0522, "00 A4 02 0C 02 05 22", "", "EF spec cond ", true, "EF Specific Conditions",
     "posebni uvjeti"},
    {Row::Chunked, 0x0502, "00 A4 02 0C 02 05 02", "", "EF events data ", true, "EF Events Data", "događaji"},
    {Row::Chunked, 0x0503, "00 A4 02 0C 02 05 03", "", "EF faults data ", true, "EF Faults Data", "kvarovi"},
    {Row::Chunked, 0x0505, "00 A4 02 0C 02 05 05", "", "EF vehicles data ", true, "EF Vehicles Used",
     "korištena vozila"},
    {Row::Chunked, 0x0506, "00 A4 02 0C 02 05 06", "", "EF places data ", true, "EF Places", "mjesta"},
    {Row::Chunked, 0x0504, "00 A4 02 0C 02 05 04", "", "EF activities  ", true, "EF Driver Activity Data",
     "aktivnosti vozača"},
};

// The title holds non-ASCII letters and must be decoded as UTF-8; the name is plain ASCII. The
// first row gives "podaci o čipu (EF ICC)".
QString describe(const Row &row)
{
    return QString::fromUtf8(row.title) + QStringLiteral(" (") + QLatin1String(row.name) + QStringLiteral(")");
}

// The first name of the form stem + ".ddd", stem + "_2.ddd", ... that no file has.
QString freeName(const QDir &folder, const QString &stem)
{
    QString target = folder.filePath(stem + QStringLiteral(".ddd"));
    // Tries the plain name and then _2 to _999. If all 999 are taken the result is an empty
    // string, which the callers must test before renaming.
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = folder.filePath(stem + QStringLiteral("_%1.ddd").arg(n));
    return QFileInfo::exists(target) ? QString() : target;
}

} // namespace

QByteArray HexTextToBytes(const QString &text)
{
    QByteArray digits;
    for (QChar c : text.toUpper()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))
            digits.append(static_cast<char>(c.unicode()));
    }
    // Completing the last digit keeps the pairs aligned from the left: "00 B" becomes the bytes 00
    // B0. With an odd count, fromHex would pair the digits from the other end.
    if (digits.size() % 2)
        digits.append('0');
    return QByteArray::fromHex(digits);
}

QString SafeFileNamePart(const QString &text)
{
    QString safe = text;
    for (QChar &c : safe) {
        // Control characters and the characters Windows forbids are replaced one for one, so the
        // length stays the same: "A/B:C" becomes "A_B_C".
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return safe;
}

QString CodePageText(const QByteArray &field)
{
    if (field.isEmpty())
        return {};
    // The cast keeps a first byte of 0x80 or more from turning negative where char is signed.
    const int codePage = static_cast<quint8>(field.at(0));
    const QByteArray bytes = field.mid(1);
    // A first byte of 2 selects ISO-8859-2. Values outside 1 to 16, and code pages for which Qt
    // has no decoder, fall through to Latin-1, which maps every byte to some character, so the
    // text is never lost.
    if (codePage >= 1 && codePage <= 16) {
        QStringDecoder decoder(QByteArray("ISO-8859-") + QByteArray::number(codePage));
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromLatin1(bytes);
}

namespace {

// Leading and trailing blanks and control characters go.
QString trimmedName(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The begin < end test comes first so that a name made only of blanks ends as an empty string
    // without reading past the text.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

int bigEndian16(const QByteArray &data, int at)
{
    // Both bytes go through quint8 first; a signed char of 0x80 or more would otherwise spread its
    // sign over the result. The bytes 35 F0 give 13808.
    return (static_cast<quint8>(data.at(at)) << 8) | static_cast<quint8>(data.at(at + 1));
}

} // namespace

// Both functions must hold a target, because they are called without a test and an empty
// std::function throws when called.
DriverCardDownload::DriverCardDownload(Transmit transmit, LogSink log, QString folder)
    : m_transmit(std::move(transmit)), m_log(std::move(log)), m_folder(std::move(folder))
{
}

void DriverCardDownload::SplitResponse(const QByteArray &reply)
{
    // StatusWord is left alone here; SendApdu has already cleared it, so a reply too short to
    // carry a status ends with an empty one.
    if (reply.size() < 2) {
        ResponseData.clear();
        ResponseHex.clear();
        return;
    }
    // The last two bytes are the status and everything before them is data. A reply of 01 02 90 00
    // gives the status "9000", two data bytes and the hex text "01 02 ".
    StatusWord = QString::fromLatin1(reply.right(2).toHex().toUpper());
    ResponseData = reply.left(reply.size() - 2);
    ResponseHex.clear();
    for (char byte : ResponseData)
        ResponseHex += QStringLiteral("%1 ").arg(static_cast<quint8>(byte), 2, 16, QLatin1Char('0')).toUpper();
}

// A return of 0 alone does not mean success: a reply shorter than two bytes also returns 0 but
// sets the stop flag, so callers inside the class test m_stopped as well.
LONG DriverCardDownload::SendApdu(const QString &command)
{
    // Without this, a failed exchange would leave the previous command's "9000" in place.
    // ResponseData is not cleared when the transmit itself fails, so it may be read only after
    // m_stopped has been tested.
    StatusWord.clear();
    // Counts commands attempted, including those that fail.
    ++m_outcome.apduCount;
    QByteArray reply;
    const LONG result = m_transmit(HexTextToBytes(command), reply);
    if (result == 0) {
        SplitResponse(reply);
        if (reply.size() >= 2)
            return result;
        // Every card answers with a status word: a reply without one comes from a reader whose card is gone.
        m_log(QStringLiteral("SCardTransmit returned no status word."));
    } else {
        m_log(QStringLiteral("SCardTransmit failed with error code %1 ").arg(PcscCodeHex(result)));
        m_log(QStringLiteral("(") + PcscErrorName(result) + QStringLiteral(")."));
    }
    // Once connected, a command that cannot be exchanged means the card is gone or broken: nothing after it counts.
    StopFile(DownloadOutcome::Result::CardLost,
             QStringLiteral("Kartica je izvađena ili ne odgovara: preuzimanje nije dovršeno i nije spremljeno pod "
                            "konačnim imenom. Umetnite karticu i ponovite preuzimanje."));
    return result;
}

void DriverCardDownload::StopFile(DownloadOutcome::Result result, const QString &problem)
{
    // The first cause wins. A later failure that merely follows from it must not replace the
    // result or the text the user sees.
    if (m_stopped)
        return;
    m_stopped = true;
    m_outcome.result = result;
    m_outcome.problem = problem;
}

// Appends one record: file identifier (two bytes, high byte first), appendix byte, data length
// (two bytes, high byte first), then the data. Ten bytes of file 0x0501 are stored as 05 01 00 00
// 0A followed by those ten bytes. The appendix is 0 for the contents and 1 for the signature
// record.
bool DriverCardDownload::WriteRecord(quint16 fid, int appendix, const QByteArray &data)
{
    if (m_stopped)
        return false;
    QByteArray record;
    record.append(static_cast<char>(fid >> 8));
    record.append(static_cast<char>(fid & 0xFF));
    record.append(static_cast<char>(appendix));
    record.append(static_cast<char>((data.size() >> 8) & 0xFF));
    record.append(static_cast<char>(data.size() & 0xFF));
    record.append(data);
    // Flushing after each record brings a full disk or a similar write error to light at the
    // record it hits, and not only at the close.
    if (m_file.write(record) != record.size() || !m_file.flush()) {
        StopFile(DownloadOutcome::Result::FileError,
                 QStringLiteral("Datoteku %1 nije moguće zapisati (%2); preuzimanje nije spremljeno.")
                     .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
        return false;
    }
    return true;
}

bool DriverCardDownload::WriteSignature(quint16 fid) { return WriteRecord(fid, 1, QByteArray(128, ' ')); }

void DriverCardDownload::TakeSizing(const QByteArray &data)
{
    // The highest offset used below is 9, so ten bytes are needed. With a shorter reply the counts
    // keep the zeros Read gave them.
    if (data.size() < 10)
        return;
    m_eventsPerType = static_cast<quint8>(data.at(3));
    m_faultsPerType = static_cast<quint8>(data.at(4));
    m_activityLength = bigEndian16(data, 5);
    m_vehicleRecords = bigEndian16(data, 7);
    m_placeRecords = static_cast<quint8>(data.at(9));
}

void DriverCardDownload::TakeIdentification(const QByteArray &data)
{
    // The last field read ends at offset 101 + 2, hence 103 bytes.
    if (data.size() < 103)
        return;
    m_outcome.cardNumber = QString::fromLatin1(data.mid(1, 16));
    // The field is 36 bytes: one for the code page and 35 of text, whose padding is trimmed off.
    m_surname = trimmedName(CodePageText(data.mid(65, 36)));
    // Two bytes are enough here: the code page and a single character, which becomes the initial
    // in the file name.
    m_initialText = CodePageText(data.mid(101, 2));
}

// Absent and Failed differ in effect. Absent lets the reading go on to the next file, while Failed
// always comes with the stop flag set, either by SendApdu or by Fault.
DriverCardDownload::Selection DriverCardDownload::Select(const FileRow &row)
{
    if (SendApdu(QLatin1String(row.select)) != 0 || m_stopped)
        return Selection::Failed;
    if (StatusWord == kStatusOk)
        return Selection::Selected;
    m_log(QStringLiteral("SELECT ") + QLatin1String(row.name) + QStringLiteral(" - status = ") + StatusWord);
    // A card keeps its current file after a refused SELECT: nothing may be read until one succeeds.
    if (StatusWord != kNotFound) {
        Fault(row, QStringLiteral("kartica je odbila odabir datoteke (status %1)").arg(StatusWord));
        return Selection::Failed;
    }
    // Other files may be absent without harm to the result. These three are noted as missing but
    // do not stop the download here; Read turns the note into an Incomplete result at the end.
    if (row.kind == FileRow::Directory || row.fid == kFidApplicationIdentification || row.fid == kFidIdentification)
        Missing(row, QStringLiteral("nema je na kartici"));
    return Selection::Absent;
}

// Checks the reply to the READ BINARY just sent. The stop flag is tested first because after a
// failed exchange the status is empty and the data may belong to an earlier command.
bool DriverCardDownload::ReplyIsWhole(const FileRow &row, int offset, int wanted)
{
    if (m_stopped)
        return false;
    if (StatusWord != kStatusOk) {
        if (row.kind == FileRow::Fixed) // the chunk loop logs every status itself
            m_log(QLatin1String(row.name) + QStringLiteral(" ReadBinary - status = ") + StatusWord);
        Fault(row, QStringLiteral("kartica je odbila čitanje od bajta %1 (status %2)").arg(offset).arg(StatusWord));
        return false;
    }
    // A status of "9000" does not prove that the length is right, and a short block would shift
    // everything stored after it.
    if (ResponseData.size() != wanted) {
        m_log(QStringLiteral("ReadBinary returned %1 of %2 bytes").arg(ResponseData.size()).arg(wanted));
        Fault(row, QStringLiteral("kartica je od bajta %1 vratila %2 bajtova umjesto %3")
                       .arg(offset)
                       .arg(ResponseData.size())
                       .arg(wanted));
        return false;
    }
    return true;
}

void DriverCardDownload::Fault(const FileRow &row, const QString &what)
{
    Missing(row, what);
    // The problem text stays empty here because Read composes it from the list of missing files
    // once the loop has ended.
    StopFile(DownloadOutcome::Result::Incomplete, QString());
}

void DriverCardDownload::Missing(const FileRow &row, const QString &what)
{
    m_missing << describe(row) + QStringLiteral(": ") + what;
}

// Selects the file, reads it with a single command and stores it. Read ignores the returned bool
// and goes by m_stopped, so every path that returns false must have set that flag.
bool DriverCardDownload::ReadFixed(const FileRow &row)
{
    const Selection selection = Select(row);
    if (selection == Selection::Failed)
        return false;
    if (selection == Selection::Absent) // EF ICC keeps an empty record
        return row.fid != kFidIcc || WriteRecord(row.fid, 0, QByteArray());
    const QByteArray read = HexTextToBytes(QLatin1String(row.read));
    SendApdu(QLatin1String(row.read));
    // The last byte of the read command is the number of bytes expected: "00 B0 00 00 19" asks for
    // 0x19, so the reply must hold 25 data bytes.
    if (!ReplyIsWhole(row, 0, static_cast<quint8>(read.back())))
        return false;
    m_log(QLatin1String(row.label));
    m_log(ResponseHex);
    m_log(QStringLiteral("Data: ") + QString::fromLatin1(ResponseData));
    if (!WriteRecord(row.fid, 0, ResponseData))
        return false;
    // Must happen before the first chunked row is reached, since ChunkedLength multiplies these
    // counts.
    if (row.fid == kFidApplicationIdentification)
        TakeSizing(ResponseData);
    if (row.fid == kFidIdentification)
        TakeIdentification(ResponseData);
    return !row.signature || WriteSignature(row.fid);
}

// Total size in bytes of a chunked file, from the counts TakeSizing stored. With 200 vehicle
// records, 0x0505 takes 31 * 200 + 2 = 6202 bytes. If EF Application Identification was absent the
// counts are zero, so 0x0502 gives 0 and 0x0505 gives 2. The default branch serves 0x0504, the one
// remaining chunked row.
int DriverCardDownload::ChunkedLength(quint16 fid) const
{
    switch (fid) {
    case 0x0522:
        return 280;
    case 0x0502:
        return 144 * m_eventsPerType;
    case 0x0503:
        return 48 * m_faultsPerType;
    case 0x0505:
        return 31 * m_vehicleRecords + 2;
    case 0x0506:
        return 10 * m_placeRecords + 1;
    default:
        return m_activityLength + 4;
    }
}

// Gathers the whole file in memory and writes it as one record only when the last chunk has
// arrived, so an interrupted file leaves no partial record in "tmp.ddd".
bool DriverCardDownload::ReadChunked(const FileRow &row)
{
    const Selection selection = Select(row);
    if (selection == Selection::Failed)
        return false;
    const int length = ChunkedLength(row.fid);
    const QString label = QLatin1String(row.label);
    const bool activities = row.fid == 0x0504;
    QByteArray gathered;
    int offset = 0;
    int chunk = kChunk;
    // An absent file skips the loop and is still stored, as a record of length zero followed by
    // its signature record. An absent fixed-size file other than EF ICC leaves no record at all.
    while (selection == Selection::Selected) {
        // Shortens the last chunk to what remains. For a length of 280 the first pass reads 250
        // bytes at offset 0 and the second 30 bytes at offset 250; on the third pass the offset
        // equals the length and the loop ends. A length of 0 ends it on the first pass, before any
        // command is sent.
        if (offset + chunk > length)
            chunk = length - offset;
        if (chunk > kChunk)
            chunk = kChunk;
        if (offset == length)
            break;
        // Offset as four hex digits and length as two: 30 bytes from offset 250 become "00 B0
        // 00FA1E".
        const QString command = QStringLiteral("00 B0 %1%2")
                                    .arg(offset, 4, 16, QLatin1Char('0'))
                                    .arg(chunk, 2, 16, QLatin1Char('0'))
                                    .toUpper();
        SendApdu(command);
        // Tested before logging, because a lost card leaves no status to report.
        if (m_stopped)
            return false;
        m_log(label + QString::number(offset) + QStringLiteral(" - status = ") + StatusWord + QStringLiteral("  ")
              + QString::number(chunk));
        // A chunk cut short or refused leaves the file with a gap: the download is not whole.
        if (!ReplyIsWhole(row, offset, chunk))
            return false;
        m_log((activities ? QStringLiteral("EF activities data ") : label) + QString::number(offset)
              + QStringLiteral(" ReadBinary OK"));
        m_log(ResponseHex);
        gathered.append(ResponseData);
        offset += chunk;
    }
    if (!WriteRecord(row.fid, 0, gathered) || !WriteSignature(row.fid))
        return false;
    static const QHash<quint16, QString> allLabels = {
        {0x0522, QStringLiteral("EF spec cond all:")},   {0x0502, QStringLiteral("EF events data all:")},
        {0x0503, QStringLiteral("EF faults data all:")}, {0x0505, QStringLiteral("EF vehicles all:")},
        {0x0506, QStringLiteral("EF places all:")},      {0x0504, QStringLiteral("EF activities all:")}};
    m_log(allLabels.value(row.fid));
    m_log(QString::fromLatin1(gathered));
    return true;
}

// Clears everything an earlier run left, so one object can read several cards in turn. The outcome
// is returned by value and must then be passed to Save, which does the renaming.
DownloadOutcome DriverCardDownload::Read(const QDateTime &now)
{
    m_outcome = DownloadOutcome();
    m_stopped = false;
    m_missing.clear();
    m_eventsPerType = m_faultsPerType = m_activityLength = m_vehicleRecords = m_placeRecords = 0;
    m_surname.clear();
    m_initialText.clear();

    m_outcome.tmpPath = QDir(m_folder).filePath(QStringLiteral("tmp.ddd"));
    m_file.setFileName(m_outcome.tmpPath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // An early return: name, holder and card number stay empty, and Save does nothing for a
        // FileError.
        StopFile(DownloadOutcome::Result::FileError,
                 QStringLiteral("Datoteku %1 nije moguće otvoriti za pisanje (%2).")
                     .arg(QDir::toNativeSeparators(m_outcome.tmpPath), m_file.errorString()));
        return m_outcome;
    }

    const int rowCount = static_cast<int>(std::size(kRows));
    // Declared outside the loop because its final value tells where the reading broke off; it
    // equals rowCount only if every row was handled.
    int at = 0;
    for (; at < rowCount; ++at) {
        const FileRow &row = kRows[at];
        if (row.kind == FileRow::Directory) {
            // Without the application none of the remaining files can be selected. If it is merely
            // absent, m_stopped is still false here, and the missing note turns the result into
            // Incomplete below.
            if (Select(row) != Selection::Selected)
                break;
        } else if (row.kind == FileRow::Fixed) {
            ReadFixed(row);
        } else {
            ReadChunked(row);
        }
        if (m_stopped)
            break;
    }
    m_file.close();

    // A file error is left out because the card is not at fault and a list of unread card files
    // would mislead.
    if (m_stopped && m_outcome.result != DownloadOutcome::Result::FileError && at < rowCount) {
        if (m_outcome.result == DownloadOutcome::Result::CardLost)
            Missing(kRows[at], QStringLiteral("kartica je prestala odgovarati"));
        // What the stop left unread; the application stands for all of its files.
        QStringList unread;
        // Stopped at EF ICC, the list holds EF IC and the application, then ends. Stopped at the
        // application itself, the loop does not start, since the application already stands for
        // its files. Stopped later, it lists every row that follows.
        for (int next = at + 1; next < rowCount && kRows[at].kind != FileRow::Directory; ++next) {
            unread << describe(kRows[next]);
            if (kRows[next].kind == FileRow::Directory)
                break;
        }
        if (!unread.isEmpty())
            m_missing << QStringLiteral("nije pročitano: ") + unread.join(QStringLiteral(", "));
    }
    // Covers files noted as missing by Select without a stop. StopFile works only once, so the
    // stop flag must still be clear here.
    if (!m_missing.isEmpty() && !m_stopped)
        StopFile(DownloadOutcome::Result::Incomplete, QString());
    if (m_outcome.result == DownloadOutcome::Result::Incomplete)
        m_outcome.problem = QStringLiteral("Preuzimanje nije potpuno i nije spremljeno pod konačnim imenom.");
    // Appended after the main text for any result, so the explanation from SendApdu about a lost
    // card comes first and the list follows it.
    if (!m_missing.isEmpty())
        m_outcome.problem += QStringLiteral("\nNedostaje:\n– ") + m_missing.join(QStringLiteral("\n– "));

    m_outcome.holder = m_initialText + QStringLiteral("_") + m_surname;
    // Gives "C_20240305_0912_" followed by initial, surname and card number, joined by
    // underscores. Card text can hold any character, so the finished name is cleaned as a whole;
    // holder keeps the uncleaned text.
    m_outcome.name =
        SafeFileNamePart(QStringLiteral("C_") + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral("_")
                         + m_outcome.holder + QStringLiteral("_") + m_outcome.cardNumber);
    // Catches an error that shows only when the file is closed, after the last record seemed to be
    // written.
    if (!m_stopped && m_file.error() != QFileDevice::NoError)
        StopFile(DownloadOutcome::Result::FileError,
                 QStringLiteral("Datoteku %1 nije moguće zapisati (%2); preuzimanje nije spremljeno.")
                     .arg(QDir::toNativeSeparators(m_outcome.tmpPath), m_file.errorString()));
    return m_outcome;
}

// Works only on the outcome passed in and the folder, and updates savedPath, problem and result
// there. The file must already be closed, as Read leaves it.
void DriverCardDownload::Save(DownloadOutcome &outcome) const
{
    const QDir folder(m_folder);
    const QString stem = QStringLiteral("ORV_") + outcome.name;
    if (outcome.result == DownloadOutcome::Result::CardLost || outcome.result == DownloadOutcome::Result::Incomplete) {
        // What was read is kept, every record in it whole, under a name that never passes for a whole download.
        if (QFileInfo(outcome.tmpPath).size() == 0) {
            // No record was written, so there is nothing worth keeping; savedPath stays empty to
            // say so.
            QFile::remove(outcome.tmpPath);
            return;
        }
        const QString kept = freeName(folder, QStringLiteral("nepotpuno_") + stem);
        // If no name is free or the rename fails, the data stay in "tmp.ddd" and savedPath points
        // there, so the message below names the place where they really are.
        outcome.savedPath = !kept.isEmpty() && QFile::rename(outcome.tmpPath, kept) ? kept : outcome.tmpPath;
        outcome.problem += QStringLiteral("\n\nPročitani dio sačuvan je u datoteci %1. Ta je datoteka NEPOTPUNA.")
                               .arg(QDir::toNativeSeparators(outcome.savedPath));
        return;
    }
    if (outcome.result != DownloadOutcome::Result::Saved)
        return;
    // An earlier download of the same name is kept: the new one gets the first free numbered name.
    const QString target = freeName(folder, stem);
    // QFile::rename refuses to overwrite, so a file that appears under this name after freeName
    // looked is left intact and the code below takes over.
    if (!target.isEmpty() && QFile::rename(outcome.tmpPath, target)) {
        outcome.savedPath = target;
        return;
    }
    // The next download would replace "tmp.ddd": keep these data under a name of their own.
    const QString kept = freeName(folder, QStringLiteral("nepremjesteno_") + stem);
    outcome.savedPath = !kept.isEmpty() && QFile::rename(outcome.tmpPath, kept) ? kept : outcome.tmpPath;
    outcome.result = DownloadOutcome::Result::NotMoved;
    // When no numbered name was free, target is empty and the message shows the plain name
    // instead.
    outcome.problem =
        QStringLiteral("Preuzetu datoteku nije moguće premjestiti u %1; podaci su sačuvani u %2.")
            .arg(QDir::toNativeSeparators(target.isEmpty() ? folder.filePath(stem + QStringLiteral(".ddd")) : target),
                 QDir::toNativeSeparators(outcome.savedPath));
}
