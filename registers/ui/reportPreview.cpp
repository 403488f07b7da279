/*
 * Runs the preview as a modal window on the stack, returning once the user has closed it.
 */
#include "registers/ui/reportPreview.h"

#include "platform/ui/reportPreviewDialog.h"

void PreviewReport(const report::Document &document, const QString &printerName, QWidget *parent)
{
    ui::ReportPreviewDialog preview(parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setDocument(document, printerName);
    preview.exec();
}
