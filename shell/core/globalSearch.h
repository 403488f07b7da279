#pragma once
// The global search over drivers, vehicles and companies: its three queries, the rows it gives, their order
// and the summary line.
#include <QList>
#include <QString>

class TDataModule1;

namespace search {

enum class Source { Driver, Vehicle, Company };

struct Hit {
    Source source = Source::Driver;
    QString title;  // name, registration or company name
    int kind = 100; // 100 driver, the vehicle's kind, 1000 company
    int id = -1;
    QString subtitle; // address, make and type, or address "|" OIB
    int active = 0;
    // The row as a field line: title||kind||id||subtitle||active.
    QString line() const;
};

struct Result {
    QList<Hit> hits; // sorted
    int drivers = 0, vehicles = 0, companies = 0;
    QString summary() const; // "Pronađeno: 3 stavki (2 vozača, 1 tvrtki)"
};

// Runs the three searches for text (matched by SearchKey) and sorts the rows. Throws fb::Error.
Result Find(TDataModule1 &data, const QString &text);

// Ascending by the whole row in Croatian order (Č after C, Š after S), regardless of case.
void SortHits(QList<Hit> &hits);

// The text as the search compares it: lower case, č ć š ž as c c s z, đ and "dj" as d.
QString SearchKey(const QString &text);
// The subtitle as the list shows it: a company's address and OIB without the "|" between them.
QString ShownSubtitle(const Hit &hit);

// The caption of the menu item that opens what belongs to the row.
QString RelatedCaption(Source source);

} // namespace search
