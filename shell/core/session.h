#pragma once
// Who is working and on which computer: written into entries and audit rows. The main window fills and shows
// these fields; core code reads them from here.
#include <QString>

struct Session
{
    int LogonUserId = -1;    // -1 nobody logged on, -1000 the built-in account, otherwise INSPEKTOR.ID
    QString LogonUserName;
    QString PcName;
    QString PcAddress;
};

// The one session of the program.
extern Session CurrentSession;
