#include "deals/LedgerWorkbook.h"

#include <xlsxwriter.h>

#include <QStringList>
#include <stdexcept>

#include "common/deal/DealKind.h"
#include "platform/sheet/CellSheet.h"

namespace deals {

namespace {

const QString kSheetName = QStringLiteral("Sheet1");

// Columns by letter position.
enum Col { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q };

class Writer {
  public:
    Writer(const QString& path, lxw_workbook* wb) : path_(path), wb_(wb) {
        ws_ = workbook_add_worksheet(wb, kSheetName.toUtf8().constData());
        if (!ws_) fail(QStringLiteral("시트를 만들 수 없습니다."));
    }

    // An empty text leaves the cell empty.
    void text(int row, int col, const QString& v, lxw_format* format = nullptr) {
        if (v.isEmpty()) return;
        check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), v.toUtf8().constData(),
                                     format));
    }
    void number(int row, int col, double v) {
        check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, nullptr));
    }
    lxw_format* titleFormat() {
        lxw_format* f = workbook_add_format(wb_);
        format_set_bold(f);
        format_set_font_size(f, 14);
        return f;
    }

  private:
    void check(lxw_error e) {
        if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
    }
    [[noreturn]] void fail(const QString& why) {
        throw std::runtime_error(QStringLiteral("엑셀 파일 %1 을(를) 저장할 수 없습니다.\n%2")
                                     .arg(path_, why)
                                     .toStdString());
    }
    QString path_;
    lxw_workbook* wb_;
    lxw_worksheet* ws_ = nullptr;
};

QString kindWord(QChar letter) {
    const deal::Kind* k = deal::kind(letter);
    return k ? k->listWord : QString();
}

const QStringList& detailCaptions() {
    static const QStringList c = {"거래일자", "구분",   "코드",   "분류명", "코드", "품명",
                                  "규격",     "단위",   "수량",   "단가",   "금액", "세액",
                                  "합계",     "거래액", "결제액", "잔액",   "메모"};
    return c;
}

const QStringList& summaryCaptions() {
    static const QStringList c = {"거래일자", "구분", "적요", "거래액", "결제액", "잔액", "메모"};
    return c;
}

const QStringList& linesCaptions() {
    static const QStringList c = {"거래일자", "구분", "코드", "분류명", "코드", "품명", "규격",
                                  "단위",     "수량", "단가", "금액",   "세액", "합계", "잔액"};
    return c;
}

// Columns C to M of a row inside a header.
void rowColumns(Writer& w, int row, const LedgerOutputRow& r) {
    switch (r.part) {
        case deal::Part::Goods:
            w.text(row, C, r.pb_code);
            w.text(row, D, r.pb_name);
            w.text(row, E, r.code);
            w.text(row, F, r.name);
            w.text(row, G, r.gukuk);
            w.text(row, H, r.danwi);
            w.number(row, I, r.su);
            w.number(row, J, r.dan);
            w.number(row, K, r.gum);
            w.number(row, L, r.vat);
            break;
        case deal::Part::Settlement:
            w.text(row, E, r.code);
            w.text(row, F, r.name);
            break;
        case deal::Part::Discount:
            w.text(row, F, r.word);
            break;
    }
    w.number(row, M, r.sum);
}

// The header's amount goes under 거래액 for goods deals and under 결제액 for money deals; a
// header of any other kind has neither.
void amountColumns(Writer& w, int row, const LedgerHeader& h, int dealCol, int payCol) {
    const deal::Kind* k = deal::kind(h.kind);
    if (!k) return;
    w.number(row, k->part == deal::Part::Goods ? dealCol : payCol, h.salesum);
}

}  // namespace

QString ledgerWorkbookWord(LedgerWorkbookKind kind) {
    switch (kind) {
        case LedgerWorkbookKind::Detail:
            return QStringLiteral("상세");
        case LedgerWorkbookKind::Summary:
            return QStringLiteral("적요");
        case LedgerWorkbookKind::Lines:
            return QStringLiteral("거래");
    }
    return QString();
}

QString ledgerWorkbookRefusal(const QString& permission_report, const QString& cu_cl,
                              int shownHeaders) {
    if (permission_report == u"N") return QStringLiteral("출력 권한이 없습니다.");
    if (cu_cl == u"no")
        return QStringLiteral("거래처를 선택한 후 엑셀로 내보내기 작업을 진행하시오.");
    if (shownHeaders == 0)
        return QStringLiteral(
            "엑셀로 내보내기 가능한 데이터가 없습니다.\r거래처나 거래기간을 새로 설정하여 조회 "
            "하신뒤 엑셀로 내보내기 하십시오.");
    return QString();
}

void writeLedgerWorkbook(const QString& path, LedgerWorkbookKind kind,
                         const LedgerWorkbookTitle& title,
                         const std::vector<LedgerOutputHeader>& headers) {
    sheet::writeWorkbook(path, [&](lxw_workbook* wb) {
        Writer w(path, wb);
        // Rows by number from 1 as the user sees them; the writer counts from 0.
        auto at = [](int rowNumber) { return rowNumber - 1; };
        w.text(at(2), A, QStringLiteral("거래장"), w.titleFormat());
        w.text(at(3), A,
               QStringLiteral("조회일 : ") + title.start + QStringLiteral(" 부터 ") + title.end);
        w.text(at(4), A,
               QStringLiteral("거래처 : [") + title.cu_code + QStringLiteral("]") + title.cu_nick);
        const QStringList& captions = kind == LedgerWorkbookKind::Detail    ? detailCaptions()
                                      : kind == LedgerWorkbookKind::Summary ? summaryCaptions()
                                                                            : linesCaptions();
        for (int c = 0; c < captions.size(); ++c) w.text(at(5), c, captions[c]);

        int row = 5;
        for (const LedgerOutputHeader& oh : headers) {
            const LedgerHeader& h = oh.header;
            switch (kind) {
                case LedgerWorkbookKind::Detail: {
                    ++row;
                    w.text(at(row), A, h.date);
                    w.text(at(row), B, kindWord(h.kind));
                    bool first = true;
                    for (const LedgerOutputRow& r : oh.rows) {
                        if (!first) ++row;
                        rowColumns(w, at(row), r);
                        if (first) {
                            amountColumns(w, at(row), h, N, O);
                            w.number(at(row), P, h.balance);
                            w.text(at(row), Q, h.memo);
                            first = false;
                        }
                    }
                    break;
                }
                case LedgerWorkbookKind::Summary:
                    ++row;
                    w.text(at(row), A, h.date);
                    w.text(at(row), B, kindWord(h.kind));
                    w.text(at(row), C, h.detail);
                    amountColumns(w, at(row), h, D, E);
                    // The balance keeps its sign: a credit must not read as a debt.
                    w.number(at(row), F, h.balance);
                    w.text(at(row), G, h.memo);
                    break;
                case LedgerWorkbookKind::Lines:
                    for (const LedgerOutputRow& r : oh.rows) {
                        ++row;
                        w.text(at(row), A, h.date);
                        w.text(at(row), B, kindWord(h.kind));
                        rowColumns(w, at(row), r);
                        w.number(at(row), N, r.balance);
                    }
                    break;
            }
        }
    });
}

}  // namespace deals
