#pragma once
// The box a message or a question opens in. It takes its final size before it is shown: the text wrapped to a
// readable width, as tall as the text needs, so it opens centred over its owner on the size it keeps; a text too
// tall for the screen scrolls inside it, and the box can be made larger.
#include <QDialog>
#include <QStyle>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ui {

class MessageDialog : public QDialog {
public:
    // buttons: their captions; defaultButton is the one Enter presses; Esc ends the box as the last one.
    MessageDialog(QWidget *owner, const QString &text, QStyle::StandardPixmap icon, const QStringList &buttons,
                  int defaultButton = 0);

    // The index of the button that ended the box; the last one for Esc or the title bar's X.
    int clickedButton() const { return m_clicked; }

    QLabel *textLabel() const { return m_text; }
    QScrollArea *textArea() const { return m_area; }

private:
    void fitToText();
    QLabel *m_text;
    QScrollArea *m_area;
    QList<QPushButton *> m_buttons;
    int m_clicked = -1;
};

// Line ends as the program writes them ("\r", "\r\n") read as line breaks.
QString MessageText(const QString &text);

} // namespace ui
