/*
 * Draws recorded pages onto other painters. ReplayPage visits a page's items in their recorded
 * order, so later ones cover earlier ones, and expects a painter already scaled to units.
 * RenderPage sets that scale for a picture, ReplayDocument for a paged device, and WritePdf runs
 * ReplayDocument on a PDF writer over a file that replaces its target only on commit.
 */
#include "platform/report/replay.h"

#include "platform/report/units.h"

#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

namespace {

QPen penOf(const QColor &color, double width, Qt::PenStyle style)
{
    QPen pen(color);
    pen.setWidthF(width);
    pen.setStyle(style);
    return pen;
}

struct Replayer {
    QPainter &p;
    int dpi;

    void operator()(const TextItem &t) const
    {
        // Kept glyphs have positions relative to the baseline start, so they are placed there
        // without shaping the text again.
        if (!t.glyphs.isEmpty()) {
            p.setPen(t.color);
            for (const QGlyphRun &run : t.glyphs)
                p.drawGlyphRun(t.baseline, run);
            return;
        }
        // At 96 dots per inch, a size of 352.8 units becomes 264.6 points, which the device
        // resolves back to 352.8, now in units. The lower bound keeps the size positive, as Qt
        // requires.
        QFont font = t.font;
        // The size is the em in units; the painter's device resolves points at its own resolution.
        font.setPointSizeF(std::max(0.1, t.sizeUnits * 72.0 / dpi));
        if (!(font == p.font()))
            p.setFont(font);
        p.setPen(t.color);
        p.setBrush(Qt::NoBrush);
        p.drawText(t.baseline, t.text);
    }
    void operator()(const LineItem &l) const
    {
        p.setPen(penOf(l.color, l.width, l.style));
        p.drawLine(l.line);
    }
    void operator()(const RectItem &r) const
    {
        p.setCompositionMode(r.mode);
        if (r.fill.isValid())
            p.fillRect(r.rect, r.fill);
        if (r.outline.isValid()) {
            p.setPen(penOf(r.outline, r.width, r.style));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.rect);
        }
        // Put back because the other kinds of item set no mode and would otherwise inherit this
        // one.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void operator()(const PathItem &s) const
    {
        p.setPen(s.outline.isValid() ? penOf(s.outline, s.width, Qt::SolidLine) : QPen(Qt::NoPen));
        p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        p.drawPath(s.path);
    }
    void operator()(const PictureItem &i) const { p.drawImage(i.rect, i.image); }
};

// Qt's PDF engine (printing goes through it too) takes two 10 MB buffers and a fresh compressor for every
// page. With glibc's defaults each page maps that memory anew and hands it back to the system when the page is
// done, and the page faults cost more than writing the page. Kept in the heap for reuse, once per process.
void keepPageBuffersForReuse()
{
#if defined(__GLIBC__)
    // Buffers of 10 MB stay below the 32 MB mapping threshold and so come from the heap, which
    // returns free memory at its top only beyond 64 MB. Both settings affect the whole process.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

} // namespace

void ReplayPage(const Page &page, QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const Replayer replay{painter, painter.device() ? painter.device()->logicalDpiY() : 96};
    for (const Item &item : page.items)
        std::visit(replay, item);
    painter.restore();
}

QImage RenderPage(const Document &document, int pageIndex, double scale)
{
    const QSizeF size = document.pageSize() * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // An index out of range gives a blank white picture of the normal size, not a null image.
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        return image;
    QPainter painter(&image);
    painter.scale(scale, scale);
    ReplayPage(document.pages[size_t(pageIndex)], painter);
    return image;
}

bool ReplayDocument(const Document &document, QPagedPaintDevice &device, int resolution, QString &error)
{
    keepPageBuffersForReuse();
    QPainter painter;
    if (!painter.begin(&device)) {
        error = QStringLiteral("Ispis nije moguće započeti.");
        return false;
    }
    // Dots per unit: at 1200 dots per inch this is about 0.472, so a width of 21000 units covers
    // about 9921 dots.
    const double scale = resolution / kUnitsPerInch;
    for (int i = 0; i < document.pageCount(); ++i) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (i > 0 && !device.newPage()) {
            error = QStringLiteral("Ispis nije moguće nastaviti na novoj stranici.");
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        ReplayPage(document.pages[size_t(i)], painter);
        painter.restore();
    }
    painter.end();
    return true;
}

bool WritePdf(const Document &document, const QString &path, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2").arg(path, file.errorString());
        return false;
    }
    constexpr int kResolution = 1200;
    {
        // The inner scope destroys the writer before the commit, while the file it writes to is
        // still open. Returning early skips the commit, and QSaveFile then discards what was
        // written and leaves an existing file as it was.
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation(), QMarginsF(0, 0, 0, 0)));
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("dravex"));
        if (!ReplayDocument(document, writer, kResolution, error))
            return false;
    }
    if (!file.commit()) {
        error = QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace report
