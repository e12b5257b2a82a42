/*
 * Builds a database in the older table layout out of a generated data file. It creates the target
 * from the base schema script, drops the foreign keys and switches the triggers off, then copies
 * table by table with an execute block in which the target server itself pulls the rows from the
 * source file. Columns are matched by name between the two catalogues, and a small table of SQL
 * expressions covers the places where the layouts differ. Only after the copy are the triggers
 * switched on again and the generators set, so the order of these steps matters.
 */
#include "OlderData.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include "common/data/DataAccount.h"
#include "common/data/DataFile.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"

namespace benchdata {

namespace {

// One column of a table as the copy needs it: the name, and what decides the filler for a missing
// value.
struct Column {
    QString name;
    bool notNull = false;
    bool text = false;
};

// Reads the catalogue in field order. A column counts as not null if either its own flag or that
// of its domain is set, so flags 0 and 1 add up to 1 and give true. Field types 14 and 37 are
// Firebird's CHAR and VARCHAR. A table the file does not have yields an empty list, which the copy
// loop uses as its test for existence.
QList<Column> columnsOf(db::Transaction& tr, const QString& table) {
    QList<Column> out;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral(
                      "select trim(rf.rdb$field_name) as name, coalesce(rf.rdb$null_flag, 0) + "
                      "coalesce(f.rdb$null_flag, 0) as nn, f.rdb$field_type as t from "
                      "rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
                      "rf.rdb$field_source where rf.rdb$relation_name = :t order by "
                      "rf.rdb$field_position"),
                  {{QStringLiteral("t"), table}}))
        out.append(
            {r.text("name"), r.integer("nn") > 0, r.integer("t") == 14 || r.integer("t") == 37});
    return out;
}

// Where a table's rows come from in the generated file, and the columns that changed.
struct Source {
    // What follows "from" in the select, including any join or where. It must give the main table
    // the alias s, because columns without an expression of their own are read as s.NAME.
    QString from;
    QMap<QString, QString> columns;  // older column -> expression on the source row
};

// Keys are table and column names in capitals, as the catalogue returns them; a key in lower case
// would never be found and its expression would be silently left out. Columns not listed here fall
// back to the column of the same name, or to null.
QMap<QString, Source> sources() {
    QMap<QString, Source> m;
    m[QStringLiteral("ACOUNT")] = {QStringLiteral("acount s"),
                                   {{QStringLiteral("AC_GMCODE"), QStringLiteral("s.ac_code")},
                                    {QStringLiteral("AC_BRCODE"), QStringLiteral("s.ac_ag_no")}}};
    m[QStringLiteral("ACGUEJUNG")] = {QStringLiteral("acguejung s"),
                                      {{QStringLiteral("AG_GUBUN"), QStringLiteral("'1'")}}};
    // The bank rows are the books of type 2. The code loses its first character: a bo_code of X012
    // becomes 012.
    m[QStringLiteral("BANK")] = {
        QStringLiteral("books s where s.bo_type = '2'"),
        {{QStringLiteral("BANK_NO"), QStringLiteral("s.bo_no")},
         {QStringLiteral("BANK_CODE"), QStringLiteral("substring(s.bo_code from 2 for 10)")},
         {QStringLiteral("BANK_NAME"), QStringLiteral("s.bo_name")},
         {QStringLiteral("BANK_GUEJA"), QStringLiteral("''")},
         {QStringLiteral("BANK_WON"), QStringLiteral("s.bo_bgbalance")}}};
    m[QStringLiteral("CARD")] = {
        QStringLiteral("books s where s.bo_type in ('3', '4')"),
        {{QStringLiteral("CA_CODE"), QStringLiteral("substring(s.bo_code from 2 for 10)")},
         {QStringLiteral("CA_NAME"), QStringLiteral("s.bo_name")}}};
    // The left join keeps money rows that have no book. For those b.bo_type is null, so the case
    // falls through to '1' and the bank and card columns become null. A row on a book of type 4
    // gets '4' and the book's name as its card; one on type 2 gets '2' and the book's number.
    m[QStringLiteral("SUGUM")] = {
        QStringLiteral("sugum s left join books b on b.bo_no = s.su_bo_no"),
        {{QStringLiteral("SU_GBCODE_LAST"),
          QStringLiteral("case b.bo_type when '2' then '2' when '3' then '4' when '4' then '4' "
                         "when '5' then '3' when '6' then '3' else '1' end")},
         // The older rows name their item by its code, which the upgrade's numbering keeps.
         {QStringLiteral("SU_GMCODE"),
          QStringLiteral("coalesce((select cast(a.ac_code as integer) from acount a where "
                         "a.ac_no = s.su_gmcode), s.su_gmcode)")},
         {QStringLiteral("SU_BA_NO"), QStringLiteral("iif(b.bo_type = '2', b.bo_no, null)")},
         {QStringLiteral("SU_CARD_CARD"),
          QStringLiteral("iif(b.bo_type in ('3', '4'), b.bo_name, null)")}}};
    return m;
}

// Makes an SQL string literal, doubling the quotes inside. The copy passes a whole select through
// it, so '2' within that select arrives as ''2'' and is turned back when the outer statement is
// parsed.
QString quoted(QString s) {
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

}  // namespace

// Any file already at the target path is deleted. The result holds one line per copied table, the
// same lines that go to progress. An exception midway leaves a partly filled target with its
// triggers still off, since each table is committed separately.
QStringList makeOlderFile(const QString& source, const QString& target,
                          const std::function<void(const QString&)>& progress) {
    QStringList report;
    const auto say = [&](const QString& line) {
        report << line;
        if (progress) progress(line);
    };
    QFile::remove(target);
    const dataaccount::Account account = dataaccount::accountFor(target);
    db::Database::create(target, account.user, account.password);
    db::Database older;
    older.databaseName = target;
    dataaccount::apply(older);
    older.connect();
    for (const QString& path : datafile::schemaScripts())
        if (path.endsWith(QLatin1String("01-base.sql"))) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw db::DbError(QStringLiteral("01-base.sql을 읽을 수 없습니다."));
            db::runScript(older, QString::fromUtf8(f.readAll()));
        }

    db::Database generated;
    generated.databaseName = source;
    dataaccount::apply(generated);
    generated.connect();
    // This transaction serves only to look up the source's columns. The rows themselves come
    // through the external connection opened by the execute block.
    db::Transaction read;
    read.defaultDatabase = &generated;
    read.params = db::Transaction::snapshotReadParams();
    read.startTransaction();

    // The names are all collected and the transaction ended before the first alter statement
    // changes the catalogue they are read from.
    QStringList keys, triggers, tables;
    {
        db::Transaction tr;
        tr.defaultDatabase = &older;
        tr.startTransaction();
        for (const db::Row& r : db::rows(
                 tr,
                 QStringLiteral("select trim(rdb$constraint_name) as c, trim(rdb$relation_name) "
                                "as t from rdb$relation_constraints where rdb$constraint_type "
                                "= 'FOREIGN KEY'")))
            keys << QStringLiteral("alter table %1 drop constraint %2")
                        .arg(r.text("t"), r.text("c"));
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rdb$trigger_name) as n from rdb$triggers where "
                                    "coalesce(rdb$system_flag, 0) = 0")))
            triggers << r.text("n");
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rdb$relation_name) as n from rdb$relations where "
                                    "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                    "order by rdb$relation_id")))
            tables << r.text("n");
        tr.commit();
    }
    // Tables are filled in the order of their relation ids, which need not put parents before
    // children, so the foreign keys have to go first. They are not added again later.
    for (const QString& k : keys) older.executeImmediate(k);
    // The rows keep their own numbers: the key triggers would give new ones.
    for (const QString& t : triggers)
        older.executeImmediate(QStringLiteral("alter trigger %1 inactive").arg(t));

    const QMap<QString, Source> special = sources();
    for (const QString& table : tables) {
        QElapsedTimer timer;
        timer.start();
        db::Transaction tr;
        tr.defaultDatabase = &older;
        tr.startTransaction();
        const QList<Column> columns = columnsOf(tr, table);
        QStringList present;
        for (const Column& c : columnsOf(read, table)) present << c.name;
        // A table without an entry is read from its namesake. With an entry it may come from
        // another table, as CARD does from books.
        const Source src = special.value(table, Source{table.toLower() + QStringLiteral(" s"), {}});
        // A table that the source lacks and that has no entry stays empty and gets no report line.
        if (present.isEmpty() && !special.contains(table)) {
            tr.commit();
            continue;
        }
        QStringList names, exprs, vars, into, values;
        // The five lists grow in step, so position i means the same column in the select, the
        // variables and the insert. Numbered variables typed by the target column spare any
        // mapping of types here.
        for (int i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            QString e = src.columns.value(c.name);
            if (e.isEmpty())
                e = present.contains(c.name) ? QStringLiteral("s.") + c.name
                                             : QStringLiteral("null");
            // The filler also covers columns the source does not have: a number that may not be
            // null becomes coalesce(null, 0), and text gets an empty string.
            if (c.notNull) e = QStringLiteral("coalesce(%1, %2)").arg(e, c.text ? "''" : "0");
            names << c.name;
            exprs << e;
            vars << QStringLiteral("declare variable v%1 type of column %2.%3;")
                        .arg(i)
                        .arg(table, c.name);
            into << QStringLiteral(":v%1").arg(i);
        }
        const QString select =
            QStringLiteral("select %1 from %2").arg(exprs.join(QStringLiteral(", ")), src.from);
        // The multi-argument arg replaces all places in one pass, so a percent sign with a digit
        // inside the select, path or password is not taken for a place marker. The source is
        // opened with the target's user and password, so it must accept that account.
        const QString block =
            QStringLiteral(
                "execute block as\n%1\nbegin\n  for execute statement %2 on external "
                "%3 as user %4 password %5 into %6 do\n    insert into %7 (%8) values "
                "(%6);\nend")
                .arg(vars.join(u'\n'), quoted(select), quoted(source), quoted(account.user),
                     quoted(account.password), into.join(QStringLiteral(", ")), table,
                     names.join(QStringLiteral(", ")));
        db::execRaw(tr, block);
        tr.commit();
        // Counts in a new transaction after the commit, so the number reported is what the target
        // table really holds.
        db::Transaction count;
        count.defaultDatabase = &older;
        count.startTransaction();
        const qint64 n =
            db::scalar<qint64>(count, QStringLiteral("select count(*) from %1").arg(table))
                .value_or(0);
        count.commit();
        say(QStringLiteral("%1 %2 rows %3 s")
                .arg(table, -14)
                .arg(n, 9)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    }
    read.commit();
    generated.close();

    for (const QString& t : triggers)
        older.executeImmediate(QStringLiteral("alter trigger %1 active").arg(t));
    // Each generator past its table's numbers.
    const QList<QPair<QString, QString>> numbered = {
        {"CUSTOMER", "CU_NO"},    {"DAMDANG", "DA_NO"},      {"PR_BUNRYU", "PB_NO"},
        {"PRODUCT", "PR_NO"},     {"PRODUCT_EDIT", "PE_NO"}, {"BANK", "BANK_NO"},
        {"MAECHUL_SUM", "CS_NO"}, {"MAECHUL", "CH_NO"},      {"SUGUM", "SU_NO"},
        {"TEX", "TE_NO"},         {"TEXDETAIL", "DE_NO"},    {"BIL", "BI_NO"},
        {"BILDETAIL", "BD_NO"},   {"ESTIMATE", "ES_NO"},     {"ES_DETAIL", "ED_NO"},
        {"BALJU", "BA_NO"},       {"BA_DETAIL", "BAD_NO"}};
    // Rows were inserted with their own keys while the triggers were off, so the generators have
    // not moved. Each is set from the highest key present, for instance 2000 when CU_NO ends at
    // 2000, and from 0 when the table is empty. A table added to this list needs a generator named
    // ge_ plus the table name.
    for (const auto& [table, key] : numbered) {
        db::Transaction tr;
        tr.defaultDatabase = &older;
        tr.startTransaction();
        const qint64 max =
            db::scalar<qint64>(tr, QStringLiteral("select max(%1) from %2").arg(key, table))
                .value_or(0);
        tr.commit();
        older.executeImmediate(
            QStringLiteral("alter sequence ge_%1 restart with %2").arg(table).arg(max));
    }
    older.close();
    return report;
}

}  // namespace benchdata
