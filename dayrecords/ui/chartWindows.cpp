/*
 * Keeps the one shared record of open chart windows and deletes or forgets its entries.
 */
#include "dayrecords/ui/chartWindows.h"

#include <QWidget>

ChartWindows &chartWindows()
{
    static ChartWindows registry;
    return registry;
}

void ChartWindows::FreeAtrForms()
{
    // Loops over a copy, so a window's destructor can touch AtrForms without upsetting it.
    const QList<QPointer<QWidget>> forms = AtrForms;
    AtrForms.clear();
    ReleasingAtrForms = true;
    for (const QPointer<QWidget> &form : forms)
        delete form.data();
    ReleasingAtrForms = false;
}

void ChartWindows::ForgetAtrForm(QWidget *form)
{
    for (int i = AtrForms.size() - 1; i >= 0; --i)
        if (AtrForms[i] == form)
            AtrForms[i] = nullptr;
}
