#pragma once
// The printed fleet lists: the service and insurance recapitulations of what a list shows, and the status of the
// due items of the expiry check. A4 portrait, "Str. n od N" and the print time on every page.
#include "platform/report/document.h"
#include "registers/core/fleetExpiry.h"
#include "registers/core/fleetList.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace registers {

struct RecapitulationTitles {
    QString period;     // "razdoblje od ... do ..." or ""
    QString company;    // the company or insurer line's text
    QString vehicle;    // the vehicle line's text
    QString hoursTotal; // as the list's label shows it ("" for insurance)
    QString amountTotal;
    int count = 0;
};

// kind: ServiceKind or InsuranceKind. Returns the page count.
int PrepareRecapitulation(report::Document &document, int kind, const FleetList &list,
                          const RecapitulationTitles &titles, const QDateTime &printedAt);

// Returns the page count; period is the line under the title.
int PrepareDueItemsReport(report::Document &document, const std::vector<DueItem> &items, const QString &period,
                          const QDateTime &printedAt);

} // namespace registers
