/*
 * Draws the rows of the vehicle and kind combo boxes, filters the vehicle rows and makes a label
 * react to a double click. The painter functions return a callable that works from the row's text
 * alone, with its fields separated by "||".
 */
#include "registers/ui/fleetWidgets.h"

#include "shell/core/commonFunctions.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace fleetui {

namespace {

bool isSeparator(const QString &entry) { return entry.startsWith(QLatin1String("-----")); }

void drawSeparator(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setPen(Qt::gray);
    painter->drawLine(rect.left() + 2, rect.top() + 5, rect.right() - 2, rect.top() + 5);
    painter->restore();
}

class HoverFilter : public QObject {
public:
    // The label becomes the parent and deletes the filter with itself, so no one else has to keep
    // or free it.
    HoverFilter(QLabel *label, std::function<void()> callback) : QObject(label), m_callback(std::move(callback)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::Enter)
            label->setStyleSheet(QStringLiteral("color: blue"));
        else if (event->type() == QEvent::Leave)
            label->setStyleSheet(QString());
        else if (event->type() == QEvent::MouseButtonDblClick)
            m_callback();
        // False lets the label handle the event too; the filter only watches.
        return false;
    }

private:
    std::function<void()> m_callback;
};

} // namespace

EntryPainter SeparatorPainter()
{
    return [](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
        if (isSeparator(entry))
            return drawSeparator(painter, rect);
        DrawEntryTexts(painter, rect, entry,
                       selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text), QString(),
                       QColor());
    };
}

EntryPainter VehiclePainter()
{
    return [](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
        // Rows without fields, such as separators, have no active flag to read and would otherwise
        // be drawn as inactive.
        if (!entry.contains(QLatin1String("||")))
            return SeparatorPainter()(painter, rect, entry, selected, palette);
        // Anything but "1" in field 4 counts as inactive and is greyed, unless the row is
        // selected.
        const bool inactive = GetField(entry, 4) != QLatin1String("1");
        const QColor left = selected ? Qt::white : inactive ? QColor(0xC0, 0xC0, 0xC0) : Qt::black;
        const QColor right = selected ? Qt::yellow : inactive ? Qt::black : Qt::blue;
        QFont bold = painter->font();
        bold.setBold(true);
        // Keeps the bold font to the left text; the registration on the right is drawn in the
        // painter's own font.
        painter->save();
        painter->setFont(bold);
        DrawEntryTexts(painter, rect, GetField(entry, 1), left, QString(), QColor());
        painter->restore();
        DrawEntryTexts(painter, rect, QString(), left, GetField(entry, 2), right);
    };
}

EntryPainter KindPainter(bool boldHeads)
{
    return [boldHeads](QPainter *painter, const QRect &rect, const QString &entry, bool selected,
                       const QPalette &palette) {
        if (isSeparator(entry))
            return drawSeparator(painter, rect);
        // A row like "Name||12" is a kind and gets "12 mjeseci" on the right; a row without "||"
        // is a heading, bold only on request.
        const bool kind = entry.contains(QLatin1String("||"));
        QFont font = painter->font();
        font.setBold(kind || boldHeads);
        painter->save();
        painter->setFont(font);
        DrawEntryTexts(painter, rect, GetField(entry, 1),
                       selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text), QString(),
                       QColor());
        painter->restore();
        if (kind)
            DrawEntryTexts(painter, rect, QString(), QColor(), GetField(entry, 2) + QStringLiteral(" mjeseci"),
                           selected ? Qt::yellow : Qt::blue);
    };
}

QStringList VehicleRows(const QStringList &all, bool activeOnly)
{
    if (!activeOnly)
        return all;
    // Keeps the rows with 1 in field 4. Positions differ from the full list, so an index is valid
    // only for the same activeOnly.
    QStringList rows;
    FilterListByField(all, rows, 1, 4);
    return rows;
}

void MakeToggleLabel(QLabel *label, std::function<void()> onDoubleClick)
{
    label->installEventFilter(new HoverFilter(label, std::move(onDoubleClick)));
}

} // namespace fleetui
