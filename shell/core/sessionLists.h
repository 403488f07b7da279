#pragma once
// The session's lists (session.h): countries, places, and the companies, inspectors and drivers the
// inspection windows choose from. Rows are field lines joined by "||".
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace sessionSql {
extern const char *const countries;
extern const char *const places;
extern const char *const companies;
extern const char *const inspectors;
extern const char *const allDrivers;
extern const char *const driverLinks;
// The drivers linked to one company; a NULL active flag counts as active.
QString companyDrivers(int companyId);
} // namespace sessionSql

// The drivers of a company taken from the loaded lists: for each link row of the company (field 1)
// in order, the first driver row whose field 3 is the link's driver (field 2). An id of 0 or less
// gives every driver. linkRows is the working list of the company's links.
void FilterCompanyDrivers(int companyId, const QStringList &companyDriverLinks, const QStringList &allDrivers,
                          QStringList &linkRows, QStringList &result);

// Puts loaded rows in Croatian alphabetical order by the given fields (1-based), first field first; the
// database's ORDER BY compares bytes. Rows that tie keep their order.
void SortRowsCroatian(QStringList &rows, std::initializer_list<int> fields);
