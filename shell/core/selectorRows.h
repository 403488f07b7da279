#pragma once
// The rows of the pick-list dialog: which row is selected after loading, the active-only switch, the text
// filter and how a row is drawn. Rows are field lines ("a||b||c"); the SQL-loaded lists start with "Zanemari".
#include <QString>
#include <QStringList>

namespace selector {

inline const QString kIgnoreRow = QStringLiteral("Zanemari");

// The key of a row: its field keyField read as an integer, -1 when it is not one.
int RowKey(const QString &row, int keyField);

// Whether a row counts as active by its flag field: an empty field (a NULL flag) or a non-zero integer.
bool RowIsActive(const QString &row, int flagField);

// The entry selected after a load from SQL (entries hold "Zanemari" at 0): defaultIndex when it is a valid
// entry, else 0; when preselectId is above 0, the last entry from 1 on whose key field is that id.
int LoadedSelection(const QStringList &entries, int defaultIndex, int keyField, int preselectId);

struct FilterResult {
    QStringList items;
    int selected = -1; // -1 only when there are no items
};

// The active-only switch: state 1 keeps the active rows and "Zanemari", any other state every row. The row
// selected is the last kept row whose key field is the key kept, else entry 0.
FilterResult ApplyActiveSwitch(const QStringList &source, int state, int flagField, int keyField, int keptKey);

// The text filter: folded is UpperCaseHr of the trimmed text. Rows whose UpperCaseHr text contains it are
// kept (every row when it is empty); the selected one is the first kept row whose key is keptKey, else 0.
FilterResult ApplyTextFilter(const QStringList &source, const QString &folded, int keyField, int keptKey);

// What one row shows in a draw style.
struct RowLook {
    QString left;
    QString right; // drawn right-aligned, blue unless selected
    bool grey = false;
    bool drawn = true; // false: only the background
};
// activeField is the switch's flag field in use (-1 none).
RowLook LookOfRow(const QString &row, int style, int activeField);

} // namespace selector
