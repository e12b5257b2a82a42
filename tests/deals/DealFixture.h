#pragma once
// A data file with two customers, two products, two books and an employee, and drafts of deals
// for the first customer.

#include <QString>

#include "common/deal/DealContracts.h"
#include "common/deal/DealKind.h"
#include "deals/DealDraft.h"
#include "support/TestData.h"

namespace dealtest {

inline money::Decimal3 dec(double v) {
    return money::Decimal3::fromDouble(v);
}
inline money::Won won(qint64 v) {
    return money::Won(v);
}

// What a ledger hands the deal form: how it is opened, the kind triple of `kind`, the customer
// and the header or document chosen.
inline deal::DealRequest request(const QString& click, const QString& kind, int cuNo,
                                 int selectNo = 0) {
    deal::DealRequest r;
    r.click = click;
    r.gkind = kind;
    const deal::Triple t = deal::tripleOf(kind.at(0));
    r.mae_gerae = t.goods;
    r.su_gerae = t.settlement.isNull() ? QString() : QString(t.settlement);
    r.hal_gerae = t.discount.isNull() ? QString() : QString(t.discount);
    r.cu_no = cuNo;
    r.SelectNO = selectNo;
    return r;
}

class DealTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({
            "insert into damdang (da_code, da_name, da_hand) values ('D1', '김담당', "
            "'010-1111-2222')",
            "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
            "cu_nowwon, cu_inout, cu_da_no, cu_bo_no) values ('C1', '가나상사', '가나상사(주)', "
            "'M', 'A', 'O', 100000, 100000, 'I', (select max(da_no) from damdang), 0)",
            "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_won, "
            "cu_nowwon, cu_inout) values ('C2', '다라물산', '다라물산', 'M', 'A', 0, 0, 'I')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_tex) values ('P1', "
            "'볼펜', 10, 10, 'I')",
            "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_tex) values ('P2', "
            "'공책', 0, 0, 'O')",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B1', '현금', '1', 5000, 5000)",
            "insert into books (bo_code, bo_name, bo_type, bo_bgbalance, bo_prbalance) "
            "values ('B2', '국민은행', '2', 0, 0)",
        });
        c1 = scalar("select cu_no from customer where cu_code = 'C1'").toInt();
        c2 = scalar("select cu_no from customer where cu_code = 'C2'").toInt();
        p1 = scalar("select pr_no from product where pr_code = 'P1'").toInt();
        p2 = scalar("select pr_no from product where pr_code = 'P2'").toInt();
        b1 = scalar("select bo_no from books where bo_code = 'B1'").toInt();
        b2 = scalar("select bo_no from books where bo_code = 'B2'").toInt();
        d1 = scalar("select da_no from damdang where da_code = 'D1'").toInt();
        exec(
            {QStringLiteral("update customer set cu_bo_no = %1 where cu_no = %2").arg(b2).arg(c1)});
    }

    deals::GoodsLine line(int prno, const QString& name, double su, double dan, qint64 gum,
                          qint64 vat, const QString& prvat = QStringLiteral("I")) {
        deals::GoodsLine l;
        l.prno = prno;
        l.code = prno == p1 ? QStringLiteral("P1") : QStringLiteral("P2");
        l.pummyung = name;
        l.su = dec(su);
        l.dan = dec(dan);
        l.gum = won(gum);
        l.vat = won(vat);
        l.sum = won(gum + vat);
        l.prvat = prvat;
        return l;
    }

    // A new sale for C1 on 2024-03-05 with g goods lines, s collections and d discounts.
    deals::DealDraft sale(int g, int s, int d) {
        deals::DealDraft x;
        x.date = QStringLiteral("2024-03-05");
        x.cu_no = c1;
        x.da_no = d1;
        x.cucode = QStringLiteral("C1");
        x.cunick = QStringLiteral("가나상사");
        x.dacode = QStringLiteral("D1");
        x.daname = QStringLiteral("김담당");
        for (int i = 0; i < g; ++i)
            x.goods.push_back(i % 2 == 0 ? line(p1, QStringLiteral("볼펜"), 3, 1000, 2727, 273)
                                         : line(p2, QStringLiteral("공책"), 2, 500, 1000, 100,
                                                QStringLiteral("O")));
        for (int i = 0; i < s; ++i)
            x.settlements.push_back(i % 2 == 0
                                        ? deals::SettlementRow{b1, "B1", "현금", won(2000)}
                                        : deals::SettlementRow{b2, "B2", "국민은행", won(500)});
        for (int i = 0; i < d; ++i)
            x.discounts.push_back(deals::DiscountRow{0, i % 2 == 0 ? "1" : "2", won(100)});
        return x;
    }

    int count(const QString& sql) { return scalar(sql).toInt(); }

    int c1 = 0, c2 = 0, p1 = 0, p2 = 0, b1 = 0, b2 = 0, d1 = 0;
};

}  // namespace dealtest
