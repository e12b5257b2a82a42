/*
 * Shows the balance of each book before a period, the money in and out during it, and the balance
 * at the end. The constructor lays out bands and columns, FormShow sets a default period and
 * empties the grid, and ac_viewExecute does the query. Its rows are filtered by the chosen balance
 * condition before they reach the grid, and titleLines describes the same controls in words.
 */
#include "books/BooksBalance.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

#include "books/BalanceStatus.h"
#include "books/BookStore.h"
#include "books/StatusRules.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/period/DateText.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

TBooksBalance_f* BooksBalance_f = nullptr;

using books::StatusColumnKind;

// The order is fixed: addColumn needs the band numbers that addBand returned, and finishGrid takes
// column indexes, so it comes after the last column.
TBooksBalance_f::TBooksBalance_f(QWidget* parent)
    : books::StatusWindow(QStringLiteral("장부별 잔액"), QStringLiteral("BooksBalance"),
                          QStringLiteral("잔액 여부"), books::balanceFilterItems(), parent) {
    setObjectName(QStringLiteral("BooksBalance_f"));
    BooksBalance_f = this;
    const int bBook = addBand(QStringLiteral("장부"));
    const int bLast = addBand(QStringLiteral("이전잔액"));
    const int bPeriod = addBand(QStringLiteral("기간내 입출금"));
    const int bPresent = addBand(QStringLiteral("현잔액"));
    using K = StatusColumnKind;
    cType = addColumn("cxGrid1TV1type", QStringLiteral("구분"), bBook, 120, K::Text);
    cCode = addColumn("cxGrid1TV1code", QStringLiteral("코드"), bBook, 60, K::Code);
    cName = addColumn("cxGrid1TV1name", QStringLiteral("장부명"), bBook, 150, K::Text);
    cLast = addColumn("cxGrid1TV1lastbalance", QStringLiteral("금액"), bLast, 84, K::Money);
    cIn = addColumn("cxGrid1TV1si", QStringLiteral("입금"), bPeriod, 74, K::Money);
    cOut = addColumn("cxGrid1TV1jc", QStringLiteral("출금"), bPeriod, 74, K::Money);
    cPresent =
        addColumn("cxGrid1TV1presentbalance", QStringLiteral("금액"), bPresent, 84, K::Money);
    finishGrid(cName, {cType, cCode, cName}, true);
    grid().cellStyle = [this](int row, int c) -> const ui::CellStyle* {
        if (c == cLast || c == cIn || c == cOut || c == cPresent)
            return redOrBlack(grid().number(row, c));
        return nullptr;
    };
}

TBooksBalance_f::~TBooksBalance_f() {
    if (BooksBalance_f == this) BooksBalance_f = nullptr;
}

// The default period runs from the first of the current month to today: on 15 March, from 1 to 15
// March. Old rows are cleared, so they do not stand under dates they were not computed for.
void TBooksBalance_f::FormShow() {
    setWindowTitle(lab_title->text());
    cmb_jango->setCurrentIndex(0);
    startdate->setDate(datetext::dateBeginOfMonth(programState().nowdate).date());
    enddate->setDate(programState().nowdate.date());
    clearRows();
    cmb_jango->setFocus();
}

void TBooksBalance_f::ac_viewExecute() {
    const int item = cmb_jango->currentIndex();
    std::vector<books::BookBalance> all;
    // The query finishes before the grid is touched, so after a database error the earlier rows
    // are still there.
    try {
        all = books::bookBalances(*dbmdl_f->List_Transaction1, startText(), endText(),
                                  settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    // kept holds pointers into all, so all must neither change nor go away while the loop runs.
    const std::vector<const books::BookBalance*> kept = passingSign(all, item);
    ui::GridData& d = grid();
    d.beginUpdate();
    d.setRecordCount(0);
    for (const books::BookBalance* row : kept) {
        const books::BookBalance& b = *row;
        // These are members, not locals: after the loop they hold the last listed book's figures,
        // and with no rows they keep their former ones.
        PresentBalance = b.present;
        LastBalance = b.last;
        {
            const int r = d.appendRecord();
            d.setText(r, cType, books::typeName(b.bo_type));
            d.setText(r, cCode, b.bo_code);
            d.setText(r, cName, b.bo_name);
            d.setNumber(r, cLast, LastBalance);
            d.setNumber(r, cIn, b.in);
            d.setNumber(r, cOut, b.out);
            d.setNumber(r, cPresent, PresentBalance);
        }
    }
    d.endUpdate();
}

QStringList TBooksBalance_f::titleLines() const {
    return {QStringLiteral("잔액 여부 : ") + cmb_jango->currentText(),
            QStringLiteral("기간 : ") + startText() + QStringLiteral(" ~ ") + endText()};
}
