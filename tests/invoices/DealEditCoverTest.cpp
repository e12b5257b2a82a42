// A deal edited in the deal form after invoices covered its lines (the tax form's F10, the batch
// runs), on a real data file with deals that mix 과세, 영세, 면세 and E lines and a 할인 in the
// month: a covered line stays on its invoice whatever changed, so nothing is invoiced twice, and
// the save names each invoice that no longer matches its goods and how to mend it; a line added
// is free and offered to its own kind's run; a line without VAT is tied to nothing. Unticking
// 세금계산서 발급 frees only the carried-over lines of the kind the clerk says was never issued,
// and a mark an invoice keeps stays. The file keeps no key of the tie by deal: each of these
// finds a deal's ties through its lines, never by reading them all.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "BatchFixture.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/deal/InvoiceCover.h"
#include "deals/Deal.h"
#include "deals/DealStore.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceList.h"
#include "platform/ui/DateBox.h"

namespace {

using batchtest::BatchRunTest;
using invoices::BatchSide;
using invoices::BatchVat;
using invoices::InvoiceKind;

class DealEditCoverTest : public BatchRunTest {
  protected:
    void SetUp() override {
        BatchRunTest::SetUp();
        if (HasFatalFailure()) return;
        ga = customer("C1", "가나상사");
        na = customer("C2", "나다상사");
    }
    struct MixedLine {
        const char* name;
        const char* vat;
        double sum;
    };
    int mixed(int cu, const QString& date, std::initializer_list<MixedLine> lines) {
        double total = 0;
        for (const MixedLine& l : lines) total += l.sum;
        const int cs = header(cu, date, "A", total);
        for (const MixedLine& l : lines) line(cs, QString::fromUtf8(l.name), l.vat, l.sum);
        return cs;
    }
    void runOf(BatchVat vat) {
        std::vector<invoices::BatchIssueRow> r = invoices::batchRows(
            invoices::BatchSelection(*dm).customers(filter(BatchSide::Sales, vat, true), "코드순"),
            "2024-03-31", "청구");
        invoices::BatchRun(*dm, vat == BatchVat::Exempt ? InvoiceKind::Exempt : InvoiceKind::Tax,
                           BatchSide::Sales)
            .run(r, false, {}, {}, nullptr);
    }
    // The deal opened for 수정 from the customer ledger, changed by `edit` (its lines, when
    // `lines`) and saved with 완료닫기; the header it was saved under.
    int editInForm(int cu, int cs, const std::function<void(TDeal_f&)>& edit, bool lines = true) {
        deal::DealRequest r;
        r.click = QStringLiteral("grid");
        r.gkind = r.mae_gerae = QStringLiteral("A");
        r.su_gerae = QStringLiteral("E");
        r.hal_gerae = QStringLiteral("G");
        r.cu_no = cu;
        r.SelectNO = cs;
        deal::setRequest(r);
        TDeal_f f;
        EXPECT_TRUE(f.opened());
        edit(f);
        if (lines) f.deal.ContentEditCheck = true;
        EXPECT_TRUE(f.ac_extExecute()) << recorder.last().toStdString();
        return f.deal.MaSelectNO;
    }
    static deals::GoodsLine goods(const QString& name, const QString& vat, qint64 gum, qint64 tax) {
        deals::GoodsLine l;
        l.pummyung = name;
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(double(gum));
        l.gum = money::Won(gum);
        l.vat = money::Won(tax);
        l.sum = money::Won(gum + tax);
        l.prvat = vat;
        return l;
    }
    // Each goods line of the header: its name and the invoice that covers it ("-" for none).
    QStringList cover(int cs) {
        return rows(
            QStringLiteral("select m.ch_pr_pummyung, coalesce((select coalesce('T' || c.ic_te_no, "
                           "'B' || c.ic_bi_no) from invoice_cover c where c.ic_ch_no = m.ch_no), "
                           "'-') from maechul m where m.ch_dno = %1 order by m.ch_no")
                .arg(cs)
                .toUtf8()
                .constData());
    }
    QString one(const char* sql) { return rows(sql).value(0); }
    // What the saves told the clerk, from the recorder's information boxes.
    QString told() {
        QStringList t;
        for (const auto& m : recorder.messages)
            if (m.kind == ui::MessageKind::Information) t << m.text;
        return t.join(u'\n');
    }

    int ga = 0, na = 0;
};

// a sale of 참기름, 양념소스 (과세), 수출품 (영세), 생물고등어 (면세) and an E line, with a 할인 in
// the month, invoiced by the 과세 run (with the 할인), the 영세 run and the 계산서 run. The deal
// form then makes 참기름 two and adds 계란 (면세) and 간장 (과세): 참기름 stays on its tax invoice,
// which the save names with how to mend it; 계란 and 간장 are free, and the 계산서 run offers
// 계란, the 과세 run 간장, each once; the E line is on no invoice; the 영세 invoice and the 계산서,
// whose goods did not change, are not named.
TEST_F(DealEditCoverTest, ALineAddedAfterTheRunsIsOfferedToItsKindAndTheChangedInvoiceIsNamed) {
    const int cs = mixed(ga, "2024-03-05",
                         {{"참기름", "O", 3300},
                          {"양념소스", "O", 1100},
                          {"수출품", "Z", 3000},
                          {"생물고등어", "N", 7000},
                          {"증빙품목", "E", 500}});
    header(ga, "2024-03-07", "G", 100);
    runOf(BatchVat::Taxable);
    runOf(BatchVat::ZeroRated);
    runOf(BatchVat::Exempt);
    const QString taxed = one("select te_no from tex where te_salesum = 4300");
    const QString zero = one("select te_no from tex where te_salesum = 3000");
    const QString exempt = one("select bi_no from bil");
    ASSERT_FALSE(taxed.isEmpty() || zero.isEmpty() || exempt.isEmpty());

    recorder.messages.clear();
    const int edited = editInForm(ga, cs, [](TDeal_f& f) {
        deals::GoodsLine& oil = f.deal.goods[0];
        oil.su = money::Decimal3::fromDouble(2);
        oil.gum = oil.sum = money::Won(6600);
        f.deal.goods.push_back(goods(QStringLiteral("계란"), QStringLiteral("N"), 2000, 0));
        f.deal.goods.push_back(goods(QStringLiteral("간장"), QStringLiteral("O"), 2000, 200));
    });
    ASSERT_NE(edited, 0);
    EXPECT_EQ(cover(edited),
              (QStringList{"참기름|T" + taxed, "양념소스|T" + taxed, "수출품|T" + zero,
                           "생물고등어|B" + exempt, "증빙품목|-", "계란|-", "간장|-"}));
    const QString number = one(
        QStringLiteral("select te_bun1 || '-' || te_bun2 || '(' || te_date || ')' from tex where "
                       "te_no = %1")
            .arg(taxed)
            .toUtf8()
            .constData());
    EXPECT_TRUE(told().contains(QStringLiteral("세금계산서 %1: 세금계산서관리에서 삭제하고 다시 "
                                               "발행하거나 수정세금계산서를 발행하십시오.")
                                    .arg(number)))
        << told().toStdString();
    EXPECT_EQ(told().count(QStringLiteral("관리에서 삭제하고")), 1)
        << "only the invoice whose goods changed";
    EXPECT_TRUE(told().contains(QStringLiteral("새로 더한 품목 2개")));
    EXPECT_EQ(one(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                      .arg(edited)
                      .toUtf8()
                      .constData()),
              "Y");

    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Taxable, true)),
              QStringList{QStringLiteral("가나상사|간장|2000/200/2200|%1").arg(edited)});
    EXPECT_EQ(listing(filter(BatchSide::Sales, BatchVat::Exempt, false)),
              QStringList{QStringLiteral("가나상사|계란|2000/0/2000|%1").arg(edited)});
    EXPECT_TRUE(listing(filter(BatchSide::Sales, BatchVat::ZeroRated, false)).isEmpty());
    runOf(BatchVat::Taxable);
    runOf(BatchVat::Exempt);
    EXPECT_EQ(rows("select count(*) from maechul m where (select count(*) from invoice_cover c "
                   "where c.ic_ch_no = m.ch_no) <> case m.ch_vat when 'E' then 0 else 1 end"),
              QStringList{"0"})
        << "every line on one invoice of its kind, the E line on none";
}

// After F10 of a sale (참기름 과세 3,300 and 생물고등어 면세 7,000), each change to the covered
// line keeps it on the tax invoice and the save names that invoice; a line added alone leaves the
// invoice matching and is only said to wait for its own invoice. Saved a second time from the
// same form, the tie holds.
TEST_F(DealEditCoverTest, ACoveredLineChangedRemovedOrMovedKeepsItsTieAndTheSaveNamesTheInvoice) {
    struct Case {
        const char* what;
        std::function<void(TDeal_f&)> edit;
        bool named;
        const char* oil;  // 참기름's cover after the edit: "T" its invoice, "" gone
    };
    const int other = na;
    const Case cases[] = {
        {"quantity 1 to 5",
         [](TDeal_f& f) {
             f.deal.goods[0].su = money::Decimal3::fromDouble(5);
             f.deal.goods[0].gum = f.deal.goods[0].sum = money::Won(16500);
         },
         true, "T"},
        {"line removed", [](TDeal_f& f) { f.deal.goods.erase(f.deal.goods.begin()); }, true, ""},
        {"another customer",
         [other](TDeal_f& f) {
             f.cu_no = other;
             f.edt_customer->setText(QStringLiteral("나다상사"));
         },
         true, "T"},
        {"another month", [](TDeal_f& f) { f.dte_date->setDate(QDate(2024, 4, 2)); }, true, "T"},
        {"과세 made 면세",
         [](TDeal_f& f) {
             f.deal.goods[0].prvat = QStringLiteral("N");
             f.deal.goods[0].gum = f.deal.goods[0].sum = money::Won(3300);
         },
         true, "T"},
        {"a line added",
         [](TDeal_f& f) {
             f.deal.goods.push_back(goods(QStringLiteral("간장"), QStringLiteral("O"), 2000, 200));
         },
         false, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cs = mixed(ga, "2024-03-05", {{"참기름", "O", 3300}, {"생물고등어", "N", 7000}});
        const invoices::SaveResult invoice = formInvoice(InvoiceKind::Tax, {cs}, 3000);
        ASSERT_TRUE(invoice.ok) << invoice.message.toStdString();
        const QString te = one("select max(te_no) from tex");
        recorder.messages.clear();
        const int edited = editInForm(ga, cs, c.edit);
        const QStringList lines = cover(edited);
        if (QLatin1String(c.oil).isEmpty())
            EXPECT_EQ(lines, QStringList{"생물고등어|-"});
        else
            EXPECT_EQ(lines.value(0), "참기름|T" + te);
        EXPECT_EQ(
            told().contains(QStringLiteral("세금계산서 ") + invoice.bun1 + u'-' + invoice.bun2),
            c.named)
            << told().toStdString();
        EXPECT_EQ(told().contains(QStringLiteral("새로 더한 품목 1개")),
                  QLatin1String(c.what) == QLatin1String("a line added"));
        EXPECT_EQ(rows(QStringLiteral("select count(*) from invoice_cover where ic_te_no = %1")
                           .arg(te)
                           .toUtf8()
                           .constData()),
                  QStringList{QLatin1String(c.oil).isEmpty() ? "0" : "1"});

        // The form's second save of what it saved finds the line by its new number.
        if (QLatin1String(c.oil).isEmpty()) continue;
        recorder.messages.clear();
        const bool moved = QLatin1String(c.what) == QLatin1String("another customer");
        const int again = editInForm(moved ? na : ga, edited, [](TDeal_f&) {});
        EXPECT_EQ(cover(again).value(0), "참기름|T" + te);
    }
    EXPECT_TRUE(
        listing(filter(BatchSide::Sales, BatchVat::Exempt, false, "2024-03-01", "2024-04-30"))
            .join(u'\n')
            .contains(QStringLiteral("생물고등어")));
    EXPECT_FALSE(
        listing(filter(BatchSide::Sales, BatchVat::Exempt, false, "2024-03-01", "2024-04-30"))
            .join(u'\n')
            .contains(QStringLiteral("참기름")))
        << "the reclassed line stays on its tax invoice";
}

// A deal the upgrade carried over as invoiced (its taxed, zero-rated and exempt lines tied
// without an invoice) unticked in the form: the clerk says which kind was never issued, and only
// that kind is offered again; the mark stays while a line is still covered. A deal whose
// carried-over lines need one kind only is freed without a question. A deal a paper invoice
// covers keeps its mark, and the clerk hears which invoice keeps it.
TEST_F(DealEditCoverTest, AnUntickFreesOnlyTheCarriedOverKindNeverIssued) {
    struct Case {
        const char* what;
        QList<ui::Answer> answers;  // 세금계산서 never issued?, 계산서 never issued?
        int questions;
        const char* taxed;   // 참기름 and 수출품 tied ("Y") or free
        const char* exempt;  // 생물고등어
        const char* mark;
    };
    const Case cases[] = {
        {"only the 계산서 never issued", {ui::Answer::No, ui::Answer::Yes}, 2, "Y", "N", "Y"},
        {"only the 세금계산서 never issued", {ui::Answer::Yes, ui::Answer::No}, 2, "N", "Y", "Y"},
        {"neither issued", {ui::Answer::Yes, ui::Answer::Yes}, 2, "N", "N", "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cs =
            mixed(ga, "2024-03-05",
                  {{"참기름", "O", 3300}, {"수출품", "Z", 3000}, {"생물고등어", "N", 7000}});
        exec({QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = %1").arg(cs),
              QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_method) "
                             "select ch_no, ch_dno, case ch_vat when 'Z' then 'Z' when 'N' then "
                             "'N' else 'T' end, 'U' from maechul where ch_dno = %1")
                  .arg(cs)});
        recorder.messages.clear();
        recorder.answers = c.answers;
        const int edited = editInForm(
            ga, cs, [](TDeal_f& f) { f.chb_tax->click(); }, false);
        int questions = 0;
        for (const auto& m : recorder.messages)
            if (m.kind == ui::MessageKind::Confirmation) ++questions;
        EXPECT_EQ(questions, c.questions);
        auto tied = [&](const char* name) {
            return one(QStringLiteral("select iif(exists(select 1 from invoice_cover c join "
                                      "maechul m on m.ch_no = c.ic_ch_no where m.ch_dno = %1 and "
                                      "m.ch_pr_pummyung = '%2'), 'Y', 'N') from rdb$database")
                           .arg(edited)
                           .arg(QString::fromUtf8(name))
                           .toUtf8()
                           .constData());
        };
        EXPECT_EQ(tied("참기름"), c.taxed);
        EXPECT_EQ(tied("수출품"), c.taxed);
        EXPECT_EQ(tied("생물고등어"), c.exempt);
        EXPECT_EQ(one(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                          .arg(edited)
                          .toUtf8()
                          .constData()),
                  c.mark);
        exec({QStringLiteral("delete from maechul_sum where cs_no = %1").arg(edited)});
    }

    // Carried-over taxed lines alone: freed without a question.
    const int taxedOnly = mixed(ga, "2024-03-06", {{"간장", "O", 2200}});
    exec({QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = %1").arg(taxedOnly),
          QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_method) select "
                         "ch_no, ch_dno, 'T', 'U' from maechul where ch_dno = %1")
              .arg(taxedOnly)});
    recorder.messages.clear();
    recorder.answers.clear();
    const int freed = editInForm(
        ga, taxedOnly, [](TDeal_f& f) { f.chb_tax->click(); }, false);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(cover(freed), QStringList{"간장|-"});

    // A paper invoice's deal: the untick leaves the mark the invoice keeps, and says so.
    const int paper = mixed(ga, "2024-03-07", {{"양념소스", "O", 1100}});
    const invoices::SaveResult invoice = formInvoice(InvoiceKind::Tax, {paper}, 1000);
    ASSERT_TRUE(invoice.ok);
    recorder.messages.clear();
    const int kept = editInForm(ga, paper, [](TDeal_f& f) {
        f.chb_tax->click();
        EXPECT_FALSE(f.chb_tax->isChecked());
    });
    EXPECT_EQ(one(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                      .arg(kept)
                      .toUtf8()
                      .constData()),
              "Y");
    EXPECT_TRUE(told().contains(QStringLiteral("세금계산서 발급 표시를 지우지 않았습니다")) &&
                told().contains(invoice.bun1 + u'-' + invoice.bun2))
        << told().toStdString();
    EXPECT_FALSE(listing(filter(BatchSide::Sales, BatchVat::Taxable, false))
                     .join(u'\n')
                     .contains(QStringLiteral("양념소스")));
}

// A shop's years of ties are read whenever a deal is edited, unticked, named before a delete or
// deleted, an invoice is deleted, and an electronic send's claim is settled: each finds the
// deal's ties through its goods lines and the 할인's own number, never by reading them all, and
// leaves each line on the invoice it should be on.
TEST_F(DealEditCoverTest, EveryReadOfADealsTiesGoesThroughItsLines) {
    const int cs = mixed(ga, "2024-03-05", {{"참기름", "O", 3300}, {"생물고등어", "N", 7000}});
    const int discount = header(ga, "2024-03-07", "G", 100);
    const int carried = mixed(ga, "2024-03-08", {{"간장", "O", 2200}});
    exec({QStringLiteral("update maechul_sum set cs_tax = 'Y' where cs_no = %1").arg(carried),
          QStringLiteral("insert into invoice_cover (ic_ch_no, ic_dno, ic_kind, ic_method) select "
                         "ch_no, ch_dno, 'T', 'U' from maechul where ch_dno = %1")
              .arg(carried)});
    int edited = 0;
    const deal::CoverOwner sent = deal::CoverOwner::electronic("2403", "0001");
    const deal::CoverOwner refused = deal::CoverOwner::electronic("2403", "0002");
    auto claim = [&](int deal, const deal::CoverOwner& owner, bool accepted) {
        deal::CoverRequest r;
        r.headers = {deal};
        r.vatKinds = QStringLiteral("IO");
        dm->write([&] { deal::CoverClaim(*dm, r).link(owner); });
        dm->write([&] {
            if (accepted)
                EXPECT_TRUE(deal::confirmClaim(*dm, owner, r));
            else
                deal::dropClaim(*dm, owner, r);
        });
    };
    const struct {
        const char* what;
        std::function<void()> work;
    } steps[] = {
        {"the 과세 run with the 할인 and the 계산서 run",
         [&] {
             runOf(BatchVat::Taxable);
             runOf(BatchVat::Exempt);
         }},
        {"the deal edited in the form",
         [&] {
             edited = editInForm(ga, cs, [](TDeal_f& f) {
                 f.deal.goods[0].su = money::Decimal3::fromDouble(2);
                 f.deal.goods[0].gum = f.deal.goods[0].sum = money::Won(6600);
             });
         }},
        {"the carried-over deal unticked",
         [&] { editInForm(ga, carried, [](TDeal_f& f) { f.chb_tax->click(); }, false); }},
        {"the deal's invoices named", [&] {
             EXPECT_EQ(deals::DealStore(dm).coveringInvoices(edited).size(), 2);
         }},
        {"an electronic send accepted and another refused",
         [&] {
             claim(mixed(na, "2024-03-09", {{"배추", "O", 3000}}), sent, true);
             claim(mixed(na, "2024-03-10", {{"무", "O", 1000}}), refused, false);
         }},
        {"the tax invoice deleted",
         [&] {
             const int key = one("select te_no from tex where te_method = 'P'").toInt();
             invoices::InvoiceList list(*dm, InvoiceKind::Tax);
             QString stamp;
             list.lines(key, &stamp);
             ASSERT_TRUE(list.remove(key, stamp).ok);
         }},
        {"the deal deleted",
         [&] {
             deals::DealStore store(dm);
             EXPECT_TRUE(store.deleteHeader(edited, store.stampNow(edited)).deleted);
         }},
    };
    for (const auto& step : steps) {
        const qint64 before = tieWalks();
        step.work();
        EXPECT_EQ(tieWalks() - before, 0) << step.what;
    }
    EXPECT_EQ(rows("select m.ch_pr_pummyung, c.ic_method, h.cs_tax from maechul m join "
                   "maechul_sum h on h.cs_no = m.ch_dno left join invoice_cover c on c.ic_ch_no "
                   "= m.ch_no order by m.ch_no"),
              (QStringList{"간장||N", "배추|E|Y", "무||N"}));
    EXPECT_EQ(one(QStringLiteral("select cs_tax from maechul_sum where cs_no = %1")
                      .arg(discount)
                      .toUtf8()
                      .constData()),
              "N")
        << "the 할인 the deleted tax invoice deducted is free again";
    EXPECT_EQ(one("select count(*) from invoice_cover"), "1");
}

}  // namespace
