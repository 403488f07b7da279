#pragma once
// Painting into a document: a paint device whose pages are the document's display lists. Anything that paints
// on a QPainter (the day chart, the print-script printer, band reports) records its pages through it.
//
//     report::Document doc;
//     report::DocumentPainter out(doc);   // starts the first page
//     out.painter().drawText(...);        // coordinates in 0.01 mm, fonts in points at their true size
//     out.newPage();
//     out.finish();
#include "platform/report/document.h"

#include <memory>
#include <QPaintDevice>
#include <QPainter>

namespace report {

class RecordingEngine;

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(Document &document);
    ~RecordingDevice() override;
    RecordingDevice(const RecordingDevice &) = delete;
    RecordingDevice &operator=(const RecordingDevice &) = delete;

    QPaintEngine *paintEngine() const override;
    // Adds a page and records into it from now on.
    void startPage();
    int currentPage() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    Document &document_;
    std::unique_ptr<RecordingEngine> engine_;
};

struct ShapedText;

// On a painter that records into a document: adds the shaped text to the current page, glyphs and all, and
// returns true; false on any other painter.
bool RecordShaped(QPainter &painter, const QPointF &baseline, const ShapedText &shaped);

// A painter on a new or cleared document, with its first page started.
class DocumentPainter {
public:
    explicit DocumentPainter(Document &document);
    ~DocumentPainter();
    DocumentPainter(const DocumentPainter &) = delete;
    DocumentPainter &operator=(const DocumentPainter &) = delete;

    QPainter &painter() { return painter_; }
    void newPage();
    int pageNumber() const { return device_.currentPage() + 1; }
    void finish();

private:
    RecordingDevice device_;
    QPainter painter_;
};

} // namespace report
