#pragma once
// One driver's records of one day as the day view shows them: the activity intervals with their entries and
// vehicles, the attestations covering the day, the entries made on the day, the kilometres and the other days
// with records two weeks either side. Reads on the data module's read transaction.
#include "dayrecords/core/dayTimeline.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TDataModule1;

struct DayInterval {
    int from = 0; // minutes of the day
    int to = 0;
    bool hasTimes = true; // TOD and TDO are both set
    int activity = 0;     // TAKT
    int flags = 0;        // SCP; NULL reads 0
    QString km, litres;   // as stored ("12,5"), empty for NULL
    int nightFrom = 0, nightTo = 0;
    QString vehicle;    // VOZILO.OZNAKA
    QString outOfScope; // DUNOS.O as text
    int entryType = 0, entrySubtype = 0;
    int zone = 0; // SATIUNOS.GMT
    bool hasZone = false;
};

struct DayAttestationItem {
    int id = 0;      // AKTPOTVRDA.IDP
    QString caption; // "dd.mm.yyyy. hh:mm - dd.mm. hh:mm  kind"
};

struct DayEntryMade {
    int id = 0;
    double enteredAt = 0; // UNOS.DV as a day number
    int kind = -1;        // EntryKindIndex
};

struct DayRecords {
    int driverId = -1;
    int day = 0; // day number; 0 none
    QString driverName;
    std::vector<DayInterval> activities;
    QStringList ChartRows; // activity rows in real-time order, then the attestation rows, on the day's axis
    DayAxis axis;          // the day's length and clock change, from its lines' offsets
    QStringList AetrRows;
    QStringList EntryRows; // entry||entered at||type||subtype||day row||night from||night to
    std::vector<DayEntryMade> entriesMade;
    QString kilometres; // the day's DKM sum in the program's amount format; empty for none
    std::vector<DayAttestationItem> attestations;
    QList<int> otherDays; // day numbers with records within 14 days, ascending
};

struct DayLoadResult {
    bool ok = true;
    QString message;
    DayRecords records;
};

// A chart row of an activity as the day view builds it.
QString DayIntervalChartRow(const DayInterval &activity);
// The attestation's minutes on the day: from its start (or 0 when it started earlier) to its end (or 1440 when
// it ends later or has no end). Day numbers with the time as the fraction; end 0 means no end.
void AttestationMinutesOnDay(double from, double to, bool hasEnd, int day, int &fromMinute, int &toMinute);

DayLoadResult LoadDay(TDataModule1 &module, int driverId, int day);
