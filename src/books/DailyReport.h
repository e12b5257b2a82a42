#pragma once
// The figures of the daily work report (업무일보) for a period: the customers' receivables and
// payables and the books' balances at the end date, the deal headers and cash-book rows of the
// period by kind, the money of the period by the type of its book, the paper invoices, the
// estimates and the purchase orders. Nine stages, each one query, read in the read transaction.

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace db {
class Transaction;
}

namespace books {

// A whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2): how the report
// shows every count and amount of its period stages.
double wholeEven(double v);

struct CountAmount {
    double count = 0;
    double amount = 0;
};

struct BookSlot {
    QString name;
    double balance = 0;
};

struct DailyFigures {
    // 1. 거래처 채권/채무액
    double bond = 0, debt = 0;
    double sum1() const { return bond + debt; }
    // 2. 장부별 잔액, every book in book-number order
    std::vector<BookSlot> books;
    double bankSum = 0;
    // 3. deal headers of the period, kinds A to H
    std::array<CountAmount, 8> deals{};
    const CountAmount& deal(char kind) const { return deals[kind - 'A']; }
    // Returns (C, D) are stored negative, so "less the returns" adds their amount: 매출 387,000
    // and 반품입고 -15,400 net 371,600. Settlements and discounts are stored positive.
    double maesum() const { return deal('A').amount - deal('B').amount; }        // 매출-매입
    double maechulBanip() const { return deal('A').amount + deal('D').amount; }  // 매출-반품입고
    double maeipBanchul() const { return deal('B').amount + deal('C').amount; }  // 매입-반품출고
    double susum() const { return deal('E').amount - deal('F').amount; }         // 수금-지불
    double sugumSuhal() const { return deal('E').amount - deal('G').amount; }  // 수금-수금할인
    double jibulJihal() const { return deal('F').amount - deal('H').amount; }  // 지불-지불할인
    // 4. cash book of the period
    CountAmount income, expense;  // I, J
    double suipJichul() const { return income.amount - expense.amount; }
    // 5. money of the period by book type; rows 현금, 통장, 카드, 어음
    std::array<CountAmount, 4> collection{}, incomeByType{}, payment{}, expenseByType{};
    double inSum(int row) const { return collection[row].amount + incomeByType[row].amount; }
    double outSum(int row) const { return payment[row].amount + expenseByType[row].amount; }
    // 6-9.
    CountAmount taxSale, taxBuy, billSale, billBuy, estimates, orders;
};

// The book types of the rows 현금, 통장, 카드, 어음: collections and income on cash, bank, card
// sales and notes receivable; payments and expenses on cash, bank, credit card and notes payable.
inline constexpr std::array<char, 4> kInTypes = {'1', '2', '3', '5'};
inline constexpr std::array<char, 4> kOutTypes = {'1', '2', '4', '6'};
// The captions of those rows, in UTF-8.
inline constexpr const char* kTypeRows[4] = {"현금", "통장", "카드", "어음"};

// Runs the nine stages; `step` after each. A database error ends it with the stages done so far
// in `figures`.
void dailyFigures(db::Transaction& tr, const QString& start, const QString& end,
                  DailyFigures& figures, const std::function<void()>& step = {});

}  // namespace books
