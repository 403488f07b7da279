#include "shell/core/globalSearch.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <algorithm>
#include <QStringList>

namespace search {

QString Hit::line() const
{
    const QString sep = QStringLiteral("||");
    return title + sep + QString::number(kind) + sep + QString::number(id) + sep + subtitle + sep
           + QString::number(active);
}

QString Result::summary() const
{
    QStringList parts;
    if (drivers > 0)
        parts << QStringLiteral("%1 vozača").arg(drivers);
    if (vehicles > 0)
        parts << QStringLiteral("%1 vozila").arg(vehicles);
    if (companies > 0)
        parts << QStringLiteral("%1 tvrtki").arg(companies);
    QString text = QStringLiteral("Pronađeno: %1 stavki").arg(hits.size());
    if (!parts.isEmpty())
        text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

void SortHits(QList<Hit> &hits)
{
    QList<std::pair<QByteArray, Hit>> keyed;
    keyed.reserve(hits.size());
    for (const Hit &h : hits)
        keyed.append({text::toCp1250(UpperCaseHr(h.line())), h});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return std::lexicographical_compare(
            a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    hits.clear();
    for (const auto &k : keyed)
        hits.append(k.second);
}

Result Find(TDataModule1 &data, const QString &text)
{
    Result result;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    const QString trimmed = text.trimmed();

    q.setSql(QStringLiteral("SELECT cast(100 as smallint),iddj,imeprezime,adresa,coalesce(aktivnoall,0) FROM "
                            "DJELATNICI\nWHERE \nIMEPREZIME CONTAINING :F OR\nADRESA CONTAINING :F OR\nKONTAKT "
                            "CONTAINING :F OR\nVOZACKA CONTAINING :F OR\nOIB CONTAINING :F OR\nKARTICA CONTAINING :F"));
    q.param(QStringLiteral("F")).setString(trimmed);
    for (q.execute(); !q.eof(); q.next()) {
        result.hits.append({Source::Driver, q.field(2).asString(), 100, q.field(1).asInteger(), q.field(3).asString(),
                            q.field(4).asInteger()});
        ++result.drivers;
    }
    q.close();

    // Each column counts as empty when NULL, so one missing value does not hide the vehicle.
    const QString all = QStringLiteral("(coalesce(MARKAITIP,'') || coalesce(OZNAKA,'') || coalesce(BRSASIJE,'') || "
                                       "coalesce(GARBR,''))");
    q.setSql(QStringLiteral("SELECT vrsta,idvoz,markaitip,oznaka,coalesce(aktivnoall,0) FROM VOZILO\nWHERE\n") + all
             + QStringLiteral(" CONTAINING :F2\nOR ") + all + QStringLiteral(" CONTAINING :F3\nOR ") + all
             + QStringLiteral(" CONTAINING :F4\nOR ") + all + QStringLiteral(" CONTAINING :F5"));
    q.param(QStringLiteral("F2")).setString(trimmed);
    q.param(QStringLiteral("F3")).setString(FoldDiacriticsCompact(text));
    q.param(QStringLiteral("F4")).setString(FoldDiacritics(text));
    q.param(QStringLiteral("F5")).setString(UpperCaseHr(text));
    for (q.execute(); !q.eof(); q.next()) {
        result.hits.append({Source::Vehicle, q.field(3).asString(), q.field(0).asInteger(), q.field(1).asInteger(),
                            q.field(2).asString(), q.field(4).asInteger()});
        ++result.vehicles;
    }
    q.close();

    q.setSql(QStringLiteral("SELECT cast(1000 as smallint),IDGR,NAZIV,ADRESA,cast(1 as smallint),OIB FROM GRUPE\n"
                            "WHERE \nNAZIV CONTAINING :F OR\nADRESA CONTAINING :F OR\nOIB CONTAINING :F "));
    q.param(QStringLiteral("F")).setString(trimmed);
    for (q.execute(); !q.eof(); q.next()) {
        result.hits.append({Source::Company, q.field(2).asString(), 1000, q.field(1).asInteger(),
                            q.field(3).asString() + QLatin1Char('|') + q.field(5).asString(), 1});
        ++result.companies;
    }
    q.close();
    scope.commit();
    SortHits(result.hits);
    return result;
}

QString RelatedCaption(Source source)
{
    switch (source) {
    case Source::Driver:
        return QStringLiteral("Vozačev izbornik");
    case Source::Company:
        return QStringLiteral("Nova inspekcija");
    case Source::Vehicle:
        return QStringLiteral("Analiza aktivnosti vozila");
    }
    return {};
}

} // namespace search
