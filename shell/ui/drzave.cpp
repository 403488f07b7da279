/*
 * Sets up the country list by passing its columns and captions to ReferenceListWindow. Column
 * numbers count the row's fields from 1, so 2 is NAZIV and 7 is DEL; the closing 1, 6, 7 are the
 * positions of ID, AKT and DEL. A change in the row's field order must be followed in all of them.
 */
#include "shell/ui/drzave.h"

TdrzaveForm *drzaveForm = nullptr;

// CountryList rows: ID||NAZIV||NAME||CCODE||TAHOCCID||AKT||DEL.
TdrzaveForm::TdrzaveForm(QWidget *parent)
    : ReferenceListWindow(0, QStringLiteral("Dodaj novu"),
                          {{QStringLiteral("Naziv"), 2, true},
                           {QStringLiteral("Međunarodni"), 3, true},
                           {QStringLiteral("Oznaka"), 4, true},
                           {QStringLiteral("TahoID"), 5, false},
                           {QStringLiteral("Akt."), 6, false},
                           {QStringLiteral("ID"), 1, false},
                           {QStringLiteral("DEL"), 7, false}},
                          1, 6, 7, parent)
{
    setObjectName(QStringLiteral("drzaveForm"));
    setWindowTitle(QStringLiteral("Popis država"));
}
