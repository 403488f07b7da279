/*
 * Decides whether a window may close, and lists its field values as plain texts. The values carry
 * no field names, so two lists compare by position: between them, fields must not be added,
 * removed or switched to or from read-only or checkable.
 */
#include "platform/ui/closingQuestion.h"

#include "platform/ui/prompts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

bool mayCloseAfterAsking(bool changed, const std::function<bool()> &save)
{
    if (!changed)
        return true;
    switch (askSaveBeforeClosing(
        QStringLiteral("Promjene nisu spremljene.\rŽelite li ih spremiti prije zatvaranja prozora?"))) {
    case CloseAnswer::Save:
        // The save's own result decides: false keeps the window open.
        return save();
    case CloseAnswer::Discard:
        return true;
    case CloseAnswer::Cancel:
        break;
    }
    return false;
}

QStringList shownValues(const QWidget *window)
{
    QStringList values;
    for (const QWidget *field : window->findChildren<QWidget *>()) {
        // findChildren() also descends into owned dialogs, whose fields report the dialog as their
        // window.
        if (field->window() != window)
            continue;
        // Also meets the inner line edit of a date field, spin box or editable combo box.
        if (const auto *line = qobject_cast<const QLineEdit *>(field)) {
            values << line->text();
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field)) {
            if (!plain->isReadOnly())
                values << plain->toPlainText();
        } else if (const auto *rich = qobject_cast<const QTextEdit *>(field)) {
            if (!rich->isReadOnly())
                values << rich->toPlainText();
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(field)) {
            if (button->isCheckable())
                values << QString::number(button->isChecked());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(field)) {
            values << combo->currentText();
        } else if (const auto *list = qobject_cast<const QListWidget *>(field)) {
            QStringList rows;
            for (const QListWidgetItem *item : list->selectedItems())
                rows << QString::number(list->row(item));
            // Added even with nothing selected, which keeps later values in place.
            values << rows.join(QLatin1Char(','));
        }
    }
    return values;
}

} // namespace ui
