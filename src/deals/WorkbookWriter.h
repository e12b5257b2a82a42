#pragma once
// The cell writer both ledgers' workbooks are made with: one sheet, text and number cells
// without formats, the bold 14-point title in A2 and the period in A3. A cell that cannot be
// written fails the whole workbook with a Korean message naming the file, so that
// sheet::writeWorkbook leaves nothing behind.

#include <QString>
#include <QStringList>

#include "deals/LedgerOutput.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace deals {

// Columns by letter position, for the cells of the workbooks.
namespace wbcol {
enum Col { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };
}

// The kind word the ledger lists show ("매출" ...), empty for a letter that is no deal kind.
QString listWordOf(QChar kind);

class WorkbookWriter {
  public:
    // Adds the one sheet to wb; path names the file in a failure's message.
    WorkbookWriter(const QString& path, lxw_workbook* wb);

    // Rows and columns count from 0. An empty text leaves the cell empty.
    void text(int row, int col, const QString& v, lxw_format* format = nullptr);
    void number(int row, int col, double v);
    // A2: the title in bold 14 point; A3: "조회일 : " + start + " 부터 " + end.
    void titleRows(const QString& title, const QString& start, const QString& end);
    // The captions from column A on.
    void captions(int row, const QStringList& captions);
    // The eleven cells of a goods line, settlement row or discount row from column col on:
    // group code and name, product code and name (a settlement row: book code and name; a
    // discount row: its word in the name's place), 규격, 단위, then 수량, 단가, 금액, 세액 as
    // numbers for a goods line, and the row's amount in the last cell of every row.
    void subRow(int row, int col, const LedgerOutputRow& r);

  private:
    [[noreturn]] void fail(const QString& why);
    void check(int lxwError);
    QString path_;
    lxw_workbook* wb_;
    lxw_worksheet* ws_ = nullptr;
};

}  // namespace deals
