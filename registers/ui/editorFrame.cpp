#include "registers/ui/editorFrame.h"

#include "platform/ui/prompts.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EditorButtons BuildEditorFrame(QDialog *editor, QFormLayout *left, QFormLayout *right, QWidget *besideButtons)
{
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);

    EditorButtons buttons;
    buttons.save = new QPushButton(QStringLiteral("Promijeni"), editor);
    buttons.save->setObjectName(QStringLiteral("BitBtn1"));
    buttons.cancel = new QPushButton(QStringLiteral("Otkaži"), editor);
    buttons.cancel->setObjectName(QStringLiteral("BitBtn2"));
    // Enter in a field does not save.
    buttons.save->setAutoDefault(false);
    buttons.cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    if (besideButtons)
        row->addWidget(besideButtons);
    row->addStretch();
    row->addWidget(buttons.save);
    row->addWidget(buttons.cancel);

    auto *layout = new QVBoxLayout(editor);
    layout->addLayout(columns);
    layout->addLayout(row);
    QObject::connect(buttons.cancel, &QPushButton::clicked, editor, &QDialog::reject);
    return buttons;
}

bool NameGiven(QLineEdit *name, const QString &missingMessage)
{
    if (!name->text().trimmed().isEmpty())
        return true;
    ui::showMessage(missingMessage);
    name->setFocus();
    return false;
}

bool AcceptWhenSaved(QDialog *editor, const registers::SaveResult &saved)
{
    if (!saved.ok) {
        ui::showError(saved.message);
        return false;
    }
    editor->accept();
    return true;
}
