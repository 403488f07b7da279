#include "dayrecords/ui/fieldRows.h"

#include "shell/core/commonFunctions.h"

#include <QComboBox>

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
