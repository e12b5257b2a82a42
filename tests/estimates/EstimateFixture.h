/*
 * Seeds the rows that estimate and purchase-order tests start from and builds matching documents
 * in memory. SetUp inserts the rows and keeps their key numbers in members, which line() and
 * draft() then put into what they build, so both give usable references only after SetUp has run.
 * draft() fills the header and calls line() for each line. Nothing here stores a document: a test
 * passes the draft to a store itself, or uses only the seeded rows and drives a form.
 */
#pragma once
// A data file with a customer, an employee and two products, and drafts of estimates and
// purchase orders to them.

#include <QString>

#include "estimates/EstimateDraft.h"
#include "support/TestData.h"

namespace estimatetest {

inline money::Decimal3 dec(double v) {
    return money::Decimal3::fromDouble(v);
}

class EstimateTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({
            "insert into damdang (da_code, da_name, da_hand) values ('D1', '김담당', "
            "'010-1111-2222')",
            "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
            "cu_nowwon, cu_inout) values ('C1', '가나상사', '가나상사(주)', 'M', 'A', 'O', 0, 0, "
            "'I')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_tex) values ('P1', "
            "'볼펜', 0, 0, 'I')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_tex) values ('P2', "
            "'공책', 0, 0, 'O')",
        });
        // The inserts above name no key numbers, so each is read back by its code instead of being
        // assumed.
        c1 = scalar("select cu_no from customer where cu_code = 'C1'").toInt();
        d1 = scalar("select da_no from damdang where da_code = 'D1'").toInt();
        p1 = scalar("select pr_no from product where pr_code = 'P1'").toInt();
        p2 = scalar("select pr_no from product where pr_code = 'P2'").toInt();
    }
    // A line of n x price under a VAT kind, its amounts by the goods-line rule.
    estimates::EstimateLine line(const QString& name, double su, double dan,
                                 const QString& vat = QStringLiteral("I")) {
        estimates::EstimateLine l;
        // Any other name gets product number 0 and an empty code, the way a line typed by hand is
        // stored.
        l.prno = name == u"볼펜" ? p1 : name == u"공책" ? p2 : 0;
        l.code = l.prno == p1   ? QStringLiteral("P1")
                 : l.prno == p2 ? QStringLiteral("P2")
                                : QString();
        l.pummyung = name;
        l.gukuk = QStringLiteral("A4");
        l.danwi = QStringLiteral("개");
        l.su = dec(su);
        l.dan = dec(dan);
        l.vatKind = vat;
        // Takes no arguments, so quantity, price and VAT kind must already be set on the line.
        l.computeAmounts();
        return l;
    }
    // A new document of the kind to C1 dated 2024-05-02 with n lines.
    estimates::EstimateDraft draft(int n, estimates::DocKind kind = estimates::DocKind::Estimate) {
        estimates::EstimateDraft d;
        d.kind = kind;
        estimates::EstimateHeader& h = d.header;
        // An order leaves these three fields at their defaults.
        if (kind == estimates::DocKind::Estimate) {
            h.kbGubun = QStringLiteral("견적서");
            h.enddate = QStringLiteral("발행일로부터 30일");
            h.condition = QStringLiteral("현금");
        }
        h.date = QStringLiteral("2024-05-02");
        h.delivery = QStringLiteral("2024-05-20");
        h.cu_no = c1;
        h.cucode = QStringLiteral("C1");
        h.susin = QStringLiteral("가나상사");
        h.reference = QStringLiteral("구매팀");
        h.msg = {QStringLiteral("감사합니다"), QString(), QString(), QString()};
        h.da_no = d1;
        h.dacode = QStringLiteral("D1");
        h.damdang = QStringLiteral("김담당");
        h.handphon = QStringLiteral("010-1111-2222");
        h.mail = QStringLiteral("kim@example.com");
        // Even indexes give 볼펜 3 x 1100 under I, odd ones 공책 2 x 500 under O: draft(3) holds 볼펜,
        // 공책, 볼펜, and draft(0) has no lines.
        for (int i = 0; i < n; ++i)
            d.lines.push_back(i % 2 == 0
                                  ? line(QStringLiteral("볼펜"), 3, 1100)
                                  : line(QStringLiteral("공책"), 2, 500, QStringLiteral("O")));
        return d;
    }
    // toInt turns a result that is not a number into 0, which looks the same as an empty table.
    int count(const QString& sql) { return scalar(sql).toInt(); }
    int c1 = 0, d1 = 0, p1 = 0, p2 = 0;
};

}  // namespace estimatetest
