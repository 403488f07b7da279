#pragma once
// Text fields hold no more than their database column: the limit is kept as the user types or pastes,
// never by cutting at the save, and the user is told when a character was not taken.
#include <QObject>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// A plain-text field keeps at most maxLength characters: what passes it is not taken and a note at
// the field says so. The limit shows in the field's tooltip.
void limitLength(QPlainTextEdit *edit, int maxLength);

// A field that shows a value the user cannot change: it takes no typing and looks so (the window's
// background instead of the white of a field to type into); its text can still be selected and copied.
void showReadOnly(QLineEdit *edit);

// For every one-line field with a length limit: a key or a paste that the field does not take whole
// shows the limit at the field (the application's filter).
class LengthNoteFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ui
