#pragma once
// The session: who is working on which computer (written into entries and audit rows), and the reference lists the
// windows choose from. Windows and core code read it here; the main window fills it and keeps it loaded.
#include <functional>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;

// The logged-on user and the computer.
struct Session {
    int LogonUserId = -1; // -1 nobody logged on, -1000 the built-in account, otherwise INSPEKTOR.ID
    bool LogonIsAdmin = false;
    QString LogonUserName;
    QString LogonFirstName;
    QString LogonSurname;
    double LogonTime = 0; // day number
    QString PcName;
    QString PcAddress;
};

// The one session of the program: its user and its lists. Rows are field lines joined by "||" (sessionLists.h
// gives the queries and their fields).
class SessionState {
public:
    Session user;

    QStringList CountryList;
    QStringList PlaceList;
    QStringList CompanyList;
    QStringList InspectorList;
    QStringList AllDriverList;
    QStringList CompanyDriverLinkList;
    QStringList CompanyLinkRows;
    QStringList CompanyDriverList;

    // Each loads from the open database; a list stays empty while none is open.
    void LoadCountries();
    void LoadPlaces();
    // Companies, inspectors, drivers and their links for the inspection windows.
    void LoadSessionLists();
    void LoadCompanyDrivers(int companyId);
    void FilterCompanyDrivers(int companyId);

    // While follower lives, the lists reload when a store says their records changed; when it goes, they empty.
    void FollowChanges(QObject *follower);
    // True while a follower keeps the lists fresh; without one a window loads them itself before it shows them.
    bool Followed() const { return !m_follower.isNull(); }

    // The user's id, or -1 for an unknown user name and password (CheckLogon in logon.h).
    int CheckLogon(const QString &userName, const QString &password, bool &isAdmin, bool &active, QString &firstName,
                   QString &surname);
    void WriteFailedLogon(const QString &userName, const QString &passText, const QString &code);
    // The logon and logoff rows of the audit, for the logged-on user.
    void WriteLogonRecord();
    void WriteLogoffRecord();
    // Forgets the logged-on user.
    void LogOff();

private:
    void clearLists();
    QPointer<QObject> m_follower;
};

SessionState &session();

// The session's user (session().user), where core code reads it.
extern Session &CurrentSession;

// Fills PcName and PcAddress from lookup (host name, address, error text; GetHostNameAndIp). When it fails or
// throws, PcName is "ERR-" followed by now as "dd.MM.yy|hh:mm:ss" and PcAddress is empty.
using HostLookup = std::function<bool(QString &hostName, QString &ip, QString &errorText)>;
void NameTheComputer(Session &session, const HostLookup &lookup, const QDateTime &now);
