#pragma once
// The vehicle-unit viewer's lists written to an .xlsx workbook beside the download.
#include "ddd/core/vuDownload.h"

#include <QString>

struct VuExportResult {
    bool saved = false;
    QString path;
    QString message; // what the window shows: where the workbook went, or why it was not written
};

// The workbook's path for a download: its folder, "izvjestaj-", its name without the extension, ".xlsx".
QString VuExportPath(const QString &dddFileName);

// Nine sheets: the general lines, faults, events, overspeeding, technical data, card insertions per day,
// odometers, cards, and "Brzina" (left empty).
VuExportResult ExportVuWorkbook(const VuLists &lists, const QString &dddFileName);
