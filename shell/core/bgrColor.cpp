/*
 * Packs and unpacks colours with red lowest: 0x0000FF is red; alpha is dropped.
 */
#include "shell/core/bgrColor.h"

QColor bgrToColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

quint32 colorToBgr(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
