/*
 * Holds the queries that fill the session's lists, and picks and sorts the loaded rows in memory.
 * The order of the SELECT columns is the field numbering used afterwards, so moving a column means
 * changing the field numbers given to GetField and to the sorts.
 */
#include "shell/core/sessionLists.h"

#include "platform/text/collation.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>

namespace sessionSql {

const char *const countries = "SELECT ID,NAZIV,NAME,CCODE,TAHOCCID,AKT,DEL FROM DEFSTATE WHERE ID>0";
const char *const places =
    "SELECT NAZIV,ID,GCOUNTRY,CCODE,CCID,GLATLONG,GLAT,GLONG,GPOST,AKT,DEL FROM DEFPLACE WHERE ID>0 ORDER BY NAZIV";
const char *const companies = "SELECT NAZIV,IDGR,OIB,GRAD,ADRESA,ODGF,TTIP FROM GRUPE ORDER BY NAZIV";
const char *const inspectors = "SELECT IME,PREZIME,ID,OIB,KONTAKT,AKT FROM INSPEKTOR WHERE ID>0 ORDER BY PREZIME,IME";
// Same columns as companyDrivers, since rows of either query can end up in the same list.
const char *const allDrivers =
    "SELECT VIME,VPRE,IDDJ,OIB,KONTAKT,COALESCE(AKTIVNOALL,1),KARTICA FROM DJELATNICI ORDER BY VPRE,VIME";
const char *const driverLinks = "SELECT IDGR,IDVOZAC FROM GRVOZACI";

QString companyDrivers(int companyId)
{
    // A link to a driver that no longer exists gives no row.
    return QStringLiteral("SELECT VIME,VPRE,IDDJ,OIB,KONTAKT,COALESCE(AKTIVNOALL,1),KARTICA FROM GRVOZACI "
                          "JOIN DJELATNICI on grvozaci.idvozac=djelatnici.iddj where grvozaci.idgr=")
           + QString::number(companyId);
}

} // namespace sessionSql

void FilterCompanyDrivers(int companyId, const QStringList &companyDriverLinks, const QStringList &allDrivers,
                          QStringList &linkRows, QStringList &result)
{
    result.clear();
    // linkRows keeps its earlier content on this path.
    if (companyId <= 0) {
        result = allDrivers;
        return;
    }
    FilterListByField(companyDriverLinks, linkRows, companyId, 1);
    for (const QString &link : std::as_const(linkRows)) {
        const int driverId = text::parseIntegerDef(GetField(link, 2), -1);
        // A driver row with an unreadable id also gives -1 below, so without this skip the link
        // would match it.
        if (driverId == -1)
            continue;
        // With links "5||12" and "5||9", company 5 gets driver 12, then 9; a link with no driver
        // row adds nothing.
        for (const QString &driver : allDrivers) {
            if (text::parseIntegerDef(GetField(driver, 3), -1) == driverId) {
                result << driver;
                break;
            }
        }
    }
}

void SortRowsCroatian(QStringList &rows, std::initializer_list<int> fields)
{
    std::stable_sort(rows.begin(), rows.end(), [&fields](const QString &a, const QString &b) {
        for (int field : fields)
            if (const int order = text::compareCroatian(GetField(a, field), GetField(b, field)))
                return order < 0;
        // Rows equal in every field must give false both ways, because std::stable_sort needs a
        // strict ordering.
        return false;
    });
}
