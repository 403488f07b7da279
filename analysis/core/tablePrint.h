#pragma once
// The print of an analysis window's other tabs: a table (or plain lines) under a title, with column headers
// on every page and the page number in the footer.
#include "platform/report/document.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace analysis {

struct TablePrint {
    QString title;        // the tab's name
    QString subtitle;     // driver and period
    QStringList captions; // one per shown column; empty for plain lines
    std::vector<QStringList> rows;
};

// Prepares the pages (landscape above seven columns); returns the page count.
int BuildTablePrint(report::Document &document, const TablePrint &table);

} // namespace analysis
