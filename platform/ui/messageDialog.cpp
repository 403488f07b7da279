/*
 * Builds a modal-style box from an icon, a selectable text inside a scroll area and a row of
 * buttons, then sizes it once at the end of construction. Each button click records its index
 * before ending the dialog, and a rejection without a click is recorded as the last button. The
 * sizing measures the finished layout, so it has to run after the widgets are in place.
 */
#include "platform/ui/messageDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// Text lines wider than this are wrapped: a line of some 80 characters reads best.
int readableWidth(const QFontMetrics &metrics) { return metrics.averageCharWidth() * 80; }

// Falls back from the owner's screen to the primary one, and to a fixed 1024 by 768 area when
// there is no screen, so the sizing always has a rectangle to work with.
QRect availableArea(const QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

QString MessageText(const QString &text)
{
    QString lines = text;
    // The pairs must go first: replacing lone "\r" earlier would turn each "\r\n" into two line
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

MessageDialog::MessageDialog(QWidget *owner, const QString &text, QStyle::StandardPixmap icon,
                             const QStringList &buttons, int defaultButton)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(QApplication::applicationName());

    auto *iconLabel = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop);

    m_text = new QLabel(MessageText(text));
    m_text->setObjectName(QStringLiteral("MessageText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("MessageArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidget(m_text);
    m_area->setBackgroundRole(QPalette::Window);
    m_text->setBackgroundRole(QPalette::Window);

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel, 0, Qt::AlignTop);
    body->addWidget(m_area, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons.at(i), this);
        // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter
        // press whichever has the focus. Turning it off for the others keeps Enter on the default
        // button.
        button->setAutoDefault(i == defaultButton);
        button->setDefault(i == defaultButton);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Set before accept() or reject(), because the rejected handler below fills in the
            // index only while it is still negative. The last of several buttons rejects; a sole
            // button accepts.
            m_clicked = i;
            if (i == m_buttons.size() - 1 && m_buttons.size() > 1)
                reject();
            else
                accept();
        });
        row->addWidget(button);
        m_buttons << button;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(row);
    if (defaultButton >= 0 && defaultButton < m_buttons.size())
        m_buttons.at(defaultButton)->setFocus();
    connect(this, &QDialog::rejected, this, [this] {
        if (m_clicked < 0)
            m_clicked = int(m_buttons.size()) - 1;
    });
    fitToText();
}

void MessageDialog::fitToText()
{
    const QRect available = availableArea(parentWidget());
    const QFontMetrics metrics(m_text->font());
    // The widest line as written, wrapped at a readable width (never wider than most of the screen).
    int widest = 0;
    for (const QString &line : m_text->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // With an average character of 7 pixels on a screen 1024 wide, the limits are 168 and 560, so
    // a line of 900 is wrapped at 560.
    const int textWidth = std::clamp(widest + 4, metrics.averageCharWidth() * 24,
                                     std::min(readableWidth(metrics), available.width() * 3 / 4));
    const int textHeight = m_text->heightForWidth(textWidth);
    // Room is kept for the scroll bar, so the text never wraps again when it shows.
    m_area->setMinimumWidth(textWidth + m_area->verticalScrollBar()->sizeHint().width());
    // The full text height is a temporary minimum, so that the layout's total minimum includes the
    // whole text plus icon, buttons and margins.
    m_area->setMinimumHeight(textHeight);
    layout()->activate();
    QSize size = layout()->totalMinimumSize();
    // Room for the frame and title bar the window system adds: a taller text scrolls.
    const int room = available.height() - 80;
    const int fewLines = metrics.lineSpacing() * 3;
    // On an area 768 high the room is 688: a box needing 2080 for a text of 2000 gets max(128,
    // 688) = 688. The first value keeps three lines and the buttons visible on a very low screen.
    if (size.height() > room)
        size.setHeight(std::max(size.height() - textHeight + fewLines, room));
    // Smaller by hand only to a few lines of text.
    m_area->setMinimumHeight(std::min(textHeight, fewLines));
    // The layout must take in the lowered minimum before the resize, or the old one would hold a
    // tall box at its full height.
    layout()->activate();
    resize(size);
}

} // namespace ui
