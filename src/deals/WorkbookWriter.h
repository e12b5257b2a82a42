#pragma once
// The cells both ledgers' workbooks share, on the one sheet of sheet::Workbook: texts, dates as
// date cells, amounts shown as "#,##0", unit prices as the ledgers show them (quantities as they
// are), the bold 14-point title in A2 and the period in A3, and the cells of a row inside a
// header. A cell that cannot be written fails the whole workbook with a Korean message naming the
// file, and nothing is left behind.

#include <QString>
#include <QStringList>
#include <functional>

#include "deals/LedgerOutput.h"
#include "platform/sheet/CellSheet.h"

namespace deals {

// Columns by letter position, for the cells of the workbooks.
namespace wbcol {
enum Col { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };
}

class WorkbookWriter {
  public:
    explicit WorkbookWriter(sheet::Workbook& book) : book_(book) {}

    // Rows and columns count from 0. An empty text leaves the cell empty.
    void text(int row, int col, const QString& v) { book_.text(row, col, v); }
    void number(int row, int col, double v) { book_.number(row, col, v); }
    void money(int row, int col, double v) { book_.money(row, col, v); }
    void figure(int row, int col, double v) { book_.figure(row, col, v); }
    void date(int row, int col, const QString& v) { book_.date(row, col, v); }
    // A line above the captions that leaves the column widths alone.
    void note(int row, int col, const QString& v) { book_.note(row, col, v); }
    // A2: the title in bold 14 point; A3: "조회일 : " + start + " 부터 " + end.
    void titleRows(const QString& title, const QString& start, const QString& end);
    // The captions from column A on.
    void captions(int row, const QStringList& captions);
    // The eleven cells of a goods line, settlement row or discount row from column col on:
    // group code and name, product code and name (a settlement row: book code and name; a
    // discount row: its word in the name's place), 규격, 단위, then 수량 as a number, 단가 as a
    // figure with its separators and decimals, and 금액, 세액 as amounts for a goods line, and the
    // row's amount in the last cell of every row.
    void subRow(int row, int col, const LedgerOutputRow& r);

  private:
    sheet::Workbook& book_;
};

// Writes a ledger's workbook of one sheet through fill, whole or not at all.
void writeLedgerSheet(const QString& path, const std::function<void(WorkbookWriter&)>& fill);

}  // namespace deals
