#pragma once
// The analysis log as the tests compare it.
#include <QRegularExpression>
#include <QStringList>

namespace analysis::testlog {

// Log lines without the leading wall-clock time ("hh:mm:ss"), which changes from run to run.
inline QStringList withoutTime(const QStringList &log)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d(?=[\\t\\x08])"));
    QStringList lines;
    for (QString line : log)
        lines.append(line.remove(time));
    return lines;
}

} // namespace analysis::testlog
