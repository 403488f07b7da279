#pragma once
// What a register save tells its editor: whether it stored the record, the record's key, and the message to show
// when it did not.
#include <QString>

namespace registers {

struct SaveResult {
    bool ok = false;
    bool written = false; // false for an edit without changes
    int id = -1;
    QString message;
};

// "Spremanje nije uspjelo:" and the database's own text.
QString SaveFailedMessage(const QString &detail);

// The text of a whole number typed into a registry-number field: its value, empty for 0 or a text that is none.
QString WholeNumberText(const QString &text);
// The same as the integer stored.
int WholeNumber(const QString &text);

} // namespace registers
