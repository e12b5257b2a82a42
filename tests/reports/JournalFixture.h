#pragma once
// The report fixture with the money side of December 2026 and the deal headers the journals,
// amount totals and daily summary read: three books (one of a type without a word), collections,
// payments, discounts of known and unknown kinds, a cash-book income under an item, a transfer,
// and headers of sales, returns and money, one customer's copies renamed within the month.

#include <QDate>
#include <QString>

#include "reports/DealReportFixture.h"

namespace reporttest {

// The month the fixture's money and headers fall in.
inline const QDate kFirst(2026, 12, 1), kLast(2026, 12, 31);

class JournalTest : public DealReportTest {
  protected:
    void SetUp() override;

    struct Money {
        const char* date;
        const char* kind;      // E .. L
        const char* last;      // discount kind of G and H
        const char* customer;  // C1, C2 or Z1 (number 0)
        const char* employee;  // E1, E2 or "" (number 0)
        double won;
        const char* book;  // B01, B02, B03, or "" (number 0)
        qint64 dno = 0;
        qint64 item = 0;  // su_gmcode
    };
    void addMoney(const Money& m);
    struct Header {
        const char* date;
        const char* kind;
        const char* customer;  // C1, C2, Z1
        const char* nick;      // the copied name
        const char* employee;  // E1, E2 or ""
        double total;
        const char* memo = "";
    };
    // Returns the header's number.
    qint64 addHeader(const Header& h);
    qint64 bookNo(const char* code);
    qint64 itemNo = 0;  // the cash-book item "A1 임대료"

    // Sets a period and presses 조회.
    static void search(reports::ReportForm* w, const QDate& from, const QDate& to);
    static QStringList groupCaptions(reports::ReportForm* w);
    static QStringList popup(reports::ReportForm* w);
};

}  // namespace reporttest
