#pragma once
// Shows a prepared report in the preview window, printing on the named printer.
#include "platform/report/document.h"

class QWidget;

void PreviewReport(const report::Document &document, const QString &printerName, QWidget *parent);
