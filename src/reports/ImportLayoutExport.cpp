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
QString rightTrimmed(QString s) {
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
    // The headers of the kind: every record's header is one of them unless its date was changed.
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select cs_no, cs_memo from maechul_sum where (cs_gbcode_first = "
                                 "'%1') and (cs_date between :startdate and :enddate)")
                      .arg(in.kind),
                  period))
        out.memos.insert(r.field(0).asInt64(), r.field(1).asString());
    // A record whose header is dated outside the period (an edited date) still gets its memo.
    QSet<qint64> missing;
    const int dnoField = 0;  // the statements read the header number first
    for (const db::Row& r : *out.rows)
        if (const qint64 dno = r.field(dnoField).asInt64(); dno != 0 && !out.memos.contains(dno))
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
    const db::Rows& all = *records.rows;
    // Each sheet column's field, looked up once rather than by name on every row.
    enum class Cell { Text, Trimmed, Number, Vat, Discount, Word };
    struct Source {
        int field;
        Cell cell;
    };
    const auto field = [&](const char* name) {
        for (int i = 0; i < all.columnCount(); ++i)
            if (all.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    std::vector<Source> sources;
    const char* p = in.layout == Layout::Goods ? "ch_" : "su_";
    const auto f = [&](const char* name) { return field((std::string(p) + name).c_str()); };
    sources = {
        {field("dno"), Cell::Trimmed}, {f("date"), Cell::Trimmed}, {-1, Cell::Word},
        {f("cucode"), Cell::Trimmed},  {f("cunick"), Cell::Text},  {f("dacode"), Cell::Trimmed},
        {f("daname"), Cell::Text}};
    switch (in.layout) {
        case Layout::Goods:
            sources.insert(sources.end(), {{f("pr_code"), Cell::Trimmed},
                                           {f("pr_pummyung"), Cell::Text},
                                           {f("pr_gukuk"), Cell::Text},
                                           {f("pr_danwi"), Cell::Text},
                                           {f("salesu"), Cell::Number},
                                           {f("saledan"), Cell::Number},
                                           {f("salegum"), Cell::Number},
                                           {f("salevat"), Cell::Number},
                                           {f("salesum"), Cell::Number},
                                           {f("vat"), Cell::Vat}});
            break;
        case Layout::Settlement:
            sources.insert(sources.end(), {{f("bocode"), Cell::Trimmed},
                                           {f("boname"), Cell::Text},
                                           {f("won"), Cell::Number}});
            break;
        case Layout::Discount:
            sources.insert(sources.end(),
                           {{f("gbcode_last"), Cell::Discount}, {f("won"), Cell::Number}});
            break;
    }
    const int dnoField = sources[0].field;
    const int memoColumn = int(head.size()) - 1;
    qint64 previous = 0;  // so that a first record of header 0 has no memo
    int row = 1;
    for (const db::Row& r : all) {
        for (int c = 0; c < int(sources.size()); ++c) {
            const Source& s = sources[c];
            const db::Field v = r.field(s.field < 0 ? 0 : s.field);
            switch (s.cell) {
                case Cell::Text:
                    book.text(row, c, v.asString());
                    break;
                case Cell::Trimmed:
                    book.text(row, c, rightTrimmed(v.asString()));
                    break;
                case Cell::Number:
                    book.number(row, c, v.asFloat());
                    break;
                case Cell::Vat:
                    book.text(row, c, codewords::vatWord(codewords::trimmedChar(v.asString())));
                    break;
                case Cell::Discount:
                    book.text(row, c, deal::discountWord(codewords::trimmedChar(v.asString())));
                    break;
                case Cell::Word:
                    book.text(row, c, in.word);
                    break;
            }
        }
        const qint64 dno = r.field(dnoField).asInt64();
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
        sheet::writeSheet(
            path, QStringLiteral("Sheet1"),
            [&](sheet::Workbook& book) { write(in, records, book, [&gauge] { gauge.step(); }); },
            true);
    });
}

}  // namespace reports::importlayout
