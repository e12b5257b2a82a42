#include "invoices/BatchTaxPaper.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/money/LineAmounts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DetailGrids.h"
#include "invoices/BatchGrid.h"
#include "platform/db/DbError.h"
#include "platform/text/Particle.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TBatchTaxPaper_f* BatchTaxPaper_f = nullptr;
TBatchTaxEPaper_f* BatchTaxEPaper_f = nullptr;

using invoices::BatchIssueRow;
using invoices::InvoiceKind;

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

QString countText(int n) {
    return ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0).format(n);
}

}  // namespace

TBatchTaxPaper_f::TBatchTaxPaper_f(InvoiceKind kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    const bool tax = kind == InvoiceKind::Tax;
    setObjectName(tax ? QStringLiteral("BatchTaxPaper_f") : QStringLiteral("BatchTaxEPaper_f"));
    const QString title =
        tax ? QStringLiteral("종이세금계산서 일괄 발급") : QStringLiteral("종이계산서 일괄 발급");
    setWindowTitle(title);
    resize(1010, 637);
    auto* v = new QVBoxLayout(this);
    const invoices::BatchTopBar bar = invoices::buildBatchTopBar(this, v, title, tax);
    btn_ext = bar.close;
    cbx_check = bar.check;
    btn_BatchDate = bar.batchDate;
    cmb_gubun = bar.side;
    cmb_cds1 = bar.vatClass;
    cmb_cds2 = bar.discounts;
    period = bar.period;
    btn_inquire = bar.inquire;
    QHBoxLayout* top = bar.top;

    auto* issue = new QGroupBox(QStringLiteral("발급"), this);
    auto* issueL = new QHBoxLayout(issue);
    cmb_preview = new QComboBox(issue);
    cmb_preview->setObjectName(QStringLiteral("cmb_preview"));
    cmb_preview->addItems({QStringLiteral("미리보기"), QStringLiteral("바로인쇄")});
    btn_prt = ui::button(issue, "ac_prt", QStringLiteral("발급"));
    btn_cnc = ui::button(issue, "ac_cnc", QStringLiteral("취소"));
    btn_cnc->hide();
    issueL->addWidget(cmb_preview);
    issueL->addWidget(btn_prt);
    issueL->addWidget(btn_cnc);
    top->addWidget(issue);
    top->addStretch(1);
    v->addLayout(top);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setWindowFlags(Qt::Popup);
    MonthCalendar1->hide();

    taGrid1 = deals::gridView(this, "taGrid1");
    {
        ui::GridData& g = taGrid1->data();
        static_cast<invoices::BatchGridColumns&>(*this) = invoices::designBatchGrid(g, tax);
        g.cellStyle = [this](int row, int) -> const ui::CellStyle* {
            if (row < 0 || row >= int(rows_.size())) return nullptr;
            const BatchIssueRow& r = rows_[row];
            if (!r.chosen) return deals::sharedStyle(QStringLiteral("GrayGrid"));
            if (!r.issued()) return deals::sharedStyle(QStringLiteral("BlueGrid"));
            return nullptr;
        };
        g.edited = [this](int row) {
            readRow(row);
            ShowBatchTotals();
        };
        taGrid1->setShowGroupByBox(false);
        taGrid1->applyArrangement();
    }

    taGrid2 = deals::gridView(this, "taGrid2");
    {
        invoices::designBatchLineGrid(taGrid2->data(), tax);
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
    if (tax) {
        totals->addSpacing(20);
        totals->addWidget(new QLabel(QStringLiteral("공급가액"), upper));
        totals->addWidget(lab_AmountVos);
        totals->addSpacing(20);
        totals->addWidget(new QLabel(QStringLiteral("세액"), upper));
        totals->addWidget(lab_AmountTax);
    } else {
        lab_AmountVos->hide();
        lab_AmountTax->hide();
    }
    totals->addSpacing(20);
    totals->addWidget(new QLabel(QStringLiteral("합계"), upper));
    totals->addWidget(lab_AmountSum);
    totals->addStretch(1);
    upperL->addLayout(totals);
    split->addWidget(upper);
    split->addWidget(taGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);

    // Opening: the working date both ends, 매출, 과세, without discounts, the print choice of
    // se_taxpreview, an empty list.
    const QDate today = workingDate();
    period->setPeriod(today, today);
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    cmb_preview->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("se_taxpreview")).trimmed() ==
                QStringLiteral("바로인쇄")
            ? 1
            : 0);
    ShowBatchTotals();

    connect(btn_inquire, &QPushButton::clicked, this, &TBatchTaxPaper_f::ac_inquireExecute);
    connect(btn_prt, &QPushButton::clicked, this, &TBatchTaxPaper_f::ac_prtExecute);
    connect(btn_cnc, &QPushButton::clicked, this, &TBatchTaxPaper_f::ac_cncExecute);
    connect(btn_ext, &QPushButton::clicked, this, &TBatchTaxPaper_f::reject);
    for (QComboBox* c : {cmb_gubun, cmb_cds1, cmb_cds2})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { clearList(); });
    connect(period->startdate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(period->enddate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(cbx_check, &QCheckBox::toggled, this, [this](bool on) {
        ui::GridData& g = taGrid1->data();
        g.beginUpdate();
        for (int r = 0; r < int(rows_.size()); ++r) {
            rows_[r].chosen = on;
            g.setNumber(r, cChoice, on ? 1 : 0);
        }
        g.endUpdate();
        ShowBatchTotals();
    });
    connect(btn_BatchDate, &QPushButton::clicked, this, [this] {
        if (running_) return;
        MonthCalendar1->move(btn_BatchDate->mapToGlobal(QPoint(0, btn_BatchDate->height())));
        MonthCalendar1->show();
        MonthCalendar1->setFocus();
    });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        MonthCalendar1->hide();
        setAllDates(d);
    });
    connect(taGrid1->treeView(), &QTreeView::clicked, this, [this] { LoadBatchLines(); });
    btn_inquire->setFocus();
    if (tax)
        BatchTaxPaper_f = this;
    else
        BatchTaxEPaper_f = static_cast<TBatchTaxEPaper_f*>(this);
}

TBatchTaxPaper_f::~TBatchTaxPaper_f() {
    if (BatchTaxPaper_f == this) BatchTaxPaper_f = nullptr;
    if (BatchTaxEPaper_f == this) BatchTaxEPaper_f = nullptr;
}

void TBatchTaxPaper_f::reject() {
    // The run goes on inside 발급: the window stays until it ends (취소 stops it).
    if (running_) return;
    // A cell still being typed into counts (닫기 and the X take no focus from its editor).
    if (!taGrid1->commitEdit()) return;
    if (!ui::mayDiscard(typedOver())) return;
    QDialog::reject();
}

void TBatchTaxPaper_f::showListedFilter() {
    const QSignalBlocker b1(cmb_gubun), b2(cmb_cds1), b3(cmb_cds2), b4(period->startdate),
        b5(period->enddate);
    cmb_gubun->setCurrentIndex(listed_.side == invoices::BatchSide::Purchase ? 1 : 0);
    if (kind_ == InvoiceKind::Tax) {
        cmb_cds1->setCurrentIndex(listed_.vat == invoices::BatchVat::ZeroRated ? 1 : 0);
        cmb_cds2->setCurrentIndex(listed_.discounts ? 0 : 1);
    }
    period->startdate->setDate(QDate::fromString(listed_.start, kDate));
    period->enddate->setDate(QDate::fromString(listed_.end, kDate));
}

// Cells typed over in rows still waiting are the clerk's work, which a new list or a close drops
// only when he says so.
bool TBatchTaxPaper_f::typedOver() const {
    for (int r : taGrid1->data().changedRows())
        if (r < int(rows_.size()) && !rows_[r].issued()) return true;
    return false;
}

invoices::BatchFilter TBatchTaxPaper_f::filter() const {
    invoices::BatchFilter f;
    f.side =
        cmb_gubun->currentIndex() == 1 ? invoices::BatchSide::Purchase : invoices::BatchSide::Sales;
    f.vat = kind_ == InvoiceKind::Exempt    ? invoices::BatchVat::Exempt
            : cmb_cds1->currentIndex() == 1 ? invoices::BatchVat::ZeroRated
                                            : invoices::BatchVat::Taxable;
    f.discounts = cmb_cds2->currentIndex() == 0;
    f.start = period->startdate->date().toString(kDate);
    f.end = period->enddate->date().toString(kDate);
    return f;
}

void TBatchTaxPaper_f::clearList() {
    if (running_ || rows_.empty()) return;
    // A filter changed under cells typed over: the list goes only when the clerk says so, else
    // the filter shows the list's own again. A period set in one step changes both dates and is
    // asked about once.
    if (!listGuard_.mayDropForFilter(this, typedOver())) {
        showListedFilter();
        return;
    }
    rows_.clear();
    taGrid1->data().setRecordCount(0);
    taGrid2->data().setRecordCount(0);
    cu_no = 0;
    ShowBatchTotals();
}

void TBatchTaxPaper_f::ac_inquireExecute() {
    if (running_) return;
    if (!taGrid1->commitEdit()) return;
    if (!invoices::BatchListGuard::mayReadAgain(typedOver())) return;
    const invoices::BatchFilter f = filter();
    std::vector<invoices::BatchCustomer> customers;
    try {
        customers = invoices::BatchSelection(*dbmdl_f).customers(
            f, settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")));
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("발급할 거래처 목록을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    listed_ = f;
    rows_ = invoices::batchRows(customers, workingDate().toString(kDate),
                                settingsrow::text(dbmdl_f, QStringLiteral("se_youngsu")).trimmed());
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    g.setRecordCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) fillRow(r);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const invoices::BatchCustomer& c = customers[r];
        g.setText(r, cCompSubCode, c.subcode);
        g.setText(r, cPerson1, c.person1);
        g.setText(r, cPhone1, c.phone1);
        g.setText(r, cMail1, c.mail1);
        g.setText(r, cPerson2, c.person2);
        g.setText(r, cPhone2, c.phone2);
        g.setText(r, cMail2, c.mail2);
    }
    g.endUpdate();
    g.clearChangedRows();
    taGrid2->data().setRecordCount(0);
    cu_no = 0;
    cbx_check->blockSignals(true);
    cbx_check->setChecked(true);
    cbx_check->blockSignals(false);
    ShowBatchTotals();
}

void TBatchTaxPaper_f::fillRow(int r) {
    ui::GridData& g = taGrid1->data();
    const BatchIssueRow& row = rows_[r];
    const invoices::BatchPrintRow& c = row.cells;
    g.setNumber(r, cCount, r + 1);
    g.setNumber(r, cChoice, row.chosen ? 1 : 0);
    g.setNumber(r, cCuno, row.cuNo);
    g.setText(r, cMark1, c.mark1);
    g.setText(r, cMark2, c.mark2);
    g.setText(r, cCompCode, c.compCode);
    g.setText(r, cCompName, c.compName);
    g.setText(r, cCeo, c.ceo);
    g.setText(r, cAdd1, c.add1);
    g.setText(r, cAdd2, c.add2);
    g.setText(r, cType, c.type);
    g.setText(r, cClass, c.classification);
    g.setText(r, cDate, c.date);
    g.setText(r, cPummyung, c.summary);
    if (cVos >= 0) g.setNumber(r, cVos, c.supply);
    if (cTax >= 0) g.setNumber(r, cTax, c.vat);
    g.setNumber(r, cSum, c.total);
    g.setText(r, cBusiness, c.businessCode);
    g.setText(r, cRemark, c.remark);
    invoices::setOptionalAmount(g, r, cMoney, c.money);
    invoices::setOptionalAmount(g, r, cMoneyCheck, c.moneyCheck);
    invoices::setOptionalAmount(g, r, cBill, c.bill);
    invoices::setOptionalAmount(g, r, cUncollect, c.uncollect);
}

void TBatchTaxPaper_f::readRow(int r) {
    if (r < 0 || r >= int(rows_.size())) return;
    ui::GridData& g = taGrid1->data();
    BatchIssueRow& row = rows_[r];
    invoices::BatchPrintRow& c = row.cells;
    row.chosen = g.number(r, cChoice) != 0;
    c.compCode = g.text(r, cCompCode);
    c.compName = g.text(r, cCompName);
    c.ceo = g.text(r, cCeo);
    c.add1 = g.text(r, cAdd1);
    c.add2 = g.text(r, cAdd2);
    c.type = g.text(r, cType);
    c.classification = g.text(r, cClass);
    c.date = g.text(r, cDate);
    c.summary = g.text(r, cPummyung);
    c.businessCode = g.text(r, cBusiness);
    c.remark = g.text(r, cRemark);
    c.money = invoices::optionalAmount(g, r, cMoney);
    c.moneyCheck = invoices::optionalAmount(g, r, cMoneyCheck);
    c.bill = invoices::optionalAmount(g, r, cBill);
    c.uncollect = invoices::optionalAmount(g, r, cUncollect);
    invoices::takeTypedAmounts(g, r, *this, kind_ == InvoiceKind::Tax,
                               listed_.vat == invoices::BatchVat::ZeroRated, c.supply, c.vat,
                               c.total);
}

void TBatchTaxPaper_f::setAllDates(const QDate& date) {
    if (running_) return;
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (rows_[r].issued()) continue;  // an issued row keeps the date it was issued with
        rows_[r].cells.date = date.toString(kDate);
        g.setText(r, cDate, rows_[r].cells.date);
    }
    g.endUpdate();
}

void TBatchTaxPaper_f::ShowBatchTotals() {
    int waiting = 0;
    money::Won vos, tax, sum;
    for (const BatchIssueRow& r : rows_) {
        if (!r.waiting()) continue;
        ++waiting;
        vos += money::Won::fromDouble(r.cells.supply);
        tax += money::Won::fromDouble(r.cells.vat);
        sum += money::Won::fromDouble(r.cells.total);
    }
    lab_count->setText(countText(waiting) + QStringLiteral("/") + countText(int(rows_.size())));
    lab_AmountVos->setText(vos.toText());
    lab_AmountTax->setText(tax.toText());
    lab_AmountSum->setText(sum.toText());
}

void TBatchTaxPaper_f::LoadBatchLines() {
    const int r = taGrid1->currentRecord();
    if (r < 0 || r >= int(rows_.size())) return;
    cu_no = rows_[r].cuNo;
    std::vector<invoices::BatchLine> lines;
    try {
        lines = invoices::BatchSelection(*dbmdl_f).lines(listed_, cu_no);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래처의 거래 품목을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    ui::GridData& g = taGrid2->data();
    const bool tax = kind_ == InvoiceKind::Tax;
    g.beginUpdate();
    g.setRecordCount(int(lines.size()));
    for (int x = 0; x < int(lines.size()); ++x) {
        const invoices::BatchLine& l = lines[x];
        int c = 0;
        g.setText(x, c++, l.date);
        g.setText(x, c++, l.kindText);
        g.setText(x, c++, l.code);
        g.setText(x, c++, l.name);
        g.setText(x, c++, l.gukuk);
        g.setText(x, c++, l.danwi);
        const auto amount = [&](double v) {
            if (l.isDiscount)
                g.setValue(x, c++, QVariant());
            else
                g.setNumber(x, c++, v);
        };
        amount(l.su);
        amount(l.dan);
        if (tax) {
            amount(l.supply);
            amount(l.vat);
        }
        g.setNumber(x, c++, l.total);
    }
    g.endUpdate();
}

void TBatchTaxPaper_f::setRunning(bool on) {
    running_ = on;
    btn_prt->setVisible(!on);
    btn_cnc->setVisible(on);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_inquire, cmb_gubun, cmb_cds1, cmb_cds2, period,
                                         btn_ext, cmb_preview, cbx_check, btn_BatchDate, taGrid1})
        w->setEnabled(!on);
    if (!on) cmb_cds2->setEnabled(kind_ == InvoiceKind::Tax);
}

void TBatchTaxPaper_f::ac_cncExecute() {
    bm_exit = true;
}

void TBatchTaxPaper_f::ac_prtExecute() {
    if (running_) return;
    // A cell still being typed into counts: the button takes no focus from its editor.
    if (!taGrid1->commitEdit()) return;
    const bool tax = kind_ == InvoiceKind::Tax;
    int waiting = 0;
    for (const BatchIssueRow& r : rows_) waiting += r.waiting() ? 1 : 0;
    if (waiting == 0) {
        if (tax)
            ui::error(
                QStringLiteral("세금계산서를 발급할 대상이 없습니다. 확인 후 다시 시도하시오."));
        else
            ui::information(
                QStringLiteral("세금서를 발급할 대상이 없습니다. 확인 후 다시 시도하십시오."));
        return;
    }
    const bool preview = cmb_preview->currentIndex() == 0;
    const QString what = tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서");
    const QString question = preview
                                 ? QStringLiteral(
                                       "%1건의 %2 미리보기 후 인쇄(발급) 하도록 선택하였습니다.\r\r"
                                       "지금 미리보기 후 인쇄를 시작 하시겠습니까?")
                                 : QStringLiteral(
                                       "%1건의 %2 바로 인쇄(발급) 하도록 선택하였습니다.\r\r"
                                       "지금 인쇄를 시작 하시겠습니까?");
    if (!ui::confirm(
            question.arg(countText(waiting), text::withParticle(what, text::Particle::Object))))
        return;
    bm_exit = false;
    setRunning(true);
    ui::GridData& g = taGrid1->data();
    const invoices::BatchRunResult result =
        invoices::BatchRun(*dbmdl_f, kind_, listed_.side)
            .run(
                rows_, preview,
                [this] {
                    QCoreApplication::processEvents();
                    return bm_exit;
                },
                [this, &g](int row) {
                    PrintRow = row;
                    g.setText(row, cMark1, rows_[row].cells.mark1);
                    g.setText(row, cMark2, rows_[row].cells.mark2);
                    ShowBatchTotals();
                    QCoreApplication::processEvents();
                },
                this);
    setRunning(false);
    PrintRow = -1;
    ShowBatchTotals();
    if (!result.refused.isEmpty()) {
        QString details;
        for (const auto& r : result.refused)
            if (!r.details.isEmpty()) details += r.details + u'\n';
        ui::error(QStringLiteral("다음 %1건의 %2 저장하지 못하여 발급하지 않았습니다. 이 거래처는 "
                                 "발급 대기로 남아 있습니다.\n\n%3")
                      .arg(result.refused.size())
                      .arg(text::withParticle(what, text::Particle::Topic), result.refusalText()),
                  details);
    }
    if (!result.failure.isEmpty()) ui::error(result.failure, result.failureDetails);
}
