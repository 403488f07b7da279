#pragma once
// What the driver, company and vehicle editors share: two columns of fields over "Promijeni"/"Otkaži",
// the name they cannot be saved without, and the save that closes the editor only when it stored.
#include "registers/core/saveResult.h"

#include <QString>

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

struct EditorButtons {
    QPushButton *save = nullptr;   // "BitBtn1", "Promijeni" until the editor names it "Dodaj"
    QPushButton *cancel = nullptr; // "BitBtn2", "Otkaži": rejects the editor
};

// Lays out the two columns and the buttons (besideButtons, if any, at their left) as the editor's layout.
EditorButtons BuildEditorFrame(QDialog *editor, QFormLayout *left, QFormLayout *right,
                               QWidget *besideButtons = nullptr);

// False after the message, with the cursor in the field, when the name is blank.
bool NameGiven(QLineEdit *name, const QString &missingMessage);

// Shows why a save failed; accepts the editor when it stored. The save's outcome.
bool AcceptWhenSaved(QDialog *editor, const registers::SaveResult &saved);
