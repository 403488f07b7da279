#pragma once
// Answers the program's dialogs from a script and records what was asked.
#include "platform/ui/prompts.h"

#include <QQueue>

struct ScriptedPrompts final : ui::Prompts {
    QStringList messages;  // every message box text, in order
    QStringList questions; // every Yes/No question, in order
    QQueue<bool> answers;  // answers to the questions; "Ne" when empty
    // Answers to the question before a window closes with changes ("Odustani" among them); when empty it is
    // answered from answers as a Yes/No question.
    QQueue<ui::CloseAnswer> closeAnswers;
    QQueue<QString> paths; // answers to file and folder dialogs; cancel when empty
    QQueue<QColor> colors; // answers to colour dialogs
    ui::Prompts *previous = nullptr;

    ScriptedPrompts() { previous = ui::setPrompts(this); }
    ~ScriptedPrompts() override { ui::setPrompts(previous); }

    void message(const QString &text, ui::MessageKind) override { messages << text; }
    bool askYesNo(const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? false : answers.dequeue();
    }
    ui::CloseAnswer askSaveBeforeClosing(const QString &text) override
    {
        if (closeAnswers.isEmpty())
            return ui::Prompts::askSaveBeforeClosing(text);
        questions << text;
        return closeAnswers.dequeue();
    }
    QString openFile(const QString &, const QString &, const QString &) override { return nextPath(); }
    QStringList openFiles(const QString &, const QString &, const QString &) override
    {
        QString p = nextPath();
        return p.isEmpty() ? QStringList() : p.split(QLatin1Char('|'));
    }
    QString saveFile(const QString &, const QString &, const QString &) override { return nextPath(); }
    QString chooseFolder(const QString &, const QString &) override { return nextPath(); }
    QColor chooseColor(const QColor &) override { return colors.isEmpty() ? QColor() : colors.dequeue(); }
    QString choosePrinter(const QString &) override { return nextPath(); }

private:
    QString nextPath() { return paths.isEmpty() ? QString() : paths.dequeue(); }
};
