#pragma once
// What one transaction statement prints, gathered once and fixed: the deal the chosen header
// belongs to (its goods, settlement and discount headers by the group key), the side, the goods
// lines, both parties' blocks, the totals as printed texts, the options, the margins and the
// stamp. No widgets; reads through the read transaction and writes nothing.

#include <QImage>
#include <QString>
#include <stdexcept>
#include <vector>

#include "common/deal/StatementPrinter.h"

class Tdbmdl_f;

namespace statements {

// A statement that cannot be printed: the message is the user's, in Korean.
class StatementError : public std::runtime_error {
  public:
    explicit StatementError(const QString& message, const QString& details = QString())
        : std::runtime_error(message.toStdString()), message_(message), details_(details) {}
    QString message() const { return message_; }
    QString details() const { return details_; }

  private:
    QString message_, details_;
};

enum class Side { Sales, Purchase };

// The business's or the customer's data as a copy's block prints them.
struct PartyBlock {
    QString saup, name, daepyo, add1, add2, uptae, jongmok;
};

struct StatementLine {
    QString code, pummyung, gukuk, danwi;
    double su = 0, dan = 0, gum = 0, vat = 0, sum = 0;
};

// The switches and formats of the settings row. A switch is on only when it holds exactly
// "인쇄함".
struct StatementOptions {
    int suDecimals = 0;   // ki_sosu_su: 0..3, -1 for any other value ("#,##0")
    int danDecimals = 0;  // ki_sosu_dan
    bool prCode = true, prDan = true, prGum = true;
    bool lineTotals = false;  // ga_sum "합계액": the amount column shows supply plus VAT
    bool dang = true, misu = true, hyun = true;
    QString paper;  // ga_paper: "가용지", "나용지", "다용지"
};

struct StatementDocument {
    int header = 0;  // the header chosen
    QString caller;  // "Deal", "DealManagement", ...
    QString date;    // cs_date of the chosen header
    QString daName;  // the header's employee
    QChar gubun;     // the kind letter that decides the side
    Side side = Side::Sales;
    int noMae = 0, noSu = 0, noHal = 0;
    double wonMae = 0, wonSu = 0, wonHal = 0;
    QString memoMae, memoSu, memoHal;
    std::vector<StatementLine> lines;

    PartyBlock business;  // bound to the settings row
    PartyBlock customer;
    bool nameSmall = false;  // the customer's name beyond 20 bytes prints in 7 point
    QString telLine;         // the two-copy form's telephone line
    QString telLineOneCopy;  // the one-copy form's
    QString message1, message2, message3;

    double balanceBefore = 0;
    QString ip, hap, misu, hyun;  // 입금액, 합계액, 미수금, 현잔액 as printed ("" when off)

    StatementOptions options;
    double topMm = 0, leftMm = 0, bottomMm = 20;
    QImage stamp;                                // null: no stamp
    double stampWidthMm = 0, stampHeightMm = 0;  // 0: the layout's size

    bool hasGoods() const { return noMae != 0; }
    bool hasDiscount() const { return noHal != 0; }
    bool hasSettlement() const { return noSu != 0; }
    // The page count printed after "/" for a form of perPage rows: "" for a deal with no header
    // of any kind.
    QString pageCountText(int perPage) const;
};

// Reads the statement of request.header. Throws StatementError when the header does not exist
// (deleted by another user meanwhile), when a margin setting is not a whole number, or when the
// data file cannot be read.
StatementDocument readStatement(Tdbmdl_f* dm, const statement::StatementRequest& request);

// The parts of the text rules, apart from the data file.
namespace rules {
// The page-count text for lines, a discount row and whether there is any header at all.
QString pageCountText(bool goods, int lines, bool discount, bool settlementOrDiscount, int perPage);
// The margins from ga_top1 and ga_left1; throws StatementError naming the setting.
void margins(const QString& top, const QString& left, double* topMm, double* leftMm,
             double* bottomMm);
// 상호 without blanks, and whether it needs the small font (beyond 20 code-page bytes).
QString printedName(const QString& name, bool* small);
// The telephone lines: "name Tel : tel1, tel2" when tel1 is not blank, else "".
QString telLine(const QString& name, const QString& tel1, const QString& tel2);
// The totals texts by side; `known` false (a kind outside A-H) leaves 합계액 and 현잔액 empty.
struct Totals {
    QString ip, hap, misu, hyun;
};
Totals totals(Side side, bool known, double mae, double su, double hal, double prev);
QString money(double v);
QString number(double v, int decimals);
}  // namespace rules

}  // namespace statements
