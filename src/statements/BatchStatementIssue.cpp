/*
 * Reads the goods headers of a date range, words their count and sum, and issues one statement per
 * chosen header through statement::printStatement. The caller keeps the vector that load returns,
 * flips chosen in it, and hands the same vector to the text helpers and to issue, so the texts and
 * the loop judge the same flags. issue works on that vector by reference, which is how a choice
 * changed from within a callback reaches later rows. The callbacks must leave the vector's length
 * alone, because the row is read again by index after stop returns.
 */
#include "statements/BatchStatementIssue.h"

#include <QLocale>

#include "common/code/CodeWords.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/StatementPrinter.h"
#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"
#include "statements/StatementIssue.h"

namespace statements {

namespace {
// The English locale pins the comma grouping whatever the machine is set to; no decimals are
// shown, so 1234567.0 gives "1,234,567".
QString thousands(double v) {
    return QLocale(QLocale::English).toString(v, 'f', 0);
}
QString thousands(int v) {
    return QLocale(QLocale::English).toString(v);
}
}  // namespace

QString batchKindText(QChar kind) {
    switch (kind.unicode()) {
        case u'A':
            return QStringLiteral("매출");
        case u'B':
            return QStringLiteral("매입");
        case u'C':
            return QStringLiteral("반출");
        case u'D':
            return QStringLiteral("반입");
        // Also reached by the null QChar that load stores for a header without a kind.
        default:
            return QString();
    }
}

std::vector<BatchRow> BatchStatementIssue::load(const QString& start, const QString& end,
                                                BatchKinds kinds, const TProgramState& st) const {
    // Left joins keep a header in the list even when its customer or employee number matches no
    // record.
    QString sql = QStringLiteral(
        "select ms.cs_date, ms.cs_no, ms.cs_detail, ms.cs_salesum, ms.cs_memo, "
        "ms.cs_gbcode_first, c.cu_code, c.cu_nick, d.da_code, d.da_name "
        "from maechul_sum ms left join customer c on (ms.cs_cu_no = c.cu_no) "
        "left join damdang d on (ms.cs_da_no = d.da_no) "
        "where (ms.cs_date between :startdate and :enddate) ");
    // Each side pairs a deal with its return: A with D, B with C. All filters by letter too, since
    // settlement and discount headers are kept in the same table.
    switch (kinds) {
        case BatchKinds::All:
            sql += QStringLiteral("and (ms.cs_gbcode_first in ('A', 'B', 'C', 'D')) ");
            break;
        case BatchKinds::SaleSide:
            sql += QStringLiteral("and (ms.cs_gbcode_first in ('A', 'D')) ");
            break;
        case BatchKinds::PurchaseSide:
            sql += QStringLiteral("and (ms.cs_gbcode_first in ('B', 'C')) ");
            break;
    }
    db::Params params{{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
    // The clause and its parameter are added together, so the SQL and the parameter list keep
    // matching.
    if (st.permission_view == u"N") {
        sql += QStringLiteral("and (ms.cs_da_no = :da_no) ");
        params.push_back({QStringLiteral("da_no"), st.log_da_no});
    }
    sql += QStringLiteral("order by ms.cs_date, ms.cs_no");

    std::vector<BatchRow> out;
    for (const db::Row& r : db::rows(*dm_->List_Transaction1, sql, params)) {
        BatchRow b;
        b.cs_no = int(r.integer("cs_no"));
        b.date = codewords::trimmedChar(r.text("cs_date"));
        const QString kind = codewords::trimmedChar(r.text("cs_gbcode_first"));
        // Taking at(0) of an empty text would be out of range, hence the null QChar.
        b.kind = kind.isEmpty() ? QChar() : kind.at(0);
        b.cucode = r.text("cu_code").trimmed();
        b.cunick = r.text("cu_nick").trimmed();
        b.dacode = r.text("da_code").trimmed();
        b.daname = r.text("da_name").trimmed();
        b.detail = r.text("cs_detail");
        b.memo = r.text("cs_memo");
        // A null sum counts as 0, so sumText can add the row without a test.
        b.salesum = r.isNull("cs_salesum") ? 0.0 : r.number("cs_salesum");
        out.push_back(std::move(b));
    }
    return out;
}

int BatchStatementIssue::chosenCount(const std::vector<BatchRow>& rows) {
    int n = 0;
    for (const BatchRow& r : rows) n += r.chosen ? 1 : 0;
    return n;
}

QString BatchStatementIssue::countText(const std::vector<BatchRow>& rows) {
    // The cast picks the int overload; a bare size_t would be ambiguous between int and double.
    return thousands(chosenCount(rows)) + u'/' + thousands(int(rows.size()));
}

// Adds first and rounds once at the end: three chosen rows of 0.4 give 1.2, shown as "1".
QString BatchStatementIssue::sumText(const std::vector<BatchRow>& rows) {
    double sum = 0;
    for (const BatchRow& r : rows)
        if (r.chosen) sum += r.salesum;
    return thousands(sum);
}

QString BatchStatementIssue::confirmation(int count, bool preview) {
    return preview ? thousands(count) + QStringLiteral(
                                            "건의 거래명세서를 미리보기 후 인쇄(발행) 하도록 "
                                            "선택하였습니다.\r\r지금 미리보기 후 인쇄를 시작 "
                                            "하시겠습니까?")
                   : thousands(count) + QStringLiteral(
                                            "건의 거래명세서를 바로 인쇄(발행) 하도록 "
                                            "선택하였습니다.\r\r지금 인쇄를 시작 하시겠습니까?");
}

std::vector<int> BatchStatementIssue::Run::unmarked() const {
    std::vector<int> out;
    for (const HeaderResult& r : results)
        if (r.outcome == HeaderResult::Outcome::Unmarked) out.push_back(r.cs_no);
    return out;
}

BatchStatementIssue::Run BatchStatementIssue::issue(const std::vector<BatchRow>& rows, bool preview,
                                                    const std::function<bool()>& stop,
                                                    const std::function<void(int)>& current,
                                                    QWidget* parent) const {
    Run run;
    // With nothing chosen the result is an empty Run, neither refused nor stopped, and the form
    // setting is not read.
    if (chosenCount(rows) == 0) return run;
    if (!hasStatementForm(settingsrow::text(dm_, QStringLiteral("ga_myunggubun")))) {
        run.refused = true;
        run.message = noStatementFormMessage();
        return run;
    }
    // By index: the rows stay in load order, and a choice is read when its row is reached.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].chosen) continue;
        // Asked for chosen rows only. A stop requested during the last chosen header finds no
        // further question, so stopped stays false and the run counts as complete.
        if (stop && stop()) {
            run.stopped = true;
            break;
        }
        const int no = rows[i].cs_no;
        if (current) current(no);
        statement::StatementRequest req;
        req.header = no;
        req.caller = QStringLiteral("BatchInvioce");
        req.preview = preview;
        // Names this header alone, so marking goes header by header and not in one go at the end.
        req.mark = {no};
        const statement::StatementResult res = statement::printStatement(req, parent);
        HeaderResult hr;
        hr.cs_no = no;
        hr.message = res.message;
        hr.details = res.details;
        using S = statement::StatementResult::Status;
        if (res.status == S::Done) {
            hr.outcome = HeaderResult::Outcome::Marked;
        } else if (res.status == S::Unmarked) {
            // A failed mark does not end the loop; the header is kept for unmarked() and the next
            // one is printed.
            hr.outcome = HeaderResult::Outcome::Unmarked;
        } else {
            // Any other status ends the run. The failed header is still added to results, so it is
            // the last entry there.
            hr.outcome = HeaderResult::Outcome::Failed;
            run.results.push_back(hr);
            if (res.status == S::None) {
                // The setting was changed by another window meanwhile.
                run.refused = true;
                // Headers issued earlier stay in results, so here refused can come with a list
                // that is not empty.
                run.message = res.message;
            } else {
                run.message = QStringLiteral("거래명세서 출력을 완료하지 못했습니다.");
                if (!res.message.isEmpty()) run.message += QStringLiteral("\n\n") + res.message;
                run.details = res.details;
            }
            return run;
        }
        run.results.push_back(std::move(hr));
    }
    return run;
}

}  // namespace statements
