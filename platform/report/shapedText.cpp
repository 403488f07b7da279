#include "platform/report/shapedText.h"

#include "platform/report/recorder.h"

#include <QPainter>
#include <QTextLayout>

namespace report {

ShapedText Shape(const QString &text, const QFont &font, QPaintDevice *device)
{
    ShapedText shaped;
    shaped.text = text;
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return shaped;
    }
    line.setLineWidth(1e9);
    layout.endLayout();
    shaped.ascent = line.ascent();
    shaped.descent = line.descent();
    shaped.advance = line.horizontalAdvance();
    // Qt draws a glyph run's underline, overline or strike-out at the wrong place on a scaled painter (the
    // screen's preview); a decorated text keeps no glyphs and is shaped again wherever it is drawn.
    if (font.underline() || font.overline() || font.strikeOut())
        return shaped;
    shaped.runs = layout.glyphRuns();
    // From the line's top to its baseline.
    for (QGlyphRun &run : shaped.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= shaped.ascent;
        run.setPositions(positions);
    }
    return shaped;
}

const ShapedText &ShapeCache::shape(const QString &text, const QFont &font)
{
    auto &inFonts = shaped_[text];
    for (const auto &[shapedFont, shaped] : inFonts)
        if (shapedFont == font)
            return shaped;
    return inFonts.emplace_back(font, Shape(text, font, device_)).second;
}

void DrawShaped(QPainter &painter, const QPointF &baseline, const ShapedText &shaped)
{
    if (shaped.text.isEmpty())
        return;
    if (RecordShaped(painter, baseline, shaped))
        return;
    if (shaped.runs.isEmpty())
        painter.drawText(baseline, shaped.text);
    for (const QGlyphRun &run : shaped.runs)
        painter.drawGlyphRun(baseline, run);
}

} // namespace report
