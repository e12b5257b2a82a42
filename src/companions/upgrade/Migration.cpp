#include "companions/upgrade/Migration.h"

#include <ibase.h>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"

namespace upgrade {

namespace {

// Kinds of money rows that settle through a book: collections and payments, income and expenses,
// transfers in and out. Discounts (G, H) never do.
const QString kSettling = QStringLiteral("('E', 'F', 'I', 'J', 'K', 'L')");
const QString kIncoming = QStringLiteral("('E', 'I', 'K')");
const QString kOutgoing = QStringLiteral("('F', 'J', 'L')");

// The statements of 02a-schema70-items.sql: the rename, the two type changes and the item insert
// trigger, in that order.
struct ItemStatements {
    QString rename;
    QStringList types;
    QString trigger;
};

ItemStatements itemStatements(const QList<SchemaStep>& steps) {
    const SchemaStep* step = findStep(steps, QLatin1String(kSchema70Items));
    QStringList sql;
    if (step)
        for (const SchemaStatement& s : step->statements)
            if (s.sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
                sql << s.sql;
    if (sql.size() != 4 || !sql[3].contains(QLatin1String("trigger"), Qt::CaseInsensitive))
        throw db::DbError(QStringLiteral("스키마 파일 %1의 문장이 업그레이드가 기대하는 것과 "
                                         "다릅니다.")
                              .arg(QLatin1String(kSchema70Items)));
    return {sql[0], {sql[1], sql[2]}, sql[3]};
}

// A statement of a script, run as it stands (trigger bodies hold ":variables").
qint64 runSchemaStatements(db::Transaction& tr, const QStringList& sql, const StepGauge& gauge) {
    gauge(0, int(sql.size()));
    for (int i = 0; i < sql.size(); ++i) {
        db::execRaw(tr, sql[i]);
        gauge(i + 1, int(sql.size()));
    }
    return 0;
}

// Runs statements in order, the gauge moving after each; returns the rows they changed.
qint64 runAll(db::Transaction& tr, const QStringList& sql, const StepGauge& gauge) {
    qint64 changed = 0;
    gauge(0, int(sql.size()));
    for (int i = 0; i < sql.size(); ++i) {
        changed += db::exec(tr, sql[i]);
        gauge(i + 1, int(sql.size()));
    }
    return changed;
}

// Item and group codes become numbers and four-character codes: the number is the code read as
// a whole number, the code the last four characters of thirteen zeros and the code, as Zero_Chr
// makes it. Every row is updated by itself in one statement, so codes such as "1" and "0001"
// cannot pull each other's rows; two codes that would become one are refused by name.
qint64 renumber(db::Transaction& tr, const QString& table, const QString& code, const QString& no,
                const QString& what) {
    if (const auto bad = db::scalar<QString>(
            tr, QStringLiteral("select first 1 coalesce(%2, '') from %1 where %2 is null or %2 "
                               "not similar to '[0-9]+' or char_length(trim(leading '0' from %2)) "
                               "> 9")
                    .arg(table, code));
        bad)
        throw db::DbError(QStringLiteral("%1 코드 '%2': 숫자가 아니어서 번호로 바꿀 수 없습니다.\n"
                                         "이전 프로그램에서 코드를 숫자로 고친 뒤 다시 "
                                         "시작하십시오.")
                              .arg(what, *bad));
    if (const auto twice = db::firstRow(
            tr, QStringLiteral("select list(%2, ', ') as codes, k from (select %2, right("
                               "'0000000000000' || %2, 4) as k from %1) group by k having "
                               "count(*) > 1")
                    .arg(table, code)))
        throw db::DbError(QStringLiteral("%1 코드 %2: 모두 네 자리 코드 %3 바뀌어 "
                                         "겹칩니다.\n이전 프로그램에서 한 코드를 바꾼 뒤 다시 "
                                         "시작하십시오.")
                              .arg(what, twice->text("codes"),
                                   text::withParticle(twice->text("k"), text::Particle::Toward)));
    return db::exec(tr, QStringLiteral("update %1 set %3 = cast(%2 as integer), %2 = "
                                       "right('0000000000000' || %2, 4)")
                            .arg(table, code, no));
}

struct Book {
    QString code;
    QString name;
    QString type;
    double balance = 0;
};

// Inserts a book and marks the settlements of condition (a where clause, with its own
// parameters) with it. Returns the settlements marked.
qint64 makeBook(db::Transaction& tr, const Book& book, const QString& condition,
                db::Params params = {}) {
    const qint64 no =
        db::insertReturning(tr,
                            QStringLiteral("insert into books (bo_code, bo_name, bo_type, "
                                           "bo_bgbalance, bo_prbalance, bo_memo) values (:code, "
                                           ":name, :botype, :bgbalance, :prbalance, :memo) "
                                           "returning bo_no"),
                            {{QStringLiteral("code"), book.code},
                             {QStringLiteral("name"), book.name},
                             {QStringLiteral("botype"), book.type},
                             {QStringLiteral("bgbalance"), book.balance},
                             {QStringLiteral("prbalance"), book.balance},
                             {QStringLiteral("memo"), QStringLiteral("")}})
            .integer("bo_no");
    params << db::Param{QStringLiteral("mark"), -no}
           << db::Param{QStringLiteral("bocode"), book.code}
           << db::Param{QStringLiteral("boname"), book.name};
    return db::exec(tr,
                    QStringLiteral("update sugum set su_bo_no = :mark, su_bocode = :bocode, "
                                   "su_boname = :boname ") +
                        condition,
                    params);
}

// A book and the settlements it takes: condition is a where clause with its own parameters.
struct BookOf {
    Book book;
    QString condition;
    db::Params params = {};
};

// Makes the books in turn, the gauge counting them. Returns the settlements marked.
qint64 makeBooks(db::Transaction& tr, const std::vector<BookOf>& books, const StepGauge& gauge) {
    const int count = int(books.size());
    qint64 n = 0;
    gauge(0, count);
    for (int i = 0; i < count; ++i) {
        n += makeBook(tr, books[i].book, books[i].condition, books[i].params);
        gauge(i + 1, count);
    }
    return n;
}

// ---- block 4

// The copies of a master's code and name on a slip table: the slip's number column, the master
// table, its number column, and pairs of the master's column and the slip's copy of it.
struct SlipCopy {
    const char* number;
    const char* master;
    const char* key;
    std::vector<std::pair<const char*, const char*>> columns;
};

// One slip table's new values: the copies of its masters and the new columns' defaults.
struct SlipTable {
    const char* table;
    std::vector<SlipCopy> copies;
    const char* defaults = nullptr;  // "a = 'N', b = 'N'", or none
};

// Rewrites each row of a slip table once, in one pass in its stored order: each copy set from
// its master where the master is found (a slip whose master is gone keeps its copy), and the
// defaults. Setting the copies and the defaults by separate statements rewrote every row up to
// three times, and every later step stepped over each old version. Returns the rows given the
// defaults (0 without any) and, per copy, the rows whose master was found: what each of those
// statements changed.
std::vector<qint64> rewriteSlipTable(db::Transaction& tr, const SlipTable& t) {
    const int n = int(t.copies.size());
    QStringList declare, select, into, find, sets, found, counts;
    QStringList returns{QStringLiteral("defaulted bigint")}, zero{QStringLiteral("defaulted = 0;")};
    for (int i = 0; i < n; ++i) {
        const SlipCopy& c = t.copies[size_t(i)];
        declare << QStringLiteral("declare variable k%1 type of column %2.%3;")
                       .arg(i)
                       .arg(QLatin1String(t.table), QLatin1String(c.number))
                << QStringLiteral("declare variable f%1 smallint;").arg(i);
        select << QLatin1String(c.number);
        into << QStringLiteral(":k%1").arg(i);
        QStringList values, targets;
        for (size_t j = 0; j < c.columns.size(); ++j) {
            declare << QStringLiteral("declare variable v%1_%2 type of column %3.%4;")
                           .arg(i)
                           .arg(j)
                           .arg(QLatin1String(c.master), QLatin1String(c.columns[j].first));
            values << QLatin1String(c.columns[j].first);
            targets << QStringLiteral(":v%1_%2").arg(i).arg(j);
            sets << QStringLiteral("%1 = iif(:f%2 = 1, :v%2_%3, %1)")
                        .arg(QLatin1String(c.columns[j].second))
                        .arg(i)
                        .arg(j);
        }
        find << QStringLiteral(
                    "    f%1 = 0;\n    select 1, %2 from %3 where %4 = :k%1 into :f%1, %5;")
                    .arg(i)
                    .arg(values.join(QStringLiteral(", ")), QLatin1String(c.master),
                         QLatin1String(c.key), targets.join(QStringLiteral(", ")));
        found << QStringLiteral("(f%1 = 1)").arg(i);
        counts << QStringLiteral("    found%1 = found%1 + f%1;").arg(i);
        returns << QStringLiteral("found%1 bigint").arg(i);
        zero << QStringLiteral("found%1 = 0;").arg(i);
    }
    if (t.defaults) sets << QLatin1String(t.defaults);
    // With defaults every row is rewritten; else only a row with a master found.
    const QString rewrite =
        t.defaults ? QStringLiteral("1 = 1") : found.join(QStringLiteral(" or "));
    const QString defaulted =
        t.defaults ? QStringLiteral("    defaulted = defaulted + 1;\n") : QString();
    db::Query q;
    q.database = tr.database();
    q.transaction = &tr;
    q.setRawSql(QStringLiteral("execute block returns (%1) as\n%2\nbegin\n  %3\n"
                               "  for select %4 from %5 into %6 as cursor c do\n  begin\n%7\n"
                               "    if (%8) then\n      update %5 set %9 where current of c;\n"
                               "%10%11\n  end\n  suspend;\nend")
                    .arg(returns.join(QStringLiteral(", ")), declare.join(u'\n'), zero.join(u' '),
                         select.join(QStringLiteral(", ")), QLatin1String(t.table),
                         into.join(QStringLiteral(", ")), find.join(u'\n'), rewrite,
                         sets.join(QStringLiteral(", ")))
                    .arg(defaulted, counts.join(u'\n')));
    q.execSql();
    std::vector<qint64> out;
    for (int i = 0; i <= n; ++i) out.push_back(q.isEmpty() ? 0 : q.field(i).asInt64());
    return out;
}

// The rows the three steps of the slips' new values changed, for the log: counted as each of
// their statements counted them when each rewrote the slips on its own.
struct SlipCounts {
    qint64 defaults = 0, customers = 0, employees = 0;
};

// The slips' copies of their customer's and employee's code and name, and the headers' new
// columns, each slip table rewritten once.
SlipCounts rewriteSlips(db::Transaction& tr, const StepGauge& gauge) {
    const auto customer = [](const char* number, const char* code, const char* nick) {
        return SlipCopy{number, "customer", "cu_no", {{"cu_code", code}, {"cu_nick", nick}}};
    };
    const auto employee = [](const char* number, const char* code, const char* name) {
        return SlipCopy{number, "damdang", "da_no", {{"da_code", code}, {"da_name", name}}};
    };
    const SlipTable tables[] = {
        {"maechul_sum",
         {customer("cs_cu_no", "cs_cucode", "cs_cunick"),
          employee("cs_da_no", "cs_dacode", "cs_daname")},
         "cs_myung = 'N', cs_tax = 'N'"},
        {"maechul",
         {customer("ch_cu_no", "ch_cucode", "ch_cunick"),
          employee("ch_da_no", "ch_dacode", "ch_daname")}},
        {"sugum",
         {customer("su_cu_no", "su_cucode", "su_cunick"),
          employee("su_da_no", "su_dacode", "su_daname")}},
    };
    SlipCounts counts;
    const int steps = int(std::size(tables));
    gauge(0, steps);
    for (int i = 0; i < steps; ++i) {
        const std::vector<qint64> n = rewriteSlipTable(tr, tables[i]);
        counts.defaults += n[0];
        counts.customers += n[1];
        counts.employees += n[2];
        gauge(i + 1, steps);
    }
    return counts;
}

// The new columns' defaults on the masters and invoices; the headers get theirs with their copies.
qint64 fillNewColumnDefaults(db::Transaction& tr, const StepGauge& gauge) {
    return runAll(tr,
                  {QStringLiteral("update customer set cu_bo_no = 0"),
                   QStringLiteral("update tex set te_money = 0, te_moneycheck = 0, te_bill = 0, "
                                  "te_uncollect = 0, te_method = 'P'"),
                   QStringLiteral("update bil set bi_money = 0, bi_moneycheck = 0, bi_bill = 0, "
                                  "bi_uncollect = 0, bi_method = 'P'"),
                   // Every employee becomes an approved user who may sign in.
                   QStringLiteral("update damdang set da_belong = 'H', da_permission = 'Y'")},
                  gauge);
}

// The copies of a master's code and name on the rows that carry its number, one statement per
// table.
QStringList copyInto(const QString& master, const QString& key, const QStringList& values,
                     const QList<QStringList>& targets) {
    QStringList sql;
    for (const QStringList& t : targets) {
        // t: table, its number column, then the copy columns in the order of values
        QStringList sets;
        for (int i = 0; i < values.size(); ++i)
            sets << QStringLiteral("%1 = m.%2").arg(t[2 + i], values[i]);
        sql << QStringLiteral(
                   "merge into %1 t using %2 m on t.%3 = m.%4 when matched then "
                   "update set %5")
                   .arg(t[0], master, t[1], key, sets.join(QStringLiteral(", ")));
    }
    return sql;
}

qint64 setBasePrices(db::Transaction& tr, const StepGauge& gauge) {
    return runAll(tr, {QStringLiteral("update product set pr_baseprice = pr_inprice")}, gauge);
}

qint64 copyProductIntoAdjustments(db::Transaction& tr, const StepGauge& gauge) {
    return runAll(tr,
                  copyInto(QStringLiteral("product"), QStringLiteral("pr_no"),
                           {QStringLiteral("pr_code"), QStringLiteral("pr_pummyung"),
                            QStringLiteral("pr_gukuk"), QStringLiteral("pr_danwi")},
                           {{"product_edit", "pe_pr_no", "pe_pr_code", "pe_pr_pummyung",
                             "pe_pr_gukuk", "pe_pr_danwi"}}),
                  gauge);
}

qint64 createCashBook(db::Transaction& tr, const StepGauge& gauge) {
    return makeBooks(tr,
                     {{{QStringLiteral("a001"), QStringLiteral("현금출납부"), "1"},
                       QStringLiteral("where (su_gbcode_first in %1) and "
                                      "(su_gbcode_last = '1')")
                           .arg(kSettling)}},
                     gauge);
}

qint64 createBankBooks(db::Transaction& tr, const StepGauge& gauge) {
    const db::Rows banks = db::rows(
        tr, QStringLiteral("select bank_no, bank_code, bank_name, bank_gueja, bank_won from bank "
                           "order by bank_no"));
    if (banks.empty())
        return makeBooks(tr,
                         {{{QStringLiteral("b001"), QStringLiteral("통장"), "2"},
                           QStringLiteral("where (su_gbcode_first in %1) and "
                                          "(su_gbcode_last = '2')")
                               .arg(kSettling)}},
                         gauge);
    std::vector<BookOf> books;
    for (const db::Row& b : banks) {
        const Book book{QStringLiteral("b") + b.text("bank_code"),
                        text::ansiCut(b.text("bank_name") + b.text("bank_gueja"), 30), "2",
                        b.number("bank_won")};
        books.push_back({book,
                         QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '2') "
                                        "and (su_ba_no = :ba_no)")
                             .arg(kSettling),
                         {{QStringLiteral("ba_no"), b.integer("bank_no")}}});
    }
    return makeBooks(tr, books, gauge);
}

qint64 createNoteBooks(db::Transaction& tr, const StepGauge& gauge) {
    return makeBooks(tr,
                     {{{QStringLiteral("d001"), QStringLiteral("받을어음"), "5"},
                       QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '3')")
                           .arg(kIncoming)},
                      {{QStringLiteral("d002"), QStringLiteral("지불어음"), "6"},
                       QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '3')")
                           .arg(kOutgoing)}},
                     gauge);
}

qint64 createCardBooks(db::Transaction& tr, const StepGauge& gauge) {
    const db::Rows cards =
        db::rows(tr, QStringLiteral("select ca_code, ca_name from card order by ca_code"));
    if (cards.empty())
        return makeBooks(
            tr,
            {{{QStringLiteral("c001"), QStringLiteral("카드매출"), "3"},
              QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '4')")
                  .arg(kIncoming)},
             {{QStringLiteral("c002"), QStringLiteral("신용카드"), "4"},
              QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '4')")
                  .arg(kOutgoing)}},
            gauge);
    std::vector<BookOf> books;
    for (const db::Row& c : cards)
        // Card settlements of both directions go to the card's one book of type "3", matched by
        // the card's whole name.
        books.push_back(
            {{QStringLiteral("c") + c.text("ca_code"), text::ansiCut(c.text("ca_name"), 30), "3"},
             QStringLiteral("where (su_gbcode_last = '4') and (su_card_card = :card)"),
             {{QStringLiteral("card"), c.value("ca_name")}}});
    return makeBooks(tr, books, gauge);
}

// ---- block 5

qint64 restartItemGenerator(db::Transaction& tr, const StepGauge&) {
    const qint64 max =
        db::scalar<qint64>(tr, QStringLiteral("select max(ac_no) from acount")).value_or(0);
    db::execRaw(tr, QStringLiteral("alter sequence ge_acount restart with %1").arg(max));
    return 0;
}

qint64 createUnknownBankBook(db::Transaction& tr, const StepGauge& gauge) {
    // Only settlements: a discount row names no means that a book could hold.
    const QString missing = QStringLiteral(
                                "where (su_gbcode_first in %1) and (su_gbcode_last = '2') and "
                                "(su_bo_no is null)")
                                .arg(kSettling);
    if (!db::firstRow(tr, QStringLiteral("select first 1 su_no from sugum ") + missing)) return 0;
    return makeBooks(
        tr, {{{QStringLiteral("b9b9"), QStringLiteral("통장(알수없음)"), "2"}, missing}}, gauge);
}

qint64 createUnknownCardBooks(db::Transaction& tr, const StepGauge& gauge) {
    if (!db::firstRow(tr, QStringLiteral("select first 1 su_no from sugum where (su_gbcode_last "
                                         "= '4') and (su_bo_no is null)")))
        return 0;
    return makeBooks(
        tr,
        {{{QStringLiteral("c9c9"), QStringLiteral("카드매출(알수없음)"), "3"},
          QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '4') "
                         "and (su_bo_no is null)")
              .arg(kIncoming)},
         {{QStringLiteral("c7c7"), QStringLiteral("신용카드(알수없음)"), "4"},
          QStringLiteral("where (su_gbcode_first in %1) and (su_gbcode_last = '4') and "
                         "(su_bo_no is null)")
              .arg(kOutgoing)}},
        gauge);
}

qint64 setTransferKeys(db::Transaction& tr, const StepGauge& gauge) {
    return runAll(tr,
                  {QStringLiteral("update sugum set su_skey = su_no where (su_gbcode_first in "
                                  "('I', 'J')) and (su_skey is null)")},
                  gauge);
}

// ---- blocks 6 and 7

// Each marked settlement goes onto the book its mark names; the balance triggers add its amount.
qint64 linkSettlementsToBooks(db::Transaction& tr, const StepGauge& gauge) {
    return runAll(tr, {QStringLiteral("update sugum set su_bo_no = -su_bo_no where su_bo_no < 0")},
                  gauge);
}

// The first two transfer rows of a key (by row number) each name the other's book as their
// other book; a key of one row names its own book. Rows after the second keep none.
qint64 linkTransferCounterBooks(db::Transaction& tr, const StepGauge& gauge) {
    const QString ranked = QStringLiteral(
        "select su_no, su_skey, su_bo_no, su_bocode, su_boname, row_number() over "
        "(partition by su_skey order by su_no) as rn, count(*) over (partition by "
        "su_skey) as n from sugum where su_gbcode_first in ('K', 'L') and su_skey "
        "is not null");
    return runAll(
        tr,
        {QStringLiteral(
             "merge into sugum s using (select p.su_no, coalesce(q.su_bo_no, 0) as lbo_no, "
             "q.su_bocode as lbocode, q.su_boname as lboname, coalesce(b.bo_type, '') as lbotype "
             "from (%1) p join (%1) q on q.su_skey = p.su_skey and q.rn = case when p.rn = 2 then "
             "1 when p.n >= 2 then 2 else 1 end left join books b on b.bo_no = q.su_bo_no where "
             "p.rn <= 2) t on s.su_no = t.su_no when matched then update set su_lbo_no = "
             "t.lbo_no, su_lbocode = t.lbocode, su_lboname = t.lboname, su_lbotype = t.lbotype")
             .arg(ranked)},
        gauge);
}

}  // namespace

QByteArray bulkWriteParams() {
    const char items[] = {char(isc_tpb_write), char(isc_tpb_concurrency), char(isc_tpb_wait),
                          char(isc_tpb_no_auto_undo)};
    return QByteArray(items, sizeof items);
}

QList<MigrationBlock> migrationBlocks(const QList<SchemaStep>& steps) {
    const ItemStatements items = itemStatements(steps);
    const auto slips = std::make_shared<SlipCounts>();
    const auto step = [](const char* name, const char* label, auto fn) {
        return MigrationStep{QLatin1String(name), QString::fromUtf8(label), fn};
    };
    return {
        {2,
         {step("RenameItemColumns", "계정과목 열 이름 바꾸기",
               [items](db::Transaction& tr, const StepGauge& g) {
                   return runSchemaStatements(tr, {items.rename}, g);
               })}},
        {3,
         {step("ChangeCodeTypes", "계정과목 코드 형식 바꾸기",
               [items](db::Transaction& tr, const StepGauge& g) {
                   return runSchemaStatements(tr, items.types, g);
               })}},
        {4,
         {step("FillNewColumnDefaults", "새 항목의 기본값",
               [slips](db::Transaction& tr, const StepGauge& g) {
                   // The slip tables are rewritten here, once each, for all three steps.
                   *slips = rewriteSlips(tr, g);
                   return fillNewColumnDefaults(tr, g) + slips->defaults;
               }),
          step("CopyCustomerIntoSlips", "거래처 코드와 상호 복사",
               [slips](db::Transaction&, const StepGauge& g) {
                   g(1, 1);
                   return slips->customers;
               }),
          step("CopyEmployeeIntoSlips", "담당자 코드와 이름 복사",
               [slips](db::Transaction&, const StepGauge& g) {
                   g(1, 1);
                   return slips->employees;
               }),
          step("SetBasePrices", "품목 기초 단가", setBasePrices),
          step("CopyProductIntoAdjustments", "재고 조정에 품목 복사", copyProductIntoAdjustments),
          step("RenumberItems", "계정과목 번호 매기기",
               [items](db::Transaction& tr, const StepGauge& g) {
                   g(0, 2);
                   const qint64 n =
                       renumber(tr, QStringLiteral("acount"), QStringLiteral("ac_code"),
                                QStringLiteral("ac_no"), QStringLiteral("계정과목"));
                   g(1, 2);
                   // The item insert trigger numbers items through ac_no from now on.
                   db::execRaw(tr, items.trigger);
                   g(2, 2);
                   return n;
               }),
          step("RenumberItemGroups", "계정 분류 번호 매기기",
               [](db::Transaction& tr, const StepGauge& g) {
                   g(0, 1);
                   const qint64 n =
                       renumber(tr, QStringLiteral("acguejung"), QStringLiteral("ag_code"),
                                QStringLiteral("ag_no"), QStringLiteral("계정 분류"));
                   g(1, 1);
                   return n;
               }),
          step("CreateCashBook", "현금출납부 만들기", createCashBook),
          step("CreateBankBooks", "통장 장부 만들기", createBankBooks),
          step("CreateNoteBooks", "어음 장부 만들기", createNoteBooks),
          step("CreateCardBooks", "카드 장부 만들기", createCardBooks)}},
        {5,
         {step("RestartItemGenerator", "계정과목 번호 다시 시작", restartItemGenerator),
          step("CreateUnknownBankBook", "알 수 없는 통장 장부", createUnknownBankBook),
          step("CreateUnknownCardBooks", "알 수 없는 카드 장부", createUnknownCardBooks),
          step("SetTransferKeys", "수입·지출의 짝 번호", setTransferKeys)}},
        {6, {step("LinkSettlementsToBooks", "수금·지급을 장부에 연결", linkSettlementsToBooks)}},
        {7, {step("LinkTransferCounterBooks", "이체의 상대 장부 연결", linkTransferCounterBooks)}},
    };
}

QStringList switchOffUpdateTriggers(db::Database& database) {
    QStringList names;
    {
        db::Transaction tr;
        tr.defaultDatabase = &database;
        tr.params = db::Transaction::snapshotReadParams();
        tr.startTransaction();
        // Trigger types 3 and 4: before and after update, and nothing else.
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select trim(rdb$trigger_name) as name from rdb$triggers "
                                         "where coalesce(rdb$system_flag, 0) = 0 and "
                                         "coalesce(rdb$trigger_inactive, 0) = 0 and "
                                         "rdb$relation_name is not null and rdb$trigger_type in "
                                         "(3, 4) order by 1")))
            names << r.text("name");
        tr.commit();
    }
    for (const QString& n : names)
        database.executeImmediate(QStringLiteral("alter trigger %1 inactive").arg(n));
    return names;
}

void switchOnTriggers(db::Database& database, const QStringList& names) {
    for (const QString& n : names)
        database.executeImmediate(QStringLiteral("alter trigger %1 active").arg(n));
}

namespace {

const char* const kCustomerRule = "coalesce(cu_won, 0) + customer_movements(cu_no)";
const char* const kProductRule = "coalesce(pr_su, 0) + product_movements(pr_no)";
const char* const kBookRule =
    "coalesce(bo_bgbalance, 0) + coalesce((select sum(book_move_sign(s.su_gbcode_first) * "
    "coalesce(s.su_won, 0)) from sugum s where s.su_bo_no = books.bo_no), 0)";

}  // namespace

namespace {

// Sets column of every row of table to rule where it differs, the rule worked out once per row
// (an update whose condition compares with the rule would work it out twice, and on a ten-year
// file each time sums every deal line). Returns the rows changed.
qint64 recountColumn(db::Transaction& tr, const char* table, const char* column, const char* rule) {
    db::Query q;
    q.database = tr.database();
    q.transaction = &tr;
    q.setRawSql(
        QStringLiteral(
            "execute block returns (changed bigint) as\n"
            "declare variable old_value double precision;\n"
            "declare variable new_value double precision;\n"
            "begin\n"
            "  changed = 0;\n"
            "  for select %2, %3 as recounted from %1 into :old_value, :new_value as cursor c do\n"
            "    if (old_value is distinct from new_value) then\n"
            "    begin\n"
            "      update %1 set %2 = :new_value where current of c;\n"
            "      changed = changed + 1;\n"
            "    end\n"
            "  suspend;\n"
            "end")
            .arg(QLatin1String(table), QLatin1String(column), QLatin1String(rule)));
    q.execSql();
    return q.isEmpty() ? 0 : q.field(0).asInt64();
}

}  // namespace

PresentValues recountPresentValues(db::Transaction& tr) {
    return {recountColumn(tr, "customer", "cu_nowwon", kCustomerRule),
            recountColumn(tr, "product", "pr_nowsu", kProductRule),
            recountColumn(tr, "books", "bo_prbalance", kBookRule)};
}

PresentValues presentValueMismatches(db::Transaction& tr) {
    const auto count = [&](const char* table, const char* column, const char* rule) {
        return db::scalar<qint64>(
                   tr, QStringLiteral("select count(*) from %1 where %2 is "
                                      "distinct from %3")
                           .arg(QLatin1String(table), QLatin1String(column), QLatin1String(rule)))
            .value_or(0);
    };
    return {count("customer", "cu_nowwon", kCustomerRule),
            count("product", "pr_nowsu", kProductRule), count("books", "bo_prbalance", kBookRule)};
}

qint64 entriesWithoutItem(db::Transaction& tr) {
    return db::scalar<qint64>(tr, QStringLiteral("select count(*) from sugum s where "
                                                 "s.su_gbcode_first in ('I', 'J') and not exists "
                                                 "(select 1 from acount a where a.ac_no = "
                                                 "s.su_gmcode)"))
        .value_or(0);
}

void restartEntryKeys(db::Transaction& tr) {
    const qint64 max =
        db::scalar<qint64>(tr, QStringLiteral("select max(su_skey) from sugum")).value_or(0);
    const qint64 now = db::scalar<qint64>(tr, QStringLiteral("select gen_id(ge_sugum_skey, 0) "
                                                             "from rdb$database"))
                           .value_or(0);
    if (max > now)
        db::execRaw(tr, QStringLiteral("alter sequence ge_sugum_skey restart with %1").arg(max));
}

}  // namespace upgrade
