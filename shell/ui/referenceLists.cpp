#include "shell/ui/referenceLists.h"

#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/mainWindow.h"

namespace {

QStringList &ownCountries()
{
    static QStringList list;
    return list;
}

QStringList &ownPlaces()
{
    static QStringList list;
    return list;
}

void load(const char *sql, QStringList &list)
{
    list.clear();
    if (DataModule1)
        DataModule1->QueryList(QString::fromLatin1(sql), QStringLiteral("||"), list);
}

} // namespace

bool UsingMainWindowLists()
{
    return Form1 != nullptr;
}

QStringList CurrentCountries()
{
    return Form1 ? Form1->CountryList : ownCountries();
}

QStringList CurrentPlaces()
{
    return Form1 ? Form1->PlaceList : ownPlaces();
}

void ReloadCountries()
{
    if (Form1)
        Form1->LoadCountries();
    else
        load(sessionSql::countries, ownCountries());
}

void ReloadPlaces()
{
    if (Form1) {
        Form1->LoadPlaces();
    } else {
        load(sessionSql::places, ownPlaces());
        SortRowsCroatian(ownPlaces(), {1});
    }
}
