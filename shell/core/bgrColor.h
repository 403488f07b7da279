#pragma once
#include <QColor>
#include <QtGlobal>

// Colours are kept as Windows colour numbers (0x00BBGGRR); this is the one conversion to Qt.
QColor bgrToColor(quint32 bgr);
quint32 colorToBgr(const QColor &color);
