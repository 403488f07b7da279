#include "platform/fb/fbError.h"

#include "platform/fb/fbInternal.h"

#include "platform/text/codePage.h"

#include <ibase.h>

#include <cerrno>

namespace fb {

Error::Error(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode)
{
}

namespace {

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
    if (readOnly)
        return QStringLiteral("Baza podataka je samo za čitanje: promjene nisu spremljene.");
    return QString();
}

} // namespace

Error Error::fromStatus(const Firebird::IStatus *status)
{
    const ISC_STATUS *vector = const_cast<Firebird::IStatus *>(status)->getErrors();
    char buffer[4096] = {};
    detail::master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1,
                                                       const_cast<Firebird::IStatus *>(status));
    // The messages are ASCII; values quoted in them are the database's Windows-1250 bytes.
    QString message = text::fromCp1250(buffer).trimmed();
    const QString sentence = conditionSentence(vector);
    if (!sentence.isEmpty())
        message = sentence + QLatin1Char('\n') + message;
    long gds = (vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
    int sqlCode = int(isc_sqlcode(vector));
    return Error(message, sqlCode, gds);
}

} // namespace fb
