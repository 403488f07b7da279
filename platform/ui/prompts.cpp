/*
 * Keeps the process-wide prompt implementation and the optional closing-note teller. The current
 * pointer starts at a silent object and returns to it on null, so prompts() always has something
 * to refer to.
 */
#include "platform/ui/prompts.h"

namespace ui {

namespace {

// Its "no" makes the inherited askSaveBeforeClosing answer Discard, not Cancel.
class SilentPrompts final : public Prompts {
public:
    void message(const QString &, MessageKind) override {}
    bool askYesNo(const QString &) override { return false; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFiles(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }
    QString choosePrinter(const QString &) override { return {}; }
};

SilentPrompts silent;
Prompts *current = &silent;
std::function<QString()> closingNoteTeller;

} // namespace

Prompts &prompts() { return *current; }

Prompts *setPrompts(Prompts *implementation)
{
    Prompts *previous = current;
    current = implementation ? implementation : &silent;
    // The silent object is reported as nullptr, which restores it when passed back in.
    return previous == &silent ? nullptr : previous;
}

void setClosingNote(std::function<QString()> note) { closingNoteTeller = std::move(note); }

QString closingNote() { return closingNoteTeller ? closingNoteTeller() : QString(); }

} // namespace ui
