#include "books/AccountTitleFind.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "books/WonColumn.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TAccountTitleFind_f* AccountTitleFind_f = nullptr;

namespace {
const QString kAccountTitleFindLayout = QStringLiteral("AccountTitleFind");
}

namespace books {

std::vector<AccountTitlePick> cashItems(Tdbmdl_f* dm, const QString& orderBy,
                                        const std::optional<QString>& find, bool byCode) {
    QString sql = QStringLiteral(
        "select ac_no, ac_code, ac_gwamok, ac_won from acount where ac_no not in (1, 2, 3, 4)");
    db::Params params;
    if (find) {
        sql += byCode ? QStringLiteral(" and (ac_code containing :find)")
                      : QStringLiteral(" and (ac_gwamok containing :find)");
        params.append({QStringLiteral("find"), *find});
    }
    if (orderBy == u"코드순") sql += QStringLiteral(" order by ac_code");
    if (orderBy == u"제품순") sql += QStringLiteral(" order by ac_gwamok");
    std::vector<AccountTitlePick> out;
    for (const db::Row& r : db::rows(*dm->List_Transaction1, sql, params)) {
        AccountTitlePick p;
        p.ac_no = int(r.integer("ac_no"));
        p.ac_code = r.text("ac_code").trimmed();
        p.ac_gwamok = r.text("ac_gwamok").trimmed();
        p.ac_won = double(qint64(r.number("ac_won")));  // read as a whole number
        out.push_back(p);
    }
    return out;
}

}  // namespace books

TAccountTitleFind_f::TAccountTitleFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("AccountTitleFind_f"));
    AccountTitleFind_f = this;
    setWindowTitle(QStringLiteral("금전출납 항목 찾기"));
    resize(460, 360);
    auto* v = new QVBoxLayout(this);
    addNewRecordBar(v, {QStringLiteral("항목으로"), QStringLiteral("코드로")},
                    {cmb_find, acFindAll, acFiindPart, acChoice, acNew, acExit});

    afGrid1 = new ui::GridView(this);
    afGrid1->setObjectName(QStringLiteral("afGrid1"));
    ui::GridData& g = afGrid1->data();
    using namespace gridcolumns;
    colNo = hiddenKey(g, "afGrid1TV1no");
    colCode = shown(g, "afGrid1TV1code", QStringLiteral("코드"), 70);
    colGwamok = shown(g, "afGrid1TV1gwamok", QStringLiteral("항목"), 160);
    colWon = books::wonColumn(g, "afGrid1TV1WON", QStringLiteral("기초금액"));
    addList(v, afGrid1, kAccountTitleFindLayout);

    connect(acNew, &QPushButton::clicked, this, &TAccountTitleFind_f::acNewExecute);
    finddialog::wire(
        this, {edt_find, afGrid1, acFindAll, acFiindPart, acChoice, acExit},
        {[this] { ListCashItems(); }, [this] { SearchCashItems(); }, [this] { ChooseCashItem(); }});
}

TAccountTitleFind_f::~TAccountTitleFind_f() {
    if (AccountTitleFind_f == this) AccountTitleFind_f = nullptr;
}

void TAccountTitleFind_f::FormShow() {
    if (main_f) gridlayout::restoreAtShow(afGrid1, kAccountTitleFindLayout, main_f->EditedGrid);
    cmb_find->setCurrentIndex(0);
    // The caller hands over what its item box holds, often a word typed before any item was
    // chosen. A picker that opened empty over existing items would look as if there were none:
    // when the text finds nothing, every item is listed, as 모두 lists them.
    if (edt_find->text().trimmed().isEmpty()) {
        ListCashItems();
        return;
    }
    SearchCashItems();
    if (afGrid1->data().shownRows().empty()) ListCashItemsUnchosen();
}

void TAccountTitleFind_f::ListCashItemsUnchosen() {
    // Every item is listed only to show what there is: none of them is what was typed. The clerk
    // who typed a new name and pressed Enter twice must not book it under the first item (an
    // income item, often), so no row is current and the search box keeps the focus.
    ListCashItems();
    QTreeView* tv = afGrid1->treeView();
    tv->selectionModel()->clear();
    tv->setCurrentIndex(QModelIndex());
    edt_find->setFocus();
}

void TAccountTitleFind_f::FillCashItems(const std::vector<AccountTitlePick>& rows) {
    fillList(afGrid1, rows, [this](ui::GridData& g, int r, const AccountTitlePick& p) {
        g.setNumber(r, colNo, p.ac_no);
        g.setText(r, colCode, p.ac_code);
        g.setText(r, colGwamok, p.ac_gwamok);
        g.setNumber(r, colWon, p.ac_won);
    });
}

void TAccountTitleFind_f::ListCashItems() {
    lookup::guarded([this] {
        FillCashItems(
            books::cashItems(dbmdl_f, settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"))));
    });
}

void TAccountTitleFind_f::SearchCashItems() {
    // ac_code and ac_gwamok are both twenty characters wide.
    lookup::search(edt_find->text(), lookup::kCodeBytes, [this](const QString& t) {
        FillCashItems(books::cashItems(dbmdl_f,
                                       settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t,
                                       cmb_find->currentIndex() == 1));
    });
}

void TAccountTitleFind_f::ChooseCashItem() {
    const int r = afGrid1->currentRecord();
    ac_SelLine = r;
    if (r >= 0) {
        const ui::GridData& g = afGrid1->data();
        AccountTitlePick p;
        p.ac_no = int(g.number(r, colNo));
        p.ac_code = g.text(r, colCode);
        p.ac_gwamok = g.text(r, colGwamok);
        p.ac_won = g.number(r, colWon);
        if (AccountTitleTarget* t = accounttitlelookup::target(QStringLiteral("Expense")))
            t->applyAccountTitle(p);
    }
    accept();
}

void TAccountTitleFind_f::acNewExecute() {
    chooseNewRecord(
        accounttitlelookup::kEntryWindow, QStringLiteral("금전출납 항목 관리"), afGrid1, colNo,
        [this] { ListCashItems(); }, [this] { ChooseCashItem(); });
}
