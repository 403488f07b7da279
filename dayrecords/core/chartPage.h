#pragma once
// Loading a scanned page: JPEG files through libjpeg-turbo, other pictures through QImage; always ARGB32.
#include <QImage>
#include <QString>

// The page, or a null image with errorText set (Croatian) when the file cannot be read.
QImage LoadChartPage(const QString &path, QString *errorText = nullptr);
// A decoded JPEG in memory; null when the bytes are not a readable JPEG.
QImage DecodeJpeg(const QByteArray &bytes, QString *errorText = nullptr);
