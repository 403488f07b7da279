#pragma once
// One imported day (a DUNOS row of a card import) loaded for review and stored back: the odometer, note, "OUT"
// flag and, when the user says so, the day's intervals with their sums and first/last minutes. Each interval
// keeps its vehicle and time-zone offset.
#include "dayrecords/core/activityGrid.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

struct CardDay {
    int entryId = -1, dayId = -1, driverId = -1;
    QString driverName;
    QDate date;
    QString startKm, endKm, distance; // as shown
    double loadedDistance = 0;
    QString note;
    bool out = false;
    QDateTime entered;
    QString kind, fileName, zone; // "Automatski - Vozačeva kartica", the file, "GMT+01"
    int entryNightFrom = 0, entryNightTo = 0;
    int nightFrom = 0, nightTo = 0; // the day's DNOD, DNDO: the night window of its sums
    QList<int> storedSums;          // S1..S6, N1, N2 as loaded
    QStringList otherDates;         // "dd.mm.yyyy." of the entry's other days
    QList<ActivityRow> rows;
};

// "Ručni", "Automatski - Vozačeva kartica", ... of UNOS.TIP and PODTIP.
QString EntryKindText(int type, int subtype);
// "GMT+01", "GMT-10", "GMT00".
QString ZoneText(int zone);

bool LoadCardDay(TDataModule1 &data, int dayId, CardDay &day);

// The list of activities as loaded and as edited differ in row count or in a stored cell other than the typed km and
// litres (nor the duration).
bool ActivityListChanged(const QList<ActivityRow> &loaded, const QList<ActivityRow> &edited);
// The km or litres typed on a line differ from the loaded ones.
bool KmOrLitresChanged(const QList<ActivityRow> &loaded, const QList<ActivityRow> &edited);

struct CardDaySave {
    QString startKm, endKm, note;
    bool out = false;
    double distance = 0;
    bool rewriteIntervals = false;
    QList<ActivityRow> rows;
};

struct CardDaySaveResult {
    bool ok = false;
    QString message;
};

// Updates the day row and, with rewriteIntervals, its intervals, sums and first/last minutes, in one transaction.
// Without it, a list whose activities are as loaded stores the km and litres typed on the lines that changed them
// and leaves every other line as stored. A line with no km or litres typed stores none (NULL), not 0.
CardDaySaveResult SaveCardDay(TDataModule1 &data, const CardDay &day, const CardDaySave &save);
