#pragma once
// Loading a scanned page: JPEG files through libjpeg-turbo, other pictures through QImage; always ARGB32.
#include <QImage>
#include <QString>

// No scanner makes a page larger than this on a side (A3 at 600 dpi is 7016 x 9921): a larger picture is refused
// from its header, before it is decoded.
inline constexpr int kLargestChartPageSide = 12000;

// The page, or a null image with errorText set to the reason (Croatian) when the file cannot be read.
QImage LoadChartPage(const QString &path, QString *errorText = nullptr);
// A decoded JPEG in memory; null when the bytes are not a readable JPEG or the picture is too large.
QImage DecodeJpeg(const QByteArray &bytes, QString *errorText = nullptr);
// The reason given for a picture of width x height that is too large to be a scanned page.
QString PageTooLargeText(qint64 width, qint64 height);
