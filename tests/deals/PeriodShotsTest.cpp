// A picture of the period ledger for a person to look at: the deals of several customers in a
// month with their totals and a chosen goods header's lines. Written only when
// QUORVAN_LEDGER_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>

#include "LedgerFixture.h"
#include "common/data/SettingsRow.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/PeriodManagement.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"

namespace {

// Fills the test's ledger with one month of deals, opens the period window over it and saves what
// the window shows as a PNG. Customers and headers go in through the fixture's helpers, and SQL
// adds the party columns the helper call does not pass. The window comes last, because it is
// filled by a click on its view button once the period is set.
class PeriodShots : public ledgertest::LedgerData {};

TEST_F(PeriodShots, MonthOfSeveralCustomersWithAGoodsDetail) {
    const QString dir = qEnvironmentVariable("QUORVAN_LEDGER_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_LEDGER_SHOTS names a folder";
    exec({"update myinfo set ki_sosu_su = '1'"});
    settingsrow::reopen(dm);
    const int da = employee("E01", "김영업");
    const int a = customer("C0001", "가나다상사", "O", 0, da);
    const int b = customer("C0002", "라마바유통", "I");
    const int c = customer("C0003", "똠방각하(주)", "M", 0, da);
    // Saves a header, then copies the code and nick of its own customer into it through subqueries
    // on cs_cu_no. Deals of customer b get employee 0 with empty code and name, the others 김영업.
    // The returned number ties goods lines to the header.
    auto deal = [&](int cu, const char* date, const char* kind, double sum, const char* detail) {
        const int no = header(cu, date, kind, sum, QString(), detail);
        exec({QStringLiteral("update maechul_sum set cs_cucode = (select cu_code from customer "
                             "where cu_no = cs_cu_no), cs_cunick = (select cu_nick from customer "
                             "where cu_no = cs_cu_no), cs_da_no = %2, cs_dacode = '%3', "
                             "cs_daname = '%4', cs_memo = '월말 정산' where cs_no = %1")
                  .arg(no)
                  .arg(cu == b ? 0 : da)
                  .arg(cu == b ? "" : "E01")
                  .arg(cu == b ? "" : "김영업")});
        return no;
    };
    const int s1 = deal(a, "2026-03-02", "A", 1650000, "사과 외 2");
    goodsLine(s1, a, "사과", 10, 50000, QString(), 1);
    goodsLine(s1, a, "배", 12.5, 40000);
    goodsLine(s1, a, "단감", 20, 30000, QString(), 2);
    deal(a, "2026-03-02", "E", 1000000, "국민은행");
    deal(b, "2026-03-03", "B", 720000, "박스 외 1");
    deal(b, "2026-03-04", "C", -36000, "박스");
    deal(c, "2026-03-05", "D", -100000, "사과");
    deal(b, "2026-03-06", "F", 684000, "현금");
    deal(c, "2026-03-06", "G", 50000, "에누리");
    deal(b, "2026-03-07", "H", 4000, "단수정리");
    Tmain_f main;
    // A fixed date, set before the ledger window is built, keeps the picture independent of the
    // day the test runs.
    main.nowdate = QDateTime(QDate(2026, 3, 7), QTime(9, 0));
    programState().nowdate = main.nowdate;
    TPeriodManagement_f w;
    w.resize(1360, 760);
    w.show();
    w.period->setPeriod(QDate(2026, 3, 1), QDate(2026, 3, 31));
    w.btn_view->click();
    // Looked up by header number after the click has filled the grid, since s1 shares its date
    // with the 1000000 deal.
    const int line = w.ViGrid1->data().findRecord(w.viNo, s1);
    w.ViGrid1->focusRecord(line);  // as the click that chooses it
    w.ChooseHeader(line);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/period-goods.png")));
}

}  // namespace
