#pragma once
// Printing pages on a system printer (CUPS), chosen by name.
#include "platform/report/document.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace report {

struct PrintJob {
    QString printerName; // empty: the system's default printer
    QString title;
};

// What prints a job; tests put a recorder in its place.
using PrintFunction = std::function<bool(const Document &document, const PrintJob &job, QString &error)>;
PrintFunction &printFunction();

// Prints every page through printFunction(); false with a Croatian message.
bool Print(const Document &document, const PrintJob &job, QString &error);

// The system's printers in the system's order.
QStringList PrinterNames();

} // namespace report
