#pragma once
// One notifier for the whole program: a store that changes records says so here after its commit, and every
// open list that shows those records listens and reloads itself. Openers never call each other's refresh.
#include <QObject>

class ChangeNotifier : public QObject {
    Q_OBJECT
public:
    static ChangeNotifier &instance();

signals:
    // Days, intervals or entries of one driver (-1: of several drivers) were stored, changed or deleted.
    void driverRecordsChanged(int driverId);
    // Drivers were added or edited.
    void driversChanged();
    // Vehicles were added or edited.
    void vehiclesChanged();
    // Countries or places were added, edited or marked deleted.
    void referenceListsChanged();
    // Companies or their links to drivers and vehicles were stored or deleted.
    void companiesChanged();
    // Inspectors were added, edited or deactivated.
    void inspectorsChanged();
    // Fine definitions were added, changed or deleted.
    void fineDefinitionsChanged();
    // Services, insurance, registrations or other periodic items were stored, marked or deleted.
    void fleetRecordsChanged();
    // The settings were saved ("Zapamti").
    void settingsSaved();

private:
    ChangeNotifier() = default;
};

inline ChangeNotifier &changes() { return ChangeNotifier::instance(); }
