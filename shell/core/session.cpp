#include "shell/core/session.h"

#include "platform/fb/fbError.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/logon.h"
#include "shell/core/sessionLists.h"

#include <QObject>

#include <functional>

SessionState &session()
{
    static SessionState state;
    return state;
}

Session &CurrentSession = session().user;

namespace {

// A database the start could not open, or whose connection was lost, is tried again here as at any action. Still
// out of reach, the load says so and the lists stay as they are. False without a data module (nothing to load).
bool reachDatabase()
{
    const auto notOpen = [] {
        return fb::Error(QStringLiteral("Veza s bazom nije otvorena."));
    }; // as the Firebird layer says it
    if (!DataModule1)
        return false;
    const bool wasConnected = DataModule1->DB.connected();
    try {
        DataModule1->DB.restoreIfLost();
    } catch (const fb::Error &e) {
        // Lost just now, or never made for a reason the user can act on (the file missing, no server): said so.
        if (wasConnected || e.trouble() != fb::Trouble::ConnectionLost)
            throw;
        throw notOpen();
    }
    if (!DataModule1->DB.connected())
        throw notOpen();
    return true;
}

// A list loaded on a change notice says itself why it could not be loaded: nobody called it to hear.
void reportingFailure(const std::function<void()> &load)
{
    try {
        load();
    } catch (const fb::Error &e) {
        ui::showError(e.message());
    }
}

void load(const char *sql, QStringList &rows)
{
    DataModule1->QueryList(QString::fromLatin1(sql), QStringLiteral("||"), rows);
}

double now() { return text::dateTimeToDays(QDateTime::currentDateTime()); }

} // namespace

void SessionState::LoadCountries()
{
    if (reachDatabase())
        load(sessionSql::countries, CountryList);
}

void SessionState::LoadPlaces()
{
    if (reachDatabase())
        load(sessionSql::places, PlaceList);
    SortRowsCroatian(PlaceList, {1});
}

void SessionState::LoadSessionLists()
{
    if (!reachDatabase())
        return;
    load(sessionSql::companies, CompanyList);
    load(sessionSql::inspectors, InspectorList);
    load(sessionSql::allDrivers, AllDriverList);
    load(sessionSql::driverLinks, CompanyDriverLinkList);
    SortRowsCroatian(CompanyList, {1});
    SortRowsCroatian(InspectorList, {2, 1});
    SortRowsCroatian(AllDriverList, {2, 1});
}

void SessionState::LoadCompanyDrivers(int companyId)
{
    CompanyDriverList.clear();
    if (companyId > 0) {
        if (DataModule1)
            DataModule1->QueryList(sessionSql::companyDrivers(companyId), QStringLiteral("||"), CompanyDriverList);
        SortRowsCroatian(CompanyDriverList, {2, 1});
    } else {
        CompanyDriverList = AllDriverList;
    }
}

void SessionState::FilterCompanyDrivers(int companyId)
{
    ::FilterCompanyDrivers(companyId, CompanyDriverLinkList, AllDriverList, CompanyLinkRows, CompanyDriverList);
}

void SessionState::clearLists()
{
    for (QStringList *list : {&CountryList, &PlaceList, &CompanyList, &InspectorList, &AllDriverList,
                              &CompanyDriverLinkList, &CompanyLinkRows, &CompanyDriverList})
        list->clear();
}

void SessionState::FollowChanges(QObject *follower)
{
    m_follower = follower;
    if (!follower)
        return;
    ChangeNotifier &notifier = changes();
    QObject::connect(&notifier, &ChangeNotifier::referenceListsChanged, follower, [this] {
        reportingFailure([this] {
            LoadCountries();
            LoadPlaces();
        });
    });
    for (auto signal :
         {&ChangeNotifier::driversChanged, &ChangeNotifier::companiesChanged, &ChangeNotifier::inspectorsChanged})
        QObject::connect(&notifier, signal, follower, [this] { reportingFailure([this] { LoadSessionLists(); }); });
    // The lists were the follower's: a later one loads its own.
    QObject::connect(follower, &QObject::destroyed, [this] { clearLists(); });
}

int SessionState::CheckLogon(const QString &userName, const QString &password, bool &isAdmin, bool &active,
                             QString &firstName, QString &surname)
{
    return ::CheckLogon(*DataModule1, userName, password, isAdmin, active, firstName, surname);
}

void SessionState::WriteFailedLogon(const QString &userName, const QString &passText, const QString &code)
{
    ::WriteFailedLogon(*DataModule1, userName, passText, code, now());
}

void SessionState::WriteLogonRecord()
{
    user.LogonTime = now();
    ::WriteLogonRecord(*DataModule1, user.LogonUserName, user.LogonUserId, user.LogonTime, user.LogonFirstName,
                       user.LogonSurname);
}

void SessionState::WriteLogoffRecord()
{
    if (DataModule1)
        ::WriteLogoffRecord(*DataModule1, user.LogonUserName, user.LogonUserId, user.LogonTime, now());
}

void SessionState::LogOff()
{
    user.LogonUserId = -1;
    user.LogonIsAdmin = false;
    user.LogonUserName.clear();
    user.LogonFirstName.clear();
    user.LogonSurname.clear();
    user.LogonTime = 0;
}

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
