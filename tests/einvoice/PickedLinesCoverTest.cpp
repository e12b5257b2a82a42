// What an invoice made through 거래 불러오기 covers, through the windows' own paths on a real data
// file: a customer's month of deals that mix 과세, 영세 and 면세 lines, with a 할인. The picker
// lists only the lines no invoice covers; the paper tax form, the paper exempt form and the
// electronic form each tie exactly the lines ticked, so the 과세, 영세 and 면세 runs offer exactly
// the rest. An invoice edited through the picker takes no line another invoice covers (refused,
// nothing of the edit stored), and a line it drops is offered again.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <type_traits>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceCover.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "einvoice/ElectronicForm.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/WindowList.h"
#include "invoices/BatchFixture.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/WindowList.h"
#include "invoices/mcfind.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using invoices::BatchSide;
using invoices::BatchVat;
using invoices::InvoiceKind;

class PickedLinesCoverTest : public batchtest::BatchRunTest {
  protected:
    void SetUp() override {
        BatchRunTest::SetUp();
        if (HasFatalFailure()) return;
        invoices::registerWindows();
        invoices::setInvoicePrinter(&printer);  // the windows' registration installs the real one
        einvoice::registerWindows();
        einvoice::setSmileEdi(&smile);
        einvoice::ElectronicIssue::defaultPause() = [](int) {};
        TProgramState& st = programState();
        st.e_channel = "CH";
        st.e_compnum = "1112233333";
        st.e_userid = "smileid";
        st.e_passwd = "pw";
        smile.replies = {{"SmSetUserInfo", true},
                         {"SmInitTax", true},
                         {"SmSendTax", true},
                         {"SmTaxState", QByteArray("S")},
                         {"SmGetOkCount", 1}};
        settingsrow::update(dm, {{"my_saup", "111-22-33333"},
                                 {"my_name", QStringLiteral("쿼르반상사")},
                                 {"my_daepyo", QStringLiteral("김대표")},
                                 {"ki_connected", "SmileEDI"},
                                 {"smile_id", "smileid"},
                                 {"smile_pw", "pw"},
                                 {"se_bring", "LIST"}});
        ga = customer("C1", "가나상사");
        // The deal of the fault as met, and a second one of the month; a 할인 after them.
        first = header(ga, "2024-03-05", "A", 13300);
        goods(first, "양념소스", "O", 1000);
        goods(first, "간장", "O", 2000);
        goods(first, "수출품", "Z", 3000);
        goods(first, "생물고등어", "N", 7000);
        second = header(ga, "2024-03-06", "A", 6900);
        goods(second, "참기름", "O", 4000);
        goods(second, "김", "Z", 500);
        goods(second, "배추", "N", 2000);
        header(ga, "2024-03-07", "G", 100);
    }
    void TearDown() override {
        recorder.onModal = {};
        einvoice::setSmileEdi(nullptr);
        for (const QString& n : {invoice::kTaxForm, invoice::kExemptForm,
                                 QStringLiteral("TSmileedi_f"), QStringLiteral("Thiwork_ok_f")})
            windows::remove(n);
        BatchRunTest::TearDown();
    }

    // A goods line of header cs: supply gum, VAT a tenth on a taxed (O) line.
    int goods(int cs, const char* name, const char* vat, double gum) {
        const double tax = QByteArray(vat) == "O" ? gum / 10 : 0;
        const int no = insert(
            "insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, ch_pr_pummyung, "
            "ch_pr_gukuk, ch_pr_danwi, ch_salesu, ch_saledan, ch_salegum, ch_salevat, "
            "ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, ch_dno) "
            "select cs_date, cs_cu_no, 0, 'P1', :name, '', 'EA', 1, :gum, :gum, :tax, :sum, :vat, "
            "cs_gbcode_first, '1', cs_no from maechul_sum where cs_no = :cs returning ch_no",
            {{"name", QString::fromUtf8(name)},
             {"gum", gum},
             {"tax", tax},
             {"sum", gum + tax},
             {"vat", QString::fromLatin1(vat)},
             {"cs", cs}});
        lineNo[QString::fromUtf8(name)] = no;
        return no;
    }

    // A form of the kind opened as the deal form opens it for the customer, without lines.
    template <class Form>
    std::unique_ptr<Form> newForm() {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("Deal");
        r.date = QStringLiteral("2024-03-31");
        r.goodsKind = QStringLiteral("A");
        r.cu_no = ga;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사");
        invoice::setRequest(r);
        return std::make_unique<Form>();
    }
    // The paper invoice of key opened for editing from 세금계산서관리 or 계산서관리.
    template <class Form = TTax_f>
    std::unique_ptr<Form> editForm(int key) {
        invoice::InvoiceOpenRequest r;
        r.frm = std::is_same_v<Form, TTax_f> ? QStringLiteral("TaxManagement")
                                             : QStringLiteral("TaxEManagement");
        r.click = QStringLiteral("grid");
        r.invoice_no = key;
        invoice::setRequest(r);
        return std::make_unique<Form>();
    }

    // 거래 불러오기 from `button`: 조회, every line but those of `keep` unticked, `between`
    // (another clerk at work while the list is on screen), then the carry. The lines the picker
    // listed.
    QStringList pick(QPushButton* button, const QStringList& keep,
                     const std::function<void()>& between = {}) {
        QStringList listed;
        recorder.onModal = [&](QDialog* d) {
            auto* w = qobject_cast<Tmcfind_f*>(d);
            if (!w) return 0;
            w->btn_view->click();
            const QList<invoices::DealPickRow> rows = w->gridRows();
            ui::GridModel* m = w->cxGrid1->model();
            for (int i = 0; i < rows.size(); ++i) {
                listed << rows[i].product;
                if (!keep.contains(rows[i].product))
                    m->setData(m->indexOfRecord(i, 0), Qt::Unchecked, Qt::CheckStateRole);
            }
            if (between) between();
            w->btn_texhand->click();
            return w->result();
        };
        button->click();
        recorder.onModal = {};
        return listed;
    }

    // Each goods line with who covers it: T and the tax invoice's total, B and the exempt
    // invoice's, E for an electronic invoice, - for none.
    QStringList covers() {
        return rows(
            "select m.ch_pr_pummyung || ':' || coalesce((select list(case when c.ic_te_no is not "
            "null then 'T' || (select cast(t.te_salesum as bigint) from tex t where t.te_no = "
            "c.ic_te_no) when c.ic_bi_no is not null then 'B' || (select cast(b.bi_salesum as "
            "bigint) from bil b where b.bi_no = c.ic_bi_no) else 'E' end) from invoice_cover c "
            "where c.ic_ch_no = m.ch_no), '-') from maechul m order by m.ch_no");
    }
    // The customers' rows a run of the class would issue.
    QString offered(BatchVat vat, bool discounts) {
        return listing(filter(BatchSide::Sales, vat, discounts)).join(u';').section(u'|', 0, 2);
    }
    // How many deals the run of the class says it left out as invoiced already.
    int leftOut(BatchVat vat) {
        int n = -1;
        invoices::BatchSelection(*dm).customers(filter(BatchSide::Sales, vat, false), "코드순", &n);
        return n;
    }
    // Another clerk's tax invoice of exactly `lines`, stored from his form.
    invoices::SaveResult otherClerk(const QStringList& lines, double supply) {
        invoices::InvoiceDraft d;
        d.date = QStringLiteral("2024-03-31");
        d.bun1 = QStringLiteral("2403");
        d.name = QStringLiteral("가나상사");
        d.supply = supply;
        d.vat = supply / 10;
        invoices::InvoiceLineDraft l;
        l.product = lines.value(0);
        l.supply = money::Won::fromDouble(supply);
        d.lines << l;
        d.deals = {first};
        for (const QString& n : lines) d.dealLines << lineNo.value(n);
        return invoices::InvoiceStore(*dm).save(d);
    }

    einvoice::SmileEdiStandIn smile;
    int ga = 0, first = 0, second = 0;
    QMap<QString, int> lineNo;
};

// The clerk unticks 간장 and 참기름 in the tax form's picker and stores 양념소스's 1,100; the
// exempt form's picker lists the exempt lines, 배추 unticked; the electronic form's picker lists
// the taxed lines no invoice covers, 참기름 unticked. Each invoice covers exactly its lines; the
// runs offer the rest and leave nothing out.
TEST_F(PickedLinesCoverTest, EachFormTiesExactlyTheTickedLinesAndTheRunsOfferTheRest) {
    auto tax = newForm<TTax_f>();
    EXPECT_EQ(pick(tax->btn_mcfind, {"양념소스"}),
              (QStringList{"양념소스", "간장", "참기름", "할인"}))
        << "the free 할인 is listed beside the goods, left unticked here";
    tax->ac_ext->trigger();
    EXPECT_EQ(rows("select cast(te_salesum as bigint) from tex"), QStringList{"1100"})
        << recorder.last().toStdString();
    EXPECT_EQ(covers(), (QStringList{"양념소스:T1100", "간장:-", "수출품:-", "생물고등어:-",
                                     "참기름:-", "김:-", "배추:-"}))
        << "a 과세 pick ties neither the unticked taxed lines nor the zero-rated ones";
    EXPECT_EQ(offered(BatchVat::Taxable, false), "가나상사|간장 외 1|6000/600/6600");
    EXPECT_EQ(offered(BatchVat::ZeroRated, false), "가나상사|수출품 외 1|3500/0/3500");
    EXPECT_EQ(leftOut(BatchVat::ZeroRated), 0) << "no zero-rated line is on an invoice";

    auto zero = newForm<TTax_f>();
    zero->rdo_kind_b->setChecked(true);
    EXPECT_EQ(pick(zero->btn_mcfind, {}), (QStringList{"수출품", "김", "할인"}))
        << "the zero-rated lines stay on offer";

    auto exempt = newForm<TTaxE_f>();
    EXPECT_EQ(pick(exempt->btn_mcfind, {"생물고등어"}), (QStringList{"생물고등어", "배추", "할인"}))
        << "the free 할인 is listed on the exempt form too, left unticked";
    exempt->ac_ext->trigger();
    EXPECT_EQ(rows("select cast(bi_salesum as bigint) from bil"), QStringList{"7000"})
        << recorder.last().toStdString();

    auto electronic = newForm<TSmileedi_f>();
    EXPECT_EQ(pick(electronic->btn_mcfind, {"간장"}), (QStringList{"간장", "참기름", "할인"}))
        << "the line the tax form covers is not offered again";
    EXPECT_EQ(electronic->ced_handsum->text(), "2,200");
    electronic->btn_send->click();
    EXPECT_TRUE(recorder.last().contains(QStringLiteral("전송에 성공하였습니다")))
        << recorder.last().toStdString();

    EXPECT_EQ(covers(), (QStringList{"양념소스:T1100", "간장:E", "수출품:-", "생물고등어:B7000",
                                     "참기름:-", "김:-", "배추:-"}));
    EXPECT_EQ(offered(BatchVat::Taxable, true), "가나상사|참기름|3909/391/4300")
        << "참기름 less the 할인";
    EXPECT_EQ(offered(BatchVat::ZeroRated, false), "가나상사|수출품 외 1|3500/0/3500");
    EXPECT_EQ(leftOut(BatchVat::ZeroRated), 0) << "no zero-rated line is on an invoice";
    EXPECT_EQ(offered(BatchVat::Exempt, false), "가나상사|배추|2000/0/2000");
}

// Invoice A of 간장 is opened for editing; while its picker lists 양념소스, another clerk's
// invoice covers 양념소스; the edit that takes it is refused in Korean and stores nothing. A
// second edit that drops 간장 for 참기름 sets 간장 free: the picker and the 과세 run offer it.
TEST_F(PickedLinesCoverTest, AnEditTakesNoLineAnotherInvoiceCoversAndFreesWhatItDrops) {
    auto tax = newForm<TTax_f>();
    pick(tax->btn_mcfind, {"간장"});
    tax->ac_ext->trigger();
    const int key = rows("select te_no from tex").value(0).toInt();
    ASSERT_GT(key, 0) << recorder.last().toStdString();
    const QStringList before{"양념소스:-", "간장:T2200", "수출품:-", "생물고등어:-",
                             "참기름:-",   "김:-",       "배추:-"};
    ASSERT_EQ(covers(), before);

    auto edit = editForm(key);
    const QStringList listed = pick(edit->btn_mcfind, {"간장", "양념소스"},
                                    [&] { ASSERT_TRUE(otherClerk({"양념소스"}, 1000).ok); });
    EXPECT_EQ(listed, (QStringList{"양념소스", "간장", "참기름", "할인"}))
        << "its own line and the free";
    EXPECT_EQ(edit->ced_handsum->text(), "3,300");
    recorder.messages.clear();
    edit->ac_ext->trigger();
    EXPECT_EQ(recorder.last(), QStringLiteral("세금계산서를 저장하지 못했습니다.\n이미 계산서가 "
                                              "발행된 거래입니다. 한 거래의 품목은 그 종류의 "
                                              "계산서 한 장에만 실립니다. 발행된 계산서는 "
                                              "세금계산서관리나 계산서관리에서 확인하십시오."));
    EXPECT_EQ(rows(QStringLiteral("select cast(te_salesum as bigint) from tex where te_no = %1")
                       .arg(key)
                       .toUtf8()
                       .constData()),
              QStringList{"2200"})
        << "nothing of the edit is stored";
    EXPECT_EQ(rows(QStringLiteral("select de_product from texdetail where de_dno = %1")
                       .arg(key)
                       .toUtf8()
                       .constData()),
              QStringList{"간장"});
    EXPECT_EQ(covers(), (QStringList{"양념소스:T1100", "간장:T2200", "수출품:-", "생물고등어:-",
                                     "참기름:-", "김:-", "배추:-"}));
    edit.reset();

    auto drop = editForm(key);
    EXPECT_EQ(pick(drop->btn_mcfind, {"참기름"}), (QStringList{"간장", "참기름", "할인"}));
    drop->ac_ext->trigger();
    EXPECT_EQ(covers(), (QStringList{"양념소스:T1100", "간장:-", "수출품:-", "생물고등어:-",
                                     "참기름:T4400", "김:-", "배추:-"}))
        << recorder.last().toStdString();
    EXPECT_EQ(rows("select cs_tax from maechul_sum where cs_gbcode_first = 'A' order by cs_no"),
              (QStringList{"Y", "Y"}));
    auto again = newForm<TTax_f>();
    EXPECT_EQ(pick(again->btn_mcfind, {}), (QStringList{"간장", "할인"}))
        << "the dropped line is free";
    EXPECT_EQ(offered(BatchVat::Taxable, false), "가나상사|간장|2000/200/2200");

    // The exempt form's edit alike: 생물고등어 dropped for 배추 is offered again.
    auto exempt = newForm<TTaxE_f>();
    pick(exempt->btn_mcfind, {"생물고등어"});
    exempt->ac_ext->trigger();
    const int bil = rows("select bi_no from bil").value(0).toInt();
    ASSERT_GT(bil, 0) << recorder.last().toStdString();
    auto exemptEdit = editForm<TTaxE_f>(bil);
    EXPECT_EQ(pick(exemptEdit->btn_mcfind, {"배추"}), (QStringList{"생물고등어", "배추", "할인"}));
    exemptEdit->ac_ext->trigger();
    EXPECT_EQ(covers().filter(QStringLiteral(":B")), QStringList{"배추:B2000"})
        << recorder.last().toStdString();
    EXPECT_EQ(offered(BatchVat::Exempt, false), "가나상사|생물고등어|7000/0/7000");
}

}  // namespace
