// The deal-line picker window driven through its controls on a real data file: what it lists for
// each target, the totals that follow the ticks, the carry into the real paper forms and into a
// stand-in for the electronic forms, the refusal with nothing ticked, and the carry mode stored
// as the business's preference.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/DealFixture.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/WindowList.h"
#include "invoices/mcfind.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"

namespace {

using invoices::InvoiceLinePick;
using invoices::PickVatClass;

// What an electronic invoice form offers the picker and takes from it, until the forms plug in.
class FakeTarget : public invoices::InvoiceLineTarget {
  public:
    int customer = 0;
    bool purchase = false;
    PickVatClass vat = PickVatClass::Taxable;
    QString name = QStringLiteral("가나상사"), date = QStringLiteral("2024-03-20");
    QList<InvoiceLinePick> picks;
    int pickCustomer() const override { return customer; }
    bool pickPurchase() const override { return purchase; }
    PickVatClass pickVatClass() const override { return vat; }
    QString pickCustomerName() const override { return name; }
    QString pickInvoiceDate() const override { return date; }
    void applyInvoiceLines(const InvoiceLinePick& pick) override { picks << pick; }
};

class PickerWindowTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 20), QTime(9, 0));
        invoices::registerWindows();
    }
    void TearDown() override {
        programState().frm.clear();
        DealTest::TearDown();
    }
    // A goods line of customer cu in deal `deal`: 1 x gum, VAT a tenth (none when exempt or
    // zero-rated).
    void line(int cu, const char* date, const char* side, const char* vat, const char* name,
              int deal, qint64 gum = 100) {
        const qint64 tax = QByteArray(vat) == "N" || QByteArray(vat) == "Z" ? 0 : gum / 10;
        exec({QStringLiteral("insert into maechul (ch_date, ch_cu_no, ch_pr_no, ch_pr_code, "
                             "ch_pr_pummyung, ch_pr_gukuk, ch_salesu, ch_saledan, ch_salegum, "
                             "ch_salevat, ch_salesum, ch_vat, ch_gbcode_first, ch_gbcode_last, "
                             "ch_dno) values ('%1', %2, 0, 'P', '%3', 'G', 1, %7, %7, %8, %9, "
                             "'%4', '%5', '%5', %6)")
                  .arg(QString::fromUtf8(date))
                  .arg(cu)
                  .arg(QString::fromUtf8(name), QString::fromUtf8(vat), QString::fromUtf8(side))
                  .arg(deal)
                  .arg(gum)
                  .arg(tax)
                  .arg(gum + tax)});
    }
    static QStringList listed(Tmcfind_f& w) {
        QStringList out;
        for (const invoices::DealPickRow& r : w.gridRows()) out << r.product;
        return out;
    }
    static void tick(Tmcfind_f& w, int record, bool on) {
        ui::GridModel* m = w.cxGrid1->model();
        m->setData(m->indexOfRecord(record, 0), on ? Qt::Checked : Qt::Unchecked,
                   Qt::CheckStateRole);
    }
    // The picker made as its opener makes it, under the opener's tag.
    static std::unique_ptr<Tmcfind_f> picker(const QString& tag) {
        programState().frm = tag;
        return std::make_unique<Tmcfind_f>();
    }
    template <class Form>
    std::unique_ptr<Form> form() {
        invoice::InvoiceOpenRequest r;
        r.frm = QStringLiteral("Deal");
        r.date = QStringLiteral("2024-03-20");
        r.goodsKind = QStringLiteral("A");
        r.cu_no = c1;
        r.customer.nick = QStringLiteral("가나상사");
        r.customer.name = QStringLiteral("가나상사(주)");
        invoice::setRequest(r);
        return std::make_unique<Form>();
    }
};

// Per target: the VAT class and side it lists, and the label that says so.
TEST_F(PickerWindowTest, EachTargetListsItsCustomersSideAndVatClass) {
    line(c1, "2024-03-09", "A", "I", "포함", 1);
    line(c1, "2024-03-02", "D", "O", "반품", 2);
    line(c1, "2024-03-03", "A", "Z", "영세", 3);
    line(c1, "2024-03-04", "A", "N", "면세", 4);
    line(c1, "2024-03-05", "B", "O", "매입", 5);
    line(c2, "2024-03-07", "A", "O", "다른거래처", 7);
    line(c1, "2024-02-28", "A", "O", "지난달", 8);
    struct Case {
        const char* tag;
        PickVatClass vat;
        bool purchase;
        const char* dataKind;
        const char* label;
        QStringList products;
    };
    const Case cases[] = {
        {"Smileedi",
         PickVatClass::Taxable,
         false,
         "IO",
         "거래처 : 가나상사, 과세 종류 : 일반.",
         {"반품", "포함"}},
        {"Hiworks",
         PickVatClass::ZeroRated,
         false,
         "Z",
         "거래처 : 가나상사, 과세 종류 : 영세.",
         {"영세"}},
        {"SmileediE",
         PickVatClass::Exempt,
         false,
         "N",
         "거래처 : 가나상사, 과세 종류 : 면세.",
         {"면세"}},
        {"HiworksE",
         PickVatClass::Taxable,
         true,
         "IO",
         "거래처 : 가나상사, 과세 종류 : 일반.",
         {"매입"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        FakeTarget t;
        t.customer = c1;
        t.vat = c.vat;
        t.purchase = c.purchase;
        lookup::TargetRegistration<invoices::InvoiceLineTarget> reg(QString::fromLatin1(c.tag), &t);
        auto w = picker(QString::fromLatin1(c.tag));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("거래 불러오기"));
        EXPECT_EQ(w->data_kind(), QString::fromLatin1(c.dataKind));
        EXPECT_EQ(w->lab_datakind->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(w->period->startdate->date(), QDate(2024, 3, 1));
        EXPECT_EQ(w->period->enddate->date(), QDate(2024, 3, 20));
        EXPECT_TRUE(listed(*w).isEmpty());  // nothing is read before 조회
        w->btn_view->click();
        EXPECT_EQ(listed(*w), c.products);
        EXPECT_TRUE(w->emptyText->isHidden());
    }
    // A target without a customer lists nothing; an unknown tag has no target at all.
    for (int customer : {0, -1}) {
        FakeTarget t;
        t.customer = customer;
        lookup::TargetRegistration<invoices::InvoiceLineTarget> reg(QStringLiteral("Hiworks"), &t);
        auto w = picker(customer == 0 ? QStringLiteral("Hiworks") : QStringLiteral("Nobody"));
        w->btn_view->click();
        EXPECT_TRUE(listed(*w).isEmpty());
        EXPECT_FALSE(w->emptyText->isHidden());
        recorder.messages.clear();
        w->btn_texhand->click();
        EXPECT_EQ(recorder.last(),
                  QStringLiteral("넘겨갈 데이터가 없습니다. 다시 조회 후 작업을 진행하시오."));
        EXPECT_TRUE(t.picks.isEmpty());
    }
}

// A customer's name longer than the label's room shows its start and the VAT class after it,
// within the label, the whole line in its tip: the label showed the name's end, its start
// hidden behind the buttons, and a short name stands as it is.
TEST_F(PickerWindowTest, ALongCustomerNameShowsItsStartAndTheVatClass) {
    const QString longName = QStringLiteral("인천서해목재인테리어자재유통주식회사본점");
    const struct {
        QString name;
        bool cut;
    } cases[] = {{QStringLiteral("가나상사"), false}, {longName, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        FakeTarget t;
        t.customer = c1;
        t.vat = PickVatClass::ZeroRated;
        t.name = c.name;
        lookup::TargetRegistration<invoices::InvoiceLineTarget> reg(QStringLiteral("Hiworks"), &t);
        auto w = picker(QStringLiteral("Hiworks"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QString whole = QStringLiteral("거래처 : ") + c.name + ", 과세 종류 : 영세.";
        QLabel* l = w->lab_datakind;
        const QString shown = l->text();
        if (c.cut) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("거래처 : 인천서해목재")))
                << shown.toStdString();
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_EQ(l->toolTip(), whole);
        } else {
            EXPECT_EQ(shown, whole);
        }
        EXPECT_TRUE(shown.endsWith(QStringLiteral(", 과세 종류 : 영세."))) << shown.toStdString();
        // Whole within the label, and the label clear of the period's boxes beside it.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(shown), l->contentsRect().width());
        EXPECT_LE(l->geometry().right(), w->period->geometry().left());
        EXPECT_GE(l->geometry().left(), w->btn_selectno->geometry().right());
    }
}

// The totals follow every tick; with nothing ticked the carry is refused and the target is left
// as it was; a carry hands over the ticked lines and closes the picker.
TEST_F(PickerWindowTest, TicksDriveTheTotalsAndTheCarry) {
    line(c1, "2024-03-02", "A", "O", "가", 30, 1000);
    line(c1, "2024-03-03", "A", "O", "나", 10, 2000);
    line(c1, "2024-03-04", "A", "I", "다", 30, 4000);
    FakeTarget t;
    t.customer = c1;
    lookup::TargetRegistration<invoices::InvoiceLineTarget> reg(QStringLiteral("Smileedi"), &t);
    auto w = picker(QStringLiteral("Smileedi"));
    w->cmb_etc->setCurrentIndex(1);
    w->btn_view->click();
    EXPECT_EQ(w->ced_sum->text(), "7,700");
    tick(*w, 1, false);
    EXPECT_EQ(w->ced_sumgum->text(), "5,000");
    EXPECT_EQ(w->ced_sumvat->text(), "500");
    EXPECT_EQ(w->ced_sum->text(), "5,500");
    w->btn_selectno->click();
    EXPECT_EQ(w->ced_sum->text(), "0");
    recorder.messages.clear();
    w->btn_texhand->click();
    ASSERT_FALSE(recorder.messages.isEmpty());
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
    EXPECT_TRUE(t.picks.isEmpty());
    EXPECT_EQ(w->result(), 0);

    w->btn_selectall->click();
    EXPECT_EQ(w->ced_sum->text(), "7,700");
    tick(*w, 0, false);
    w->btn_texhand->click();
    w->btn_texhand->click();  // a double click carries once
    ASSERT_EQ(t.picks.size(), 1);
    const InvoiceLinePick& p = t.picks[0];
    EXPECT_FALSE(p.summary);
    ASSERT_EQ(p.lines.size(), 2);
    EXPECT_EQ(p.lines[0].product, QStringLiteral("나"));
    EXPECT_EQ(p.lines[1].wol + p.lines[1].il, "0304");
    EXPECT_EQ(p.total, money::Won(6600));
    EXPECT_EQ(p.cover.headers, (QList<int>{10, 30}));
    EXPECT_EQ(w->result(), int(QDialog::Rejected));

    // A re-read ticks every line again.
    w->btn_view->click();
    EXPECT_EQ(w->ced_sum->text(), "7,700");
}

// The mode list stores its mode whenever it closes, changed or not, and the next picker of any
// form opens with it.
TEST_F(PickerWindowTest, TheCarryModeIsStoredWhenTheListCloses) {
    const struct {
        const char* stored;
        int index;
    } opening[] = {{"..외", 0}, {"LIST", 1}, {"", 1}, {"기타", 1}};
    for (const auto& o : opening) {
        exec(
            {QStringLiteral("update myinfo set se_bring = '%1'").arg(QString::fromUtf8(o.stored))});
        settingsrow::reopen(dm);
        EXPECT_EQ(picker(QStringLiteral("Tax"))->cmb_etc->currentIndex(), o.index) << o.stored;
    }
    auto w = picker(QStringLiteral("Tax"));
    w->cmb_etc->hidePopup();  // closed without a change: the shown mode is stored
    EXPECT_EQ(scalar("select se_bring from myinfo"), "LIST");
    w->cmb_etc->setCurrentIndex(0);
    w->cmb_etc->hidePopup();
    EXPECT_EQ(scalar("select se_bring from myinfo"), "..외");
    EXPECT_EQ(picker(QStringLiteral("TaxE"))->cmb_etc->currentIndex(), 0);
}

// The real paper forms open the picker from 거래 불러오기 and take its lines: the tax form line by
// line with its VAT, the exempt form one summary line dated with the invoice.
TEST_F(PickerWindowTest, ThePaperFormsTakeTheCarriedLines) {
    line(c1, "2024-03-02", "A", "O", "볼펜", 31, 1000);
    line(c1, "2024-03-03", "A", "Z", "영세품", 32, 500);
    line(c1, "2024-03-04", "A", "I", "공책", 33, 2000);
    line(c1, "2024-03-05", "A", "N", "쌀", 34, 3000);
    line(c1, "2024-03-06", "A", "N", "보리", 35, 1000);
    line(c1, "2024-03-07", "A", "N", "콩", 34, 500);

    auto tax = form<TTax_f>();
    QStringList seen;
    recorder.onModal = [&](QDialog* d) {
        auto* w = qobject_cast<Tmcfind_f*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return 0;
        EXPECT_EQ(w->target(), static_cast<invoices::InvoiceLineTarget*>(tax.get()));
        seen << w->lab_datakind->text() << w->btn_texhand->text();
        w->cmb_etc->setCurrentIndex(1);
        w->btn_view->click();
        seen << listed(*w).join(',');
        w->btn_texhand->click();
        return w->result();
    };
    tax->btn_mcfind->click();
    EXPECT_EQ(seen, (QStringList{"거래처 : 가나상사(주), 과세 종류 : 일반.", "세금계산서로 넘김",
                                 "볼펜,공책"}));
    EXPECT_EQ(tax->lines[0].product->text(), QStringLiteral("볼펜"));
    EXPECT_EQ(tax->lines[0].month->text() + tax->lines[0].day->text(), "0302");
    EXPECT_EQ(tax->lines[1].won->value().value(), 2000);
    EXPECT_EQ(tax->lines[1].tax->value().value(), 200);
    EXPECT_EQ(tax->lines[2].product->text(), QString());
    EXPECT_EQ(tax->ced_handsum->value().value(), 3300);
    EXPECT_EQ(tax->taxList(), (QList<int>{31, 33}));

    // 영세율 lists the zero-rated line only.
    tax->rdo_kind_b->setChecked(true);
    seen.clear();
    tax->btn_mcfind->click();
    EXPECT_EQ(seen, (QStringList{"거래처 : 가나상사(주), 과세 종류 : 영세.", "세금계산서로 넘김",
                                 "영세품"}));

    auto exempt = form<TTaxE_f>();
    seen.clear();
    recorder.onModal = [&](QDialog* d) {
        auto* w = qobject_cast<Tmcfind_f*>(d);
        if (!w) return 0;
        seen << w->lab_datakind->text() << w->btn_texhand->text();
        w->cmb_etc->setCurrentIndex(0);
        w->btn_view->click();
        seen << listed(*w).join(',');
        w->btn_texhand->click();
        return w->result();
    };
    exempt->btn_mcfind->click();
    EXPECT_EQ(seen,
              (QStringList{"거래처 : 가나상사, 과세 종류 : 면세.", "계산서로 넘김", "쌀,보리,콩"}));
    EXPECT_EQ(exempt->lines[0].product->text(), QStringLiteral("쌀 외2"));
    EXPECT_EQ(exempt->lines[0].month->text() + exempt->lines[0].day->text(), "0320");
    EXPECT_EQ(exempt->lines[0].won->value().value(), 4500);
    EXPECT_EQ(exempt->lines[1].product->text(), QString());
    EXPECT_EQ(exempt->ced_handsum->value().value(), 4500);
    EXPECT_EQ(exempt->taxList(), (QList<int>{34, 35}));
}

}  // namespace
