/*
 * Holds one colour number and shows it as the panel's background; the constructor and the dialog
 * both change it through setColorValue, which keeps number, palette and signal in step.
 */
#include "shell/ui/colorPanel.h"

#include "platform/ui/prompts.h"
#include "shell/core/bgrColor.h"

ColorPanel::ColorPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without this the palette's Window colour would not be painted as the panel's own background.
    setAutoFillBackground(true);
    setMinimumSize(60, 20);
    setColorValue(0);
}

QColor ColorPanel::Color() const { return bgrToColor(m_bgr); }

void ColorPanel::setColorValue(quint32 bgr)
{
    // The top byte is dropped, so 0xFF0000FF is kept as 0x0000FF.
    m_bgr = bgr & 0xFFFFFF;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Color());
    setPalette(pal);
    emit colorChanged();
}

void ColorPanel::chooseColor()
{
    const QColor chosen = ui::prompts().chooseColor(Color());
    // An invalid colour leaves the panel unchanged and emits no signal.
    if (chosen.isValid())
        setColorValue(colorToBgr(chosen));
}

void ColorPanel::mouseDoubleClickEvent(QMouseEvent *) { chooseColor(); }
