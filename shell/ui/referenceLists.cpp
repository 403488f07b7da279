/*
 * Forwards to the session's two lists, so windows read and reload the same data and nothing is
 * stored here.
 */
#include "shell/ui/referenceLists.h"

#include "shell/core/session.h"

bool SessionListsFollowed() { return session().Followed(); }

QStringList CurrentCountries() { return session().CountryList; }

QStringList CurrentPlaces() { return session().PlaceList; }

void ReloadCountries() { session().LoadCountries(); }

void ReloadPlaces() { session().LoadPlaces(); }
