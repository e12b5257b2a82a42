/*
 * Fills a grid with one row per customer of a code range: the earlier balance, the period's sums
 * by kind of deal, and the present, proper and surplus or lacking balance. The constructor adds
 * its own filter, bands and columns to the frame StatusWindow builds, and finishGrid closes the
 * set-up. FormShow sets the opening filters. A view request then reads the balances, drops those
 * the sign filter refuses and writes the rest. Picks of a customer arrive through the two RangeEnd
 * objects and end in setRangeEnd.
 */
#include "books/PresentBalance.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "books/BalanceStatus.h"
#include "books/StatusRules.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/period/DateText.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

TPresentBalance_f* PresentBalance_f = nullptr;

namespace {
// The constructor uses each tag twice, to register a RangeEnd and to tell the range group which
// tag findRangeEnd announces, so both uses must stay the same text.
const QString kBalanceStartTag = QStringLiteral("PresentBalanceStart");
const QString kBalanceEndTag = QStringLiteral("PresentBalanceEnd");
}  // namespace

using books::StatusColumnKind;

// startEnd_ and endEnd_ are declared before startTag_ and endTag_, so they are built before their
// registrations and destroyed after them. Changing the order of those members would leave a
// registration pointing at an object that is not alive.
TPresentBalance_f::TPresentBalance_f(QWidget* parent)
    : books::StatusWindow(QStringLiteral("거래처별 잔액"), QStringLiteral("PresentBalance"),
                          QStringLiteral("잔액 여부"), books::balanceFilterItems(), parent),
      startTag_(kBalanceStartTag, &startEnd_),
      endTag_(kBalanceEndTag, &endEnd_) {
    setObjectName(QStringLiteral("PresentBalance_f"));
    PresentBalance_f = this;

    auto* notes = new QWidget(this);
    auto* nv = new QVBoxLayout(notes);
    nv->setContentsMargins(0, 0, 0, 0);
    nv->addWidget(new QLabel(QStringLiteral("과부족금액 : "), notes));
    lab_notice = new QLabel(QStringLiteral("적정잔액 대비 과부족한 잔액 입니다."), notes);
    lab_notice->setObjectName(QStringLiteral("lab_notice"));
    nv->addWidget(lab_notice);
    group_customer = addRangeGroup(
        "group_customer", QStringLiteral("거래처"), "startcustomer", "endcustomer", startcustomer,
        endcustomer, {QStringLiteral("TCustomerFind_f"), kBalanceStartTag, kBalanceEndTag});
    // The notes, 잔액 여부, 거래처, 기간 and 조회 from the left.
    filterBar()->insertWidget(0, notes);
    // The base bar holds a stretch, 잔액 여부, the period and 조회 at 0 to 3. With the notes put in at 0
    // each moves up by one, so index 3 is the place just before the period.
    filterBar()->insertWidget(3, group_customer);

    const int bCustomer = addBand(QStringLiteral("거래처"));
    const int bPerson = addBand(QStringLiteral("담당사원"));
    const int bLast = addBand(QStringLiteral("이전잔액"));
    const int bBuy = addBand(QStringLiteral("기간내 매입 거래"));
    const int bSell = addBand(QStringLiteral("기간내 매출 거래"));
    const int bPresent = addBand(QStringLiteral("현잔액"));
    const int bSafe = addBand(QStringLiteral("적정잔액"));
    const int bLess = addBand(QStringLiteral("과부족금액"));
    using K = StatusColumnKind;
    // The columns from cLast to cLess must stay adjacent and of kind Money, since the style
    // function below tests them as one index range. With cCode as 0, that range is 4 to 15.
    cCode = addColumn("cxGrid1TV1code", QStringLiteral("코드"), bCustomer, 60, K::Code);
    cNick = addColumn("cxGrid1TV1nick", QStringLiteral("거래처명"), bCustomer, 150, K::Text);
    cDaCode = addColumn("cxGrid1TV1dacode", QStringLiteral("코드"), bPerson, 60, K::Code);
    cDaName = addColumn("cxGrid1TV1daname", QStringLiteral("사원명"), bPerson, 100, K::Text);
    cLast = addColumn("cxGrid1TV1lastbalance", QStringLiteral("금액"), bLast, 84, K::Money);
    cMi = addColumn("cxGrid1TV1mi", QStringLiteral("매입"), bBuy, 74, K::Money);
    cBc = addColumn("cxGrid1TV1bc", QStringLiteral("반품출고"), bBuy, 74, K::Money);
    cJb = addColumn("cxGrid1TV1jb", QStringLiteral("지불"), bBuy, 74, K::Money);
    cJh = addColumn("cxGrid1TV1jh", QStringLiteral("지불할인"), bBuy, 74, K::Money);
    cMc = addColumn("cxGrid1TV1mc", QStringLiteral("매출"), bSell, 74, K::Money);
    cBi = addColumn("cxGrid1TV1bi", QStringLiteral("반품입고"), bSell, 74, K::Money);
    cSg = addColumn("cxGrid1TV1sg", QStringLiteral("수금"), bSell, 74, K::Money);
    cSh = addColumn("cxGrid1TV1sh", QStringLiteral("수금할인"), bSell, 74, K::Money);
    cPresent =
        addColumn("cxGrid1TV1presentbalance", QStringLiteral("금액"), bPresent, 84, K::Money);
    cSafe = addColumn("cxGrid1TV1safebalance", QStringLiteral("금액"), bSafe, 84, K::Money);
    cLess = addColumn("cxGrid1TV1lessbalance", QStringLiteral("금액"), bLess, 84, K::Money);
    // Band -1 keeps this column hidden. It holds code and name together, so that grouping by it
    // keeps two employees of the same name apart.
    cPerson = addColumn("cxGrid1TV1person", QStringLiteral("담당사원"), -1, 80, K::Text);
    ac_GroupPerson = addGroupAction("ac_GroupPerson", QStringLiteral("담당사원"), cPerson);
    // Comes after the last addColumn and addGroupAction, because finishGrid builds the sums and
    // the menu from what those calls gathered. The closing true puts the row count into the group
    // rows as well as the footer.
    finishGrid(cNick, {cCode, cNick, cDaCode, cDaName, cPerson}, true);
    // Every money column, 현잔액 included, writes a negative amount in red, on screen and on
    // paper alike.
    grid().cellStyle = [this](int row, int c) -> const ui::CellStyle* {
        if (c >= cLast && c <= cLess) return redOrBlack(grid().number(row, c));
        return nullptr;
    };
}

TPresentBalance_f::~TPresentBalance_f() {
    // A newer window may have taken over the global pointer by now; the test keeps this one from
    // clearing it.
    if (PresentBalance_f == this) PresentBalance_f = nullptr;
}

// Runs once, from the base class's showEvent. It opens on all balances, the whole customer range
// and the month so far of the program's current date.
void TPresentBalance_f::FormShow() {
    setWindowTitle(lab_title->text());
    cmb_jango->setCurrentIndex(0);
    showWholeRange(QStringLiteral("select cu_code, cu_nick from customer\n"
                                  "where cu_inout = 'I'\n"
                                  "order by cu_code"),
                   "cu_code", "cu_nick");
    startdate->setDate(datetext::dateBeginOfMonth(programState().nowdate).date());
    enddate->setDate(programState().nowdate.date());
    // Setting a combo or date to the value it already has sends no signal, so the rows are cleared
    // outright here.
    clearRows();
    cmb_jango->setFocus();
}

void TPresentBalance_f::RangeEnd::applyCustomer(const CustomerPick& pick) {
    w_->setRangeEnd(start_, pick.cu_code, pick.cu_nick);
}

// The read is finished before the grid is touched. A database error therefore leaves the rows on
// screen as they were, and beginUpdate is not left without its endUpdate.
void TPresentBalance_f::ac_viewExecute() {
    const int item = cmb_jango->currentIndex();
    std::vector<books::CustomerBalance> all;
    try {
        all = books::customerBalances(*dbmdl_f->List_Transaction1, StartCode, EndCode, startText(),
                                      endText());
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    // `kept` holds pointers to balances, not copies, so `all` must stay alive and unchanged until
    // the loop is done.
    const std::vector<const books::CustomerBalance*> kept = passingSign(all, item);
    ui::GridData& d = grid();
    d.beginUpdate();
    d.setRecordCount(0);
    for (const books::CustomerBalance* row : kept) {
        const books::CustomerBalance& c = *row;
        // These three are members, so after the loop they still hold the figures of the last row
        // written.
        PresentBalance = c.present;
        LastBalance = c.last;
        LessBalance = c.less;
        {
            const int r = d.appendRecord();
            d.setText(r, cCode, c.cu_code);
            d.setText(r, cNick, c.cu_nick);
            d.setText(r, cDaCode, c.da_code);
            d.setText(r, cDaName, c.da_name);
            d.setNumber(r, cLast, LastBalance);
            // The letters do not follow the column order: the purchase side takes B, C, F and H,
            // the sales side A, D, E and G. A column moved in the grid must take its letter along.
            d.setNumber(r, cMi, c.period('B'));
            d.setNumber(r, cBc, c.period('C'));
            d.setNumber(r, cJb, c.period('F'));
            d.setNumber(r, cJh, c.period('H'));
            d.setNumber(r, cMc, c.period('A'));
            d.setNumber(r, cBi, c.period('D'));
            d.setNumber(r, cSg, c.period('E'));
            d.setNumber(r, cSh, c.period('G'));
            d.setNumber(r, cPresent, PresentBalance);
            d.setNumber(r, cSafe, c.cu_safewon);
            d.setNumber(r, cLess, LessBalance);
            d.setText(r, cPerson, c.da_code + u' ' + c.da_name);
        }
    }
    d.endUpdate();
}

// ac_printExecute asks for these lines when printing, so they show what the filters read at that
// moment.
QStringList TPresentBalance_f::titleLines() const {
    return {QStringLiteral("잔액 여부 : ") + cmb_jango->currentText(),
            QStringLiteral("거래처 : ") + startcustomer->text() + QStringLiteral(" ~ ") +
                endcustomer->text(),
            QStringLiteral("기간 : ") + startText() + QStringLiteral(" ~ ") + endText(),
            QStringLiteral("적정잔액 대비 과부족한 잔액 입니다.")};
}
