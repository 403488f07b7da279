#include "shell/ui/terminationSignals.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

void onSignal(int signalNumber)
{
    // No orderly shutdown here: a detach racing the display server's death can spin inside the engine.
    ::_exit(128 + signalNumber);
}

} // namespace

void InstallTerminationHandler()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}
