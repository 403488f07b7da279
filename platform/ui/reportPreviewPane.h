#pragma once
// The page surface of a print preview: shows one page of a document at a zoom state, with a strip of page
// thumbnails that can be linked to it, and the export of the shown document through the dialog seam.
#include "platform/report/document.h"
#include "platform/report/exportFilters.h"

#include <QListWidget>
#include <QScrollArea>

namespace ui {

class ReportPageView;

class ReportPreviewPane : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Free, PageWidth, PageHeight, WholePage };

    explicit ReportPreviewPane(QWidget *parent = nullptr);

    // The pages shown; draw into it, then call documentChanged().
    report::Document &document() { return document_; }
    const report::Document &document() const { return document_; }
    void documentChanged();

    ZoomMode zoomMode() const { return mode_; }
    void setZoomMode(ZoomMode mode);
    // The free zoom in percent of the true size; setting it selects the free zoom.
    double zoomPercent() const { return zoom_; }
    void setZoomPercent(double percent);
    // Device pixels per unit as shown now.
    double scale() const;

    int currentPage() const { return page_; }
    void setCurrentPage(int index);

signals:
    void pageChanged(int index);
    void pagesReset();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relayout();

    report::Document document_;
    ReportPageView *view_;
    ZoomMode mode_ = ZoomMode::Free;
    double zoom_ = 100;
    int page_ = 0;
};

// Page thumbnails; a click shows that page in the linked pane.
class ReportThumbnails : public QListWidget {
    Q_OBJECT
public:
    explicit ReportThumbnails(QWidget *parent = nullptr);
    void setPreview(ReportPreviewPane *pane);

private:
    void rebuild();
    ReportPreviewPane *pane_ = nullptr;
};

// Asks for a file name through the dialog seam and writes the document in the format; a failure is shown.
// False when cancelled or failed.
bool SaveDocumentAs(const report::Document &document, report::ExportFormat format, const QString &suggestedName);

// "Spremi kao PDF" and "Izvoz" (text, HTML, spreadsheet, RTF) buttons for the document of a pane.
QWidget *MakeExportButtons(ReportPreviewPane *pane, QWidget *parent);

} // namespace ui
