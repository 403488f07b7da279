#pragma once
// The one seam for every message box, question and file, folder, colour or printer dialog.
// Windows and core code ask through prompts(); the program installs the widget implementation
// at start-up, tests install scripted answers and read what was asked.
#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

enum class MessageKind { Information, Warning, Error };

// The answer to the question a window with changes not stored asks before it closes.
enum class CloseAnswer { Save, Discard, Cancel };

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual void message(const QString &text, MessageKind kind = MessageKind::Information) = 0;
    // Yes/No question; true for "Da".
    virtual bool askYesNo(const QString &text) = 0;
    // A Yes/No question whose default answer (Enter) is "Ne": where "Da" would store what may be wrong.
    virtual bool askYesNoDefaultNo(const QString &text) { return askYesNo(text); }
    // "Da" (the default) saves, "Ne" closes without saving, "Odustani", Esc or the title bar's X keep the window
    // open: a key pressed once too often never loses what was typed.
    virtual CloseAnswer askSaveBeforeClosing(const QString &text)
    {
        return askYesNo(text) ? CloseAnswer::Save : CloseAnswer::Discard;
    }
    // File dialogs: the chosen path, or an empty text when cancelled. Filter as Qt writes it.
    virtual QString openFile(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QStringList openFiles(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFile(const QString &title, const QString &suggestedPath, const QString &filter) = 0;
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;
    // The chosen colour, or an invalid colour when cancelled.
    virtual QColor chooseColor(const QColor &initial) = 0;
    // The chosen printer's name, or an empty text when cancelled.
    virtual QString choosePrinter(const QString &current) = 0;
};

// The seam in force. Before anything is installed, a silent one that answers "no" and "cancel".
Prompts &prompts();
// Installs an implementation (not owned); nullptr restores the silent one. Returns the previous one.
Prompts *setPrompts(Prompts *implementation);

// Shorthands for the common cases.
inline void showMessage(const QString &text) { prompts().message(text); }
inline void showError(const QString &text) { prompts().message(text, MessageKind::Error); }
inline bool askYesNo(const QString &text) { return prompts().askYesNo(text); }
inline bool askYesNoDefaultNo(const QString &text) { return prompts().askYesNoDefaultNo(text); }
// What the question before a window closes adds to its text: the dates its fields would store, told by the date
// filter for the window that asks. Installs the teller; an empty one adds nothing.
void setClosingNote(std::function<QString()> note);
QString closingNote();
inline CloseAnswer askSaveBeforeClosing(const QString &text)
{
    return prompts().askSaveBeforeClosing(text + closingNote());
}

} // namespace ui
