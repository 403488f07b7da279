#pragma once
// The country and place lists as the reference windows reach them: the session's lists, which its follower (the
// main window) keeps fresh; without a follower a window loads them itself before it shows them.
#include <QStringList>

// True when the session's lists follow the stores' changes.
bool SessionListsFollowed();
QStringList CurrentCountries();
QStringList CurrentPlaces();
void ReloadCountries();
void ReloadPlaces();
