/*
 * Lays a period's deal headers out as one of three sheets, chosen by kind. The title, period and
 * captions go in first, then one loop takes the headers in list order and lets the kind decide how
 * many rows a header fills. Headers, parties and output rows are parallel vectors read at the same
 * index, so they must keep the same order. Cell placement within a goods, settlement or discount
 * row is left to WorkbookWriter::subRow.
 */
#include "deals/PeriodWorkbook.h"

#include <QStringList>
#include <stdexcept>

#include "common/deal/DealKind.h"
#include "deals/WorkbookWriter.h"
#include "platform/sheet/CellSheet.h"

namespace deals {

namespace {

using namespace wbcol;

const QStringList& periodSummaryCaptions() {
    static const QStringList c = {"거래일자", "구분", "코드",   "거래처명", "코드",
                                  "사원명",   "적요", "거래액", "결제액",   "메모"};
    return c;
}

// 상세 and 거래 share A to Q; 상세 ends with 거래액, 결제액, 메모, 거래 with 메모 alone.
QStringList rowCaptions(LedgerWorkbookKind kind) {
    // A caption's position in this list is its column, so the order must match headerColumns (A to
    // F) and subRow started at G (G to Q); a caption inserted here shifts the later headings off
    // their data.
    QStringList c = {"거래일자", "구분",   "코드", "거래처명", "코드", "사원명",
                     "코드",     "분류명", "코드", "품명",     "규격", "단위",
                     "수량",     "단가",   "금액", "세액",     "합계"};
    if (kind == LedgerWorkbookKind::Detail)
        c << "거래액"
          << "결제액"
          << "메모";
    else
        c << "메모";
    return c;
}

// A to F: date, kind, customer code and name, employee code and name.
void headerColumns(WorkbookWriter& w, int row, const LedgerHeader& h, const PeriodParty& p) {
    w.date(row, A, h.date);
    w.text(row, B, deal::listWord(h.kind));
    w.text(row, C, p.cucode);
    w.text(row, D, p.cunick);
    w.text(row, E, p.dacode);
    w.text(row, F, p.daname);
}

}  // namespace

void writePeriodWorkbook(const QString& path, LedgerWorkbookKind kind, const QString& start,
                         const QString& end, const PeriodList& list,
                         const std::vector<LedgerOutputHeader>& rows,
                         const std::function<void()>& step) {
    const size_t n = list.headers.size();
    // Summary does not read rows, so an empty vector is fine there; the other kinds index rows[i]
    // and have to be stopped here, before the sheet is begun.
    if (kind != LedgerWorkbookKind::Summary && rows.size() != n)
        throw std::logic_error("periodOutput of another list");
    writeLedgerSheet(path, [&](WorkbookWriter& w) {
        // Rows by number from 1 as the user sees them; the writer counts from 0.
        auto at = [](int rowNumber) { return rowNumber - 1; };
        w.titleRows(kind == LedgerWorkbookKind::Summary ? QStringLiteral("거래장")
                                                        : QStringLiteral("기간별 거래장"),
                    start, end);
        w.captions(at(4), kind == LedgerWorkbookKind::Summary ? periodSummaryCaptions()
                                                              : rowCaptions(kind));
        // Holds the last row used, so a row is claimed by advancing it before writing: the first
        // data row is 5, index 4 for the writer.
        int row = 4;
        for (size_t i = 0; i < n; ++i) {
            const LedgerHeader& h = list.headers[i];
            const PeriodParty& p = list.parties[i];
            const deal::Kind* k = deal::kind(h.kind);
            const bool goods = k && k->part == deal::Part::Goods;
            switch (kind) {
                case LedgerWorkbookKind::Summary:
                    ++row;
                    headerColumns(w, at(row), h, p);
                    w.text(at(row), G, h.detail);
                    // Each amount under its own side; a letter that is no deal kind has neither.
                    if (k) w.money(at(row), goods ? H : I, h.salesum);
                    w.text(at(row), J, h.memo);
                    break;
                case LedgerWorkbookKind::Detail: {
                    ++row;
                    headerColumns(w, at(row), h, p);
                    bool first = true;
                    for (const LedgerOutputRow& r : rows[i].rows) {
                        // The first sub-row shares the header's own row and only later ones
                        // advance. A header with three sub-rows that starts at row 5 fills 5 to 7,
                        // and the next header starts at 8.
                        if (!first) ++row;
                        w.subRow(at(row), G, r);
                        if (first) {
                            w.money(at(row), R, goods ? h.salesum : 0);
                            w.money(at(row), S, goods ? 0 : h.salesum);
                            w.text(at(row), T, h.memo);
                            first = false;
                        }
                    }
                    break;
                }
                case LedgerWorkbookKind::Lines:
                    for (const LedgerOutputRow& r : rows[i].rows) {
                        ++row;
                        headerColumns(w, at(row), h, p);
                        // The book code too stays a text cell: "007" is no number 7.
                        w.subRow(at(row), G, r);
                        w.text(at(row), R, h.memo);
                    }
                    break;
            }
            // Counts headers, not sheet rows. The default argument is an empty std::function, and
            // calling that would throw std::bad_function_call.
            if (step) step();
        }
    });
}

}  // namespace deals
