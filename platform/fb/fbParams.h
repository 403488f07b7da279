#pragma once
// Named parameters (":NAME") of an SQL text mapped to Firebird's positional "?".
#include <QString>
#include <QStringList>

namespace fb {

struct ParsedSql {
    QString sql;       // the text with every parameter replaced by "?"
    QStringList names; // upper-case name of each "?" in order; a name repeats where the text repeats it
};

// Finds ":NAME" (letters, digits, "_" and "$"; or a double-quoted name ":\"Name\"", kept as written) outside
// '...' and "..." literals, "--" and "/* */" comments; "::" stays as it is.
ParsedSql parseNamedParams(const QString &sql);

} // namespace fb
