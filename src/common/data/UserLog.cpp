/*
 * Adds an event row to table log in two steps on the write transaction: a select on damdang for
 * the employee's code and name, then an insert that stores copies of both.
 */
#include "common/data/UserLog.h"

#include "common/data/dbmdl.h"

namespace userlog {

Stamp stamp(const QDateTime& now) {
    return {now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss"))};
}

void insertRow(Tdbmdl_f* dm, int daNo, const QString& gubun, const QDateTime& now) {
    const Stamp s = stamp(now);
    // Read inside the write transaction, so that a row the same action just wrote is seen.
    db::Query* c = dm->Max_Query1;
    // Max_Query1 and Ins_Query1 are shared through the data module, so a caller still reading a
    // result from either loses it here.
    c->close();
    c->clearSql();
    c->addSql(QStringLiteral("select da_code, da_name from damdang"));
    c->addSql(QStringLiteral("where da_no = :dano"));
    c->bind(QStringLiteral("dano"), daNo);
    c->open();
    // With no damdang row for daNo, code and name stay null strings and the log row is still
    // inserted.
    const QString code =
        c->isEmpty() ? QString() : c->fieldByName(QStringLiteral("da_code")).asString();
    const QString name =
        c->isEmpty() ? QString() : c->fieldByName(QStringLiteral("da_name")).asString();
    c->close();
    db::Query* q = dm->Ins_Query1;
    q->close();
    q->clearSql();
    q->addSql(QStringLiteral("insert into log"));
    q->addSql(QStringLiteral("(log_date, log_time, log_da_code, log_da_name, log_gubun)"));
    q->addSql(QStringLiteral("values"));
    q->addSql(QStringLiteral("(:date, :time, :da_code, :da_name, :gubun)"));
    q->bind(QStringLiteral("date"), s.date);
    q->bind(QStringLiteral("time"), s.time);
    q->bind(QStringLiteral("da_code"), code);
    q->bind(QStringLiteral("da_name"), name);
    q->bind(QStringLiteral("gubun"), gubun);
    q->execSql();
}

void write(Tdbmdl_f* dm, int daNo, const QString& gubun, const QDateTime& now) {
    // Inside an outer write() this joins that action, so the row commits or rolls back with it; a
    // lock conflict is thrown, not retried.
    dm->write([&] { insertRow(dm, daNo, gubun, now); });
}

}  // namespace userlog
