#pragma once
// The graphic prints of the calendar and the period view: drawn into the print preview dialog for the graphic
// printer, then shown when the settings ask ("Prikaži prije ispisa"), else printed at once.
#include <QString>

#include <functional>

namespace report {
class Document;
}

void PrintOnGraphicPrinter(const std::function<void(report::Document &document)> &draw, const QString &jobTitle);
