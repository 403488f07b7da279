#include "platform/fb/fbError.h"

#include "platform/fb/fbInternal.h"

#include "platform/text/codePage.h"

#include <ibase.h>

namespace fb {

Error::Error(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode), gdsCode_(gdsCode)
{
}

Error Error::fromStatus(const Firebird::IStatus *status)
{
    const ISC_STATUS *vector = const_cast<Firebird::IStatus *>(status)->getErrors();
    char buffer[4096] = {};
    detail::master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1,
                                                      const_cast<Firebird::IStatus *>(status));
    // The messages are ASCII; values quoted in them are the database's Windows-1250 bytes.
    QString message = text::fromCp1250(buffer).trimmed();
    long gds = (vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
    int sqlCode = int(isc_sqlcode(vector));
    return Error(message, sqlCode, gds);
}

} // namespace fb
