/*
 * Checks a print job and sends it to a replaceable print function. Print turns away a document
 * without pages before that function is called, so neither the default nor a replacement is
 * started for nothing. The default sets up a system printer for A4 in the document's orientation
 * and replays the pages at the printer's own resolution.
 */
#include "platform/report/printing.h"

#include "platform/report/replay.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

bool printOnSystemPrinter(const Document &document, const PrintJob &job, QString &error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!job.printerName.isEmpty())
        printer.setPrinterName(job.printerName);
    if (!printer.isValid()) {
        error = job.printerName.isEmpty() ? QStringLiteral("Nijedan pisač nije dostupan.")
                                          : QStringLiteral("Pisač \"%1\" nije dostupan.").arg(job.printerName);
        return false;
    }
    printer.setDocName(job.title.isEmpty() ? document.title : job.title);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation(), QMarginsF(0, 0, 0, 0)));
    return ReplayDocument(document, printer, printer.resolution(), error);
}

} // namespace

// Returned by reference, so assigning to it changes what later Print calls run, for the whole
// process.
PrintFunction &printFunction()
{
    static PrintFunction function = printOnSystemPrinter;
    return function;
}

bool Print(const Document &document, const PrintJob &job, QString &error)
{
    if (document.pageCount() == 0) {
        error = QStringLiteral("Nema stranica za ispis.");
        return false;
    }
    return printFunction()(document, job, error);
}

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

} // namespace report
