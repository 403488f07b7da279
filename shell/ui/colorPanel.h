#pragma once
// A panel that shows a colour kept as a Windows colour number (0x00BBGGRR); double-clicking it asks for
// another colour.
#include <QFrame>

class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget *parent = nullptr);

    quint32 ColorValue() const { return m_bgr; }
    QColor Color() const;
    void setColorValue(quint32 bgr);

    // Opens the colour dialog (through the dialog seam); a chosen colour becomes the panel's.
    void chooseColor();

signals:
    void colorChanged();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    quint32 m_bgr = 0;
};
