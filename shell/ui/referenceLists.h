#pragma once
// The main window's in-memory lists of countries (CountryList) and places (PlaceList) as the reference windows
// reach them. The main window installs the four functions at start-up; without them the windows keep lists of
// their own, loaded from the database.
#include <QStringList>
#include <functional>

struct ReferenceLists
{
    std::function<QStringList()> countries;
    std::function<QStringList()> places;
    std::function<void()> reloadCountries;
    std::function<void()> reloadPlaces;
};

ReferenceLists &referenceLists();

QStringList CurrentCountries();
QStringList CurrentPlaces();
void ReloadCountries();
void ReloadPlaces();
