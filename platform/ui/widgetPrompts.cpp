#include "platform/ui/widgetPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ui {

namespace {
QWidget *activeParent() { return QApplication::activeWindow(); }
} // namespace

void WidgetPrompts::message(const QString &text, MessageKind kind)
{
    QMessageBox box(activeParent());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(text);
    box.setIcon(kind == MessageKind::Error     ? QMessageBox::Critical
                : kind == MessageKind::Warning ? QMessageBox::Warning
                                               : QMessageBox::Information);
    box.addButton(QStringLiteral("U redu"), QMessageBox::AcceptRole);
    box.exec();
}

namespace {
bool askQuestion(const QString &text, bool yesByDefault)
{
    QMessageBox box(activeParent());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QPushButton *yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    box.exec();
    return box.clickedButton() == yes;
}
} // namespace

bool WidgetPrompts::askYesNo(const QString &text) { return askQuestion(text, true); }

bool WidgetPrompts::askYesNoDefaultNo(const QString &text) { return askQuestion(text, false); }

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

QColor WidgetPrompts::chooseColor(const QColor &initial) { return QColorDialog::getColor(initial, activeParent()); }

QString WidgetPrompts::choosePrinter(const QString &current)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, activeParent());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return printer.printerName();
}

} // namespace ui
