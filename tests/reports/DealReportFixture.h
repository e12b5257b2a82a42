#pragma once
// The report fixture with what the totals, price and monthly report tests share: one more goods
// line written in a test, the column of shown rows, the print's texts and the refusals.

#include <QStringList>

#include "platform/print/PreviewDialog.h"
#include "reports/ReportFixture.h"

namespace reporttest {

class DealReportTest : public ReportTest {
  protected:
    struct Line {
        const char* date;
        const char* kind;
        const char* customer;  // a code of the fixture, or "Z1" for a removed customer (no 0)
        const char* product;   // a code of the fixture, or "X9" for a removed product (no 0)
        double quantity;
        double price;
        const char* productName = nullptr;  // the name copied on the line; the product's own
        const char* employee = "E1";
    };
    // Writes a goods line with copies of its customer, employee and product as the deal form
    // does; amounts are quantity x price plus 10 % VAT.
    void addLine(const Line& l);

    // A column's shown texts, in the grid's shown order.
    static QStringList texts(reports::ReportForm* w, const char* column);
    static std::vector<double> numbers(reports::ReportForm* w, const char* column);
    // The record whose column shows the text, or -1.
    static int recordOf(reports::ReportForm* w, const char* column, const QString& text);
    bool zeroNo(reports::ReportForm* w, int row, const char* column);
    // The texts on the first printed page of the window's 출력.
    QStringList printedTexts(reports::ReportForm* w);
    // 출력 and 엑셀 without the print right: each refuses with its message and opens nothing.
    void expectPrintAndExportRefused(reports::ReportForm* w);
};

}  // namespace reporttest
