#include "platform/ui/textLimit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>

namespace ui {

namespace {

QString limitText(int maxLength) { return QStringLiteral("Najviše %1 znakova.").arg(maxLength); }

void note(QWidget *field, const QString &text)
{
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
}

} // namespace

void limitLength(QPlainTextEdit *edit, int maxLength)
{
    edit->setToolTip(limitText(maxLength));
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const int excess = edit->document()->characterCount() - 1 - maxLength;
        if (excess <= 0)
            return;
        // What was just typed or pasted stands before the cursor: its end is what is not taken.
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position() >= excess ? cursor.position() : edit->document()->characterCount() - 1;
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        note(edit, limitText(maxLength) + QStringLiteral(" Višak nije upisan."));
    });
}

bool LengthNoteFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || edit->isReadOnly() || edit->maxLength() >= 32767 || edit->hasSelectedText()
        || edit->text().size() < edit->maxLength())
        return false;
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (!typed.isEmpty() && typed.at(0).isPrint())
        note(edit, limitText(edit->maxLength()));
    return false;
}

} // namespace ui
