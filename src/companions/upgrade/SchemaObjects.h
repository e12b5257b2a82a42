#pragma once
// The code a data file carries (triggers, procedures, functions, views, packages) checked against
// the schema's own before the file is written as its administrator: such code runs as whoever
// writes, so a file someone else controls could otherwise run its own as the administrator.
// "The schema's own" is every definition the db/ scripts compiled into the program give, the
// older schema's and the steps' since included, so that a file of any earlier version passes
// and a new step counts without a list kept by hand: an object passes when a script defines an
// object of its kind and name with the same text (and, for a trigger, on the same table).

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace upgrade {

struct SchemaStep;

// The file's code that is not the schema's own, each as "트리거 NAME", "프로시저 NAME", ...,
// by kind and name. Reads the catalog only. Throws db::DbError.
QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps);
QStringList foreignObjects(db::Database& database);  // of schemaSteps()

// The Korean refusal naming them; notDone ends it ("업그레이드하지 않았습니다.").
QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone);

}  // namespace upgrade
