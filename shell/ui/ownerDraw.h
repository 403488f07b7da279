#pragma once
// Combo boxes and lists whose entries are field lines drawn by the window that owns them: the entries keep
// their whole text (callers read it), the painter decides what shows.
#include <functional>
#include <QComboBox>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws one entry into rect; the background is already filled (highlight when selected).
using EntryPainter = std::function<void(QPainter *painter, const QRect &rect, const QString &entry, bool selected,
                                        const QPalette &palette)>;

// Texts as the owner-drawn entries place them: the left text 3 pixels from the left and 1 below the top, the
// right text right-aligned 3 pixels from the right edge.
void DrawEntryTexts(QPainter *painter, const QRect &rect, const QString &left, const QColor &leftColor,
                    const QString &right, const QColor &rightColor);

// An entry painter that shows one field of the line.
EntryPainter FieldPainter(int field);

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(EntryPainter painter, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    EntryPainter m_painter;
};

// A cell that draws its own texts over the style's background (and selection) of the view.
class ItemTextsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void drawBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};

class OwnerDrawComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit OwnerDrawComboBox(QWidget *parent = nullptr);
    void setEntryPainter(EntryPainter painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EntryPainter m_painter;
};

// Lets a list view draw its entries with the painter.
void SetEntryPainter(QAbstractItemView *view, EntryPainter painter);
