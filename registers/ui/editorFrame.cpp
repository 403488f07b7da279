#include "registers/ui/editorFrame.h"

#include "platform/ui/prompts.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widgets of a layout as the eye reads them: a form row by row (label, then field), a row or column in order.
void collectInLayoutOrder(QLayout *layout, QList<QWidget *> &widgets)
{
    const auto take = [&widgets](QLayoutItem *item) {
        if (!item)
            return;
        if (QWidget *w = item->widget())
            widgets << w;
        else if (QLayout *inner = item->layout())
            collectInLayoutOrder(inner, widgets);
    };
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                take(form->itemAt(row, role));
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        take(layout->itemAt(i));
}

} // namespace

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

    // Tab walks the fields as they are laid out, down the left column and then the right, whatever order the
    // editor made them in.
    QList<QWidget *> widgets;
    collectInLayoutOrder(layout, widgets);
    QWidget *previous = nullptr;
    for (QWidget *w : std::as_const(widgets)) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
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
