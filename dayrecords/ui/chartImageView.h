#pragma once
// The chart view: the chart picture at scale 1 with the window's two layers painted over it.
#include <functional>
#include <QImage>
#include <QWidget>

class ChartImageView : public QWidget {
    Q_OBJECT
public:
    explicit ChartImageView(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    bool layersShown = false;
    std::function<void(QPainter &)> geometryLayer, activityLayer;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
