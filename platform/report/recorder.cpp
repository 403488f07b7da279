/*
 * Records what a QPainter draws as items in a document, so that pages can be replayed later. The
 * device reports a resolution of 2540 dots per inch, which makes one painter unit 0.01 mm; its
 * engine receives the painter's calls, applies the transform and appends the result to the current
 * page. Text shaped beforehand takes a second way in, through RecordShaped, and keeps its glyphs.
 * Device and engine refer to the caller's document, which must outlive them, and a page must be
 * started before anything is kept.
 */
#include "platform/report/recorder.h"

#include "platform/report/shapedText.h"
#include "platform/report/units.h"

#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>

#include <climits>
#include <cmath>

namespace report {

// Turns the painter's calls into display-list items of the current page, with the painter's transform applied.
class RecordingEngine final : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles transforms, brushes and the like itself,
    // so calls arrive in the painter's coordinates and each draw method has to map them.
    explicit RecordingEngine(Document &document) : QPaintEngine(QPaintEngine::AllFeatures), document_(document) {}

    // Index of the page being recorded; at -1, before the first startPage, add() drops the items.
    int page = -1;

    bool begin(QPaintDevice *) override
    {
        setActive(true);
        return true;
    }
    bool end() override
    {
        setActive(false);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts flagged dirty are copied; the rest keep their earlier values, so the members
    // together hold the state for the next draw call.
    void updateState(const QPaintEngineState &engineState) override
    {
        const DirtyFlags dirty = engineState.state();
        if (dirty & DirtyPen)
            pen_ = engineState.pen();
        if (dirty & DirtyBrush)
            brush_ = engineState.brush();
        if (dirty & DirtyFont)
            font_ = engineState.font();
        if (dirty & DirtyTransform)
            transform_ = engineState.transform();
        if (dirty & DirtyBackgroundMode)
            backgroundMode_ = engineState.backgroundMode();
        if (dirty & DirtyBackground)
            background_ = engineState.backgroundBrush();
        if (dirty & DirtyCompositionMode)
            mode_ = engineState.compositionMode();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            RectItem r;
            r.rect = transform_.mapRect(rects[i]).normalized();
            r.fill = fillColor();
            r.outline = outlineColor();
            r.width = penWidth();
            r.style = pen_.style();
            r.mode = mode_;
            // A rectangle with neither brush nor pen would show nothing, so it is left out of the
            // page.
            if (r.fill.isValid() || r.outline.isValid())
                add(r);
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }

    void drawLines(const QLineF *lines, int count) override
    {
        if (pen_.style() == Qt::NoPen)
            return;
        for (int i = 0; i < count; ++i) {
            LineItem l;
            l.line = transform_.map(lines[i]);
            l.color = pen_.color();
            l.width = penWidth();
            l.style = pen_.style();
            add(l);
        }
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        // A polyline stays open and gets no fill; other modes are closed so that the outline
        // includes the edge from the last point back to the first.
        if (mode != PolylineMode)
            path.closeSubpath();
        PathItem p;
        p.path = transform_.map(path);
        p.fill = mode == PolylineMode ? QColor() : fillColor();
        p.outline = outlineColor();
        p.width = penWidth();
        add(p);
    }

    void drawPath(const QPainterPath &path) override
    {
        PathItem p;
        p.path = transform_.map(path);
        p.fill = fillColor();
        p.outline = outlineColor();
        p.width = penWidth();
        add(p);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        PictureItem p;
        p.rect = transform_.mapRect(r);
        // The item has no source rectangle, so a partial draw stores the cut-out. toAlignedRect
        // widens to whole pixels: a source from 0.5 to 9.5 is cut from 0 to 10.
        p.image = sr == QRectF(image.rect()) ? image : image.copy(sr.toAlignedRect());
        add(p);
    }

    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        TextItem t;
        t.text = textItem.text();
        t.font = textItem.font();
        addText(std::move(t), transform_, transform_.map(p), textItem.ascent(), textItem.descent(), textItem.width(),
                pen_.color(), backgroundMode_, background_);
    }

    // A text shaped by the caller, with the painter's own state (the painter hands the engine its state only
    // when it draws itself).
    void addShaped(const QPainter &painter, const QPointF &baseline, const ShapedText &shaped)
    {
        const QTransform transform = painter.combinedTransform();
        TextItem t;
        t.text = shaped.text;
        t.font = painter.font();
        t.glyphs = shaped.runs;
        addText(std::move(t), transform, transform.map(baseline), shaped.ascent, shaped.descent, shaped.advance,
                painter.pen().color(), painter.backgroundMode(), painter.background());
    }

private:
    QColor fillColor() const { return brush_.style() == Qt::NoBrush ? QColor() : brush_.color(); }
    QColor outlineColor() const { return pen_.style() == Qt::NoPen ? QColor() : pen_.color(); }
    double penWidth() const
    {
        // Items are stored already mapped, so the pen width must be scaled too: a width of 10
        // under a scale of 2 is kept as 20. When m11 is 0, as after a quarter turn, the width
        // stays as it is.
        const double scale = std::abs(transform_.m11());
        return pen_.widthF() * (scale > 0 ? scale : 1.0);
    }
    // Both text routes end here, with the baseline already mapped but the measures still unscaled.
    // With a vertical scale of 2, a baseline at y 1000 and an ascent of 300, the box starts at
    // 1000 - 600 = 400.
    void addText(TextItem t, const QTransform &transform, const QPointF &baseline, double ascent, double descent,
                 double width, const QColor &color, Qt::BGMode backgroundMode, const QBrush &background)
    {
        const double scale = std::abs(transform.m22()) > 0 ? std::abs(transform.m22()) : 1.0;
        // pixelSize() is -1 for a font set in points, which is then converted: 10 points are about
        // 353 units.
        const double size = t.font.pixelSize() > 0 ? t.font.pixelSize() : fromPoints(t.font.pointSizeF());
        t.sizeUnits = size * scale;
        t.baseline = baseline;
        t.rect = QRectF(baseline.x(), baseline.y() - ascent * scale, width * scale, (ascent + descent) * scale);
        t.color = color;
        // Added before the text, because items are replayed in order and the background must lie
        // beneath the letters.
        if (backgroundMode == Qt::OpaqueMode && background.style() != Qt::NoBrush) {
            RectItem back;
            back.rect = t.rect;
            back.fill = background.color();
            add(back);
        }
        add(std::move(t));
    }
    void add(Item item)
    {
        if (page < 0 || page >= document_.pageCount())
            return;
        document_.pages[size_t(page)].items.push_back(std::move(item));
    }

    Document &document_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    QTransform transform_;
    Qt::BGMode backgroundMode_ = Qt::TransparentMode;
    QBrush background_;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
};

RecordingDevice::RecordingDevice(Document &document)
    : document_(document), engine_(std::make_unique<RecordingEngine>(document))
{
}

// Defined here, where RecordingEngine is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
RecordingDevice::~RecordingDevice() = default;

QPaintEngine *RecordingDevice::paintEngine() const { return engine_.get(); }

void RecordingDevice::startPage()
{
    document_.pages.emplace_back();
    // The engine keeps an index rather than a pointer, so it stays valid when the list of pages
    // grows.
    engine_->page = document_.pageCount() - 1;
}

int RecordingDevice::currentPage() const { return engine_->page; }

// The pixel size, the size in millimetres and the resolution must agree, since Qt derives font
// sizes from them. A width of 21000 units gives 210 mm, and at 2540 dots per inch a 10 point font
// comes out about 353 units high.
int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    const QSizeF size = document_.pageSize();
    switch (metric) {
    case PdmWidth:
        return int(size.width());
    case PdmHeight:
        return int(size.height());
    case PdmWidthMM:
        return int(size.width() / kUnitsPerMm);
    case PdmHeightMM:
        return int(size.height() / kUnitsPerMm);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(kUnitsPerInch);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

bool RecordShaped(QPainter &painter, const QPointF &baseline, const ShapedText &shaped)
{
    // The engine's type shows whether the painter is recording; on any other painter nothing has
    // been drawn and the caller must draw the text itself.
    auto *engine = dynamic_cast<RecordingEngine *>(painter.paintEngine());
    if (!engine)
        return false;
    // Glyphs are kept in the painter's units; a scaled or turned text is shaped again where it is replayed.
    if (painter.combinedTransform().type() > QTransform::TxTranslate)
        painter.drawText(baseline, shaped.text);
    else
        engine->addShaped(painter, baseline, shaped);
    return true;
}

// The first page is started before the painter begins, so the first draw call already has a page
// to go to.
DocumentPainter::DocumentPainter(Document &document) : device_(document)
{
    document.clear();
    device_.startPage();
    painter_.begin(&device_);
}

DocumentPainter::~DocumentPainter() { finish(); }

void DocumentPainter::newPage() { device_.startPage(); }

// May be called more than once: the destructor calls it again, and the check makes that harmless.
void DocumentPainter::finish()
{
    if (painter_.isActive())
        painter_.end();
}

} // namespace report
