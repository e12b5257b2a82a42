// The paper invoice reports: the side box selects 매출 or 매입 (a list, no typed text), the
// period includes both ends, the lists start grouped by year and month and regroup by partner
// number, the summary counts every invoice of a partner (with or without 업태) and keeps a row per
// name, and the print names the side.

#include <QComboBox>

#include "reports/InvoiceReport.h"
#include "reports/JournalFixture.h"

using namespace reporttest;

namespace {

class InvoiceReportTest : public JournalTest {
  protected:
    void SetUp() override {
        JournalTest::SetUp();
        exec({
            tax("2026-12-01", "매출", "123-45-67890", "가나상사", "홍길동", "도소매", 1000),
            tax("2026-12-15", "매출", "123-45-67890", "가나상사", "홍길동", "", 2000),
            tax("2026-12-31", "매출", "123-45-67890", "가나상사(신)", "홍길동", "도소매", 500),
            tax("2026-12-20", "매출", "222-22-22222", "다라유통", "임꺽정", "제조", 3000),
            tax("2026-12-10", "매입", "333-33-33333", "마바물산", "장보고", "도매", 7000),
            tax("2026-11-30", "매출", "123-45-67890", "가나상사", "홍길동", "도소매", 9),
            tax("2027-01-01", "매출", "123-45-67890", "가나상사", "홍길동", "도소매", 9),
            QStringLiteral("insert into bil (bi_date, bi_gubun, bi_saup, bi_name, bi_captain, "
                           "bi_salesum) values ('2026-12-05', '매출', '444-44-44444', '사과농원', "
                           "'김농부', 40000)"),
        });
    }
    static QString tax(const char* date, const char* side, const char* saup, const char* name,
                       const char* ceo, const char* uptae, double gum) {
        const QString up =
            *uptae ? QStringLiteral("'%1'").arg(QString::fromUtf8(uptae)) : QStringLiteral("null");
        return QStringLiteral(
                   "insert into tex (te_date, te_gubun, te_saup, te_name, te_captain, "
                   "te_uptae, te_salegum, te_salevat, te_salesum) values ('%1', '%2', "
                   "'%3', '%4', '%5', %6, %7, %8, %9)")
            .arg(QLatin1String(date), QString::fromUtf8(side), QLatin1String(saup),
                 QString::fromUtf8(name), QString::fromUtf8(ceo), up)
            .arg(gum)
            .arg(gum / 10)
            .arg(gum * 1.1);
    }
};

TEST_F(InvoiceReportTest, IssueListFiltersTheSideAndRegroupsByPartnerNumber) {
    auto* w = open<TReportTax1_f>("MReportTax1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("세금계산서 발행 현황"));
    ASSERT_NE(w->cmb_gubun, nullptr);
    EXPECT_FALSE(w->cmb_gubun->isEditable());
    EXPECT_EQ(w->cmb_gubun->currentText(), QStringLiteral("매출"));
    EXPECT_EQ(w->enddate->text(), QStringLiteral("2026-12-12"));
    EXPECT_EQ(popup(w),
              (QStringList{"셋팅저장", "원래대로", "-", "그룹 : 년 월", "그룹 : 사업자번호", "-",
                           "그룹 모두 펼치기", "그룹 모두 접기"}));
    const ui::GridData& g = w->grid();
    ASSERT_EQ(g.groups().size(), 2u);  // year, then month
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1date"),
              (QStringList{"2026-12-01", "2026-12-15", "2026-12-20", "2026-12-31"}));
    EXPECT_EQ(footer(w, "cxGrid1TV1conumber"), QStringLiteral("4 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1gum"), QStringLiteral("6,500"));
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("7,150"));

    w->findChild<QAction*>(QStringLiteral("ac_groupconumber"))->trigger();
    ASSERT_EQ(g.groups().size(), 1u);
    EXPECT_EQ(groupCaptions(w),
              (QStringList{"사업자번호 : 123-45-67890", "사업자번호 : 222-22-22222"}));
    w->findChild<QAction*>(QStringLiteral("ac_Groupdate"))->trigger();
    EXPECT_EQ(g.groups().size(), 2u);
    EXPECT_EQ(g.groups()[0], w->column(QStringLiteral("cxGrid1TV1year")));

    // The side: a change empties the grid, and the print names it.
    w->cmb_gubun->setCurrentIndex(1);
    EXPECT_EQ(g.recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(texts(w, "cxGrid1TV1coname"), (QStringList{"마바물산"}));
    const QStringList printed = printedTexts(w);
    EXPECT_TRUE(printed.contains(QStringLiteral("구분 : 매입")));
    EXPECT_TRUE(printed.contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    expectPrintAndExportRefused(w);
}

// One row per partner number: 가나상사, renamed 가나상사(신) on its last invoice of the month, is
// one partner under its latest name, counted with every invoice (with or without 업태). The table
// opens without the filter row, which read as an empty first row above the partners; the lists
// keep it above their group rows.
TEST_F(InvoiceReportTest, SummaryCountsEveryInvoiceOfAPartnerUnderItsLatestName) {
    auto* w = open<TReportTax2_f>("MReportTax2");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->grid().groups().empty());
    EXPECT_FALSE(w->cxGrid1->isFilterRowShown());
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1coname"), (QStringList{"가나상사(신)", "다라유통"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1conumber"), (QStringList{"123-45-67890", "222-22-22222"}));
    // The invoice without 업태 is counted as well as summed.
    EXPECT_EQ(numbers(w, "cxGrid1TV1count"), (std::vector<double>{3, 1}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum"), (std::vector<double>{3500, 3000}));
    EXPECT_EQ(footer(w, "cxGrid1TV1conumber"), QStringLiteral("2 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1count"), QStringLiteral("4"));
    closeAll();

    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    EXPECT_FALSE(e->cxGrid1->isFilterRowShown());
    search(e, kFirst, kLast);
    EXPECT_EQ(e->column(QStringLiteral("cxGrid1TV1vat")), -1);
    EXPECT_EQ(e->grid().column(e->column(QStringLiteral("cxGrid1TV1sum"))).caption,
              QStringLiteral("공급가액"));
    EXPECT_EQ(texts(e, "cxGrid1TV1coname"), (QStringList{"사과농원"}));
    EXPECT_EQ(footer(e, "cxGrid1TV1sum"), QStringLiteral("40,000"));
    closeAll();

    auto* list = open<TReportTaxE1_f>("MReportTaxE1");
    EXPECT_TRUE(list->cxGrid1->isFilterRowShown());
    search(list, kLast, kFirst);  // a start after the end
    EXPECT_EQ(list->grid().recordCount(), 0);
}

// Invoices stored before the one format hold the number as ten digits, later ones with dashes:
// the summaries count the partner once, under one spelling, and the list groups it once.
TEST_F(InvoiceReportTest, APartnerStoredWithAndWithoutDashesIsOneRow) {
    exec({
        tax("2026-12-03", "매출", "1228145738", "한빛상회", "이순신", "도소매", 100),
        tax("2026-12-04", "매출", "122-81-45738", "한빛상회", "이순신", "도소매", 200),
        tax("2026-12-05", "매출", "122 81 45738", "한빛상회", "이순신", "도소매", 300),
        QStringLiteral("insert into bil (bi_date, bi_gubun, bi_saup, bi_name, bi_captain, "
                       "bi_salesum) values ('2026-12-06', '매출', '4444444444', '사과농원', "
                       "'김농부', 5000)"),
    });
    auto* w = open<TReportTax2_f>("MReportTax2");
    ASSERT_NE(w, nullptr);
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1coname"), (QStringList{"한빛상회", "가나상사(신)", "다라유통"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1conumber"),
              (QStringList{"122-81-45738", "123-45-67890", "222-22-22222"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1count"), (std::vector<double>{3, 3, 1}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum"), (std::vector<double>{600, 3500, 3000}));
    closeAll();

    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    search(e, kFirst, kLast);
    EXPECT_EQ(texts(e, "cxGrid1TV1conumber"), (QStringList{"444-44-44444"}));
    EXPECT_EQ(numbers(e, "cxGrid1TV1count"), (std::vector<double>{2}));
    EXPECT_EQ(footer(e, "cxGrid1TV1sum"), QStringLiteral("45,000"));
    closeAll();

    auto* list = open<TReportTax1_f>("MReportTax1");
    search(list, kFirst, kLast);
    list->findChild<QAction*>(QStringLiteral("ac_groupconumber"))->trigger();
    EXPECT_EQ(groupCaptions(list),
              (QStringList{"사업자번호 : 122-81-45738", "사업자번호 : 123-45-67890",
                           "사업자번호 : 222-22-22222"}));
}

// A partner whose 상호 and 대표 changed between its invoices, stored in two spellings of its
// number, is one row under the name and 대표 of its latest invoice (by date, then by the later of
// two on one day); the 계산서 합계표 the same.
TEST_F(InvoiceReportTest, APartnerRenamedWithinThePeriodIsOneRowUnderItsLatestName) {
    exec({
        tax("2026-12-02", "매출", "5556677777", "동백상회", "김대표", "도소매", 100),
        tax("2026-12-09", "매출", "555-66-77777", "(주)동백", "이대표", "도소매", 200),
        tax("2026-12-09", "매출", "555-66-77777", "(주)동백유통", "박대표", "도소매", 300),
        tax("2026-12-04", "매출", "555-66-77777", "옛동백", "최대표", "도소매", 400),
        QStringLiteral("insert into bil (bi_date, bi_gubun, bi_saup, bi_name, bi_captain, "
                       "bi_salesum) values ('2026-12-20', '매출', '444 44 44444', '사과농원(신)', "
                       "'김아들', 2000)"),
    });
    auto* w = open<TReportTax2_f>("MReportTax2");
    ASSERT_NE(w, nullptr);
    search(w, kFirst, kLast);
    const int row = int(texts(w, "cxGrid1TV1conumber").indexOf(QStringLiteral("555-66-77777")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(texts(w, "cxGrid1TV1conumber").count(QStringLiteral("555-66-77777")), 1);
    EXPECT_EQ(texts(w, "cxGrid1TV1coname").value(row), QStringLiteral("(주)동백유통"));
    EXPECT_EQ(texts(w, "cxGrid1TV1ceo").value(row), QStringLiteral("박대표"));
    EXPECT_EQ(numbers(w, "cxGrid1TV1count").at(size_t(row)), 4);
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum").at(size_t(row)), 1000);
    closeAll();

    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    search(e, kFirst, kLast);
    EXPECT_EQ(texts(e, "cxGrid1TV1coname"), (QStringList{"사과농원(신)"}));
    EXPECT_EQ(texts(e, "cxGrid1TV1ceo"), (QStringList{"김아들"}));
    EXPECT_EQ(numbers(e, "cxGrid1TV1count"), (std::vector<double>{2}));
    EXPECT_EQ(footer(e, "cxGrid1TV1sum"), QStringLiteral("42,000"));
}

// Buyers without a 사업자번호 (a consumer, a small diner) have nothing to be one partner by: each
// is a row of its own name and 대표, whether its number was stored empty or never stored, and
// beside them the numbered partners keep their rows. The 계산서 합계표 the same.
TEST_F(InvoiceReportTest, BuyersWithoutANumberAreARowPerNameAndCeo) {
    const auto noNumber = [](const char* table, const char* date, const char* saup,
                             const char* name, const char* ceo, double won) {
        const bool tax = QLatin1String(table) == QLatin1String("tex");
        const QString p = tax ? QStringLiteral("te_") : QStringLiteral("bi_");
        return QStringLiteral(
                   "insert into %1 (%2date, %2gubun, %2saup, %2name, %2captain, %3) "
                   "values ('%4', '매출', %5, '%6', '%7', %8)")
            .arg(QLatin1String(table), p,
                 tax ? QStringLiteral("te_salegum, te_salevat, te_salesum")
                     : QStringLiteral("bi_salesum"),
                 QLatin1String(date),
                 saup ? QStringLiteral("'%1'").arg(QLatin1String(saup)) : QStringLiteral("null"),
                 QString::fromUtf8(name), QString::fromUtf8(ceo),
                 tax ? QStringLiteral("%1, %2, %3").arg(won).arg(won / 10).arg(won * 1.1)
                     : QString::number(won));
    };
    exec({
        noNumber("tex", "2026-12-03", "", "김소비", "김소비", 3000),
        noNumber("tex", "2026-12-08", "", "이식당", "이사장", 5000),
        noNumber("tex", "2026-12-09", nullptr, "김소비", "김소비", 400),
        noNumber("tex", "2026-12-11", " ", "이식당", "이사장", 600),
        noNumber("bil", "2026-12-03", "", "박농부", "박농부", 700),
        noNumber("bil", "2026-12-04", nullptr, "박농부", "박농부", 300),
        noNumber("bil", "2026-12-04", nullptr, "최어부", "최어부", 900),
    });
    auto* w = open<TReportTax2_f>("MReportTax2");
    ASSERT_NE(w, nullptr);
    search(w, kFirst, kLast);
    EXPECT_EQ(texts(w, "cxGrid1TV1coname"),
              (QStringList{"김소비", "이식당", "가나상사(신)", "다라유통"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1ceo"), (QStringList{"김소비", "이사장", "홍길동", "임꺽정"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1conumber").mid(2), (QStringList{"123-45-67890", "222-22-22222"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1count"), (std::vector<double>{2, 2, 3, 1}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum"), (std::vector<double>{3400, 5600, 3500, 3000}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1vat"), (std::vector<double>{340, 560, 350, 300}));
    EXPECT_EQ(footer(w, "cxGrid1TV1conumber"), QStringLiteral("4 건"));
    EXPECT_EQ(footer(w, "cxGrid1TV1count"), QStringLiteral("8"));
    EXPECT_EQ(footer(w, "cxGrid1TV1gum"), QStringLiteral("15,500"));
    closeAll();

    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    search(e, kFirst, kLast);
    EXPECT_EQ(texts(e, "cxGrid1TV1coname"), (QStringList{"박농부", "최어부", "사과농원"}));
    EXPECT_EQ(numbers(e, "cxGrid1TV1count"), (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(numbers(e, "cxGrid1TV1sum"), (std::vector<double>{1000, 900, 40000}));
    EXPECT_EQ(footer(e, "cxGrid1TV1sum"), QStringLiteral("41,900"));
}

}  // namespace

namespace {

// Two buyers without a number who share a name but not a 대표 are two rows; a numbered partner
// whose two spellings both invoiced on its last day shows the name of the later number of that
// day, even when an earlier day's invoice was written after both.
TEST_F(InvoiceReportTest, SameNameOtherCeoAndTheLaterOfOneDayDecide) {
    exec({
        QStringLiteral("insert into tex (te_date, te_gubun, te_saup, te_name, te_captain, "
                       "te_salegum, te_salevat, te_salesum) values ('2026-12-05', '매출', '', "
                       "'한솔식당', '김한솔', 100, 10, 110)"),
        QStringLiteral("insert into tex (te_date, te_gubun, te_saup, te_name, te_captain, "
                       "te_salegum, te_salevat, te_salesum) values ('2026-12-06', '매출', null, "
                       "'한솔식당', '박한솔', 200, 20, 220)"),
        tax("2026-12-10", "매출", "777-77-77777", "새이름", "새대표", "도소매", 10),
        tax("2026-12-10", "매출", "7777777777", "옛이름", "옛대표", "도소매", 20),
        // Written last, dated earlier: not the latest invoice.
        tax("2026-12-02", "매출", "777 77 77777", "틀린이름", "틀린대표", "도소매", 30),
    });
    auto* w = open<TReportTax2_f>("MReportTax2");
    ASSERT_NE(w, nullptr);
    search(w, kFirst, kLast);
    const QStringList names = texts(w, "cxGrid1TV1coname");
    const QStringList ceos = texts(w, "cxGrid1TV1ceo");
    EXPECT_EQ(names.mid(0, 2), (QStringList{"한솔식당", "한솔식당"}));
    EXPECT_EQ(ceos.mid(0, 2), (QStringList{"김한솔", "박한솔"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum").at(0), 100);
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum").at(1), 200);
    const int row = int(texts(w, "cxGrid1TV1conumber").indexOf(QStringLiteral("777-77-77777")));
    ASSERT_GE(row, 0);
    EXPECT_EQ(names.value(row), QStringLiteral("옛이름"));
    EXPECT_EQ(ceos.value(row), QStringLiteral("옛대표"));
    EXPECT_EQ(numbers(w, "cxGrid1TV1count").at(size_t(row)), 3);
    EXPECT_EQ(numbers(w, "cxGrid1TV1gum").at(size_t(row)), 60);
}

}  // namespace

namespace {

// The window puts the partners in order itself: buyers without a number keep the data file's
// order of their names, in which the Hangul syllables come before the Hanja (Unicode has them the
// other way round), and a name stored with a trailing blank is the same buyer. A partner's two
// spellings that both invoiced on its last day: the later invoice of that day names it, though
// the other spelling wrote the partner's highest number on an earlier day.
TEST_F(InvoiceReportTest, BuyersWithoutANumberStandInTheFileOrderOfTheirNames) {
    // An exempt invoice of the 매출 side; a null number is one never stored.
    const auto exempt = [](const char* date, const char* saup, const char* name, const char* ceo,
                           int won) {
        return QStringLiteral(
                   "insert into bil (bi_date, bi_gubun, bi_saup, bi_name, bi_captain, "
                   "bi_salesum) values ('%1', '매출', %2, '%3', '%4', %5)")
            .arg(QLatin1String(date),
                 saup ? QStringLiteral("'%1'").arg(QLatin1String(saup)) : QStringLiteral("null"),
                 QString::fromUtf8(name), QString::fromUtf8(ceo))
            .arg(won);
    };
    exec({
        exempt("2026-12-02", "", "金浦상회", "김포", 100),
        exempt("2026-12-03", nullptr, "나라식당", "나사장", 200),
        exempt("2026-12-04", "", "나라식당 ", "나사장", 300),
        exempt("2026-12-05", "-", "ABC마트", "에이", 400),
        exempt("2026-12-10", "888-88-88888", "갑상회", "갑", 10),
        exempt("2026-12-10", "8888888888", "을상회", "을", 20),
        // Written last, dated earlier: the highest number, not the latest invoice.
        exempt("2026-12-01", "888-88-88888", "갑상회", "갑", 30),
    });
    auto* e = open<TReportTaxE2_f>("MReportTaxE2");
    ASSERT_NE(e, nullptr);
    search(e, kFirst, kLast);
    EXPECT_EQ(texts(e, "cxGrid1TV1coname"),
              (QStringList{"ABC마트", "나라식당", "金浦상회", "사과농원", "을상회"}));
    EXPECT_EQ(texts(e, "cxGrid1TV1ceo").value(4), QStringLiteral("을"));
    EXPECT_EQ(texts(e, "cxGrid1TV1conumber").value(4), QStringLiteral("888-88-88888"));
    EXPECT_EQ(numbers(e, "cxGrid1TV1count"), (std::vector<double>{1, 2, 1, 1, 3}));
    EXPECT_EQ(numbers(e, "cxGrid1TV1sum"), (std::vector<double>{400, 500, 100, 40000, 60}));
    EXPECT_EQ(footer(e, "cxGrid1TV1conumber"), QStringLiteral("5 건"));
}

}  // namespace
