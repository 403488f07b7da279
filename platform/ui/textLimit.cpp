/*
 * Keeps text fields within a length and tells the user when input does not fit. The two kinds of
 * field work differently: a plain-text edit has no limit of its own, so the excess is removed
 * after each change, while a line edit cuts input itself and the filter only predicts that and
 * shows the note.
 */
#include "platform/ui/textLimit.h"

#include <QClipboard>
#include <QGuiApplication>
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

void showReadOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

void limitLength(QPlainTextEdit *edit, int maxLength)
{
    edit->setToolTip(limitText(maxLength));
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        // characterCount() includes the closing paragraph mark, so an empty document counts 1.
        const int excess = edit->document()->characterCount() - 1 - maxLength;
        if (excess <= 0)
            return;
        // What was just typed or pasted stands before the cursor: its end is what is not taken.
        QTextCursor cursor = edit->textCursor();
        // With a limit of 10, pasting 5 characters after the third of 8 gives 13 with the cursor
        // at 8: the excess of 3 is removed from 5 to 8. If the cursor stands too near the start,
        // the end of the text is cut instead.
        const int end = cursor.position() >= excess ? cursor.position() : edit->document()->characterCount() - 1;
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // This fires textChanged again; the nested call finds no excess and returns.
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
    // 32767 is the default maxLength of QLineEdit, taken here as no limit set.
    if (!edit || edit->isReadOnly() || edit->maxLength() >= 32767)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    qsizetype incoming = 0;
    if (key->matches(QKeySequence::Paste))
        incoming = QGuiApplication::clipboard()->text().size();
    else if (!key->text().isEmpty() && key->text().at(0).isPrint())
        incoming = key->text().size();
    // Selected text will be replaced, so it counts as room: a full field of 10 with 3 selected can
    // take 3.
    const qsizetype room = edit->maxLength() - (edit->text().size() - edit->selectedText().size());
    if (incoming > room)
        note(edit, limitText(edit->maxLength()) + (room > 0 ? QStringLiteral(" Višak nije upisan.") : QString()));
    // The key is passed on in every case, since the field itself does the inserting.
    return false;
}

} // namespace ui
