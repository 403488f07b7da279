#pragma once
// The PC/SC service with vpcd's virtual reader: a running pcscd whose socket answers, else one started here
// (as root) and stopped by its pid when the tests end.
#include <QString>

class PcscdRig
{
public:
    // Brings the service up once per test program; false with a reason when it cannot.
    static bool Ready(QString *reason);
    // The name of vpcd's first reader.
    static QString ReaderName();
    static void Stop();
};
