// 일별 업무 집계 of a busy day: every source under its numbered kind, in kind order, with its
// amount in its one column (returns negative), and the grey pairs only where a number is 0, never
// where the source has none.

#include <QDateEdit>
#include <QGroupBox>

#include "common/period/PeriodShortcutPanel.h"
#include "reports/DailySummary.h"
#include "reports/DailySummaryReport.h"
#include "reports/JournalFixture.h"

using namespace reporttest;

namespace {

class DailySummaryReportTest : public JournalTest {};

TEST_F(DailySummaryReportTest, ABusyDayListsEachSourceUnderItsKind) {
    const char* day = "2026-12-02";
    addHeader({day, "A", "C1", "가나상사", "E1", 11000});
    addHeader({day, "D", "C1", "가나상사", "E1", -2200});
    addHeader({day, "B", "C2", "다라유통", "E2", 5000});
    addHeader({day, "C", "Z1", "폐업상사", "", -1650});
    addHeader({"2026-12-03", "A", "C1", "가나상사", "E1", 999});
    addMoney({day, "E", "", "C1", "E1", 5000, "B02"});
    addMoney({day, "G", "1", "C1", "E1", 100, ""});
    addMoney({day, "I", "", "Z1", "", 900, "B01", 0, itemNo});
    addMoney({day, "K", "", "Z1", "", 500, "B02"});
    addMoney({day, "L", "", "Z1", "", 500, "B01"});
    exec(
        {"insert into tex (te_date, te_gubun, te_saup, te_name, te_salesum) values "
         "('2026-12-02', '매출', '123-45-67890', '가나상사', 1100)",
         "insert into tex (te_date, te_gubun, te_saup, te_name, te_salesum) values "
         "('2026-12-02', '매입', '222-22-22222', '다라유통', 550)",
         "insert into bil (bi_date, bi_gubun, bi_saup, bi_name, bi_salesum) values "
         "('2026-12-02', '매출', '444-44-44444', '사과농원', 40000)",
         "insert into estimate (es_date, es_susin, es_damdang, es_gum, es_kb_gubun) values "
         "('2026-12-02', '가나상사', '김철수', 3300, '수주서')",
         "insert into estimate (es_date, es_susin, es_damdang, es_gum, es_kb_gubun) values "
         "('2026-12-02', '다라유통', '이영희', 2200, '견적서')",
         "insert into balju (ba_date, ba_susin, ba_damdang, ba_gum) values "
         "('2026-12-02', '마바물산', '김철수', 7700)"});

    // A money row without a kind: listed under no kind, with its book and no amount.
    exec({QStringLiteral("insert into sugum (su_date, su_won, su_bo_no, su_bocode, su_boname) "
                         "values ('2026-12-02', 77, %1, 'B01', '시재금')")
              .arg(bookNo("B01"))});
    auto* w = open<TReportCommon14_f>("MReportCommon14");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("일별 업무 집계"));
    EXPECT_EQ(w->dte_date->text(), QStringLiteral("2026-12-12"));  // the working date
    EXPECT_FALSE(w->cxGroupBox1->isVisibleTo(w));
    EXPECT_EQ(popup(w),
              (QStringList{"셋팅저장", "원래대로", "-", "그룹 모두 펼치기", "그룹 모두 접기"}));
    w->dte_date->setDate(QDate(2026, 12, 2));
    w->btn_view->click();

    const QStringList kinds = {"01. [거래장] 매출",
                               "02. [거래장] 매입",
                               "03. [거래장] 반품출고",
                               "04. [거래장] 반품입고",
                               "05. [거래장] 수금",
                               "07. [거래장] 수금할인",
                               "09. [금전출납장] 수입",
                               "11. [금전출납장] 입금 이동",
                               "12. [금전출납장] 출금 이동",
                               "13. [세금계산서] 매출",
                               "14. [세금계산서] 매입",
                               "15. [계산서] 매출",
                               "17. 견적서",
                               "17. 수주서",
                               "18. 발주서"};
    QStringList expected = {QStringLiteral("업무 : ")};
    for (const QString& k : kinds) expected << QStringLiteral("업무 : ") + k;
    EXPECT_EQ(groupCaptions(w), expected);

    // Each kind's amount in its one column; the others 0.
    const struct {
        const char* kind;
        const char* column;
        double amount;
        const char* cunick;
    } cases[] = {
        {"01. [거래장] 매출", "cxGrid1TV1mc", 11000, "가나상사"},
        {"03. [거래장] 반품출고", "cxGrid1TV1mi", -1650, "폐업상사"},
        {"04. [거래장] 반품입고", "cxGrid1TV1mc", -2200, "가나상사"},
        {"05. [거래장] 수금", "cxGrid1TV1ig", 5000, "가나상사"},
        {"07. [거래장] 수금할인", "cxGrid1TV1sh", 100, "가나상사"},
        {"09. [금전출납장] 수입", "cxGrid1TV1ig", 900, "임대료"},
        {"12. [금전출납장] 출금 이동", "cxGrid1TV1cg", 500, ""},
        {"13. [세금계산서] 매출", "cxGrid1TV1mc", 1100, "가나상사"},
        {"14. [세금계산서] 매입", "cxGrid1TV1mi", 550, "다라유통"},
        {"17. 수주서", "cxGrid1TV1mc", 3300, "가나상사"},
        {"18. 발주서", "cxGrid1TV1mi", 7700, "마바물산"},
    };
    const char* amounts[] = {"cxGrid1TV1mi", "cxGrid1TV1mc", "cxGrid1TV1ig",
                             "cxGrid1TV1cg", "cxGrid1TV1sh", "cxGrid1TV1jh"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int row = recordOf(w, "cxGrid1TV1kind", QString::fromUtf8(c.kind));
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(w, row, "cxGrid1TV1cunick"), QString::fromUtf8(c.cunick));
        for (const char* a : amounts)
            EXPECT_EQ(number(w, row, a), std::string(a) == c.column ? c.amount : 0) << a;
    }
    const auto rowOf = [&](const char* kind) {
        return recordOf(w, "cxGrid1TV1kind", QString::fromUtf8(kind));
    };
    EXPECT_EQ(cell(w, rowOf(""), "cxGrid1TV1bocode"), QStringLiteral("B01"));
    for (const char* a : amounts) EXPECT_EQ(number(w, rowOf(""), a), 0) << a;
    // Grey where a number is 0: the closed customer, the discount's missing book, the transfer's
    // missing item.
    EXPECT_TRUE(zeroNo(w, rowOf("03. [거래장] 반품출고"), "cxGrid1TV1cucode"));
    EXPECT_TRUE(zeroNo(w, rowOf("07. [거래장] 수금할인"), "cxGrid1TV1boname"));
    EXPECT_FALSE(zeroNo(w, rowOf("05. [거래장] 수금"), "cxGrid1TV1boname"));
    EXPECT_TRUE(zeroNo(w, rowOf("11. [금전출납장] 입금 이동"), "cxGrid1TV1cunick"));
    // Not grey where the source has no number: headers have no book, cash-book rows no
    // employee, invoices, estimates and orders none at all.
    EXPECT_FALSE(zeroNo(w, rowOf("01. [거래장] 매출"), "cxGrid1TV1bocode"));
    EXPECT_FALSE(zeroNo(w, rowOf("09. [금전출납장] 수입"), "cxGrid1TV1daname"));
    EXPECT_FALSE(zeroNo(w, rowOf("09. [금전출납장] 수입"), "cxGrid1TV1cunick"));
    EXPECT_EQ(cell(w, rowOf("13. [세금계산서] 매출"), "cxGrid1TV1cucode"),
              QStringLiteral("123-45-67890"));
    for (const char* k : {"13. [세금계산서] 매출", "15. [계산서] 매출", "17. 견적서", "18. 발주서"})
        for (const char* c : {"cxGrid1TV1cucode", "cxGrid1TV1daname", "cxGrid1TV1boname"})
            EXPECT_FALSE(zeroNo(w, rowOf(k), c)) << k << " " << c;

    // One print title line, the date; a change of the date empties the grid.
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("날짜 : 2026-12-02")));
    w->dte_date->setDate(QDate(2026, 12, 3));
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(groupCaptions(w), (QStringList{"업무 : 01. [거래장] 매출"}));
    expectPrintAndExportRefused(w);
}

TEST_F(DailySummaryReportTest, KindTextsOfEveryCode) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {reports::daily::dealKindText(u'A'), "01. [거래장] 매출"},
        {reports::daily::dealKindText(u'E'), ""},
        {reports::daily::moneyKindText(u'H'), "08. [거래장] 지불할인"},
        {reports::daily::moneyKindText(u'J'), "10. [금전출납장] 지출"},
        {reports::daily::moneyKindText(u'X'), ""},
        {reports::daily::invoiceKindText(true, "매입"), "16. [계산서] 매입"},
        {reports::daily::invoiceKindText(false, "기타"), ""},
        {reports::daily::estimateKindText("납품및청구서"), "17. 납품및청구서"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace

namespace {

// Another user saves a sale and its tax invoice while the summary is being read: the six sources
// show one moment, so the invoice saved after the headers were read is not listed without its
// sale. The read-committed read transaction would list it.
TEST_F(DailySummaryReportTest, TheSixSourcesShowOneMoment) {
    const QString day = QStringLiteral("2026-12-02");
    bool saved = false;
    const auto saveOnce = [&] {
        if (saved) return;
        saved = true;
        exec(
            {"insert into maechul_sum (cs_date, cs_gbcode_first, cs_salesum) values "
             "('2026-12-02', 'A', 1100)",
             "insert into tex (te_date, te_gubun, te_saup, te_name, te_salesum) values "
             "('2026-12-02', '매출', '123-45-67890', '가나상사', 1100)"});
    };
    const auto kinds = [](const std::vector<reports::daily::Row>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.kind;
        return out;
    };
    EXPECT_EQ(kinds(reports::daily::readInSnapshot(*dm->List_Transaction1, day, saveOnce)),
              QStringList());
    // Read committed: the invoice saved after the first source shows, its sale does not.
    saved = false;
    exec({"delete from maechul_sum", "delete from tex"});
    dm->List_Transaction1->commitRetaining();
    EXPECT_EQ(kinds(reports::daily::read(*dm->List_Transaction1, day, saveOnce)),
              (QStringList{"13. [세금계산서] 매출"}));
    // Read afterwards, both.
    EXPECT_EQ(kinds(reports::daily::readInSnapshot(*dm->List_Transaction1, day)),
              (QStringList{"01. [거래장] 매출", "13. [세금계산서] 매출"}));
}

}  // namespace
