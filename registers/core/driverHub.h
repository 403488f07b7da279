#pragma once
// The per-driver hub's queries: the drivers that have entries, one driver's identity with his company, and the
// summary of his entries, days and intervals. Each read commits before returning.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule1;

namespace registers {

struct HubDriver {
    int id = -1;
    QString name;
    bool active = true; // NULL AKTIVNOALL counts as active
};

// Drivers with at least one entry, sorted by name; onlyActive leaves out the inactive ones.
QList<HubDriver> LoadHubDrivers(TDataModule1 &data, bool onlyActive);

struct HubIdentity {
    bool found = false;
    int id = -1;
    QString name, oib, card, givenNames, surname;
    QString companyName, companyOib; // the linked company, else the settings company
    bool companyMissing() const { return companyName.trimmed().isEmpty(); }
};

// The driver with the first company the join gives; without a link the settings company stands in.
HubIdentity LoadHubIdentity(TDataModule1 &data, int driverId, const QString &settingsCompanyName,
                            const QString &settingsCompanyOib);

struct HubSummary {
    QDateTime lastCardEntry, lastManualEntry; // invalid when there is none
    int cardEntries = 0, manualEntries = 0;
    QDate firstDay, lastDay;             // all days
    QDate firstAnalogDay, lastAnalogDay; // days of analog and manual entries
    QDateTime lastActivity;              // latest interval start
};

HubSummary LoadHubSummary(TDataModule1 &data, int driverId);

// The summary's label texts.
QString HubEntryTimeText(const QDateTime &time);        // "-" when there is none
QString HubEntryCountText(const HubSummary &summary);   // "5 (3 / 2)"
QString HubPeriodText(QDate first, QDate last);         // "-" when there are no days
QString HubAnalogPeriodText(const HubSummary &summary); // "NIJE EVIDENTIRANO" when there are none
QString HubLastActivityText(const QDateTime &time);     // "-" when there is none

} // namespace registers
