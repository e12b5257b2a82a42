/*
 * Places a ledger sheet's title, captions and sub-rows in cells, with rows and columns counted
 * from 0, and supplies the writer that a caller's fill function works through.
 */
#include "deals/WorkbookWriter.h"

#include "common/deal/DealKind.h"

namespace deals {

void WorkbookWriter::titleRows(const QString& title, const QString& start, const QString& end) {
    book_.title(1, wbcol::A, title);
    note(2, wbcol::A, QStringLiteral("조회일 : ") + start + QStringLiteral(" 부터 ") + end);
}

void WorkbookWriter::captions(int row, const QStringList& captions) {
    for (int c = 0; c < captions.size(); ++c) text(row, c, captions[c]);
}

// Each part uses the same eleven columns from col, so one caption row fits them all. With col at
// G, goods fill G to Q, a settlement only I, J and Q, a discount only J and Q.
void WorkbookWriter::subRow(int row, int col, const LedgerOutputRow& r) {
    switch (r.part) {
        case deal::Part::Goods:
            text(row, col, r.pb_code);
            text(row, col + 1, r.pb_name);
            text(row, col + 2, r.code);
            text(row, col + 3, r.name);
            text(row, col + 4, r.gukuk);
            text(row, col + 5, r.danwi);
            number(row, col + 6, r.su);
            figure(row, col + 7, r.dan);
            money(row, col + 8, r.gum);
            money(row, col + 9, r.vat);
            break;
        case deal::Part::Settlement:
            text(row, col + 2, r.code);
            text(row, col + 3, r.name);
            break;
        case deal::Part::Discount:
            text(row, col + 3, r.word);
            break;
    }
    money(row, col + 10, r.sum);
}

// The writer lives only while fill runs, so fill must not keep a reference to it.
void writeLedgerSheet(const QString& path, const std::function<void(WorkbookWriter&)>& fill) {
    sheet::writeSheet(path, QStringLiteral("Sheet1"), [&](sheet::Workbook& book) {
        WorkbookWriter w(book);
        fill(w);
    });
}

}  // namespace deals
