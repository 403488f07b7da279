#pragma once
// The printed list of attestations: title lines, the columns "Datum", "Razdoblje od - do", "Vozač", "Vrsta
// aktivnosti" and the model flag, the counts under the list and "Str. n od N" with the print time in the footer.
#include "dayrecords/core/attestationList.h"
#include "platform/report/document.h"

#include <QDateTime>
#include <vector>

struct AttestationListTitles {
    QString head;   // the company's name
    QString driver; // the chosen employee, empty for all
    QString period; // "Razdoblje od ... do ..."
    bool showModel = false;
};

// Prepares the pages into document; returns the page count.
int PrepareAttestationListReport(report::Document &document, const std::vector<AttestationRow> &rows,
                                 const AttestationListTitles &titles, const QDateTime &printedAt);
