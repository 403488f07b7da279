#pragma once
// Pages replayed onto any painter: the screen, a printer, a PDF file, a picture.
#include "platform/report/document.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace report {

// Draws the page; the painter's user space must already be in units (0.01 mm).
void ReplayPage(const Page &page, QPainter &painter);

// The page as a picture, scale device pixels per unit, on white.
QImage RenderPage(const Document &document, int pageIndex, double scale);

// Replays every page onto a paged device (a PDF writer, a printer) that prints the whole paper at resolution
// dots per inch; false with a message when the painter cannot start.
bool ReplayDocument(const Document &document, QPagedPaintDevice &device, int resolution, QString &error);

// Writes the pages as a PDF file, completely or not at all. False with a Croatian message.
bool WritePdf(const Document &document, const QString &path, QString &error);

} // namespace report
