#pragma once
// A click into a date field's text as a user makes it: the cursor put before the character at index, or (double)
// that character's part double-clicked. Two double-clicks in a row must land apart, or the second is a triple click.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

inline void clickInDate(QDateTimeEdit *field, int index, bool doubleClick = false)
{
    QLineEdit *line = field->findChild<QLineEdit *>();
    const QString text = line->text();
    const QFontMetrics metrics = line->fontMetrics();
    const int x = line->contentsRect().left() + 2 + metrics.horizontalAdvance(text.left(index))
                  + (doubleClick ? metrics.horizontalAdvance(text.mid(index, 1)) / 2 : 1);
    const QPoint at(x, line->height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, {}, at);
    if (doubleClick)
        QTest::mouseDClick(line, Qt::LeftButton, {}, at);
}
