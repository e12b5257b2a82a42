/*
 * Writes a customer's ledger to a sheet in one of three layouts. writeLedgerWorkbook puts title,
 * customer and captions on top, then goes through the headers once with a single running row
 * number. The layouts differ in what gets a line: a header with its rows beside and below it, a
 * header alone, or a row alone. The caption lists and the column letters in the loop describe the
 * same columns, so they have to be changed together.
 */
#include "deals/LedgerWorkbook.h"

#include <QStringList>

#include "common/deal/DealKind.h"
#include "deals/WorkbookWriter.h"
#include "platform/sheet/CellSheet.h"

namespace deals {

namespace {

using namespace wbcol;
using Writer = WorkbookWriter;

// The place in the list is the column: 거래일자 stands in A, 거래액 in N, 결제액 in O, 잔액 in P and 메모 in Q.
const QStringList& detailCaptions() {
    static const QStringList c = {"거래일자", "구분",   "코드",   "분류명", "코드", "품명",
                                  "규격",     "단위",   "수량",   "단가",   "금액", "세액",
                                  "합계",     "거래액", "결제액", "잔액",   "메모"};
    return c;
}

const QStringList& ledgerSummaryCaptions() {
    static const QStringList c = {"거래일자", "구분", "적요", "거래액", "결제액", "잔액", "메모"};
    return c;
}

// A to M match the detail captions, since subRow fills both layouts from C on; the balance follows
// in N here instead of P.
const QStringList& linesCaptions() {
    static const QStringList c = {"거래일자", "구분", "코드", "분류명", "코드", "품명", "규격",
                                  "단위",     "수량", "단가", "금액",   "세액", "합계", "잔액"};
    return c;
}

// The header's amount goes under 거래액 for goods deals and under 결제액 for money deals; a
// header of any other kind has neither.
void amountColumns(Writer& w, int row, const LedgerHeader& h, int dealCol, int payCol) {
    const deal::Kind* k = deal::kind(h.kind);
    if (!k) return;
    w.money(row, k->part == deal::Part::Goods ? dealCol : payCol, h.salesum);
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

void writeLedgerWorkbook(const QString& path, LedgerWorkbookKind kind,
                         const LedgerWorkbookTitle& title,
                         const std::vector<LedgerOutputHeader>& headers) {
    writeLedgerSheet(path, [&](WorkbookWriter& w) {
        // Rows by number from 1 as the user sees them; the writer counts from 0.
        auto at = [](int rowNumber) { return rowNumber - 1; };
        w.titleRows(QStringLiteral("거래장"), title.start, title.end);
        w.note(at(4), A,
               QStringLiteral("거래처 : [") + title.cu_code + QStringLiteral("]") + title.cu_nick);
        const QStringList& captions = kind == LedgerWorkbookKind::Detail ? detailCaptions()
                                      : kind == LedgerWorkbookKind::Summary
                                          ? ledgerSummaryCaptions()
                                          : linesCaptions();
        w.captions(at(5), captions);

        // Row 5 holds the captions. The number is raised before each line is written, so the first
        // data line is row 6.
        int row = 5;
        for (const LedgerOutputHeader& oh : headers) {
            const LedgerHeader& h = oh.header;
            switch (kind) {
                case LedgerWorkbookKind::Detail: {
                    ++row;
                    w.date(at(row), A, h.date);
                    w.text(at(row), B, deal::listWord(h.kind));
                    bool first = true;
                    for (const LedgerOutputRow& r : oh.rows) {
                        // The first row shares the header's line: a header at row 6 with three
                        // rows fills 6 to 8, and the next header starts at 9.
                        if (!first) ++row;
                        w.subRow(at(row), C, r);
                        if (first) {
                            // Amount and balance go on the first line alone, so adding up a column
                            // counts each header once.
                            amountColumns(w, at(row), h, N, O);
                            w.money(at(row), P, h.balance);
                            w.text(at(row), Q, h.memo);
                            first = false;
                        }
                    }
                    break;
                }
                case LedgerWorkbookKind::Summary:
                    ++row;
                    w.date(at(row), A, h.date);
                    w.text(at(row), B, deal::listWord(h.kind));
                    w.text(at(row), C, h.detail);
                    amountColumns(w, at(row), h, D, E);
                    // The balance keeps its sign: a credit must not read as a debt.
                    w.money(at(row), F, h.balance);
                    w.text(at(row), G, h.memo);
                    break;
                case LedgerWorkbookKind::Lines:
                    // The date and kind are repeated on every line, and a header without rows gets
                    // no line.
                    for (const LedgerOutputRow& r : oh.rows) {
                        ++row;
                        w.date(at(row), A, h.date);
                        w.text(at(row), B, deal::listWord(h.kind));
                        w.subRow(at(row), C, r);
                        // This is the row's own balance; the other two layouts show the header's.
                        w.money(at(row), N, r.balance);
                    }
                    break;
            }
        }
    });
}

}  // namespace deals
