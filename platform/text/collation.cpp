/*
 * Compares and sorts texts by one set of collator rules: Croatian, letter case ignored, numbers by
 * value ("2" before "10"). A tie is settled by code units, so the result is 0 only for identical
 * texts.
 */
#include "platform/text/collation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace text {

namespace {

const QCollator &croatian()
{
    // Each thread builds its own collator at its first comparison and keeps it.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Croatian, QLocale::Croatia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

} // namespace

int compareCroatian(const QString &a, const QString &b)
{
    const int order = croatian().compare(a, b);
    // Texts equal apart from case still get one fixed order.
    return order != 0 ? order : QString::compare(a, b);
}

void sortCroatian(QStringList &texts) { std::stable_sort(texts.begin(), texts.end(), lessCroatian); }

} // namespace text
