/*
 * Sets TZ, unless it is already set, even empty, and has tzset() apply it.
 */
#include "platform/text/localTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace text {

void ReadLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace text
