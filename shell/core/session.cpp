#include "shell/core/session.h"

Session CurrentSession;

void NameTheComputer(Session &session, const HostLookup &lookup, const QDateTime &now)
{
    QString host;
    QString ip;
    QString error;
    bool ok = false;
    try {
        ok = lookup && lookup(host, ip, error);
    } catch (...) {
        ok = false;
    }
    if (ok) {
        session.PcName = host;
        session.PcAddress = ip;
    } else {
        session.PcName = QStringLiteral("ERR-") + now.toString(QStringLiteral("dd.MM.yy|hh:mm:ss"));
        session.PcAddress.clear();
    }
}
