#pragma once
// The customer ledger without its window: one customer's deal headers from the start of a period
// on, each with the customer's balance right after it, the headers of the period, the totals per
// kind for today, this month, this year and the period, and the lines or money rows of one header.
//
// The balance is not stored per header. The present balance and the headers are read in one
// snapshot, so that a deal another user commits meanwhile is either in both or in neither; the
// newest header carries the present balance and each older one that of the next newer header less
// the newer one's movement (the customer sign of the balance rules). Headers after the end of the
// period are read and walked, so the shown balances already leave their movements out, but they
// are neither shown nor summed.

#include <QChar>
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/lookup/CustomerQuery.h"

class Tdbmdl_f;
struct TProgramState;

namespace deals {

// One deal header of the ledger.
struct LedgerHeader {
    int cs_no = 0;
    QString date;  // cs_date "yyyy-mm-dd"
    QChar kind;    // cs_gbcode_first
    QString detail, memo;
    QString maech;  // group key, empty when none
    double salesum = 0;
    bool myung = false, tax = false;  // cs_myung, cs_tax are "Y"
    double balance = 0;               // the customer's balance right after this header
    // The header's record version as the list read it (data::listedVersionColumn): a delete
    // claims the deal as its row showed it, not as it stands when the row is clicked. A number,
    // not a text, so that a ten-year list keeps no text more per header; -1 when not read.
    qint64 listed = -1;
};

// A header's version as its list row's "listed" column holds it; -1 when it holds none.
qint64 listedVersion(const QString& listed);

// The totals grid: rows 금일 계, 금월 계, 금년 계, 기간 계; columns in the totals order of the deal
// kinds (A D E G B C F H).
enum TotalsRow { TodayRow, MonthRow, YearRow, PeriodRow };
struct LedgerTotals {
    std::array<std::array<double, 8>, 4> sums{};
    double at(TotalsRow row, QChar kind) const;
};
// The labels of the four rows, in order.
const std::array<QString, 4>& totalsRowLabels();

// Gives every header its balance after it, walking from the newest (the present balance) to the
// oldest. headers: oldest first, in (cs_date, cs_no) order.
void walkBalances(std::vector<LedgerHeader>& headers, double present);

// The headers dated from start to end, both included, as text comparisons; oldest first.
std::vector<LedgerHeader> shownHeaders(const std::vector<LedgerHeader>& oldestFirst,
                                       const QString& start, const QString& end);

// Sums the shown headers per kind: every one into 기간 계, those of today, of today's month and of
// today's year into their rows.
LedgerTotals totalsOf(const std::vector<LedgerHeader>& shown, const QDate& today);

struct Ledger {
    double present = 0;               // cu_nowwon when it was read (LastJan)
    std::vector<LedgerHeader> all;    // every header from the start date on, oldest first
    std::vector<LedgerHeader> shown;  // those within the period, oldest first
    LedgerTotals totals;
};

// A goods line of the detail grid.
struct LedgerGoodsLine {
    int ch_no = 0, pr_no = 0;
    QString pb_name, code, pummyung, gukuk, danwi;
    double su = 0, dan = 0, gum = 0, vat = 0, sum = 0;
    QString vatKind;
};

// A settlement or discount row of the detail grids.
struct LedgerMoneyLine {
    int su_no = 0;
    QString bocode, boname;
    double won = 0;
    QString discountCode;  // su_gbcode_last of G and H rows
};

// A row of the ledger's customer list: only what the list shows, so that two thousand
// customers sort and fetch without their addresses and memos.
struct ListedCustomer {
    int cu_no = 0;
    QString code, nick, daepyo, tel1, tel2, fax, handphon, gubun, da_name;
    double nowwon = 0;
};
ListedCustomer listed(const customerlookup::Row& r);

// The five search modes of the ledger's customer list, in the order of its combo box.
QStringList searchModeWords();  // 거래처명으로, 코드로, 이름으로, 전화번호로, 주소로
// The customer query of the list: active customers only, the employee filter of a user who may
// see only his own customers, the order of ki_orderby, and with a search text the columns of the
// mode (the text bound, never pasted into the statement).
customerlookup::Query customerListQuery(const TProgramState& st, const QString& orderBy,
                                        std::optional<int> searchMode = std::nullopt,
                                        const QString& text = QString());

// The eight new-deal actions of the ledger's button column, in their order (F2 to F9).
struct NewDealAction {
    const char* name;  // the action's component name
    QString caption;
    int key;       // Qt::Key
    QChar goods;   // the goods kind of the deal's triple: A, D, B or C
    QChar gkind;   // the part the deal form opens on; null: the returns leave it as it was
    QString verb;  // the deal named in the confirmation
};
const std::vector<NewDealAction>& newDealActions();

// The question asked before a new deal of this action for a customer of cu_gubun, or empty when
// none is asked: a sale-side deal for a supplier ("I"), a purchase-side deal for a sales
// customer ("O"); a mixed customer ("M") is never asked.
QString newDealQuestion(const NewDealAction& a, const QString& cu_gubun);

class CustomerLedger {
  public:
    explicit CustomerLedger(Tdbmdl_f* dm) : dm_(dm) {}

    // The ledger of a customer for the period start..end; today is the working date.
    Ledger read(int cu_no, const QString& start, const QString& end, const QDate& today) const;

    std::vector<LedgerGoodsLine> goodsLines(int cs_no) const;
    std::vector<LedgerMoneyLine> settlementRows(int cs_no) const;
    std::vector<LedgerMoneyLine> discountRows(int cs_no) const;
    // The deal header's stamp (data::stampOf) as it stands, read before its rows are shown so
    // that a delete of what was shown can be claimed; empty when it is gone.
    QString headerStamp(int cs_no) const;

    // The customers of the list query (its state, search, employee filter and order).
    std::vector<ListedCustomer> customers(const customerlookup::Query& q) const;
    // The present balance of every customer by number, read in one query: what a listed row is
    // brought up to after deals were saved, whichever customers they moved.
    std::unordered_map<int, double> presentBalances() const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace deals
