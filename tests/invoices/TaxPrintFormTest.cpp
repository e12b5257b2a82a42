// The statutory print forms driven from the real entry form on a real data file: what a
// completed sales invoice previews and prints by se_taxpreview and se_texpaper (read from the
// printer sink, also a print started from the preview), margins that are no whole numbers, a seal
// that cannot be used, and the lists' print of a chosen invoice by its key.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <stdexcept>

#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "deals/DealStore.h"
#include "invoices/InvoiceStore.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/Tax_p.h"
#include "invoices/WindowList.h"
#include "platform/print/PreviewDialog.h"
#include "platform/print/PrintEngine.h"
#include "support/PaintedText.h"
#include "support/PdfWords.h"
#include "support/SpokenText.h"

namespace {

using print::DrawOp;

int opsOf(const print::PrintedDocument& d, DrawOp::Kind kind) {
    int n = 0;
    for (const DrawOp& op : d.pages.at(0).ops) n += op.kind == kind;
    return n;
}

QByteArray picture(const char* format) {
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    red.save(&b, format);
    return bytes;
}

class TaxPrintFormTest : public dealtest::DealTest {
  protected:
    void SetUp() override {
        DealTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        // The real statutory forms, as the program installs them.
        invoices::registerWindows();
        print::setPrinterSink([this](const print::PrintedDocument& d) { printed.push_back(d); });
        setting("my_saup", "214-86-12345");
        setting("my_name", "쿼반상사");
        setting("my_daepyo", "김대표");
        setting("my_add1", "서울시 강남구 테헤란로 1");
        // Every dialog the test does not answer itself is closed; the entry form completes.
        recorder.onModal = [this](QDialog* d) {
            if (auto* form = qobject_cast<invoices::TTaxBase_f*>(d)) {
                form->ac_ext->trigger();
                return form->result();
            }
            if (auto* preview = qobject_cast<print::PreviewDialog*>(d)) {
                if (!shot.isEmpty()) {
                    preview->setWindowState(Qt::WindowNoState);
                    preview->resize(1300, 900);
                    preview->show();
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(preview->grab().save(shot));
                    preview->hide();
                }
                previewed.push_back(preview->document());
                previewTitles << preview->windowTitle();
                if (printFromPreview) preview->printFromPreview();
            }
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        print::setPrinterSink({});
        invoices::setInvoicePrinter(nullptr);
        windows::remove(invoice::kTaxForm);
        windows::remove(invoice::kExemptForm);
        DealTest::TearDown();
    }
    void setting(const QString& column, const QVariant& value) {
        settingsrow::update(dm, {{column, value}});
    }
    // A sale of two lines saved, its 종이세금계산서 completed in the real entry form.
    void issueTaxInvoice() {
        deals::DealDraft d = sale(2, 1, 0);
        ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
        deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
        TDeal_f f;
        ASSERT_TRUE(f.opened());
        f.ac_tax->trigger();
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : recorder.messages) out << m.text;
        return out;
    }

    std::vector<print::PrintedDocument> printed, previewed;
    QStringList previewTitles;
    bool printFromPreview = true;
    QString shot;  // where a preview is grabbed to, if anywhere
};

TEST_F(TaxPrintFormTest, ACompletedInvoiceGoesOutOnTheStatutoryFormMaskedOnPaperOnly) {
    const struct {
        const char* preview;
        const char* paper;
        bool shown;     // a preview was shown (whole form)
        bool drawing;   // the printed page carries ruling and fixed texts
        bool supplier;  // the supplier's cells are seen on paper
    } cases[] = {
        {"바로인쇄", "나용지", false, false, true},
        {"바로인쇄", "가용지", false, true, true},
        {"미리보기", "다용지", true, false, false},
        {"미리보기", "가용지", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preview) + " " + c.paper);
        printed.clear();
        previewed.clear();
        previewTitles.clear();
        setting("se_taxpreview", QString::fromUtf8(c.preview));
        setting("se_texpaper", QString::fromUtf8(c.paper));
        issueTaxInvoice();
        ASSERT_EQ(previewed.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // The screen shows the whole form whatever the paper.
            EXPECT_EQ(previewed[0].formName, "TTax_p_f");
            EXPECT_EQ(opsOf(previewed[0], DrawOp::Kind::Line), 2 * 95 + 1);
            EXPECT_NE(previewed[0].pages[0].findText("세금계산서"), nullptr);
            EXPECT_EQ(previewed[0].pages[0].findText("김대표")->color, QColor(Qt::black));
            EXPECT_EQ(previewTitles, QStringList{"세금계산서 미리보기"});
        }
        ASSERT_EQ(printed.size(), 1u);
        const print::PrintedDocument& doc = printed[0];
        EXPECT_EQ(doc.formName, "TTax_p_f");
        const print::PrintedPage& p = doc.pages.at(0);
        EXPECT_EQ(opsOf(doc, DrawOp::Kind::Line), c.drawing ? 2 * 95 + 1 : 0);
        EXPECT_EQ(p.findText("세금계산서") != nullptr, c.drawing);
        // The data print on every paper: the invoice's counterpart and lines, the circles.
        EXPECT_NE(p.findText("가나상사(주)"), nullptr);
        EXPECT_NE(p.findText("볼펜"), nullptr);
        EXPECT_NE(p.findText("공책"), nullptr);
        EXPECT_GE(opsOf(doc, DrawOp::Kind::Ellipse), 2);
        ASSERT_NE(p.findText("김대표"), nullptr);
        EXPECT_EQ(p.findText("김대표")->color == QColor(Qt::white), !c.supplier);
    }
    EXPECT_EQ(scalar("select count(*) from tex").toInt(), 4);
}

TEST_F(TaxPrintFormTest, MarginsThatAreNoWholeNumbersStopThePrintWithAMessage) {
    const struct {
        const char* column;
        const char* value;
        const char* side;
    } cases[] = {{"se_top2", "1.5", "위쪽"}, {"se_left2", "넓게", "왼쪽"}, {"se_top2", "", "위쪽"}};
    setting("se_taxpreview", "미리보기");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + "=" + c.value);
        setting("se_top2", "0");
        setting("se_left2", "0");
        setting(c.column, QString::fromUtf8(c.value));
        recorder.messages.clear();
        printed.clear();
        previewed.clear();
        issueTaxInvoice();
        EXPECT_TRUE(previewed.empty());
        EXPECT_TRUE(printed.empty());
        ASSERT_FALSE(recorder.messages.isEmpty());
        const QString m = messages().join('\n');
        EXPECT_TRUE(m.contains("여백 조정")) << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.side))) << m.toStdString();
        EXPECT_TRUE(m.contains("인쇄하지 않았습니다")) << m.toStdString();
    }
    // The invoices themselves were saved before the print.
    EXPECT_EQ(scalar("select count(*) from tex").toInt(), 3);
}

TEST_F(TaxPrintFormTest, ASealThatCannotBeUsedIsLeftOffAndToldOnce) {
    const struct {
        const char* what;
        QByteArray seal;
        const char* width;
        int pictures, notices;
    } cases[] = {
        {"jpeg", picture("JPEG"), "20", 2, 0},
        {"png", picture("PNG"), "20", 0, 1},
        {"size no number", picture("JPEG"), "크게", 0, 1},
    };
    setting("se_taxpreview", "바로인쇄");
    setting("do_tax_yes_no", "사용함");
    setting("do_tax_height", "20");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setting("do_tax_stamp", c.seal);
        setting("do_tax_width", QString::fromUtf8(c.width));
        recorder.messages.clear();
        printed.clear();
        issueTaxInvoice();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(opsOf(printed[0], DrawOp::Kind::Picture), c.pictures);
        EXPECT_EQ(messages().filter("도장").size(), c.notices)
            << messages().join('|').toStdString();
    }
}

TEST_F(TaxPrintFormTest, TheListsPrintTheChosenInvoiceWithAtMostFourLines) {
    setting("se_taxpreview", "바로인쇄");
    invoices::InvoiceDraft d;
    d.kind = invoices::InvoiceKind::Exempt;
    d.date = "2024-03-05";
    d.bun1 = "2403";
    d.bun2 = "0007";
    d.yc = "c";
    d.saup = "123-45-67890";
    d.name = "가나상사(주)";
    d.supply = 50000;
    for (const char* product : {"쌀", "보리", "콩", "팥"}) {
        invoices::InvoiceLineDraft l;
        l.wol = "03";
        l.il = "05";
        l.product = QString::fromUtf8(product);
        l.supply = money::Won(10000);
        d.lines << l;
    }
    const invoices::SaveResult saved = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    // A fifth line, as an invoice written elsewhere may have.
    exec({QStringLiteral("insert into bildetail (bd_date, bd_product, bd_salesum, bd_wol, bd_il, "
                         "bd_dno) values ('2024-03-05', '수수', 10000, '03', '05', %1)")
              .arg(saved.key)});

    EXPECT_TRUE(
        invoices::printStoredInvoice(dm, invoices::InvoiceKind::Exempt, saved.key, nullptr));
    ASSERT_EQ(printed.size(), 1u);
    const print::PrintedPage& p = printed[0].pages.at(0);
    EXPECT_EQ(printed[0].formName, "TTaxE_p_f");
    EXPECT_EQ(opsOf(printed[0], DrawOp::Kind::Line), 2 * 85 + 1);
    for (const char* product : {"쌀", "보리", "콩", "팥"})
        EXPECT_NE(p.findText(QString::fromUtf8(product)), nullptr) << product;
    EXPECT_EQ(p.findText("수수"), nullptr);
    EXPECT_EQ(p.findText("- 이하여백 -"), nullptr);
    EXPECT_EQ(opsOf(printed[0], DrawOp::Kind::Ellipse), 2);  // 청구 only
    EXPECT_TRUE(recorder.messages.isEmpty());

    // No invoice chosen, or one deleted meanwhile: refused with a message, nothing printed.
    printed.clear();
    EXPECT_FALSE(invoices::printStoredInvoice(dm, invoices::InvoiceKind::Exempt, 0, nullptr));
    EXPECT_EQ(recorder.last(), "목록에서 계산서를 먼저 선택하십시오.");
    exec({QStringLiteral("delete from bil where bi_no = %1").arg(saved.key)});
    EXPECT_FALSE(
        invoices::printStoredInvoice(dm, invoices::InvoiceKind::Exempt, saved.key, nullptr));
    EXPECT_TRUE(recorder.last().contains("이미 삭제")) << recorder.last().toStdString();
    EXPECT_TRUE(printed.empty());
}

TEST_F(TaxPrintFormTest, ABatchRowPrintsAsOneLineOfItsDate) {
    invoices::BatchPrintRow row;
    row.businessCode = "영수";
    row.compCode = "123-45-67890";
    row.compName = "가나상사(주)";
    row.date = "2024-03-31";
    row.summary = "볼펜 외 3건";
    row.supply = 100000;
    row.vat = 10000;
    row.total = 110000;
    row.money = 110000;
    EXPECT_TRUE(invoices::printBatchRow(dm, invoices::InvoiceKind::Tax, row, false, nullptr));
    ASSERT_EQ(printed.size(), 1u);
    const print::PrintedPage& p = printed[0].pages.at(0);
    EXPECT_NE(p.findText("볼펜 외 3건"), nullptr);
    EXPECT_NE(p.findText("100,000"), nullptr);
    EXPECT_NE(p.findText("31"), nullptr);
    EXPECT_EQ(opsOf(printed[0], DrawOp::Kind::Ellipse), 2);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// The buyer's address as long as its field takes (70 bytes) with no second line: on both papers,
// issued with F10 from the deal and printed from the batch, it wraps into the two rows of its
// cell and prints whole, at 6 points or more, inside its cell at every resolution and in the PDF.
TEST_F(TaxPrintFormTest, TheBuyersLongestAddressPrintsWholeOnBothPapers) {
    const QString address =
        QStringLiteral("인천광역시 연수구 컨벤시아대로 165 포스코타워 현장사무소 본관 3층 B1동");
    exec({QStringLiteral("update customer set cu_cadd1 = '%1', cu_cadd2 = null where cu_no = %2")
              .arg(address)
              .arg(c1)});
    setting("se_taxpreview", "바로인쇄");
    setting("se_texpaper", "가용지");
    // From the deal: F10's 세금계산서 and 계산서.
    deals::DealDraft d = sale(2, 1, 0);
    ASSERT_TRUE(deals::DealStore(dm).save(d).ok);
    for (const bool exempt : {false, true}) {
        deal::setRequest(dealtest::request("grid", "A", c1, d.MaSelectNO));
        TDeal_f f;
        ASSERT_TRUE(f.opened());
        (exempt ? f.ac_bil : f.ac_tax)->trigger();
    }
    // From the batch: one row of each kind.
    for (const auto kind : {invoices::InvoiceKind::Tax, invoices::InvoiceKind::Exempt}) {
        invoices::BatchPrintRow row;
        row.compCode = "123-45-67890";
        row.compName = "가나상사(주)";
        row.add1 = address;
        row.date = "2024-03-31";
        row.summary = "볼펜 외 3건";
        row.supply = row.total = 100000;
        EXPECT_TRUE(invoices::printBatchRow(dm, kind, row, false, nullptr));
    }
    ASSERT_EQ(printed.size(), 4u);
    for (const print::PrintedDocument& doc : printed) {
        SCOPED_TRACE(doc.formName.toStdString());
        // The address alone, whose ink at its cell's edge is no neighbour's.
        print::PrintedDocument addressOps;
        addressOps.page = doc.page;
        addressOps.formName = doc.formName;
        addressOps.pages.emplace_back();
        for (const DrawOp& op : doc.pages.at(0).ops)
            if (op.kind == DrawOp::Kind::Text && op.text.contains(u"연수구"))
                addressOps.pages[0].ops.push_back(op);
        ASSERT_EQ(addressOps.pages[0].ops.size(), 2u);  // both copies
        for (const DrawOp& op : addressOps.pages[0].ops) {
            EXPECT_EQ(testsupport::spoken(op.text), testsupport::spoken(address))
                << op.text.toStdString();
            // Wrapped into both rows before it shrinks: no one-line print at the floor beside an
            // empty second row.
            EXPECT_EQ(op.text.count(u'\n'), 1) << op.text.toStdString();
            EXPECT_GE(op.font.pointSizeF(), 7.5);
            EXPECT_LE(print::linesHeightMm(op.font, int(op.text.count(u'\n')) + 1),
                      op.rect.height() + 1e-6);
        }
        EXPECT_EQ(testsupport::textsOutsideCells(addressOps), QStringList());
        for (int dpi : {150, 200, 300, 600}) {
            SCOPED_TRACE(dpi);
            EXPECT_EQ(testsupport::textsClippedAtCells(addressOps, dpi), QStringList());
            for (const testsupport::PaintedText& t :
                 testsupport::paintedTexts(addressOps.pages[0], dpi))
                EXPECT_GE(t.points, 6 - 1e-9) << t.text.toStdString() << " " << t.pixelSize;
        }
        if (const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS"); !dir.isEmpty()) {
            static int n = 0;
            const QString base = dir + "/" + doc.formName + "-address-" + QString::number(++n);
            print::writePdf(doc, base + ".pdf");
            EXPECT_TRUE(print::renderPageImage(doc, 0, 150).save(base + "-150.png"));
        }
    }
}

// A printer that fails: the user reads in Korean that the invoice did not print, the system's
// own words go to the details, and the batch's run learns that nothing went out.
TEST_F(TaxPrintFormTest, AFailingPrinterIsToldInKorean) {
    invoices::BatchPrintRow row;
    row.compName = "가나상사(주)";
    row.date = "2024-03-31";
    row.total = 1100;
    for (const char* thrown :
         {"프린터를 사용할 수 없어 인쇄하지 못했습니다.\nQPrinter: no device", "std::bad_alloc"}) {
        recorder.messages.clear();
        print::setPrinterSink(
            [&](const print::PrintedDocument&) { throw std::runtime_error(thrown); });
        EXPECT_FALSE(invoices::printBatchRow(dm, invoices::InvoiceKind::Tax, row, false, nullptr));
        ASSERT_EQ(recorder.messages.size(), 1) << thrown;
        const QString text = recorder.messages[0].text;
        EXPECT_TRUE(text == "프린터를 사용할 수 없어 인쇄하지 못했습니다." ||
                    text == "세금계산서를 인쇄하지 못했습니다.")
            << text.toStdString();
        EXPECT_FALSE(text.contains("QPrinter") || text.contains("std::")) << text.toStdString();
        EXPECT_FALSE(recorder.messages[0].details.isEmpty());
    }
}

// The preview of both forms as a person sees it. Written only when QUORVAN_INVOICE_SHOTS names a
// folder.
TEST_F(TaxPrintFormTest, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_INVOICE_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_INVOICE_SHOTS names a folder";
    setting("se_taxpreview", "미리보기");
    setting("se_texpaper", "나용지");
    printFromPreview = false;
    shot = dir + "/TTax_p_f-preview-window.png";
    issueTaxInvoice();
    invoices::InvoiceDraft d;
    d.kind = invoices::InvoiceKind::Exempt;
    d.date = "2024-03-05";
    d.name = "가나상사(주)";
    d.supply = 30000;
    invoices::InvoiceLineDraft l;
    l.wol = "03";
    l.il = "05";
    l.product = "쌀";
    l.supply = money::Won(30000);
    d.lines << l;
    const invoices::SaveResult saved = invoices::InvoiceStore(*dm).save(d);
    ASSERT_TRUE(saved.ok);
    shot = dir + "/TTaxE_p_f-preview-window.png";
    invoices::printStoredInvoice(dm, invoices::InvoiceKind::Exempt, saved.key, nullptr);
    EXPECT_EQ(previewed.size(), 2u);
}

}  // namespace
