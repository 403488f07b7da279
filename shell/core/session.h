#pragma once
// Who is working and on which computer: written into entries and audit rows. The main window fills and shows
// these fields; core code reads them from here.
#include <QDateTime>
#include <QString>
#include <functional>

struct Session
{
    int LogonUserId = -1;    // -1 nobody logged on, -1000 the built-in account, otherwise INSPEKTOR.ID
    QString LogonUserName;
    QString PcName;
    QString PcAddress;
};

// The one session of the program.
extern Session CurrentSession;

// Fills PcName and PcAddress from lookup (host name, address, error text; GetHostNameAndIp). When it fails or
// throws, PcName is "ERR-" followed by now as "dd.MM.yy|hh:mm:ss" and PcAddress is empty.
using HostLookup = std::function<bool(QString &hostName, QString &ip, QString &errorText)>;
void NameTheComputer(Session &session, const HostLookup &lookup, const QDateTime &now);
