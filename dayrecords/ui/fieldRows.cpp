/*
 * Converts between combo box rows and the ids inside their text; RowId does the parsing in both
 * directions.
 */
#include "dayrecords/ui/fieldRows.h"

#include "shell/core/commonFunctions.h"

#include <QComboBox>
#include <QStringList>

int RowId(const QComboBox *box, int index)
{
    if (index < 0 || index >= box->count())
        return -1;
    bool ok = false;
    const int id = GetField(box->itemText(index), 2).toInt(&ok);
    return ok ? id : -1;
}

int SelectedRowId(const QComboBox *box) { return RowId(box, box->currentIndex()); }

void SelectRowById(QComboBox *box, int id)
{
    for (int i = 0; i < box->count(); ++i)
        if (RowId(box, i) == id) {
            box->setCurrentIndex(i);
            return;
        }
}

void FillPlaceList(QComboBox *box, const QStringList &places, int placeId)
{
    const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
    box->clear();
    box->addItems(places);
    // The old row is found again by its whole text, so a row whose text changed ends up
    // unselected.
    box->setCurrentIndex(kept.isEmpty() ? -1 : int(places.indexOf(kept)));
    if (placeId == -1)
        return;
    // Drops the restored row first, because SelectRowById leaves the selection alone when the id
    // is missing.
    box->setCurrentIndex(-1);
    SelectRowById(box, placeId);
}
