#pragma once
// Readable failure messages for Qt texts in the analysis tests.
#include <ostream>
#include <QString>
#include <QStringList>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << "{\n";
    for (const QString &text : list)
        *out << "  \"" << text.toStdString() << "\"\n";
    *out << '}';
}
