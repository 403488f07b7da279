#pragma once
// The preview window of the band reports: zoom steps, whole page and page width, a page list, printing on the
// printer the caller names (from the settings), saving as PDF and the export filters.
#include "platform/report/document.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

class ReportPreviewPane;
class ReportThumbnails;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(QWidget *parent = nullptr);

    // Shows the document; printing goes to printerName (empty: the system's default).
    void setDocument(const report::Document &document, const QString &printerName);

    ReportPreviewPane *Pane;
    ReportThumbnails *Pages;
    QComboBox *Zoom;
    QLabel *PageLabel;
    QPushButton *PrintButton;
    QPushButton *CloseButton;

    // Prints every page; a failure is shown. True when printed.
    bool PrintAll();

private:
    void applyZoom(int index);
    QString printerName_;
};

// Shows the document in a new preview window, modally, until the user closes it.
void ShowReportPreview(const report::Document &document, const QString &printerName, QWidget *parent = nullptr);

} // namespace ui
