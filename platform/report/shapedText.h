#pragma once
// Text shaped once. Shaping (finding each letter's glyph and place in the font) is the dear part of drawing
// text; a report shapes each text when it lays the text out, and the page keeps the glyphs, so that placing
// the text, showing the page and writing it as PDF or to a printer all reuse them.
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <deque>
#include <utility>

class QPaintDevice;
class QPainter;

namespace report {

struct ShapedText {
    QString text;
    QList<QGlyphRun>
        runs;           // glyph positions from the start of the baseline; none when underlined, overlined or struck out
    double advance = 0; // where the next text would start; trailing blanks included
    double ascent = 0;
    double descent = 0;
};

// The text in one line of the font as it is resolved on the device.
ShapedText Shape(const QString &text, const QFont &font, QPaintDevice *device);

// Shapes each text in each font once: a report repeats its dates, headings and captions on many pages.
class ShapeCache {
public:
    explicit ShapeCache(QPaintDevice *device) : device_(device) {}
    const ShapedText &shape(const QString &text, const QFont &font);

private:
    QPaintDevice *device_;
    // By text, then by font: a text comes in one or two fonts, and a font is dearer to hash than to compare.
    QHash<QString, std::deque<std::pair<QFont, ShapedText>>> shaped_;
};

// Draws the shaped text with its baseline starting at baseline, in the painter's pen. On a page being recorded
// the page keeps the text with its glyphs.
void DrawShaped(QPainter &painter, const QPointF &baseline, const ShapedText &shaped);

} // namespace report
