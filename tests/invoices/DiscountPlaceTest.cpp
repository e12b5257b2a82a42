// Where a 할인 goes, through the windows a clerk meets it in, on a real data file: a batch run
// with 할인 포함 deducts a customer's free 할인 only from his row of goods of the run's class and
// names every free 할인 it leaves; F10 and F11 of the deal form carry a deal's own 할인 only with
// goods of the invoice's kind, its VAT only off 과세 goods, and F10 fills the 일반 or the 영세율
// form with that kind's lines alone; 거래 불러오기 lists a free 할인 unticked and never carries it
// alone. A month of a small shop ends with its tax invoices equal to the taxed sales less the
// 할인 the runs deducted.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "BatchFixture.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/BatchRun.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/WindowList.h"
#include "invoices/mcfind.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using batchtest::BatchRunTest;
using invoices::BatchSide;
using invoices::BatchVat;
using invoices::InvoiceKind;

const QString kWhatToDo = QStringLiteral("수정세금계산서로 처리하거나 다음 발행 때 포함하십시오.");

class DiscountRunPlaceTest : public BatchRunTest {
  protected:
    QString told() const {
        QStringList t;
        for (const auto& m : recorder.messages) t << m.text;
        return t.join(u'\n');
    }
    // The window's rows after 조회 as "상호 합계", and what it told the clerk.
    QStringList inquire(invoices::BatchWindow& w, int vatClass, bool discounts,
                        const QDate& end = QDate(2024, 3, 31)) {
        if (w.cmb_cds1->isVisibleTo(&w)) w.cmb_cds1->setCurrentIndex(vatClass);
        w.cmb_cds2->setCurrentIndex(discounts ? 0 : 1);
        w.period->setPeriod(QDate(2024, 3, 1), end);
        recorder.messages.clear();
        w.btn_inquire->click();
        const ui::GridData& g = w.taGrid1->data();
        QStringList out;
        for (int r = 0; r < g.recordCount(); ++r)
            out << QStringLiteral("%1 %2").arg(g.text(r, w.cCompName)).arg(g.number(r, w.cSum));
        return out;
    }
    // 발급 of the listed rows, answered yes.
    void issue(invoices::BatchWindow& w) {
        recorder.answers = {ui::Answer::Yes};
        w.btn_prt->click();
    }
};

// A farm-supplies dealer's month: 가나농기 bought 과세 parts, 이만수 only 면세 feed, 수출상사 only
// 영세 machinery parts, each with a 할인. Each run with 할인 포함 lists only customers with goods
// of its class, less their 할인, and names the 할인 of the others with what to do; no run makes
// an invoice of a 할인 alone. Issued, the 과세 run deducts 가나농기's 할인 once.
TEST_F(DiscountRunPlaceTest, EachRunDeductsADiscountOnlyFromGoodsOfItsClassAndNamesTheRest) {
    const int ga = customer("C1", "가나농기");
    const int lee = customer("C2", "이만수");
    const int ex = customer("C3", "수출상사");
    deal(ga, "2024-03-02", "A", "O", {{"하우스비닐", 352000}});
    header(ga, "2024-03-05", "G", 2200);
    deal(lee, "2024-03-03", "A", "N", {{"사료", 80000}, {"종자", 50250}});
    header(lee, "2024-03-06", "G", 10000);
    deal(ex, "2024-03-04", "A", "Z", {{"V벨트", 500000}});
    header(ex, "2024-03-07", "G", 20000);

    const QString gaTold = QStringLiteral("  가나농기  할인 2,200원  2024-03-05");
    const QString leeTold = QStringLiteral("  이만수  할인 10,000원  2024-03-06");
    const QString exTold = QStringLiteral("  수출상사  할인 20,000원  2024-03-07");
    struct Case {
        const char* run;
        bool exempt;
        int vatClass;  // 0 과세, 1 영세
        QStringList rows;
        QStringList named;
    };
    const Case cases[] = {
        {"과세", false, 0, {"가나농기 349800"}, {leeTold, exTold}},
        {"영세", false, 1, {"수출상사 480000"}, {gaTold, leeTold}},
        {"계산서", true, 0, {"이만수 120250"}, {gaTold, exTold}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        std::unique_ptr<invoices::BatchWindow> w;
        if (c.exempt)
            w = std::make_unique<TBatchTaxEPaper_f>();
        else
            w = std::make_unique<TBatchTaxPaper_f>();
        EXPECT_EQ(inquire(*w, c.vatClass, true), c.rows);
        const QString text = told();
        EXPECT_TRUE(text.contains(QStringLiteral("빼지 않은 할인 2건"))) << text.toStdString();
        for (const QString& n : c.named) EXPECT_TRUE(text.contains(n)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(kWhatToDo)) << text.toStdString();
        // Without 할인 the goods stand whole and nothing is named.
        EXPECT_EQ(inquire(*w, c.vatClass, false).size(), 1);
        EXPECT_TRUE(told().isEmpty()) << told().toStdString();
    }

    TBatchTaxPaper_f w;
    inquire(w, 0, true);
    issue(w);
    EXPECT_EQ(rows("select te_salegum, te_salevat, te_salesum from tex"),
              QStringList{"318000|31800|349800"});
    EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
              QStringList{"1"});
    // Issued, its 할인 is no longer offered, nor named as waiting.
    EXPECT_TRUE(inquire(w, 0, true).isEmpty());
    EXPECT_FALSE(told().contains(QStringLiteral("가나농기"))) << told().toStdString();
}

// 다온농장 bought 과세 repairs in one deal and 면세 seed in another, the 할인 saved with the seed:
// the 과세 run with 할인 포함 does not take VAT off the repairs for it and names it; the 계산서 run
// deducts it from the seed.
TEST_F(DiscountRunPlaceTest, ADiscountSavedWithADealOfAnotherClassIsLeftToThatClass) {
    const int da = customer("C1", "다온농장");
    const int repairs = deal(da, "2024-03-02", "A", "O", {{"수리공임", 110000}});
    const int seed = deal(da, "2024-03-03", "A", "N", {{"종자", 50000}});
    const int hal = header(da, "2024-03-03", "G", 5000);
    exec({QStringLiteral("update maechul_sum set cs_maech = 'M1' where cs_no = %1").arg(repairs),
          QStringLiteral("update maechul_sum set cs_maech = 'M2' where cs_no in (%1, %2)")
              .arg(seed)
              .arg(hal)});

    TBatchTaxPaper_f tax;
    EXPECT_EQ(inquire(tax, 0, true), QStringList{"다온농장 110000"});
    EXPECT_TRUE(told().contains(QStringLiteral("  다온농장  할인 5,000원  2024-03-03")))
        << told().toStdString();
    TBatchTaxEPaper_f bil;
    EXPECT_EQ(inquire(bil, 0, true), QStringList{"다온농장 45000"});
    EXPECT_TRUE(told().isEmpty()) << told().toStdString();
}

// A month of a small shop, 할인 before and after its invoices: the 과세, 영세 and 계산서 runs with
// 할인 포함 on the 15th, another 할인 on the 20th and the 과세 run again at the month's end. The
// tax invoices come to the taxed sales less the 할인 the runs deducted, none of them a 할인
// alone, each 할인 deducted once at most, and the one deducted by none is named.
TEST_F(DiscountRunPlaceTest, AMonthEndsWithTheInvoicesEqualToTheSalesLessTheDeductedDiscounts) {
    const int ga = customer("C1", "가나농기");
    const int lee = customer("C2", "이만수");
    const int ex = customer("C3", "수출상사");
    const int da = customer("C4", "다온농장");
    deal(ga, "2024-03-02", "A", "O", {{"하우스비닐", 220000}});
    header(ga, "2024-03-10", "G", 11000);
    deal(lee, "2024-03-03", "A", "N", {{"사료", 130250}});
    header(lee, "2024-03-12", "G", 10000);
    deal(ex, "2024-03-04", "A", "Z", {{"V벨트", 500000}});
    header(ex, "2024-03-14", "G", 20000);
    const int mixed = header(da, "2024-03-05", "A", 160000);
    line(mixed, "수리공임", "O", 110000);
    line(mixed, "종자", "N", 50000);
    header(da, "2024-03-15", "G", 5500);

    const QDate mid(2024, 3, 15);
    TBatchTaxPaper_f tax;
    EXPECT_EQ(inquire(tax, 0, true, mid), (QStringList{"가나농기 209000", "다온농장 104500"}));
    EXPECT_TRUE(told().contains(QStringLiteral("빼지 않은 할인 2건"))) << told().toStdString();
    issue(tax);
    EXPECT_EQ(inquire(tax, 1, true, mid), QStringList{"수출상사 480000"});
    EXPECT_TRUE(told().contains(QStringLiteral("  이만수  할인 10,000원  2024-03-12")))
        << told().toStdString();
    issue(tax);
    TBatchTaxEPaper_f bil;
    EXPECT_EQ(inquire(bil, 0, true, mid), (QStringList{"이만수 120250", "다온농장 50000"}));
    EXPECT_TRUE(told().isEmpty()) << told().toStdString();
    issue(bil);

    header(ga, "2024-03-20", "G", 2200);  // after its invoice
    EXPECT_TRUE(inquire(tax, 0, true).isEmpty());
    EXPECT_TRUE(told().contains(QStringLiteral("빼지 않은 할인 1건:\n  가나농기  할인 2,200원  "
                                               "2024-03-20\n") +
                                kWhatToDo))
        << told().toStdString();

    const auto one = [&](const char* sql) { return rows(sql).value(0).toLongLong(); };
    const qint64 taxedSales =
        one("select sum(ch_salesum) from maechul where ch_vat in ('I', 'O', 'Z')");
    const qint64 deductedByTax =
        one("select coalesce(sum(h.cs_salesum), 0) from maechul_sum h join invoice_cover c on "
            "c.ic_hal_no = h.cs_no where c.ic_te_no is not null");
    EXPECT_EQ(deductedByTax, 11000 + 20000 + 5500);
    EXPECT_EQ(one("select sum(te_salesum) from tex"), taxedSales - deductedByTax);
    EXPECT_EQ(one("select sum(te_salevat) from tex"), 20000 - 1000 + 10000 - 500);
    EXPECT_EQ(one("select sum(bi_salesum) from bil"), 130250 - 10000 + 50000);
    // The 계산서 deducted 이만수's: four 할인 tied, the one of the 20th waiting.
    EXPECT_EQ(one("select count(*) from invoice_cover where ic_hal_no is not null"), 4);
    // Every invoice covers goods; every 할인 is on one invoice at most.
    EXPECT_EQ(one("select count(*) from tex t where not exists (select 1 from invoice_cover c "
                  "where c.ic_te_no = t.te_no and c.ic_ch_no is not null)"),
              0);
    EXPECT_EQ(one("select count(*) from (select ic_hal_no from invoice_cover where ic_hal_no is "
                  "not null group by ic_hal_no having count(*) > 1)"),
              0);
}

class DealDiscountFormTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        invoices::setInvoicePrinter(previous_);
        windows::remove(invoice::kTaxForm);
        windows::remove(invoice::kExemptForm);
        programState().frm.clear();
        DealTest::TearDown();
    }
    std::unique_ptr<TDeal_f> openSaved(deals::DealDraft d) {
        EXPECT_TRUE(deals::DealStore(dm).save(d).ok);
        deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
        auto f = std::make_unique<TDeal_f>();
        EXPECT_TRUE(f->opened());
        return f;
    }
    QStringList rows(const QString& sql) { return testsupport::allRows(dm->Sale_Database1, sql); }
    QString told() const {
        QStringList t;
        for (const auto& m : recorder.messages) t << m.text;
        return t.join(u'\n');
    }

    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

// F10 and F11 of a deal with its own 할인, as the clerk sees the form they open and what its
// 저장 stores: the 할인 goes only with goods of the invoice's kind, with VAT only off 과세 goods;
// F10 fills the 일반 form with the 과세 lines, the 영세율 form with the 영세 lines of a deal of
// those alone, and names the lines left for the other kind and for the 계산서.
TEST_F(DealDiscountFormTest, F10AndF11CarryTheDealsOwnDiscountOnlyWithGoodsOfTheirKind) {
    struct Good {
        const char* name;
        const char* vat;
        qint64 gum, tax;
    };
    struct Case {
        const char* what;
        std::vector<Good> goods;
        qint64 discount;
        bool exempt;  // F11
        bool zeroRatedForm;
        QStringList lines;  // "품명 금액/세액"
        qint64 supply, vat;
        QStringList notice;  // texts the notice carries
        QStringList stored;  // what 저장 leaves in tex or bil: "금액|세액|합계"
    };
    const Good feed{"사료", "N", 130250, 0}, vbelt{"V벨트", "Z", 39200, 0},
        vinyl{"하우스비닐", "O", 320000, 32000}, labour{"수리공임", "I", 33100, 3310};
    const QString zeroLeft = QStringLiteral("[영세율]제품 거래는 [세금계산서]창 상단 [영세율]을");
    const QString exemptLeft = QStringLiteral("[ 면세 ]제품 거래는 [계산서]창으로 이동하여");
    const Case cases[] = {
        {"F10, 면세 goods alone", {feed}, 10000, false, false, {}, 0, 0, {exemptLeft}, {}},
        {"F11, 면세 goods alone",
         {feed},
         10000,
         true,
         false,
         {"사료 130250/0", "할인 -10000/0"},
         120250,
         0,
         {},
         {"120250|0|120250"}},
        {"F10, 영세 goods alone",
         {vbelt},
         2000,
         false,
         true,
         {"V벨트 39200/0", "할인 -2000/0"},
         37200,
         0,
         {},
         {"37200|0|37200"}},
        {"F10, 과세, 영세 and 면세 goods",
         {vinyl, labour, vbelt, feed},
         1100,
         false,
         false,
         {"하우스비닐 320000/32000", "수리공임 33100/3310", "할인 -1000/-100"},
         352100,
         35210,
         {zeroLeft, exemptLeft},
         {"352100|35210|387310"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on its own: the invoices of the one before go.
        exec({"delete from invoice_cover", "delete from texdetail", "delete from tex",
              "delete from bildetail", "delete from bil"});
        deals::DealDraft d = sale(0, 0, 0);
        for (const Good& g : c.goods)
            d.goods.push_back(line(p1, QString::fromUtf8(g.name), 1, double(g.gum + g.tax), g.gum,
                                   g.tax, QString::fromLatin1(g.vat)));
        d.discounts.push_back(deals::DiscountRow{0, "1", dealtest::won(c.discount)});
        auto f = openSaved(d);
        recorder.messages.clear();
        QStringList shown;
        qint64 supply = -1, vat = -1;
        bool zeroRated = false;
        recorder.onModal = [&](QDialog* dialog) {
            auto* form = qobject_cast<invoices::TTaxBase_f*>(dialog);
            if (!form) return int(QDialog::Rejected);
            for (const auto& l : form->lines)
                if (!l.product->text().isEmpty())
                    shown << QStringLiteral("%1 %2/%3")
                                 .arg(l.product->text())
                                 .arg(l.won->value().value())
                                 .arg(l.tax ? l.tax->value().value() : 0);
            supply =
                c.exempt ? form->ced_handsum->value().value() : form->ced_handgum->value().value();
            vat = c.exempt ? 0 : form->ced_handvat->value().value();
            zeroRated = form->rdo_kind_b && form->rdo_kind_b->isChecked();
            // The clerk saves what the form holds; a form that holds nothing he closes.
            if (shown.isEmpty())
                dialog->reject();
            else
                form->ac_ext->trigger();
            return form->result();
        };
        (c.exempt ? f->ac_bil : f->ac_tax)->trigger();
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(supply, c.supply);
        EXPECT_EQ(vat, c.vat);
        EXPECT_EQ(zeroRated, c.zeroRatedForm);
        for (const QString& n : c.notice) EXPECT_TRUE(told().contains(n)) << told().toStdString();
        EXPECT_EQ(rows(c.exempt ? "select bi_salesum, 0, bi_salesum from bil"
                                : "select te_salegum, te_salevat, te_salesum from tex"),
                  c.stored);
        // A 할인 is tied only to an invoice that covers goods.
        EXPECT_EQ(rows("select count(*) from invoice_cover where ic_hal_no is not null"),
                  QStringList{c.stored.isEmpty() ? "0" : "1"});
    }
}

// 거래 불러오기 on a new invoice for a customer with a 과세 and a 면세 deal, each with its 할인:
// the 할인 of the deal of the form's class is listed beside the goods unticked, so that what the
// clerk carries without ticking it is the goods alone; a 할인 ticked alone is refused and the form
// stays as it was. The exempt form's picker lists the 면세 deal's 할인, without VAT.
TEST_F(DealDiscountFormTest, ThePickerListsAFreeDiscountUntickedAndNeverCarriesItAlone) {
    deals::DealDraft taxed = sale(1, 0, 0);
    taxed.discounts.push_back(deals::DiscountRow{0, "1", dealtest::won(1100)});
    ASSERT_TRUE(deals::DealStore(dm).save(taxed).ok);
    deals::DealDraft exempt = sale(0, 0, 0);
    exempt.goods.push_back(line(p2, QStringLiteral("쌀"), 2, 15000, 30000, 0, QStringLiteral("N")));
    exempt.discounts.push_back(deals::DiscountRow{0, "1", dealtest::won(500)});
    ASSERT_TRUE(deals::DealStore(dm).save(exempt).ok);

    const auto open = [&](const QString& className) {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("DealManagement");
        r.cu_no = c1;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사(주)");
        invoice::setRequest(r);
        std::unique_ptr<invoices::TTaxBase_f> f;
        if (className == invoice::kTaxForm)
            f = std::make_unique<TTax_f>();
        else
            f = std::make_unique<TTaxE_f>();
        return f;
    };
    QStringList listed;
    // What the picker does once it has listed: the rows to tick (all as listed when empty).
    QList<int> ticks;
    QString refused;
    recorder.onModal = [&](QDialog* w) {
        auto* p = qobject_cast<Tmcfind_f*>(w);
        if (!p) return 0;
        p->btn_view->click();
        listed.clear();
        for (const invoices::DealPickRow& x : p->gridRows())
            listed << QStringLiteral("%1 %2/%3 %4")
                          .arg(x.product)
                          .arg(x.supply)
                          .arg(x.vat)
                          .arg(x.chosen ? QStringLiteral("선택") : QStringLiteral("-"));
        if (!ticks.isEmpty()) {
            ui::GridModel* m = p->cxGrid1->model();
            for (int i = 0; i < int(p->gridRows().size()); ++i)
                m->setData(m->indexOfRecord(i, 0), ticks.contains(i) ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
        }
        recorder.messages.clear();
        p->btn_texhand->click();
        refused = told();
        if (p->isVisible() || p->result() != QDialog::Rejected) p->reject();
        return p->result();
    };

    auto tax = open(invoice::kTaxForm);
    tax->btn_mcfind->click();
    EXPECT_EQ(listed, (QStringList{"볼펜 2727/273 선택", "할인 -1000/-100 -"}))
        << "the 할인 saved with the 면세 deal is no 할인 of taxed goods";
    EXPECT_EQ(tax->ced_handsum->value().value(), 3000);
    EXPECT_EQ(tax->lines[0].product->text(), "볼펜");
    EXPECT_EQ(tax->lines[1].product->text(), "");

    ticks = {1};
    tax->btn_mcfind->click();
    EXPECT_TRUE(refused.contains(QStringLiteral("할인만으로는 계산서를 발행할 수 없습니다")))
        << refused.toStdString();
    EXPECT_EQ(tax->ced_handsum->value().value(), 3000);
    EXPECT_EQ(tax->lines[0].product->text(), "볼펜");

    ticks = {0, 1};
    tax->btn_mcfind->click();
    EXPECT_EQ(tax->ced_handsum->value().value(), 1900);

    ticks.clear();
    auto bil = open(invoice::kExemptForm);
    bil->btn_mcfind->click();
    EXPECT_EQ(listed, (QStringList{"쌀 30000/0 선택", "할인 -500/0 -"}));
    EXPECT_EQ(bil->ced_handsum->value().value(), 30000);
}

}  // namespace
