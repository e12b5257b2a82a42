/*
 * Records in maechul_sum that statements went out, and supplies the two user messages around
 * printing: the refusal when no form is set and the report of marks that failed.
 */
#include "statements/StatementIssue.h"

#include <QStringList>
#include <algorithm>

#include "common/data/dbmdl.h"
#include "common/window/DealsChanged.h"
#include "platform/db/Rows.h"

namespace statements {

void markIssued(Tdbmdl_f* dm, std::vector<int> headers) {
    headers.erase(std::remove_if(headers.begin(), headers.end(), [](int n) { return n <= 0; }),
                  headers.end());
    // unique drops only neighbouring repeats, so the sort has to come first: {7, 0, 3, 7} ends as
    // {3, 7}.
    std::sort(headers.begin(), headers.end());
    headers.erase(std::unique(headers.begin(), headers.end()), headers.end());
    // With no number left the write is not opened and dealsChanged is not called.
    if (headers.empty()) return;
    dm->retryingWrite([&] {
        dealnotice::dealsChanged(*dm);
        for (int no : headers)
            db::exec(
                *dm->Work_Transaction1,
                QStringLiteral("update maechul_sum set cs_myung = :myungcheck "
                               "where cs_no = :no"),
                {{QStringLiteral("myungcheck"), QStringLiteral("Y")}, {QStringLiteral("no"), no}});
    });
}

bool hasStatementForm(const QString& gaMyunggubun) {
    // Blanks around the setting do not count: " 1 " passes, while "0" and "12" are refused.
    const QString w = gaMyunggubun.trimmed();
    return w == QLatin1String("1") || w == QLatin1String("2");
}

QString noStatementFormMessage() {
    return QStringLiteral(
        "거래명세서 양식이 정해져 있지 않아 출력하지 않았습니다.\n"
        "[거래명세서 설정]에서 양식을 고른 뒤 다시 발급하십시오.");
}

QString unmarkedMessage(const std::vector<int>& headers) {
    QStringList nos;
    for (int n : headers) nos << QString::number(n);
    return QStringLiteral(
               "거래명세서는 출력했으나 다음 거래에 발행 표시를 하지 못했습니다.\n"
               "거래 번호: %1")
        .arg(nos.join(QStringLiteral(", ")));
}

}  // namespace statements
