#pragma once
// Lists whose rows are field lines "text||id||...": the id of a row and the row of an id.
#include <QStringList>

class QComboBox;

// "||" field 2 of row index as an id; -1 when there is no such row or the field is not a number.
int RowId(const QComboBox *box, int index);
// The id of the selected row; -1 when none.
int SelectedRowId(const QComboBox *box);
// Selects the first row whose id is id; the selection stays when there is none.
void SelectRowById(QComboBox *box, int id);
// Refills a place list with `places`, keeping the selected row; a place id other than -1 then selects that
// place, and nothing when the list does not hold it, so a place shown before is never left standing for it.
void FillPlaceList(QComboBox *box, const QStringList &places, int placeId);
