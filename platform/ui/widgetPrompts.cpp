/*
 * Answers the application's prompts with modal dialogs. Messages and questions go through
 * MessageDialog, whose clicked button index is turned into the result, so the order of the
 * captions is part of the logic. Files, folders, colours and printers use Qt's own dialogs, where
 * cancelling comes back as an empty or invalid value, not as an error.
 */
#include "platform/ui/widgetPrompts.h"

#include "platform/ui/messageDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {

namespace {
// Looked up at each call, so a dialog belongs to the window in use at that moment; it is null when
// no window of the application is active.
QWidget *activeParent() { return QApplication::activeWindow(); }
} // namespace

void WidgetPrompts::message(const QString &text, MessageKind kind)
{
    MessageDialog box(activeParent(), text,
                      kind == MessageKind::Error     ? QStyle::SP_MessageBoxCritical
                      : kind == MessageKind::Warning ? QStyle::SP_MessageBoxWarning
                                                     : QStyle::SP_MessageBoxInformation,
                      {QStringLiteral("U redu")});
    box.exec();
}

namespace {
bool askQuestion(const QString &text, bool yesByDefault)
{
    // The last argument picks the default button by its index: 0 is "Da", 1 is "Ne".
    MessageDialog box(activeParent(), text, QStyle::SP_MessageBoxQuestion, {QStringLiteral("Da"), QStringLiteral("Ne")},
                      yesByDefault ? 0 : 1);
    box.exec();
    // Whatever is not button 0 counts as no.
    return box.clickedButton() == 0;
}
} // namespace

bool WidgetPrompts::askYesNo(const QString &text) { return askQuestion(text, true); }

bool WidgetPrompts::askYesNoDefaultNo(const QString &text) { return askQuestion(text, false); }

CloseAnswer WidgetPrompts::askSaveBeforeClosing(const QString &text)
{
    MessageDialog box(activeParent(), text, QStyle::SP_MessageBoxQuestion,
                      {QStringLiteral("Da"), QStringLiteral("Ne"), QStringLiteral("Odustani")});
    box.exec();
    switch (box.clickedButton()) {
    case 0:
        return CloseAnswer::Save;
    case 1:
        return CloseAnswer::Discard;
    // Any result but the first two cancels, so work is neither saved nor dropped without a clear
    // answer.
    default:
        return CloseAnswer::Cancel;
    }
}

QString WidgetPrompts::openFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(activeParent(), title, folder, filter);
}

QStringList WidgetPrompts::openFiles(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileNames(activeParent(), title, folder, filter);
}

QString WidgetPrompts::saveFile(const QString &title, const QString &suggestedPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(activeParent(), title, suggestedPath, filter);
}

QString WidgetPrompts::chooseFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(activeParent(), title, folder);
}

// Cancelling gives an invalid QColor, so callers need to check isValid() before using it.
QColor WidgetPrompts::chooseColor(const QColor &initial) { return QColorDialog::getColor(initial, activeParent()); }

QString WidgetPrompts::choosePrinter(const QString &current)
{
    QPrinter printer;
    // With no current name the printer object keeps the system's default, which the dialog then
    // starts from.
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, activeParent());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The dialog writes the choice into the printer object, so the name is read only after
    // acceptance.
    return printer.printerName();
}

} // namespace ui
