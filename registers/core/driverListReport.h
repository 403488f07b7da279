#pragma once
// The printed employee list: one A4 portrait page after another with the title lines, the column titles, a band
// per employee (OIB, card, identity card, name with the address under it, contact) and "Str. n od N" with the
// print time in the footer.
#include "platform/report/document.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace registers {

struct DriverListLine {
    QString name, oib, card, idCard, contact, address;
};

struct DriverListTitles {
    QString title;  // "Popis djelatnika"
    QString period; // empty for the register's list
    QString head;   // the company's name from the settings
};

// Prepares the pages into document; returns the page count.
int PrepareDriverListReport(report::Document &document, const std::vector<DriverListLine> &lines,
                            const DriverListTitles &titles, const QDateTime &printedAt);

} // namespace registers
