#pragma once
// The selection statement issue without its window: one statement for one customer of goods
// lines and settlement rows ticked one by one across the deal headers of a period. What the
// window opens with, the line query, the totals of the ticked rows with their supply/VAT split
// and the balance before them (전미수), and the lines handed to the page as a value: the page
// never reads the window.

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/deal/CustomerBlock.h"
#include "common/deal/SelectionOpenRequest.h"
#include "platform/money/Won.h"
#include "statements/StatementDocument.h"

class Tdbmdl_f;

namespace statements {

using statement::SelectionOpenRequest;

// The period, the side and the two group captions the window starts with.
struct SelectionStart {
    int cu_no = 0;
    QString start, end;
    Side side = Side::Sales;
    QString goodsCaption, moneyCaption;  // "매출"/"수금", "매입"/"지불", "매출액"/"수금액"
};
// A chosen row: its day alone, the side by its kind (A, D sales; B, C purchases; any other
// kind the sales side with the general captions). Without one: the first of the working date's
// month to the working date, sales side.
SelectionStart selectionStart(const SelectionOpenRequest& request, const QDate& working);

// One row of the list: a goods line (kinds A-D) or a settlement row (E on the sales side, F on
// the purchase side), whose amount stands in `sum`.
struct SelectionLine {
    QString date;
    QChar kind;
    int dno = 0;  // the goods line's header (cs_no); a settlement's own header
    int no = 0;   // ch_no or su_no
    QString code, pummyung, gukuk, danwi;
    double su = 0, dan = 0, gum = 0, vat = 0, sum = 0;
    bool chosen = true;
    bool goods() const;
};

// "매출", "매입", "반출", "반입", "수금", "지불", ... by kind (the ledgers' words).
QString selectionKindText(QChar kind);

struct SelectionTotals {
    money::Won goods;        // ced_sum: 합계 of the ticked goods lines
    money::Won supply, vat;  // ced_sumgum, ced_sumvat: the lines' own supply and VAT sums
    money::Won settlements;  // ced_susum
    money::Won previous;     // edt_lbalance, 전미수
    int chosen = 0, rows = 0;
    QString countText() const;  // "chosen/rows", "#,##0"
};

// The line as the statement prints it.
StatementLine statementLine(const SelectionLine& l);

// Totals of the ticked rows, the goods split into supply and VAT as the statement sums its
// lines (each line's own amounts, so exempt goods carry no VAT), and the balance before them
// from the present balance: on the sales
// side balance - goods + settlements, on the purchase side balance + goods - settlements. With
// nothing ticked the balance before is the present balance.
SelectionTotals selectionTotals(const std::vector<SelectionLine>& lines, Side side,
                                money::Won balance);

// The present balance as typed ("#,##0" or plain, a minus allowed); `old` when it is no number.
money::Won parseBalance(const QString& text, money::Won old);

// The headers of the ticked goods lines, ascending, each once. Settlements are never marked.
std::vector<int> chosenHeaders(const std::vector<SelectionLine>& lines);

// What the page prints, fixed when 발급 is pressed.
struct SelectionDocument {
    Side side = Side::Sales;
    bool monthDay = true;  // false: no month/day column, the name starts at the left
    struct Line {
        QString month, day;  // cut from the date
        StatementLine line;
    };
    std::vector<Line> lines;       // the ticked goods lines, in list order
    deal::CustomerBlock customer;  // as the window's edits show it
    money::Won goods, settlements, previous, balance;
    QString memo, date;
};
// Throws StatementError with the message of a statement without goods when no goods line is
// ticked: settlement rows alone make no statement.
SelectionDocument selectionDocument(const std::vector<SelectionLine>& lines, Side side,
                                    bool monthDay, const deal::CustomerBlock& customer,
                                    const SelectionTotals& totals, money::Won balance,
                                    const QString& memo, const QString& date);
QString noGoodsChosenMessage();

class SelectionStatement {
  public:
    explicit SelectionStatement(Tdbmdl_f* dm) : dm_(dm) {}

    struct Customer {
        bool found = false;
        deal::CustomerBlock block;
        money::Won balance;  // cu_nowwon at its nearest whole won
    };
    Customer customer(int cuNo) const;

    // The customer's goods lines of the side's kinds and his settlements of the side, dated
    // start..end, by date, header and line, all ticked.
    std::vector<SelectionLine> load(int cuNo, const QString& start, const QString& end,
                                    Side side) const;

    // Stores the month/day choice (ga_pr_date "인쇄함" / "인쇄안함") and re-reads the settings
    // row. Throws on failure, nothing stored.
    void storeMonthDay(bool print) const;
    // The stored choice: false only for "인쇄안함".
    bool monthDaySetting() const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace statements
