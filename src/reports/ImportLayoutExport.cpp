#include "reports/ImportLayoutExport.h"

#include <QSet>

#include "common/code/CodeWords.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "deals/WorkbookFile.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/CellSheet.h"
#include "platform/ui/MessageBox.h"

namespace reports::importlayout {

namespace {

const Instance kInstances[] = {
    {u'A', QStringLiteral("매출"), QStringLiteral("매출내역"), Layout::Goods},
    {u'B', QStringLiteral("매입"), QStringLiteral("매입내역"), Layout::Goods},
    {u'D', QStringLiteral("반입"), QStringLiteral("반입내역"), Layout::Goods},
    {u'C', QStringLiteral("반출"), QStringLiteral("반출내역"), Layout::Goods},
    {u'E', QStringLiteral("수금"), QStringLiteral("수금내역"), Layout::Settlement},
    {u'F', QStringLiteral("지불"), QStringLiteral("지불내역"), Layout::Settlement},
    {u'G', QStringLiteral("수할"), QStringLiteral("수금할인내역"), Layout::Discount},
    {u'H', QStringLiteral("지할"), QStringLiteral("지불할인내역"), Layout::Discount},
};

// Texts of CHAR columns come back blank-padded.
QString trimmed(const db::Row& r, const char* field) {
    QString s = r.text(field);
    int n = int(s.size());
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

// The records' statement; the kind letter comes from the table above, never from the user.
QString recordsSql(const Instance& in) {
    switch (in.layout) {
        case Layout::Goods:
            return QStringLiteral(
                       "select ch_dno as dno, ch_date, ch_vat, ch_cucode, ch_cunick, ch_dacode, "
                       "ch_daname, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, "
                       "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum\nfrom maechul\n"
                       "where (ch_date between :startdate and :enddate) and (ch_gbcode_first = "
                       "'%1')\norder by ch_date, ch_dno, ch_no")
                .arg(in.kind);
        case Layout::Settlement:
            return QStringLiteral(
                       "select su_dno as dno, su_date, su_cucode, su_cunick, su_dacode, "
                       "su_daname, su_bocode, su_boname, su_won\nfrom sugum\n"
                       "where (su_date between :startdate and :enddate) and (su_gbcode_first = "
                       "'%1')\norder by su_date, su_dno, su_no")
                .arg(in.kind);
        case Layout::Discount:
            return QStringLiteral(
                       "select su_dno as dno, su_date, su_gbcode_last, su_cucode, su_cunick, "
                       "su_dacode, su_daname, su_won\nfrom sugum\n"
                       "where (su_date between :startdate and :enddate) and (su_gbcode_first = "
                       "'%1')\norder by su_date, su_dno, su_no")
                .arg(in.kind);
    }
    return {};
}

}  // namespace

const Instance* instance(QChar kind) {
    for (const Instance& in : kInstances)
        if (in.kind == kind) return &in;
    return nullptr;
}

QStringList headers(Layout layout) {
    const QStringList common = {QStringLiteral("거래그룹"), QStringLiteral("날짜"),
                                QStringLiteral("구분"),     QStringLiteral("거래처코드"),
                                QStringLiteral("거래처명"), QStringLiteral("사원코드"),
                                QStringLiteral("사원명")};
    switch (layout) {
        case Layout::Goods:
            return common + QStringList{QStringLiteral("품목코드"), QStringLiteral("품명"),
                                        QStringLiteral("규격"),     QStringLiteral("단위"),
                                        QStringLiteral("수량"),     QStringLiteral("단가"),
                                        QStringLiteral("금액"),     QStringLiteral("세액"),
                                        QStringLiteral("합계액"),   QStringLiteral("과세구분"),
                                        QStringLiteral("메모")};
        case Layout::Settlement:
            return common + QStringList{QStringLiteral("장부코드"), QStringLiteral("장부명"),
                                        QStringLiteral("결제액"), QStringLiteral("메모")};
        case Layout::Discount:
            return common + QStringList{QStringLiteral("종류"), QStringLiteral("할인액"),
                                        QStringLiteral("메모")};
    }
    return common;
}

Records read(db::Transaction& tr, const Instance& in, const QString& start, const QString& end) {
    const db::Params period = {{QStringLiteral("startdate"), start},
                               {QStringLiteral("enddate"), end}};
    Records out;
    out.rows = db::rows(tr, recordsSql(in), period);
    if (out.rows->size() == 0) return out;
    for (const db::Row& r : db::rows(tr,
                                     QStringLiteral("select cs_no, cs_memo from maechul_sum where "
                                                    "cs_date between :startdate and :enddate"),
                                     period))
        out.memos.insert(r.integer("cs_no"), r.text("cs_memo"));
    // A record whose header is dated outside the period (an edited date) still gets its memo.
    QSet<qint64> missing;
    for (const db::Row& r : *out.rows)
        if (const qint64 dno = r.integer("dno"); dno != 0 && !out.memos.contains(dno))
            missing.insert(dno);
    for (const qint64 dno : missing) {
        const auto memo = db::scalar<QString>(
            tr, QStringLiteral("select cs_memo from maechul_sum where cs_no = :csno"),
            {{QStringLiteral("csno"), dno}});
        out.memos.insert(dno, memo.value_or(QString()));
    }
    return out;
}

void write(const Instance& in, const Records& records, sheet::Workbook& book,
           const std::function<void()>& step) {
    const QStringList head = headers(in.layout);
    for (int c = 0; c < head.size(); ++c) book.text(0, c, head[c]);
    if (!records.rows) return;
    const int memoColumn = int(head.size()) - 1;
    qint64 previous = 0;  // so that a first record of header 0 has no memo
    int row = 1;
    for (const db::Row& r : *records.rows) {
        const qint64 dno = r.integer("dno");
        book.text(row, 0, r.text("dno"));
        switch (in.layout) {
            case Layout::Goods:
                book.text(row, 1, trimmed(r, "ch_date"));
                book.text(row, 2, in.word);
                book.text(row, 3, trimmed(r, "ch_cucode"));
                book.text(row, 4, r.text("ch_cunick"));
                book.text(row, 5, trimmed(r, "ch_dacode"));
                book.text(row, 6, r.text("ch_daname"));
                book.text(row, 7, trimmed(r, "ch_pr_code"));
                book.text(row, 8, r.text("ch_pr_pummyung"));
                book.text(row, 9, r.text("ch_pr_gukuk"));
                book.text(row, 10, r.text("ch_pr_danwi"));
                book.number(row, 11, r.number("ch_salesu"));
                book.number(row, 12, r.number("ch_saledan"));
                book.number(row, 13, r.number("ch_salegum"));
                book.number(row, 14, r.number("ch_salevat"));
                book.number(row, 15, r.number("ch_salesum"));
                book.text(row, 16, codewords::vatWord(codewords::trimmedChar(r.text("ch_vat"))));
                break;
            case Layout::Settlement:
                book.text(row, 1, trimmed(r, "su_date"));
                book.text(row, 2, in.word);
                book.text(row, 3, trimmed(r, "su_cucode"));
                book.text(row, 4, r.text("su_cunick"));
                book.text(row, 5, trimmed(r, "su_dacode"));
                book.text(row, 6, r.text("su_daname"));
                book.text(row, 7, trimmed(r, "su_bocode"));
                book.text(row, 8, r.text("su_boname"));
                book.number(row, 9, r.number("su_won"));
                break;
            case Layout::Discount:
                book.text(row, 1, trimmed(r, "su_date"));
                book.text(row, 2, in.word);
                book.text(row, 3, trimmed(r, "su_cucode"));
                book.text(row, 4, r.text("su_cunick"));
                book.text(row, 5, trimmed(r, "su_dacode"));
                book.text(row, 6, r.text("su_daname"));
                book.text(row, 7, deal::discountWord(trimmed(r, "su_gbcode_last")));
                book.number(row, 8, r.number("su_won"));
                break;
        }
        if (dno != previous) {
            previous = dno;
            book.text(row, memoColumn, records.memos.value(dno));
        }
        ++row;
        if (step) step();
    }
}

void run(const Instance& in, const QString& start, const QString& end) {
    if (programState().permission_report == u"N") {
        ui::error(QStringLiteral("출력 권한이 없습니다."));
        return;
    }
    const QString path = deals::chooseWorkbookFile(in.caption);
    if (path.isEmpty()) return;
    deals::writeAndOpenWorkbook(path, [&] {
        const Records records = read(*dbmdl_f->List_Transaction1, in, start, end);
        TGaugeScope gauge(records.count());
        sheet::writeSheet(path, QStringLiteral("Sheet1"), [&](sheet::Workbook& book) {
            write(in, records, book, [&gauge] { gauge.step(); });
        });
    });
}

}  // namespace reports::importlayout
