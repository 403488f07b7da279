/*
 * Prepares the shared print preview for the graphic printer, lets the caller draw the pages, and
 * then shows the dialog or prints through its own print button handler.
 */
#include "reports/ui/graphicPrint.h"

#include "platform/report/document.h"
#include "platform/ui/reportPreviewPane.h"
#include "reports/ui/frmPrintPreview.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"

void PrintOnGraphicPrinter(const std::function<void(report::Document &document)> &draw, const QString &jobTitle)
{
    TuplatnicePrintPreview *preview = EnsureUplatnicePrintPreview();
    if (!preview)
        return;
    preview->PrinterChoice = 1;
    // The settings' graphic printer, not whichever printer an earlier print left behind.
    preview->ProgramPrinter = CurrentSettings().text(settings::Setting::Ispis_GRPrinter);
    // Runs before draw, so the drawing starts from portrait whatever orientation the last print
    // left.
    preview->ResetPage();
    draw(preview->PP->document());
    preview->ProgramJobTitle = jobTitle;
    preview->PP->documentChanged();
    if (CurrentSettings().flag(settings::Setting::Ispis_GRPreview))
        showModeless(preview);
    else
        preview->BitBtn2Click();
}
