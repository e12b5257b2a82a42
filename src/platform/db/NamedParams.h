#pragma once
#include <QString>
#include <QStringList>

namespace db {

// SQL with ":name" parameters turned into positional "?" markers. Quoted strings, quoted
// identifiers and comments are copied untouched, so a ':' inside them is not a parameter.
struct ParsedSql {
    QString sql;  // the text with each parameter replaced by '?'
    QStringList
        markers;  // the parameter name of each '?', upper-cased, in order; a name may repeat
};

ParsedSql parseNamedParams(const QString& sql);

}  // namespace db
