#include "books/InventoryAdjustment.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

#include "books/StatusRules.h"
#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/period/Today.h"
#include "common/window/RefreshableList.h"
#include "common/window/TitleStrip.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TInventoryAdjustment_f* InventoryAdjustment_f = nullptr;

namespace {
const QString kYes = QStringLiteral("Y");
const QString kAdjustmentWord = QStringLiteral("재고조정 내역");
}  // namespace

TInventoryAdjustment_f::TInventoryAdjustment_f(RefreshableList* list, QWidget* parent)
    : QDialog(parent), list_(list) {
    setObjectName(QStringLiteral("InventoryAdjustment_f"));
    InventoryAdjustment_f = this;
    setFixedSize(946, 507);
    auto* v = new QVBoxLayout(this);
    QLabel* title = titlestrip::titleLabel(QStringLiteral("재고조정"), this);
    ac_close = ui::button(this, "ac_close", QStringLiteral("취소닫기"));
    ac_ext = ui::button(this, "ac_ext", QStringLiteral("완료닫기"));
    masterentry::addStrip(v, title, {ac_close, ac_ext});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("조정일자"), this));
    dte_date = new ui::DateEdit(this);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dte_date->setCalendarPopup(true);
    top->addWidget(dte_date);
    auto* memoGroup = new QGroupBox(QStringLiteral("적요 일괄 적용"), this);
    auto* mg = new QHBoxLayout(memoGroup);
    edt_memo = new QLineEdit(memoGroup);
    edt_memo->setObjectName(QStringLiteral("edt_memo"));
    btn_selectall = ui::button(this, "btn_selectall", QStringLiteral("모두적용"));
    btn_selectno = ui::button(this, "btn_selectno", QStringLiteral("모두지움"));
    mg->addWidget(edt_memo, 1);
    mg->addWidget(btn_selectall);
    mg->addWidget(btn_selectno);
    top->addWidget(memoGroup, 1);
    auto* note = new QLabel(QStringLiteral("품목별로 재고 조정할 수량과 적요를 표의 오른쪽\n"
                                           "부분에 직접 입력하시고 [완료닫기]를 누르시오."),
                            this);
    note->setStyleSheet(QStringLiteral("color: gray"));
    top->addWidget(note);
    v->addLayout(top);

    prGrid1 = new ui::GridView(this);
    prGrid1->setObjectName(QStringLiteral("prGrid1"));
    {
        ui::GridData& g = prGrid1->data();
        const int bTick = g.addBand({QStringLiteral("band0"), QString(), true});
        const int bGroup = g.addBand({QStringLiteral("band1"), QStringLiteral("대분류"), true});
        const int bProduct = g.addBand({QStringLiteral("band2"), QStringLiteral("품목"), true});
        const int bEntry = g.addBand(
            {QStringLiteral("band3"), QStringLiteral("조정수량, 적요(조정사유) 입력"), true});
        auto column = [&](const char* name, const QString& caption, int band, int width,
                          bool numeric) {
            ui::GridColumn c;
            c.name = QString::fromLatin1(name);
            c.caption = caption;
            c.band = band;
            c.width = width;
            c.numeric = numeric;
            if (numeric) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            return g.addColumn(c);
        };
        cChoice = column("prGrid1TV1CHOICE", QString(), bTick, 20, false);
        g.column(cChoice).editor = ui::CellEditor::List;
        g.column(cChoice).listItems = {{QString(), QString()}, {QStringLiteral("✔"), kYes}};
        g.column(cChoice).alignment = Qt::AlignCenter;
        cPbName = column("prGrid1TV1PBNAME", QStringLiteral("대분류"), bGroup, 110, false);
        cCode = column("prGrid1TV1CODE", QStringLiteral("코드"), bProduct, 60, false);
        cPummyung = column("prGrid1TV1PUMMYUNG", QStringLiteral("품명"), bProduct, 120, false);
        cGukuk = column("prGrid1TV1GUKUK", QStringLiteral("규격"), bProduct, 120, false);
        cDanwi = column("prGrid1TV1DANWI", QStringLiteral("단위"), bProduct, 40, false);
        cNowsu = column("prGrid1TV1NOWSU", QStringLiteral("현재고"), bProduct, 80, true);
        cResultsu = column("prGrid1TV1RESULTSU", QStringLiteral("조정후재고"), bProduct, 80, true);
        {
            // The product number the save writes: hidden from the start (the arrangement takes
            // a column's visibility when the column is added).
            ui::GridColumn c;
            c.name = QStringLiteral("prGrid1TV1NO");
            c.band = -1;
            c.numeric = true;
            c.visible = false;
            c.customisable = false;
            cNo = g.addColumn(c);
        }
        cEdtsu = column("prGrid1TV1EDTSU", QStringLiteral("조정수량"), bEntry, 80, true);
        g.column(cEdtsu).editor = ui::CellEditor::Number;
        cJukyo = column("prGrid1TV1JUKYO", QStringLiteral("적요"), bEntry, 200, false);
        g.column(cJukyo).editor = ui::CellEditor::Text;
        g.column(cJukyo).maxLength = books::kAdjMemoBytes;
        g.edited = [this](int row) { quantityEdited(row); };
        g.cellStyle = [this](int row, int c) -> const ui::CellStyle* {
            if (!main_f) return nullptr;
            const ui::GridData& d = prGrid1->data();
            if (c == cNowsu || c == cResultsu)
                return d.number(row, c) < 0 ? &main_f->RedText : &main_f->BlackText;
            if (isTicked(row)) return &main_f->GridStyleChecked;
            return nullptr;
        };
        prGrid1->setShowIndicator(true);
        prGrid1->setShowGroupByBox(false);
        prGrid1->setShowFilterRow(true);
        prGrid1->applyArrangement();
    }
    v->addWidget(prGrid1, 1);

    connect(ac_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(ac_ext, &QPushButton::clicked, this, &TInventoryAdjustment_f::ac_extExecute);
    connect(btn_selectall, &QPushButton::clicked, this,
            &TInventoryAdjustment_f::btn_selectallClick);
    connect(btn_selectno, &QPushButton::clicked, this, &TInventoryAdjustment_f::btn_selectnoClick);
    // A click on the tick cell turns the tick over.
    connect(prGrid1->treeView(), &QTreeView::clicked, this, [this](const QModelIndex& i) {
        const int r = prGrid1->model()->record(i);
        if (r >= 0 && i.column() == cChoice) setTicked(r, !isTicked(r));
    });
}

TInventoryAdjustment_f::~TInventoryAdjustment_f() {
    if (InventoryAdjustment_f == this) InventoryAdjustment_f = nullptr;
}

void TInventoryAdjustment_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TInventoryAdjustment_f::FormShow() {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    dte_date->setDate(period::now().date());
    const int places = books::decimalsOf(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    ui::GridData& g = prGrid1->data();
    // Without a preference the entry takes the three places a quantity is stored with.
    const int shown = places >= 0 ? places : 3;
    // The clerk counts the shelf against these: a stock with more places than the preference
    // shows them, or the adjustment typed would be off by what the rounding hid. The entry takes
    // the places the stock shows (83.7 counted as 83 is -0.7), up to the thousandths a
    // quantity is stored in.
    for (int c : {cNowsu, cResultsu}) g.column(c).format = books::countedQuantityFormat(places);
    g.column(cEdtsu).format = books::countedQuantityFormat(shown);
    OpenProductList();
    FillAdjustmentGrid();
}

void TInventoryAdjustment_f::OpenProductList() {
    try {
        products_ = books::adjustmentProducts(
            *dbmdl_f->List_Transaction1, settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")));
    } catch (const db::DbError& e) {
        products_.clear();
        ui::error(e.userText(), e.details());
    }
}

void TInventoryAdjustment_f::FillAdjustmentGrid() {
    ui::GridData& g = prGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    g.setRecordCount(int(products_.size()));
    for (int r = 0; r < int(products_.size()); ++r) {
        const books::AdjustmentProduct& p = products_[r];
        g.setText(r, cChoice, QString());
        g.setNumber(r, cNo, double(p.pr_no));
        g.setText(r, cPbName, p.pb_name);
        g.setText(r, cCode, p.pr_code);
        g.setText(r, cPummyung, p.pr_pummyung);
        g.setText(r, cGukuk, p.pr_gukuk);
        g.setText(r, cDanwi, p.pr_danwi);
        g.setNumber(r, cNowsu, p.pr_nowsu);
        g.setNumber(r, cResultsu, p.pr_nowsu);
        g.setNumber(r, cEdtsu, 0);
        g.setText(r, cJukyo, QString());
    }
    g.endUpdate();
    enteredQty_.assign(products_.size(), 0.0);
    if (g.recordCount() > 0) prGrid1->focusRecord(0);
    filled_.take({prGrid1});
}

bool TInventoryAdjustment_f::unsaved() const {
    return filled_.differs({prGrid1});
}

QList<QWidget*> TInventoryAdjustment_f::enteredControls() const {
    return {prGrid1, dte_date};
}

data::EntryLookUp TInventoryAdjustment_f::lookUpDoubt() {
    const data::EntryLookUp l = data::lookUpEntry(
        *dbmdl_f, saveDoubt_,
        [this](const std::vector<qint64>&) { return !atDoubt_.differs(enteredControls()); },
        [this](const std::vector<qint64>& keys, bool changed) {
            // Stored, the keys it inserted are what the rows on screen now stand for.
            replacing_ = keys;
            if (!changed) filled_.take({prGrid1});
        });
    // The list behind shows what is stored, whatever the look-up found.
    if (saveDoubt_.pending() || l.landed != data::Landed::No)
        if (list_) list_->refreshList();
    return l;
}

void TInventoryAdjustment_f::reject() {
    // A quantity still being typed counts as entered.
    prGrid1->commitEdit();
    // A save in doubt is looked up first: found stored as the rows still stand, nothing is left
    // unsaved; changed since, the clerk is told that the change is not stored; still not known,
    // to check the list.
    const data::EntryLookUp l = lookUpDoubt();
    if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    if (!ui::mayDiscard(unsaved() || l.changed)) return;
    QDialog::reject();
}

bool TInventoryAdjustment_f::isTicked(int record) const {
    return prGrid1->data().text(record, cChoice) == kYes;
}

void TInventoryAdjustment_f::setTicked(int record, bool on) {
    prGrid1->data().setText(record, cChoice, on ? kYes : QString());
}

namespace {

constexpr double kDoubtfulQuantity = 1e9;

}  // namespace

void TInventoryAdjustment_f::quantityEdited(int record) {
    ui::GridData& g = prGrid1->data();
    // Only a change of the quantity moves the stock after adjustment and ticks the record; a
    // memo or a tick changed by hand leaves both. A quantity set back to 0 keeps the tick.
    const double q = g.number(record, cEdtsu);
    if (q == enteredQty_[record]) return;
    // A figure of ten digits or more is no count of a shelf (a barcode scanned into the cell,
    // say): it is taken only when the clerk says so, or the cell goes back to what it held.
    if (std::abs(q) >= kDoubtfulQuantity &&
        !ui::confirm(QStringLiteral("조정수량이 %1입니다. 이 수량으로 재고를 조정하시겠습니까?")
                         .arg(QLocale(QLocale::Korean).toString(q, 'f', 0)))) {
        g.setNumber(record, cEdtsu, enteredQty_[record]);
        return;
    }
    enteredQty_[record] = q;
    // The rows are shown anew after the update, which takes the cursor to the first row: it is
    // put back on the cell just edited, so that Tab and Enter move on from there.
    QTreeView* tree = prGrid1->treeView();
    const int column = tree->currentIndex().isValid() ? tree->currentIndex().column() : cEdtsu;
    g.beginUpdate();
    g.setNumber(record, cResultsu, g.number(record, cNowsu) + q);
    g.setText(record, cChoice, kYes);
    g.endUpdate();
    const QModelIndex back = prGrid1->model()->indexOfRecord(record, column);
    if (back.isValid()) tree->setCurrentIndex(back);
}

void TInventoryAdjustment_f::btn_selectallClick() {
    if (!ui::confirm(QStringLiteral("조정수량이 있는 적요에 해당 내용을 추가하겠습니까? Yes를 "
                                    "누르면 적용이 완료됩니다.")))
        return;
    ui::GridData& g = prGrid1->data();
    g.beginUpdate();
    // Every record, also those the filter row hides.
    for (int r = 0; r < g.recordCount(); ++r)
        if (isTicked(r)) g.setText(r, cJukyo, books::memoWith(g.text(r, cJukyo), edt_memo->text()));
    g.endUpdate();
}

void TInventoryAdjustment_f::btn_selectnoClick() {
    if (!ui::confirm(QStringLiteral("조정수량이 있는 적요의 모든 내용을 지우겠습니까? Yes를 "
                                    "누르면 적용이 완료됩니다.")))
        return;
    ui::GridData& g = prGrid1->data();
    g.beginUpdate();
    for (int r = 0; r < g.recordCount(); ++r)
        if (isTicked(r)) g.setText(r, cJukyo, QString());
    g.endUpdate();
}

bool TInventoryAdjustment_f::ac_extExecute() {
    if (!prGrid1->commitEdit()) return false;
    const ui::GridData& g = prGrid1->data();
    std::vector<books::AdjustmentEntry> rows;
    for (int r = 0; r < g.recordCount(); ++r) {
        if (!isTicked(r)) continue;
        rows.push_back({qint64(g.number(r, cNo)), g.text(r, cCode), g.text(r, cPummyung),
                        g.text(r, cGukuk), g.text(r, cDanwi), g.number(r, cEdtsu),
                        g.text(r, cJukyo)});
    }
    // A save in doubt is looked up before anything is written: found stored as the rows stand,
    // the entry is stored; changed since, the rows stay and the next 완료 replaces what it
    // stored; still not known, nothing is written.
    if (saveDoubt_.pending()) {
        const data::EntryLookUp l = lookUpDoubt();
        if (l.notKnown()) {
            ui::error(data::notKnownSentence(QStringLiteral("재고조정 내역"), saveDoubt_.untold()));
            return false;
        }
        if (const QString said = data::saveNotice(l); !said.isEmpty()) ui::information(said);
        if (l.storedChangedSince()) return false;
        if (l.storedAsTyped()) {
            accept();
            return true;
        }
    }
    try {
        const QString notice =
            books::saveAdjustments(dbmdl_f, dte_date->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   rows, &saveDoubt_, replacing_);
        replacing_.clear();
        if (!notice.isEmpty()) ui::information(notice);
    } catch (const books::AdjustmentRefused& e) {
        ui::information(e.message());
        return false;
    } catch (const db::CommitOutcomeUnknown& e) {
        // A save not known to be stored is looked up before the next one writes.
        if (saveDoubt_.pending()) atDoubt_.take(enteredControls());
        ui::error(data::notKnownLead(kAdjustmentWord) + u'\n' + e.userText(), e.details());
        return false;
    } catch (const db::DbError& e) {
        // Nothing was saved: the entries stay on screen.
        ui::error(db::userText(data::notStoredLead(kAdjustmentWord), e), e.details());
        return false;
    }
    if (list_) list_->refreshList();
    accept();
    return true;
}
