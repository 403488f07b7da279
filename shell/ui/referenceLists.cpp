#include "shell/ui/referenceLists.h"

#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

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

ReferenceLists &referenceLists()
{
    static ReferenceLists lists;
    return lists;
}

QStringList CurrentCountries()
{
    return referenceLists().countries ? referenceLists().countries() : ownCountries();
}

QStringList CurrentPlaces()
{
    return referenceLists().places ? referenceLists().places() : ownPlaces();
}

void ReloadCountries()
{
    if (referenceLists().reloadCountries)
        referenceLists().reloadCountries();
    else
        load(sessionSql::countries, ownCountries());
}

void ReloadPlaces()
{
    if (referenceLists().reloadPlaces)
        referenceLists().reloadPlaces();
    else
        load(sessionSql::places, ownPlaces());
}
