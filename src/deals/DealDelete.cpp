/*
 * Deletes one deal header by number and, when exactly two headers shared its group key, clears
 * that key from the header left behind and from the goods lines and money rows. The key and the
 * size of the group are read before the delete, since the row about to go is needed for both.
 * Everything happens inside the one dm.write callback, which fills the outcome that deleteHeader()
 * returns.
 */
#include "deals/DealDelete.h"

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace deals {

DeleteOutcome deleteHeader(Tdbmdl_f& dm, int cs_no) {
    DeleteOutcome out;
    dm.write([&] {
        db::Transaction& tr = *dm.Work_Transaction1;
        const db::Params no{{QStringLiteral("no"), cs_no}};
        const auto header =
            db::firstRow(tr,
                         QStringLiteral("select cs_no, cs_date, cs_gbcode_first, cs_memo, cs_maech "
                                        "from maechul_sum where cs_no = :no"),
                         no);
        if (!header) return;
        const QString key = header->text("cs_maech").trimmed();
        qint64 members = 0;
        if (!key.isEmpty())
            members = db::scalar<qint64>(tr,
                                         QStringLiteral("select count(*) from maechul_sum "
                                                        "where cs_maech = :maech"),
                                         {{QStringLiteral("maech"), key}})
                          .value_or(0);
        out.deleted =
            db::exec(tr, QStringLiteral("delete from maechul_sum where cs_no = :no"), no) > 0;
        // The count was taken with this header still in it, so 2 means one header is left alone.
        // With 3, two remain and keep their common key.
        if (key.isEmpty() || members != 2) return;
        const db::Params keys{{QStringLiteral("out_maech"), QString()},
                              {QStringLiteral("in_maech"), key}};
        db::exec(tr,
                 QStringLiteral("update maechul_sum set cs_maech = :out_maech "
                                "where cs_maech = :in_maech"),
                 keys);
        db::exec(tr,
                 QStringLiteral("update maechul set ch_maech = :out_maech "
                                "where ch_maech = :in_maech"),
                 keys);
        db::exec(tr,
                 QStringLiteral("update sugum set su_maech = :out_maech "
                                "where su_maech = :in_maech"),
                 keys);
        out.dissolved = true;
    });
    return out;
}

}  // namespace deals
