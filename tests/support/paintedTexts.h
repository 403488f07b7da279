/*
 * Has the view's own delegate draw column 0 of the row on a recording painter, then reads the text
 * items back from the first recorded page.
 */
#pragma once
// The texts a list's delegate paints for one row, recorded as a print would record them.
#include "platform/report/recorder.h"

#include <QAbstractItemView>
#include <QStyleOptionViewItem>

inline QStringList PaintedRowTexts(QAbstractItemView *view, int row, int width = 1000)
{
    // Declared outside the block so that it outlives the painter writing into it, which is
    // finished and gone before the pages are read.
    report::Document document;
    {
        report::DocumentPainter out(document);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        const QModelIndex index = view->model()->index(row, 0);
        option.rect = QRect(QPoint(0, 0), view->itemDelegate()->sizeHint(option, index));
        option.rect.setWidth(width);
        option.state &= ~QStyle::State_Selected;
        view->itemDelegate()->paint(&out.painter(), option, index);
        out.finish();
    }
    QStringList texts;
    for (const report::TextItem *t : document.pages.at(0).texts())
        texts << t->text;
    return texts;
}
