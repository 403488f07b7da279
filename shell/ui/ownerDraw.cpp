/*
 * Draws combo box and list entries through a caller's EntryPainter instead of the style's own item
 * text. A delegate fills the row's background and passes the entry's whole display text to the
 * painter. The closed combo box is not drawn by a delegate, so OwnerDrawComboBox keeps its own
 * copy of the painter and calls it from paintEvent.
 */
#include "shell/ui/ownerDraw.h"

#include "shell/core/commonFunctions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStylePainter>

void DrawEntryTexts(QPainter *painter, const QRect &rect, const QString &left, const QColor &leftColor,
                    const QString &right, const QColor &rightColor)
{
    // Restored at the end, so the pen set here does not carry over to whatever is drawn next.
    painter->save();
    const QRect textRect = rect.adjusted(3, 1, -3, 0);
    // An empty right text skips its colour too, which lets FieldPainter pass an invalid QColor.
    if (!right.isEmpty()) {
        painter->setPen(rightColor);
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignTop, right);
    }
    painter->setPen(leftColor);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, left);
    painter->restore();
}

EntryPainter FieldPainter(int field)
{
    return [field](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &pal) {
        DrawEntryTexts(painter, rect, GetField(entry, field),
                       selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text), QString(),
                       QColor());
    };
}

OwnerDrawDelegate::OwnerDrawDelegate(EntryPainter painter, QObject *parent)
    : QStyledItemDelegate(parent), m_painter(std::move(painter))
{
}

void OwnerDrawDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // Calling an empty std::function would throw; without a painter the row is just filled.
    if (m_painter)
        m_painter(painter, option.rect, index.data(Qt::DisplayRole).toString(), selected, option.palette);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width is a fixed hint, not measured from the text. A font 16 pixels high gives rows of
    // 20.
    return QSize(100, option.fontMetrics.height() + 4);
}

void ItemTextsDelegate::drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    // With the text cleared the style still draws background and selection, and the cell's own
    // texts go on top.
    background.text.clear();
    const QWidget *view = background.widget;
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
}

OwnerDrawComboBox::OwnerDrawComboBox(QWidget *parent) : QComboBox(parent) {}

void OwnerDrawComboBox::setEntryPainter(EntryPainter painter)
{
    // Copied first, because the next line moves the painter away.
    m_painter = painter;
    setItemDelegate(new OwnerDrawDelegate(std::move(painter), this));
}

void OwnerDrawComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With no current entry the empty frame and arrow remain.
    if (currentIndex() < 0 || !m_painter)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    m_painter(&painter, field, currentText(), false, palette());
}

void SetEntryPainter(QAbstractItemView *view, EntryPainter painter)
{
    // A view does not own its delegate, so the view is made its parent to free it.
    view->setItemDelegate(new OwnerDrawDelegate(std::move(painter), view));
}
