/*
 * Returns the product name as a constant, without any lookup.
 */
#include "shell/core/appInfo.h"

QString AppTitle() { return QStringLiteral("Dravex"); }
