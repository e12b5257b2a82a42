#include "invoices/BatchWindow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DetailGrids.h"
#include "platform/db/DbError.h"
#include "platform/money/Won.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

namespace invoices {

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// The main window's row styles; before it exists (a test) the same colours of its own.
const ui::CellStyle* rowStyle(bool blue) {
    static const ui::CellStyle blueStyle{QStringLiteral("BlueGrid"), QColor(0, 174, 240),
                                         QColor(Qt::black)};
    static const ui::CellStyle grayStyle{QStringLiteral("GrayGrid"), QColor(128, 128, 128)};
    if (main_f) return blue ? &main_f->BlueGrid : &main_f->GrayGrid;
    return blue ? &blueStyle : &grayStyle;
}
}  // namespace

BatchWindow::BatchWindow(bool tax, const QString& title, BlueRows blue, QWidget* parent)
    : QDialog(parent), tax_(tax), blue_(blue) {
    setWindowTitle(title);
    resize(1010, 637);
    auto* v = new QVBoxLayout(this);
    const BatchTopBar bar = buildBatchTopBar(this, v, title, tax);
    btn_ext = bar.close;
    cbx_check = bar.check;
    btn_BatchDate = bar.batchDate;
    cmb_gubun = bar.side;
    cmb_cds1 = bar.vatClass;
    cmb_cds2 = bar.discounts;
    period = bar.period;
    btn_inquire = bar.inquire;
    QHBoxLayout* top = bar.top;

    btn_prt = ui::button(this, "ac_prt", QStringLiteral("발급"));
    btn_cnc = ui::button(this, "ac_cnc", QStringLiteral("취소"));
    btn_cnc->hide();
    issueRow_ = new QHBoxLayout;
    top->addLayout(issueRow_);
    top->addStretch(1);
    v->addLayout(top);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setWindowFlags(Qt::Popup);
    MonthCalendar1->hide();

    taGrid1 = deals::gridView(this, "taGrid1");
    {
        ui::GridData& g = taGrid1->data();
        static_cast<BatchGridColumns&>(*this) = designBatchGrid(g, tax);
        g.cellStyle = [this](int row, int) -> const ui::CellStyle* {
            if (row < 0 || row >= rowCount()) return nullptr;
            const BatchRowState s = rowState(row);
            if (!s.chosen) return rowStyle(false);
            if (s.issued == (blue_ == BlueRows::Issued)) return rowStyle(true);
            return nullptr;
        };
        g.edited = [this](int row) {
            readRow(row);
            UpdateSelectionTotals();
        };
        taGrid1->setShowGroupByBox(false);
        taGrid1->applyArrangement();
    }

    taGrid2 = deals::gridView(this, "taGrid2");
    {
        designBatchLineGrid(taGrid2->data(), tax);
        taGrid2->setShowGroupByBox(false);
        taGrid2->applyArrangement();
    }

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QWidget(split);
    auto* upperL = new QVBoxLayout(upper);
    upperL->setContentsMargins(0, 0, 0, 0);
    upperL->addWidget(taGrid1, 1);
    auto* totals = new QHBoxLayout;
    const auto label = [upper](const char* name) {
        auto* l = new QLabel(QStringLiteral("0"), upper);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lab_count = label("lab_count");
    lab_AmountVos = label("lab_AmountVos");
    lab_AmountTax = label("lab_AmountTax");
    lab_AmountSum = label("lab_AmountSum");
    totals->addWidget(new QLabel(QStringLiteral("발급 건수"), upper));
    totals->addWidget(lab_count);
    totals->addStretch(1);
    if (tax) {
        totals->addWidget(new QLabel(QStringLiteral("공급가액"), upper));
        totals->addWidget(lab_AmountVos);
        totals->addSpacing(20);
        totals->addWidget(new QLabel(QStringLiteral("세액"), upper));
        totals->addWidget(lab_AmountTax);
        totals->addSpacing(20);
    } else {
        lab_AmountVos->hide();
        lab_AmountTax->hide();
    }
    totals->addWidget(new QLabel(QStringLiteral("합계"), upper));
    totals->addWidget(lab_AmountSum);
    upperL->addLayout(totals);
    split->addWidget(upper);
    split->addWidget(taGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);

    // Opening: the working date both ends, 매출, 과세, without discounts, an empty list.
    const QDate today = workingDate();
    period->setPeriod(today, today);
    MonthCalendar1->setSelectedDate(QDate::currentDate());

    connect(btn_inquire, &QPushButton::clicked, this, &BatchWindow::ac_inquireExecute);
    connect(btn_cnc, &QPushButton::clicked, this, &BatchWindow::ac_cncExecute);
    connect(btn_ext, &QPushButton::clicked, this, &BatchWindow::reject);
    for (QComboBox* c : {cmb_gubun, cmb_cds1, cmb_cds2})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { clearList(); });
    connect(period->startdate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(period->enddate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(cbx_check, &QCheckBox::toggled, this, [this](bool on) {
        ui::GridData& g = taGrid1->data();
        g.beginUpdate();
        for (int r = 0; r < rowCount(); ++r) {
            chooseRow(r, on);
            g.setNumber(r, cChoice, on ? 1 : 0);
        }
        g.endUpdate();
        UpdateSelectionTotals();
    });
    connect(btn_BatchDate, &QPushButton::clicked, this, [this] {
        if (running_) return;
        if (MonthCalendar1->isVisible()) {
            MonthCalendar1->hide();
            return;
        }
        MonthCalendar1->move(btn_BatchDate->mapToGlobal(QPoint(0, btn_BatchDate->height())));
        MonthCalendar1->show();
        MonthCalendar1->setFocus();
    });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        MonthCalendar1->hide();
        setAllDates(d);
    });
    // The lines follow the current row however it moves: a click on the scrolling columns or
    // on the fixed ones at the left (a tree of their own over the same rows), or the arrow keys.
    connect(taGrid1->treeView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowCustomerLines(); });
    connect(taGrid1->treeView(), &QTreeView::clicked, this, [this] { ShowCustomerLines(); });
    btn_inquire->setFocus();
}

BatchWindow::~BatchWindow() {
    // The rows went with the window's own part; the grid, laid out again as its children go,
    // must not ask for them.
    ui::GridData& g = taGrid1->data();
    g.cellStyle = nullptr;
    g.edited = nullptr;
}

QString BatchWindow::countText(int n) {
    return ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0).format(n);
}

void BatchWindow::reject() {
    if (running_) return;
    // A cell still being typed into counts (닫기 and the X take no focus from its editor).
    if (!taGrid1->commitEdit()) return;
    if (!ui::mayDiscard(typedOver())) return;
    QDialog::reject();
}

bool BatchWindow::typedOver() const {
    const ui::GridData& g = taGrid1->data();
    for (int r : g.changedRows()) {
        if (r >= rowCount() || rowState(r).issued) continue;
        // A tick alone is no typing: a row left out of a finished run is no unsaved work.
        if (r >= int(listedCells_.size())) return true;
        const QVariantList& listed = listedCells_[size_t(r)];
        for (int c = 0; c < g.columnCount() && c < listed.size(); ++c)
            if (c != cChoice && g.value(r, c) != listed[c]) return true;
    }
    return false;
}

void BatchWindow::keepListedCells() {
    const ui::GridData& g = taGrid1->data();
    listedCells_.assign(size_t(rowCount()), QVariantList());
    for (int r = 0; r < rowCount(); ++r) {
        QVariantList& cells = listedCells_[size_t(r)];
        cells.reserve(g.columnCount());
        for (int c = 0; c < g.columnCount(); ++c) cells << g.value(r, c);
    }
}

void BatchWindow::showListedFilter() {
    const QSignalBlocker b1(cmb_gubun), b2(cmb_cds1), b3(cmb_cds2), b4(period->startdate),
        b5(period->enddate);
    cmb_gubun->setCurrentIndex(listed_.side == BatchSide::Purchase ? 1 : 0);
    if (tax_) cmb_cds1->setCurrentIndex(listed_.vat == BatchVat::ZeroRated ? 1 : 0);
    cmb_cds2->setCurrentIndex(listed_.discounts ? 0 : 1);
    period->startdate->setDate(QDate::fromString(listed_.start, kDate));
    period->enddate->setDate(QDate::fromString(listed_.end, kDate));
}

BatchFilter BatchWindow::filter() const {
    BatchFilter f;
    f.side = cmb_gubun->currentIndex() == 1 ? BatchSide::Purchase : BatchSide::Sales;
    f.vat = !tax_                           ? BatchVat::Exempt
            : cmb_cds1->currentIndex() == 1 ? BatchVat::ZeroRated
                                            : BatchVat::Taxable;
    f.discounts = cmb_cds2->currentIndex() == 0;
    f.start = period->startdate->date().toString(kDate);
    f.end = period->enddate->date().toString(kDate);
    return f;
}

void BatchWindow::clearList() {
    if (running_ || rowCount() == 0) return;
    // A filter changed under cells typed over: the list goes only when the clerk says so, else
    // the filter shows the list's own again. A period set in one step changes both dates and is
    // asked about once.
    if (!listGuard_.mayDropForFilter(this, typedOver())) {
        showListedFilter();
        return;
    }
    clearRows();
    listedCells_.clear();
    taGrid1->data().setRecordCount(0);
    taGrid2->data().setRecordCount(0);
    cu_no = 0;
    UpdateSelectionTotals();
}

void BatchWindow::ac_inquireExecute() {
    if (running_) return;
    if (!taGrid1->commitEdit()) return;
    if (!BatchListGuard::mayReadAgain(typedOver())) return;
    const BatchFilter f = filter();
    std::vector<BatchCustomer> customers;
    int invoicedLeftOut = 0;
    std::vector<WaitingDiscount> waiting;
    try {
        beforeListing();
        customers = BatchSelection(*dbmdl_f).customers(
            f, settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), &invoicedLeftOut,
            &waiting);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("발급할 거래처 목록을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    listed_ = f;
    takeCustomers(customers);
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    g.setRecordCount(rowCount());
    for (int r = 0; r < rowCount(); ++r) fillRow(r, customers[size_t(r)]);
    g.endUpdate();
    g.clearChangedRows();
    keepListedCells();
    taGrid2->data().setRecordCount(0);
    cu_no = 0;
    cbx_check->blockSignals(true);
    cbx_check->setChecked(true);
    cbx_check->blockSignals(false);
    UpdateSelectionTotals();
    // Deals that carry an invoice already are never offered again, and a 할인 is deducted only
    // from goods of the run's class: the clerk is told how many deals were left out and which
    // 할인 wait, under the list as it now stands.
    QStringList told;
    if (invoicedLeftOut > 0)
        told << QStringLiteral("이미 %1 발행된 거래 %2건은 발급 대상에서 뺐습니다.")
                    .arg(tax_ ? QStringLiteral("세금계산서가") : QStringLiteral("계산서가"),
                         countText(invoicedLeftOut));
    if (!waiting.empty()) told << waitingDiscountsText(waiting);
    if (!told.isEmpty()) ui::information(told.join(QStringLiteral("\n\n")));
}

void BatchWindow::setAllDates(const QDate& date) {
    if (running_) return;
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    for (int r = 0; r < rowCount(); ++r) {
        if (rowState(r).issued) continue;  // an issued row keeps the date it was issued with
        dateRow(r, date);
        g.setText(r, cDate, date.toString(kDate));
    }
    g.endUpdate();
}

void BatchWindow::UpdateSelectionTotals() {
    int waiting = 0;
    money::Won vos, tax, sum;
    for (int r = 0; r < rowCount(); ++r) {
        const BatchRowState s = rowState(r);
        if (!s.chosen || s.issued) continue;
        ++waiting;
        try {
            vos += money::Won::fromDouble(s.supply);
            tax += money::Won::fromDouble(s.vat);
            sum += money::Won::fromDouble(s.total);
        } catch (const std::exception&) {
            // An amount beyond what the totals hold is refused when the row is issued.
        }
    }
    lab_count->setText(countText(waiting) + QStringLiteral("/") + countText(rowCount()));
    lab_AmountVos->setText(vos.toText());
    lab_AmountTax->setText(tax.toText());
    lab_AmountSum->setText(sum.toText());
}

void BatchWindow::ShowCustomerLines() {
    const int r = taGrid1->currentRecord();
    if (r < 0 || r >= rowCount()) return;
    // The same customer's lines stand already (a click on another cell of his row).
    if (rowState(r).cuNo == cu_no && taGrid2->data().recordCount() > 0) return;
    cu_no = rowState(r).cuNo;
    std::vector<BatchLine> lines;
    try {
        lines = BatchSelection(*dbmdl_f).lines(listed_, cu_no);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래처의 거래 품목을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    ui::GridData& g = taGrid2->data();
    g.beginUpdate();
    g.setRecordCount(int(lines.size()));
    for (int x = 0; x < int(lines.size()); ++x) {
        const BatchLine& l = lines[size_t(x)];
        int c = 0;
        g.setText(x, c++, l.date);
        g.setText(x, c++, l.kindText);
        g.setText(x, c++, l.code);
        g.setText(x, c++, l.name);
        g.setText(x, c++, l.gukuk);
        g.setText(x, c++, l.danwi);
        const auto amount = [&](double v) {
            if (!l.isDiscount)
                g.setNumber(x, c++, v);
            else if (discountZeros_)
                g.setNumber(x, c++, 0.0);
            else
                g.setValue(x, c++, QVariant());
        };
        amount(l.su);
        amount(l.dan);
        if (tax_) {
            amount(l.supply);
            amount(l.vat);
        }
        g.setNumber(x, c++, l.total);
    }
    g.endUpdate();
}

void BatchWindow::setRunning(bool on) {
    running_ = on;
    // 취소 takes 발급's place: the one leaving is hidden first, so that the two never stand side
    // by side for a moment and widen the window for good.
    QPushButton* leaving = on ? btn_prt : btn_cnc;
    QPushButton* coming = on ? btn_cnc : btn_prt;
    leaving->hide();
    coming->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_inquire, cmb_gubun, cmb_cds1, cmb_cds2, period,
                                         btn_ext, cbx_check, btn_BatchDate, taGrid1})
        w->setEnabled(!on);
    for (QWidget* w : ownLocked_) w->setEnabled(!on);
}

void BatchWindow::ac_cncExecute() {
    bm_exit = true;
}

}  // namespace invoices
