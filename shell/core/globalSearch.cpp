/*
 * Searches drivers, vehicles and companies for a typed text and gives the rows found as one sorted
 * list with a count per source. Find reads the three tables one after another through a single
 * statement and matches the rows in memory, with both sides folded by SearchKey. Each match
 * becomes a Hit, whose line() then serves as the sort key. The company rows carry address and OIB
 * in one subtitle, which ShownSubtitle takes apart again for display.
 */
#include "shell/core/globalSearch.h"

#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/collation.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <algorithm>
#include <QStringList>

namespace search {

// The field order decides the sort order: SortHits compares these lines, so the title comes first
// and the kind and id only separate equal titles. A driver "Ana" with id 7 in "Split" gives
// "Ana||100||7||Split||1" when active is 1.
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

QString SearchKey(const QString &text)
{
    // Form D splits č into c and a combining mark, which the loop then drops. đ has no such
    // decomposition and needs its own case below; lowering first means Đ is covered too.
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the hook of č, ć, š, ž
        key += c == u'đ' ? QChar(u'd') : c;
    }
    // Runs after the loop so that both spellings meet: "Đurđa" and "Djurdja" each end as "durda".
    return key.replace(QLatin1String("dj"), QLatin1String("d"));
}

QString ShownSubtitle(const Hit &hit)
{
    if (hit.source != Source::Company)
        return hit.subtitle;
    // The last bar is the separator, so a bar inside the address stays in the address. Without a
    // bar the index is -1 and left(-1) gives the whole text. "Ilica 1|123" is shown as "Ilica 1,
    // OIB 123".
    const qsizetype bar = hit.subtitle.lastIndexOf(u'|');
    const QString address = hit.subtitle.left(bar).trimmed();
    const QString oib = bar < 0 ? QString() : hit.subtitle.mid(bar + 1).trimmed();
    if (oib.isEmpty())
        return address;
    return address.isEmpty() ? QStringLiteral("OIB ") + oib : address + QStringLiteral(", OIB ") + oib;
}

void SortHits(QList<Hit> &hits)
{
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit &a, const Hit &b) { return text::lessCroatian(a.line(), b.line()); });
}

namespace {

// A row is a hit when one of its columns holds the typed text, regardless of case and of Croatian letters.
bool anyHolds(const fb::Statement &q, std::initializer_list<int> columns, const QString &key)
{
    // An empty key is contained in every text, so a blank search makes each row a hit.
    for (int column : columns)
        if (SearchKey(q.field(column).asString()).contains(key))
            return true;
    return false;
}

} // namespace

Result Find(TDataModule1 &data, const QString &text)
{
    Result result;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    // The texts are Windows-1250 bytes, which the database compares without folding č to c or Š to š:
    // the rows are matched here.
    const QString key = SearchKey(text.trimmed());
    const QString compactKey = SearchKey(FoldDiacriticsCompact(text.trimmed()));

    q.setSql(QStringLiteral("SELECT cast(100 as smallint),iddj,imeprezime,adresa,coalesce(aktivnoall,0),"
                            "kontakt,vozacka,oib,kartica FROM DJELATNICI"));
    for (q.execute(); !q.eof(); q.next()) {
        // The id (1) and the activity (4) are left out, so a typed number finds a phone, licence
        // or card but not an internal id.
        if (!anyHolds(q, {2, 3, 5, 6, 7, 8}, key))
            continue;
        result.hits.append({Source::Driver, q.field(2).asString(), 100, q.field(1).asInteger(), q.field(3).asString(),
                            q.field(4).asInteger()});
        ++result.drivers;
    }
    q.close();

    // Each column counts as empty when NULL, so one missing value does not hide the vehicle. A plate typed
    // with or without its blanks and dashes finds it either way.
    q.setSql(QStringLiteral("SELECT vrsta,idvoz,markaitip,oznaka,coalesce(aktivnoall,0),"
                            "coalesce(MARKAITIP,'') || coalesce(OZNAKA,'') || coalesce(BRSASIJE,'') || "
                            "coalesce(GARBR,'') FROM VOZILO"));
    for (q.execute(); !q.eof(); q.next()) {
        const QString all = q.field(5).asString();
        // The joined columns have no separator, so a typed text may run from the end of one into
        // the start of the next.
        if (!SearchKey(all).contains(key) && !SearchKey(FoldDiacriticsCompact(all)).contains(compactKey))
            continue;
        result.hits.append({Source::Vehicle, q.field(3).asString(), q.field(0).asInteger(), q.field(1).asInteger(),
                            q.field(2).asString(), q.field(4).asInteger()});
        ++result.vehicles;
    }
    q.close();

    q.setSql(QStringLiteral("SELECT cast(1000 as smallint),IDGR,NAZIV,ADRESA,cast(1 as smallint),OIB FROM GRUPE"));
    for (q.execute(); !q.eof(); q.next()) {
        if (!anyHolds(q, {2, 3, 5}, key))
            continue;
        // The bar is added even when the OIB is empty, as ShownSubtitle splits at the last one.
        // Companies are given 1 as active.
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
