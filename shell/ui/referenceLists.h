#pragma once
// The country and place lists as the reference windows reach them: the main window's `CountryList` and
// `PlaceList` when it exists, else lists of their own loaded from the database.
#include <QStringList>

// True when the lists are the main window's (kept fresh by it at its first showing and after edits).
bool UsingMainWindowLists();
QStringList CurrentCountries();
QStringList CurrentPlaces();
void ReloadCountries();
void ReloadPlaces();
