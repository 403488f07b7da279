#pragma once
// The PC/SC service with vpcd's virtual reader: a running pcscd whose socket answers, else one started here
// (as root) and stopped by its pid when the tests end.
#include <QString>

class PcscdRig {
public:
    // Brings the service up once per test program; false with a reason when it cannot.
    static bool Ready(QString *reason);
    // Ready failed because another test run held the rig past the wait: the test fails rather than being skipped, as
    // it did not run and the machine has the rig.
    static bool HeldElsewhere();
    // The name of vpcd's first reader.
    static QString ReaderName();
    static void Stop();

    // Whether the service is the rig's own: only that one may be stopped and started again under a test.
    static bool OwnsDaemon();
    // Stops the rig's own service and waits until it is gone; false when it is not the rig's.
    static bool StopDaemon();
    // Starts the rig's own service again and waits for vpcd's reader; false with a reason when it does not come.
    static bool StartDaemon(QString *reason);
};
