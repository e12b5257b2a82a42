// Pictures of the customer ledger for a person to look at: a chosen customer with its ledger and
// totals, and the same with a goods header's lines. Written only when QUORVAN_LEDGER_SHOTS names
// a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "LedgerFixture.h"
#include "common/data/SettingsRow.h"
#include "common/program/ProgramState.h"
#include "deals/DealManagement.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"

namespace {

// Fills a ledger with a few made-up deals, makes in the real window the two choices a user would
// make, and saves a picture after each. The customer has to be chosen first, because the goods
// header is then looked up in the ledger grid. The checks cover only the saving of the pictures;
// what they show is judged by eye.
class LedgerShots : public ledgertest::LedgerData {};

TEST_F(LedgerShots, ChosenCustomerWithTotalsAndAGoodsDetail) {
    const QString dir = qEnvironmentVariable("QUORVAN_LEDGER_SHOTS");
    // An ordinary run sets no folder and leaves here, before any data is written or a window made.
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_LEDGER_SHOTS names a folder";
    exec({"update myinfo set ki_viewdate = '올해', ki_sosu_su = '1'"});
    settingsrow::reopen(dm);
    const int da = employee("E01", "김영업");
    const int cu = customer("C0001", "가나다상사", "O", 1500000, da);
    customer("C0002", "라마바유통", "I", -200000);
    customer("C0003", "똠방각하(주)", "M", 0, da);
    exec({QStringLiteral("update customer set cu_name = '(주)가나다상사', cu_daepyo = '홍길동', "
                         "cu_saupcode = '123-45-67890', cu_cadd1 = '서울특별시 중구 세종대로 110', "
                         "cu_cadd2 = '3층', cu_uptae = '도소매', cu_jongmok = '식품', "
                         "cu_handphon = '010-1234-5678', cu_email = 'ganada@example.com' "
                         "where cu_no = %1")
              .arg(cu)});
    const int s1 = header(cu, "2026-01-05", "A", 1650000, "2026-01-05101", "사과 외 2");
    goodsLine(s1, cu, "사과", 10, 50000, "2026-01-05101", 1);
    goodsLine(s1, cu, "배", 12.5, 40000, "2026-01-05101");
    goodsLine(s1, cu, "단감", 20, 30000, "2026-01-05101", 2);
    // The collection carries the key of the sale above, so the two form one group; the later
    // headers have an empty key and stand alone.
    const int e1 = header(cu, "2026-01-05", "E", 1000000, "2026-01-05101", "국민은행");
    moneyRow(e1, cu, "E", 1000000, QString(), "2026-01-05101", "국민은행");
    header(cu, "2026-02-10", "D", -100000, "", "사과");
    const int g1 = header(cu, "2026-02-28", "G", 50000, "", "에누리");
    moneyRow(g1, cu, "G", 50000, "1");
    header(cu, "2026-03-07", "A", 880000, "", "단감 외 1");
    header(cu, "2026-03-07", "E", 500000, "", "현금");
    Tmain_f main;
    // Matches the day of the last two headers. Declared before the ledger window, the main form
    // also outlives it, since locals are destroyed in reverse order.
    main.nowdate = QDateTime(QDate(2026, 3, 7), QTime(9, 0));
    TDealManagement_f w;
    w.resize(1360, 860);
    w.show();
    const int rec = w.cuGrid1->data().findRecord(w.cuCuno, cu);
    w.cuGrid1->focusRecord(rec);
    w.ChooseCustomer();
    // Queued layout and refresh events have to run before grab() draws the window, or the picture
    // could show an earlier state.
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/ledger-totals.png")));
    const int line = w.MaeGrid1->data().findRecord(w.maeNo, s1);
    w.MaeGrid1->focusRecord(line);  // as the click that chooses it
    w.ChooseHeader(line);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/ledger-goods.png")));
}

}  // namespace
