/*
 * Declares the implementation of Prompts that shows dialogs on the screen, so code written against
 * that interface needs no widget classes itself.
 */
#pragma once
#include "platform/ui/prompts.h"

class QWidget;

namespace ui {

// The real dialogs, with Croatian button texts.
class WidgetPrompts final : public Prompts {
public:
    void message(const QString &text, MessageKind kind) override;
    bool askYesNo(const QString &text) override;
    bool askYesNoDefaultNo(const QString &text) override;
    // Three outcomes, because declining to save and staying in the window are different answers.
    CloseAnswer askSaveBeforeClosing(const QString &text) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter) override;
    QStringList openFiles(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &title, const QString &suggestedPath, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
    QColor chooseColor(const QColor &initial) override;
    // Returns an empty name when cancelled, which a caller must tell apart from a choice.
    QString choosePrinter(const QString &current) override;
};

} // namespace ui
