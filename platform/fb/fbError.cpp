/*
 * Turns the engine's status vectors into Error objects the program can act on and the user can
 * read. fromStatus() takes the engine's text and codes, readStatus() sorts them into a kind of
 * trouble, and troubleSentence() gives the sentence shown for it. Losses of a connection also
 * raise a program-wide counter, which each Database compares with the value it last saw to learn
 * that it should check itself.
 */
#include "platform/fb/fbError.h"

#include "platform/fb/fbInternal.h"

#include "platform/text/codePage.h"

#include <ibase.h>
#include <QDebug>

#include <atomic>
#include <cerrno>

namespace fb {

// For errors without a known kind: the same text serves the user and the log. what() gives it as
// UTF-8.
Error::Error(const QString &message, int sqlCode, long gdsCode, bool connectionLost)
    : std::runtime_error(message.toStdString()), message_(message), engineMessage_(message), sqlCode_(sqlCode),
      gdsCode_(gdsCode), connectionLost_(connectionLost)
{
}

// Keeps the sentence for the user apart from the engine's text, which stays available through
// engineMessage().
Error::Error(Trouble trouble, const QString &message, const QString &engineMessage, int sqlCode, long gdsCode,
             bool connectionLost)
    : std::runtime_error(message.toStdString()), message_(message), engineMessage_(engineMessage), trouble_(trouble),
      sqlCode_(sqlCode), gdsCode_(gdsCode), connectionLost_(connectionLost)
{
}

namespace {

// Shared by all connections, on whatever thread they run. Readers test whether it changed, so its
// size has no meaning.
std::atomic<unsigned> lostConnections{0};

// One item of a status vector: its kind, its value and, for a text, the text.
struct Item {
    ISC_STATUS kind;
    // A number for codes, but the address of a text for the text kinds, valid as long as the
    // status it came from.
    ISC_STATUS value;
    QString text() const
    {
        return kind == isc_arg_string || kind == isc_arg_interpreted
                   ? text::fromCp1250(reinterpret_cast<const char *>(value))
                   : QString();
    }
};

// Items are pairs of kind and value, except a counted string, which takes three places: kind,
// length, address. Stepping by two there would read the address as the next kind. A code with two
// strings and an errno is thus four visits over eight places, up to the end mark.
template <class Visit>
void eachItem(const ISC_STATUS *vector, Visit &&visit)
{
    for (const ISC_STATUS *item = vector; *item != isc_arg_end;) {
        if (item[0] == isc_arg_cstring) {
            visit(Item{item[0], item[2]});
            item += 3;
        } else {
            visit(Item{item[0], item[1]});
            item += 2;
        }
    }
}

struct Reading {
    Trouble trouble = Trouble::None;
    QString file; // the file or host the engine named
};

// What the status vector says happened, by the engine's codes. A connection that broke comes before the network
// error it is reported under; a full disk before the write that failed on it.
Reading readStatus(const ISC_STATUS *vector)
{
    // Gathered over the whole vector before anything is decided, because the deeper cause often
    // stands after the general code it belongs to.
    bool lost = false, serverGone = false, readOnly = false, noRoom = false, opening = false, missing = false,
         denied = false;
    QString file, host;
    ISC_STATUS previous = 0; // the last GDS code seen: the texts that follow are its arguments
    int textsAfter = 0;
    eachItem(vector, [&](const Item &item) {
        // Each code restarts the count of texts, so a text is matched by its position after the
        // nearest code before it.
        if (item.kind == isc_arg_gds) {
            previous = item.value;
            textsAfter = 0;
            switch (item.value) {
            case isc_net_read_err:
            case isc_net_write_err:
            case isc_lost_db_connection:
            case isc_conn_lost:
            case isc_att_shutdown:
                lost = true;
                break;
            case isc_network_error:
            case isc_net_connect_err:
            case isc_net_connect_listen_err:
            case isc_net_lookup_err:
            case isc_net_init_error:
                serverGone = true;
                break;
            case isc_read_only_database:
                readOnly = true;
                break;
            default:
                break;
            }
            return;
        }
        if (item.kind == isc_arg_string) {
            ++textsAfter;
            // An I/O error carries the operation and then the file. For "open", a path and ENOENT,
            // this sets opening, file and missing, which ends as FileMissing with that path.
            if (previous == isc_io_error && textsAfter == 1 && item.text() == QLatin1String("open"))
                opening = true;
            if (previous == isc_io_error && textsAfter == 2)
                file = item.text();
            if (previous == isc_network_error && textsAfter == 1)
                host = item.text();
            if (previous == isc_no_priv && textsAfter == 1 && item.text() == QLatin1String("read-write"))
                readOnly = true;
            return;
        }
        if (item.kind == isc_arg_unix) {
            const ISC_STATUS code = item.value;
            if (code == EROFS)
                readOnly = true;
            // A used-up quota and a file at its size limit are told as a full disk too: in each
            // case the write found no room.
            if (code == ENOSPC || code == EDQUOT || code == EFBIG)
                noRoom = true;
            if (code == ENOENT || code == ENOTDIR)
                missing = true;
            if (code == EACCES || code == EPERM)
                denied = true;
        }
    });
    if (noRoom)
        return {Trouble::NoRoom, file};
    if (lost)
        return {Trouble::ConnectionLost, file};
    if (readOnly)
        return {Trouble::ReadOnly, file};
    // A missing file or a refused access counts only together with a failed open; from another
    // operation the same errno says nothing certain about the database file.
    if (opening && missing)
        return {Trouble::FileMissing, file};
    if (opening && denied)
        return {Trouble::FileDenied, file};
    if (serverGone)
        return {Trouble::ServerGone, host};
    // No kind recognised: fromStatus() then passes on the engine's own text.
    return {};
}

} // namespace

QString connectionLostSentence()
{
    return QStringLiteral("Veza s bazom podataka je prekinuta. Ponovite radnju: program će se pri njoj ponovno "
                          "spojiti na bazu.");
}

QString troubleSentence(Trouble trouble, const QString &file)
{
    // Begins with a blank so that it fits before the full stop: "srv1" gives "ne odgovara
    // (srv1).", and an empty name leaves the sentence whole. For ServerGone the name is the host,
    // or the full database name when reconnect() asks.
    const QString named = file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(file);
    switch (trouble) {
    case Trouble::ConnectionLost:
        return connectionLostSentence();
    case Trouble::ServerGone:
        return QStringLiteral("Poslužitelj baze podataka ne odgovara%1. Provjerite je li poslužitelj uključen i "
                              "računalo spojeno na mrežu, pa ponovite radnju.")
            .arg(named);
    case Trouble::FileMissing:
        return QStringLiteral("Datoteka baze podataka ne postoji%1. Vratite datoteku na njezino mjesto, pa ponovite "
                              "radnju.")
            .arg(named);
    case Trouble::FileDenied:
        return QStringLiteral("Program ne smije otvoriti datoteku baze podataka%1. Neka administrator računala "
                              "dopusti čitanje i pisanje te datoteke, pa ponovite radnju.")
            .arg(named);
    case Trouble::ReadOnly:
        return QStringLiteral("Baza podataka je samo za čitanje: promjene nisu spremljene.");
    case Trouble::NoRoom:
        return QStringLiteral("Na disku nema mjesta za bazu podataka: promjene nisu spremljene.");
    // No sentence for this kind; callers need a text of their own.
    case Trouble::None:
        break;
    }
    return QString();
}

unsigned lostConnectionCount() { return lostConnections.load(); }

// For a loss that shows only when the server is asked, as in Database::explained(); those the
// status vector names are counted by fromStatus().
void countLostConnection() { ++lostConnections; }

Error Error::fromStatus(const Firebird::IStatus *status)
{
    const ISC_STATUS *vector = const_cast<Firebird::IStatus *>(status)->getErrors();
    char buffer[4096] = {};
    // One byte less than the buffer, which starts zeroed, so the text is terminated even when it
    // is cut.
    detail::master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1,
                                                       const_cast<Firebird::IStatus *>(status));
    // The messages are ASCII; values quoted in them are the database's Windows-1250 bytes.
    const QString engine = text::fromCp1250(buffer).trimmed();
    // The first code is the general one; 0 when the vector does not begin with a code.
    const long gds = (vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
    const int sqlCode = int(isc_sqlcode(vector));
    const Reading reading = readStatus(vector);
    const bool lost = reading.trouble == Trouble::ConnectionLost;
    // Counted as the error is made, so even if the caller swallows it, every open Database checks
    // its connection at its next restoreIfLost().
    if (lost)
        ++lostConnections;
    if (reading.trouble == Trouble::None)
        return Error(engine, sqlCode, gds, false);
    // The user reads the sentence; the engine's English is kept for the log.
    qWarning().noquote() << "Baza podataka:" << engine;
    return Error(reading.trouble, troubleSentence(reading.trouble, reading.file), engine, sqlCode, gds, lost);
}

} // namespace fb
