#pragma once
// Alphabetical order as Croatian readers expect it: č and ć after c, dž and đ after d, lj, nj, š after s,
// ž after z; letter case aside, numbers inside names by their value. Texts are stored as Windows-1250
// bytes, whose order puts "Čakovec" after "Zagreb": lists of names are sorted here instead.
#include <QString>
#include <QStringList>

namespace text {

int compareCroatian(const QString &a, const QString &b);
inline bool lessCroatian(const QString &a, const QString &b) { return compareCroatian(a, b) < 0; }
// Stable: equal names keep the order they came in.
void sortCroatian(QStringList &texts);

} // namespace text
