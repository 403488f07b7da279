#pragma once
// Opening a driver's, vehicle's or company's windows from the search results and the download control.
#include <QDate>

// The vehicle statistics for the vehicle: shown when hidden, brought to the front when it already shows him,
// closed and shown again when it shows another vehicle so that it reloads.
void ShowVehicleStatistics(int vehicleId, int tagValue, QDate periodStart = QDate());
// The driver's, vehicle's or company's editor, modal; true when saved.
bool EditDriver(int id);
bool EditVehicle(int id);
bool EditCompany(int id);
