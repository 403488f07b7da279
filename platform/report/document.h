#pragma once
// A printed document as display lists: every page keeps what was drawn on it (texts with their font, colour
// and rectangle; lines; rectangles and fills; shapes; pictures) in units of 0.01 mm (units.h), so the same
// pages can be shown on screen, printed, written as PDF or exported, and tests can read where things landed.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace report {

struct TextItem {
    QString text;
    QPointF baseline;     // where the text starts, on its baseline
    QRectF rect;          // the text's box: baseline minus ascent to plus descent, its advance wide
    QFont font;           // family and style; the size is sizeUnits
    double sizeUnits = 0; // the font's em size in units
    QColor color;
    QList<QGlyphRun> glyphs; // the text shaped once when recorded, in units from the baseline; empty: not shaped
    double points() const;
    bool bold() const { return font.bold(); }
};

struct LineItem {
    QLineF line;
    QColor color;
    double width = 0; // pen width in units; 0 a hairline
    Qt::PenStyle style = Qt::SolidLine;
};

// A rectangle: filled when fill is valid, outlined when outline is valid.
struct RectItem {
    QRectF rect;
    QColor fill;
    QColor outline;
    double width = 0;
    Qt::PenStyle style = Qt::SolidLine;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

// Any other shape (polygons, ellipses, paths).
struct PathItem {
    QPainterPath path;
    QColor fill;
    QColor outline;
    double width = 0;
};

struct PictureItem {
    QRectF rect;
    QImage image;
};

using Item = std::variant<TextItem, LineItem, RectItem, PathItem, PictureItem>;

// Texts that share a baseline (within half the smaller font), left to right.
struct TextRow {
    double y = 0;
    std::vector<const TextItem *> items;
};

struct Page {
    std::vector<Item> items;

    // Helpers for readers of the lists (exports, tests).
    std::vector<const TextItem *> texts() const;
    std::vector<const LineItem *> lines() const;
    std::vector<const RectItem *> rects() const;
    // The texts that equal text exactly.
    std::vector<const TextItem *> find(const QString &text) const;
    // The colour a point shows through the texts: the last fill over it; invalid on bare paper.
    QColor fillAt(const QPointF &point) const;
    // The non-blank texts in rows, top to bottom.
    std::vector<TextRow> textRows() const;
    // Each row's texts, trimmed and joined by a blank.
    QStringList textLines() const;
};

class Document {
public:
    explicit Document(QPageLayout::Orientation orientation = QPageLayout::Portrait) { setOrientation(orientation); }

    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation orientation() const { return orientation_; }
    QSizeF pageSize() const; // in units
    QRectF pageRect() const { return QRectF(QPointF(0, 0), pageSize()); }

    QString title; // the job title of a print

    std::vector<Page> pages;
    int pageCount() const { return int(pages.size()); }
    void clear() { pages.clear(); }

private:
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

} // namespace report
