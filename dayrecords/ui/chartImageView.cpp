/*
 * Shows the chart picture on white and, when layersShown is set, paints the activity layer after
 * the geometry layer so that activities lie on top.
 */
#include "dayrecords/ui/chartImageView.h"

#include <QPainter>

// Focus by click or Tab lets the view receive key presses.
ChartImageView::ChartImageView(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void ChartImageView::setPicture(const QImage &picture)
{
    m_picture = picture;
    setFixedSize(picture.isNull() ? QSize(1, 1) : picture.size());
    update();
}

void ChartImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_picture);
    if (!layersShown)
        return;
    if (geometryLayer)
        geometryLayer(p);
    if (activityLayer)
        activityLayer(p);
}
