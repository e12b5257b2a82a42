/*
 * Sets the invoiced mark on deal headers through the work transaction of dm, by one of two paths.
 * With a form listening, each header is locked, updated and reported singly, because its stamps
 * must be read on both sides of its own update. Otherwise the updates are grouped.
 */
#include "common/deal/InvoiceMark.h"

#include <QStringList>
#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/window/DealsChanged.h"
#include "platform/db/Rows.h"

namespace deal {

const data::DocumentTables& headerTables() {
    static const data::DocumentTables t{QStringLiteral("maechul_sum"),
                                        QStringLiteral("cs_no"),
                                        {{QStringLiteral("maechul"), QStringLiteral("ch_dno")},
                                         {QStringLiteral("sugum"), QStringLiteral("su_dno")}},
                                        true};
    return t;
}

void markInvoiced(Tdbmdl_f& dm, QList<int> headers) {
    // Sorting must come first, since unique drops only adjacent repeats: 7, 3, 7 becomes 3, 7.
    std::sort(headers.begin(), headers.end());
    headers.erase(std::unique(headers.begin(), headers.end()), headers.end());
    db::Transaction& tr = *dm.Work_Transaction1;
    const data::DocumentTables& t = headerTables();
    // The ledgers show each deal's 계산서 mark.
    if (!headers.isEmpty()) dealnotice::dealsChanged(dm);
    if (data::HandBack::listening()) {
        for (int no : headers) {
            const std::optional<QString> before = data::lockAndStamp(dm, t, no);
            // Without a first stamp there is nothing to compare, so the header is neither updated
            // nor reported.
            if (!before) continue;
            db::exec(tr, QStringLiteral("update maechul_sum set cs_tax = :tax where cs_no = :no"),
                     {{QStringLiteral("tax"), QStringLiteral("Y")}, {QStringLiteral("no"), no}});
            data::HandBack::moved(dm, t.header, no, *before,
                                  data::stampOf(tr, t, no).value_or(QString()));
        }
        return;
    }
    constexpr int kPerStatement = 50;
    // 120 headers go as 50, 50 and 20; an empty list runs no statement, so "in ()" is never sent.
    for (int from = 0; from < headers.size(); from += kPerStatement) {
        QStringList names;
        db::Params p{{QStringLiteral("tax"), QStringLiteral("Y")}};
        for (int i = from; i < headers.size() && i < from + kPerStatement; ++i) {
            // Numbering restarts at no0 in each batch, and placeholder and parameter must share
            // the same index.
            names << QStringLiteral(":no%1").arg(i - from);
            p << db::Param{QStringLiteral("no%1").arg(i - from), headers[i]};
        }
        db::exec(tr,
                 QStringLiteral("update maechul_sum set cs_tax = :tax where cs_no in (%1)")
                     .arg(names.join(QStringLiteral(", "))),
                 p);
    }
}

}  // namespace deal
