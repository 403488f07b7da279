#pragma once
// One row of the vehicles used: registration||nation||first use||last use||km at first||km at last.
// A use the card never closed has an empty last use and an empty odometer at last use.
#include "ddd/core/dddFunctions.h"

#include <QString>
#include <QStringList>

struct VehicleRow {
    QString registration; // trimmed
    QString nation;
    double firstUse = 0;
    double lastUse = 0;
    QString kmFirst, kmLast;
    bool valid = false;
    bool open() const { return lastUseText.isEmpty(); } // the card never closed the use
    QString lastUseText;
};

// Fields are taken from the end: the registration in front may hold any character.
inline VehicleRow ParseVehicleRow(const QString &row)
{
    VehicleRow v;
    const QStringList fields = row.split(QStringLiteral("||"));
    const qsizetype n = fields.size();
    if (n < 6)
        return v;
    v.registration = fields.mid(0, n - 5).join(QStringLiteral("||")).trimmed();
    v.nation = fields.at(n - 5);
    v.firstUse = ReadFieldNumber(fields.at(n - 4));
    v.lastUseText = fields.at(n - 3);
    v.lastUse = ReadFieldNumber(v.lastUseText);
    v.kmFirst = fields.at(n - 2);
    v.kmLast = fields.at(n - 1);
    v.valid = true;
    return v;
}
