/*
 * Reads and writes the product groups in pr_bunryu. The list and the single read go through
 * List_Transaction1, the code check and the writes through Work_Transaction1. groupOf turns a
 * database row into a ProductGroupRow and groupParams turns one back into bound values, so a new
 * column has to pass through both.
 */
#include "masterdata/ProductGroupStore.h"

#include "common/code/CodeKeys.h"
#include "common/data/NamedRows.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace masterdata {

namespace {

const QString kGroupSelect = QStringLiteral("select pb_no, pb_code, pb_name from pr_bunryu");

// An order key other than these two gives an empty string, so the list still runs, in no promised
// order.
QString groupOrder(const QString& orderBy) {
    if (orderBy == u"코드순") return QStringLiteral(" order by pb_code");
    if (orderBy == u"제품순") return QStringLiteral(" order by pb_name");
    return QString();
}

ProductGroupRow groupOf(const db::Row& r) {
    return {int(r.integer("pb_no")), r.text("pb_code"), r.text("pb_name")};
}

// The limits count bytes, so a text of fewer than 20 characters is cut too when its characters
// take more than one byte each.
db::Params groupParams(const ProductGroupRow& r) {
    return {{QStringLiteral("code"), text::ansiCut(r.code, kGroupCodeBytes)},
            {QStringLiteral("name"), text::ansiCut(r.name, kGroupNameBytes)}};
}

}  // namespace

std::vector<ProductGroupRow> ProductGroupStore::list(const QString& orderBy,
                                                     const std::optional<QString>& find,
                                                     ProductGroupSearch field) const {
    QString sql = kGroupSelect;
    db::Params params;
    // Without a search text the field is ignored and no condition is added.
    if (find) {
        sql += field == ProductGroupSearch::Name
                   ? QStringLiteral(" where pb_name containing :find")
                   : QStringLiteral(" where pb_code containing :find");
        // Bound, not pasted into the SQL, so a quote in it cannot break the statement;
        // "containing" also takes % and _ literally.
        params.append({QStringLiteral("find"), *find});
    }
    std::vector<ProductGroupRow> out;
    for (const db::Row& r : db::rows(*dm_->List_Transaction1, sql + groupOrder(orderBy), params))
        out.push_back(groupOf(r));
    return out;
}

std::optional<ProductGroupRow> ProductGroupStore::read(int no) const {
    auto r =
        db::firstRow(*dm_->List_Transaction1, kGroupSelect + QStringLiteral(" where pb_no = :pbno"),
                     {{QStringLiteral("pbno"), no}});
    if (!r) return std::nullopt;
    return groupOf(*r);
}

// The code is cut exactly as groupParams cuts it, because the stored form is what must be unique:
// a 25-byte code is compared by its first 20 bytes. The query excludes no group, so when an edit
// keeps its code, the group's own row counts as taken.
bool ProductGroupStore::codeTaken(const QString& code) const {
    codekeys::serialiseCheck(*dm_->Work_Transaction1, QStringLiteral("pr_bunryu"));
    return db::firstRow(
               *dm_->Work_Transaction1,
               QStringLiteral("select first 1 pb_code from pr_bunryu where pb_code = :pbcode"),
               {{QStringLiteral("pbcode"), text::ansiCut(code, kGroupCodeBytes)}})
        .has_value();
}

// row.no is not used: the database assigns pb_no and the returning clause brings it back.
int ProductGroupStore::insert(const ProductGroupRow& row) const {
    return int(db::insertReturning(*dm_->Work_Transaction1,
                                   QStringLiteral("insert into pr_bunryu (pb_code, pb_name) "
                                                  "values (:code, :name) returning pb_no"),
                                   groupParams(row))
                   .integer("pb_no"));
}

void ProductGroupStore::update(const ProductGroupRow& row) const {
    db::Params p = groupParams(row);
    p.append({QStringLiteral("no"), row.no});
    db::exec(*dm_->Work_Transaction1,
             QStringLiteral("update pr_bunryu set pb_code = :code, pb_name = :name "
                            "where pb_no = :no"),
             p);
}

void ProductGroupStore::deleteGroup(int no) const {
    dm_->write([&] {
        // The products that name the group, then the group: a product saved meanwhile naming it
        // is let go too, or waits behind the delete and then finds the group gone.
        data::lockForDelete(*dm_, data::Master::ProductGroup, no);
        db::exec(*dm_->Work_Transaction1,
                 QStringLiteral("update product set pr_pb_no = :zerono where pr_pb_no = :no"),
                 {{QStringLiteral("zerono"), 0}, {QStringLiteral("no"), no}});
        db::exec(*dm_->Work_Transaction1, QStringLiteral("delete from pr_bunryu where pb_no = :no"),
                 {{QStringLiteral("no"), no}});
    });
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const data::MasterTable& productGroupTable() {
    static const data::MasterTable t{QStringLiteral("pr_bunryu"),
                                     QStringLiteral("pb_no"),
                                     QStringLiteral("분류"),
                                     QStringLiteral("pb_name"),
                                     {{QStringLiteral("pb_code"), QStringLiteral("코드")},
                                      {QStringLiteral("pb_name"), QStringLiteral("분류명")}}};
    return t;
}

}  // namespace masterdata
