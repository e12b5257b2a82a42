#pragma once
// What the statutory paper form of a tax invoice (세금계산서) or an exempt invoice (계산서)
// prints, apart from the drawing: every data cell of both copies by name, with its text, whether
// it prints and its colour. The supplier's copy (above) carries the copy digit 2 in its cell
// names, the recipient's copy (below) the digit 1. Three sources fill it, each from plain
// values, never from widgets: the entry form's print request, a stored invoice with its lines
// (the invoice lists) and a row of the batch issue. The paper type then masks what the
// pre-printed papers already bear, on the pass that goes to the printer only.

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "invoices/DigitCells.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/InvoiceStore.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace invoices {

struct PrintCell {
    QString text;
    bool visible = true;
    QColor colour = Qt::black;
};

// The business that issues the invoice (myinfo my_saup .. my_jongmok), the same on every page.
struct PrintSupplier {
    QString saup, name, daepyo, add1, add2, uptae, jongmok;
};

// What the invoice lists and the batch issue print by the settings row: se_bun "인쇄함",
// se_date other than "인쇄안함", se_memo_prn "인쇄함". The entry form's ticks say the same.
struct PrintChoices {
    bool number = true, date = true, memo = true;
    static PrintChoices fromSettings(const QString& seBun, const QString& seDate,
                                     const QString& seMemoPrn);
};

// Where the drawing starts on the sheet: se_top2 and se_left2, whole millimetres.
struct PrintMargins {
    int top = 10, left = 10;
};
// The margins of the settings row; nothing for a text that is no whole number, with the Korean
// message naming the setting in `error`: the page is then not printed at all, rather than
// printed without its data.
std::optional<PrintMargins> printMargins(const QString& seTop2, const QString& seLeft2,
                                         QString* error);

// The seal's printed size, do_tax_width x do_tax_height in millimetres (decimal text); nothing
// when either is no positive number.
std::optional<std::pair<double, double>> sealSize(const QString& width, const QString& height);

class InvoicePrintModel {
  public:
    static constexpr int kLines = 4;

    // Where "- 이하여백 -" stands: below item line 1..3, at its designed place (no item), or not
    // printed (a fourth line fills its place).
    enum class BelowEmpty { Designed = 0, AfterLine1 = 1, AfterLine2 = 2, AfterLine3 = 3, Hidden };

    explicit InvoicePrintModel(InvoiceKind kind, const PrintSupplier& supplier);

    // The entry form: the invoice and the digit boxes as the form shows them, its ticks.
    static InvoicePrintModel fromEntry(const InvoicePrintRequest& request,
                                       const PrintSupplier& supplier);
    // A stored invoice of the lists, with its lines in their stored order. Only the first four
    // lines print: the form has no room for more.
    static InvoicePrintModel fromStored(const InvoiceDraft& invoice, const PrintChoices& choices,
                                        const PrintSupplier& supplier);
    // One row of the batch issue, printed as one item line.
    static InvoicePrintModel fromBatchRow(InvoiceKind kind, const BatchPrintRow& row,
                                          const PrintChoices& choices,
                                          const PrintSupplier& supplier);

    const InvoiceKind kind;

    // The cell of that name; an unknown name gives an empty cell.
    PrintCell cell(const QString& name) const { return cells_.value(name); }
    QString text(const QString& name) const { return cells_.value(name).text; }
    bool has(const QString& name) const { return cells_.contains(name); }
    QList<QString> names() const { return cells_.keys(); }

    BelowEmpty belowEmpty = BelowEmpty::Designed;
    // The recipient's number when it is no ten-digit business number (a 주민번호, a foreign
    // number): printed whole across its row, the ten boxes left empty.
    QString saupWhole;
    // The ellipses around 영수 and around 청구 (both copies): a white one is not seen.
    bool receiptCircled = true, claimCircled = true;
    // Ruling and fixed texts; false on pre-printed paper's printed pass.
    bool layoutShown = true;

    // The paper type (se_texpaper) on the pass that goes to the printer: "나용지" hides the
    // ruling and the fixed texts, "다용지" also whitens the fourteen supplier cells; any other
    // value prints the whole form. The screen preview never calls it.
    void applyPaperType(const QString& texpaper);

    // The supplier cells of both copies, which "다용지" whitens.
    static QList<QString> supplierCells();

    // "#,###": thousands separators, nothing for zero.
    static QString wonText(money::Won w);
    static QString wonText(double stored);
    // "#,###.###": up to three decimals without trailing zeros, nothing for zero.
    static QString decimalText(money::Decimal3 d);

  private:
    struct Line {
        QString wol, il, product, gukuk, bigo;
        QString su, dan, supply, vat;  // as printed
    };

    // Writes a cell of both copies; `pattern` holds "{c}" where the copy digit goes.
    void both(const QString& pattern, const QString& text);
    void pair(const QString& supplierName, const QString& recipientName, const QString& text);
    void fillSupplier(const PrintSupplier& s);
    void fillNumber(const QString& bun1, const QString& bun2);
    void fillSaupBoxes(const QStringList& boxes);
    void fillSaupText(const QString& saup);
    void fillCounterpart(const QString& name, const QString& captain, const QString& add1,
                         const QString& add2, const QString& uptae, const QString& jongmok);
    void fillDate(const QString& isoDate);
    void fillCells(const DigitCells& cells);
    void fillLine(int n, const Line& l);
    void fillCircles(const QString& yc);
    void fillTotals(const QString& total, const QString& money, const QString& check,
                    const QString& bill, const QString& uncollect);
    void blankDates();

    QHash<QString, PrintCell> cells_;
};

}  // namespace invoices
