#include "platform/fb/fbError.h"

#include "platform/fb/fbInternal.h"

#include "platform/text/codePage.h"

#include <ibase.h>

#include <atomic>
#include <cerrno>

namespace fb {

Error::Error(const QString &message, int sqlCode, long gdsCode, bool connectionLost)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode),
      connectionLost_(connectionLost)
{
}

namespace {

std::atomic<unsigned> lostConnections{0};

// The engine's words for a connection that broke after it was made (a refused attach is not one).
bool saysConnectionLost(const ISC_STATUS *vector)
{
    for (const ISC_STATUS *item = vector; *item != isc_arg_end;) {
        const ISC_STATUS kind = item[0];
        const ISC_STATUS value = item[1];
        if (kind == isc_arg_gds
            && (value == isc_net_read_err || value == isc_net_write_err || value == isc_lost_db_connection
                || value == isc_conn_lost || value == isc_att_shutdown))
            return true;
        item += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// An attach refused because the file cannot be written: "no permission for read-write access to database".
bool saysNotWritable(const ISC_STATUS *vector)
{
    for (const ISC_STATUS *item = vector; *item != isc_arg_end;) {
        if (item[0] == isc_arg_gds && item[1] == isc_no_priv && item[2] == isc_arg_string
            && qstrcmp(reinterpret_cast<const char *>(item[3]), "read-write") == 0)
            return true;
        item += item[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// What the user can do something about, said before the engine's own English lines: a database that cannot be
// written to and a disk with no room left for it.
QString conditionSentence(const ISC_STATUS *vector)
{
    bool readOnly = false, noRoom = false;
    for (const ISC_STATUS *item = vector; *item != isc_arg_end;) {
        const ISC_STATUS kind = item[0];
        const ISC_STATUS value = item[1];
        if (kind == isc_arg_gds && value == isc_read_only_database)
            readOnly = true;
        if (kind == isc_arg_unix && value == EROFS)
            readOnly = true;
        if (kind == isc_arg_unix && (value == ENOSPC || value == EDQUOT || value == EFBIG))
            noRoom = true;
        item += kind == isc_arg_cstring ? 3 : 2;
    }
    if (noRoom)
        return QStringLiteral("Na disku nema mjesta za bazu podataka: promjene nisu spremljene.");
    if (readOnly || saysNotWritable(vector))
        return QStringLiteral("Baza podataka je samo za čitanje: promjene nisu spremljene.");
    return QString();
}

} // namespace

QString connectionLostSentence()
{
    return QStringLiteral("Veza s bazom podataka je prekinuta. Program će se ponovno spojiti pri sljedećoj radnji.");
}

unsigned lostConnectionCount() { return lostConnections.load(); }

Error Error::fromStatus(const Firebird::IStatus *status)
{
    const ISC_STATUS *vector = const_cast<Firebird::IStatus *>(status)->getErrors();
    char buffer[4096] = {};
    detail::master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1,
                                                       const_cast<Firebird::IStatus *>(status));
    // The messages are ASCII; values quoted in them are the database's Windows-1250 bytes.
    QString message = text::fromCp1250(buffer).trimmed();
    const bool lost = saysConnectionLost(vector);
    if (lost)
        ++lostConnections;
    const QString sentence = lost ? connectionLostSentence() : conditionSentence(vector);
    if (!sentence.isEmpty())
        message = sentence + QLatin1Char('\n') + message;
    long gds = (vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
    int sqlCode = int(isc_sqlcode(vector));
    return Error(message, sqlCode, gds, lost);
}

} // namespace fb
