/*
 * Words the message for a failed register save and reads typed whole numbers, where a text that
 * does not parse counts as 0 and shows as empty.
 */
#include "registers/core/saveResult.h"

#include "platform/text/formats.h"

namespace registers {

QString SaveFailedMessage(const QString &detail)
{
    return QStringLiteral("Spremanje nije uspjelo, ništa nije promijenjeno:\n") + detail;
}

int WholeNumber(const QString &text) { return text::parseIntegerDef(text, 0); }

QString WholeNumberText(const QString &text)
{
    const int value = WholeNumber(text);
    return value == 0 ? QString() : QString::number(value);
}

} // namespace registers
