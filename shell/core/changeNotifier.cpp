/*
 * Creates the notifier on first use and returns that same object afterwards.
 */
#include "shell/core/changeNotifier.h"

ChangeNotifier &ChangeNotifier::instance()
{
    static ChangeNotifier notifier;
    return notifier;
}
