#include "einvoice/BatchTax.h"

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
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "deals/DetailGrids.h"
#include "invoices/BatchGrid.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/ui/CellStyle.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TBatchTax_f* BatchTax_f = nullptr;
TBatchTaxE_f* BatchTaxE_f = nullptr;

using einvoice::BatchElectronicRow;

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// What the tax and the exempt window say differently.
struct Texts {
    const char* objectName;
    QString title, word;
};
const Texts& textsOf(bool tax) {
    static const Texts t{"BatchTax_f", QStringLiteral("전자세금계산서 일괄 발급"),
                         QStringLiteral("전자세금계산서")};
    static const Texts e{"BatchTaxE_f", QStringLiteral("전자계산서 일괄 발급"),
                         QStringLiteral("전자계산서")};
    return tax ? t : e;
}

QString countText(int n) {
    return ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0).format(n);
}

// The main window's row styles; before it exists (a test) the same colours of its own.
const ui::CellStyle* rowStyle(bool issued) {
    static const ui::CellStyle blue{QStringLiteral("BlueGrid"), QColor(0, 174, 240),
                                    QColor(Qt::black)};
    static const ui::CellStyle gray{QStringLiteral("GrayGrid"), QColor(128, 128, 128)};
    if (main_f) return issued ? &main_f->BlueGrid : &main_f->GrayGrid;
    return issued ? &blue : &gray;
}

QString setting(const char* column) {
    return settingsrow::text(dbmdl_f, QString::fromLatin1(column));
}
}  // namespace

TBatchTax_f::TBatchTax_f(bool tax, QWidget* parent) : QDialog(parent), tax_(tax) {
    const Texts& t = textsOf(tax);
    setObjectName(QString::fromLatin1(t.objectName));
    setWindowTitle(t.title);
    resize(1010, 637);
    auto* v = new QVBoxLayout(this);
    const invoices::BatchTopBar bar = invoices::buildBatchTopBar(this, v, t.title, tax);
    btn_ext = bar.close;
    cbx_check = bar.check;
    btn_BatchDate = bar.batchDate;
    cmb_gubun = bar.side;
    cmb_cds1 = bar.vatClass;
    cmb_cds2 = bar.discounts;
    period = bar.period;
    btn_view = bar.inquire;
    QHBoxLayout* top = bar.top;

    btn_print = ui::button(this, "ac_prt", QStringLiteral("발급"));
    btn_cnc = ui::button(this, "ac_cnc", QStringLiteral("취소"));
    btn_cnc->hide();
    top->addWidget(btn_print);
    top->addWidget(btn_cnc);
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
            const BatchElectronicRow& r = rows_[size_t(row)];
            if (!r.chosen) return rowStyle(false);
            if (r.issued()) return rowStyle(true);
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

    const QDate today = workingDate();
    period->setPeriod(today, today);
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    UpdateSelectionTotals();

    connect(btn_view, &QPushButton::clicked, this, &TBatchTax_f::ac_inquireExecute);
    connect(btn_print, &QPushButton::clicked, this, &TBatchTax_f::ac_prtExecute);
    connect(btn_cnc, &QPushButton::clicked, this, &TBatchTax_f::ac_cncExecute);
    connect(btn_ext, &QPushButton::clicked, this, &TBatchTax_f::reject);
    for (QComboBox* c : {cmb_gubun, cmb_cds1, cmb_cds2})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { clearList(); });
    connect(period->startdate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(period->enddate, &QDateEdit::dateChanged, this, [this] { clearList(); });
    connect(cbx_check, &QCheckBox::toggled, this, [this](bool on) {
        ui::GridData& g = taGrid1->data();
        g.beginUpdate();
        for (int r = 0; r < int(rows_.size()); ++r) {
            rows_[size_t(r)].chosen = on;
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
    connect(taGrid1->treeView(), &QTreeView::clicked, this, [this] { ShowCustomerLines(); });
    btn_view->setFocus();
    if (tax)
        BatchTax_f = this;
    else
        BatchTaxE_f = static_cast<TBatchTaxE_f*>(this);
}

TBatchTax_f::~TBatchTax_f() {
    if (BatchTax_f == this) BatchTax_f = nullptr;
    if (BatchTaxE_f == this) BatchTaxE_f = nullptr;
}

void TBatchTax_f::reject() {
    // The run goes on inside 발급: the window stays until it ends (취소 stops it).
    if (running_) return;
    // A cell still being typed into counts (닫기 and the X take no focus from its editor).
    if (!taGrid1->commitEdit()) return;
    if (!ui::mayDiscard(typedOver())) return;
    QDialog::reject();
}

bool TBatchTax_f::typedOver() const {
    for (int r : taGrid1->data().changedRows())
        if (r < int(rows_.size()) && !rows_[size_t(r)].issued()) return true;
    return false;
}

void TBatchTax_f::showListedFilter() {
    const QSignalBlocker b1(cmb_gubun), b2(cmb_cds1), b3(cmb_cds2), b4(period->startdate),
        b5(period->enddate);
    cmb_gubun->setCurrentIndex(listed_.side == invoices::BatchSide::Purchase ? 1 : 0);
    if (tax_) {
        cmb_cds1->setCurrentIndex(listed_.vat == invoices::BatchVat::ZeroRated ? 1 : 0);
        cmb_cds2->setCurrentIndex(listed_.discounts ? 0 : 1);
    }
    period->startdate->setDate(QDate::fromString(listed_.start, kDate));
    period->enddate->setDate(QDate::fromString(listed_.end, kDate));
}

invoices::BatchFilter TBatchTax_f::filter() const {
    invoices::BatchFilter f;
    f.side =
        cmb_gubun->currentIndex() == 1 ? invoices::BatchSide::Purchase : invoices::BatchSide::Sales;
    f.vat = !tax_                           ? invoices::BatchVat::Exempt
            : cmb_cds1->currentIndex() == 1 ? invoices::BatchVat::ZeroRated
                                            : invoices::BatchVat::Taxable;
    f.discounts = cmb_cds2->currentIndex() == 0;
    f.start = period->startdate->date().toString(kDate);
    f.end = period->enddate->date().toString(kDate);
    return f;
}

void TBatchTax_f::clearList() {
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
    UpdateSelectionTotals();
}

void TBatchTax_f::ac_inquireExecute() {
    if (running_) return;
    if (!taGrid1->commitEdit()) return;
    if (!invoices::BatchListGuard::mayReadAgain(typedOver())) return;
    const invoices::BatchFilter f = filter();
    std::vector<invoices::BatchCustomer> customers;
    try {
        customers = invoices::BatchSelection(*dbmdl_f).customers(f, setting("ki_orderby"));
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("발급할 거래처 목록을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    listed_ = f;
    const QDate date = workingDate();
    const QString receipt = setting("se_youngsu").trimmed();
    rows_.clear();
    rows_.reserve(customers.size());
    for (const invoices::BatchCustomer& c : customers) {
        BatchElectronicRow r;
        r.cuNo = c.cuNo;
        r.deals = c.deals;
        einvoice::BatchInvoice& inv = r.inv;
        inv.counter.number = c.saup;
        inv.counter.subNumber = c.subcode;
        inv.counter.name = c.name;
        inv.counter.ceo = c.ceo;
        inv.counter.condition = c.type;
        inv.counter.item = c.classification;
        inv.contacts[0] = {c.person1, c.mail1, c.phone1};
        inv.contacts[1] = {c.person2, c.mail2, c.phone2};
        inv.date = date;
        inv.item = c.summary;
        inv.receipt = receipt;
        inv.supply = double(c.supply.value());
        inv.vat = double(c.vat.value());
        inv.total = double(c.total.value());
        r.add1 = c.add1;
        r.add2 = c.add2;
        inv.counter.address = einvoice::joinedAddress(c.add1, c.add2);
        rows_.push_back(std::move(r));
    }
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    g.setRecordCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) fillRow(r);
    g.endUpdate();
    g.clearChangedRows();
    taGrid2->data().setRecordCount(0);
    cu_no = 0;
    cbx_check->blockSignals(true);
    cbx_check->setChecked(true);
    cbx_check->blockSignals(false);
    UpdateSelectionTotals();
}

void TBatchTax_f::fillRow(int r) {
    ui::GridData& g = taGrid1->data();
    const BatchElectronicRow& row = rows_[size_t(r)];
    const einvoice::BatchInvoice& inv = row.inv;
    g.setNumber(r, cCount, r + 1);
    g.setNumber(r, cChoice, row.chosen ? 1 : 0);
    g.setNumber(r, cCuno, row.cuNo);
    g.setText(r, cMark1, row.mark1);
    g.setText(r, cMark2, row.mark2);
    g.setText(r, cCompCode, inv.counter.number);
    g.setText(r, cCompSubCode, inv.counter.subNumber);
    g.setText(r, cCompName, inv.counter.name);
    g.setText(r, cCeo, inv.counter.ceo);
    g.setText(r, cAdd1, row.add1);
    g.setText(r, cAdd2, row.add2);
    g.setText(r, cType, inv.counter.condition);
    g.setText(r, cClass, inv.counter.item);
    g.setText(r, cPerson1, inv.contacts[0].name);
    g.setText(r, cPhone1, inv.contacts[0].tel);
    g.setText(r, cMail1, inv.contacts[0].email);
    g.setText(r, cPerson2, inv.contacts[1].name);
    g.setText(r, cPhone2, inv.contacts[1].tel);
    g.setText(r, cMail2, inv.contacts[1].email);
    g.setText(r, cDate, inv.date.toString(kDate));
    g.setText(r, cPummyung, inv.item);
    if (cVos >= 0) g.setNumber(r, cVos, inv.supply);
    if (cTax >= 0) g.setNumber(r, cTax, inv.vat);
    g.setNumber(r, cSum, inv.total);
    g.setText(r, cBusiness, inv.receipt);
    g.setText(r, cRemark, inv.memo);
    invoices::setOptionalAmount(g, r, cMoney, inv.cash);
    invoices::setOptionalAmount(g, r, cMoneyCheck, inv.cheque);
    invoices::setOptionalAmount(g, r, cBill, inv.note);
    invoices::setOptionalAmount(g, r, cUncollect, inv.credit);
}

void TBatchTax_f::readRow(int r) {
    if (r < 0 || r >= int(rows_.size())) return;
    ui::GridData& g = taGrid1->data();
    BatchElectronicRow& row = rows_[size_t(r)];
    einvoice::BatchInvoice& inv = row.inv;
    row.chosen = g.number(r, cChoice) != 0;
    inv.counter.number = g.text(r, cCompCode);
    inv.counter.subNumber = g.text(r, cCompSubCode);
    inv.counter.name = g.text(r, cCompName);
    inv.counter.ceo = g.text(r, cCeo);
    row.add1 = g.text(r, cAdd1);
    row.add2 = g.text(r, cAdd2);
    inv.counter.address = einvoice::joinedAddress(row.add1, row.add2);
    inv.counter.condition = g.text(r, cType);
    inv.counter.item = g.text(r, cClass);
    inv.contacts[0] = {g.text(r, cPerson1), g.text(r, cMail1), g.text(r, cPhone1)};
    inv.contacts[1] = {g.text(r, cPerson2), g.text(r, cMail2), g.text(r, cPhone2)};
    // A date emptied or typed in another form is no date: the run refuses that row.
    inv.date = QDate::fromString(g.text(r, cDate).trimmed(), kDate);
    inv.item = g.text(r, cPummyung);
    inv.receipt = g.text(r, cBusiness);
    inv.memo = g.text(r, cRemark);
    inv.cash = invoices::optionalAmount(g, r, cMoney);
    inv.cheque = invoices::optionalAmount(g, r, cMoneyCheck);
    inv.note = invoices::optionalAmount(g, r, cBill);
    inv.credit = invoices::optionalAmount(g, r, cUncollect);
    invoices::takeTypedAmounts(g, r, *this, tax_, listed_.vat == invoices::BatchVat::ZeroRated,
                               inv.supply, inv.vat, inv.total);
}

void TBatchTax_f::setAllDates(const QDate& date) {
    if (running_) return;
    ui::GridData& g = taGrid1->data();
    g.beginUpdate();
    for (int r = 0; r < int(rows_.size()); ++r) {
        BatchElectronicRow& row = rows_[size_t(r)];
        if (row.issued()) continue;  // an issued row keeps the date it was issued with
        row.inv.date = date;
        g.setText(r, cDate, date.toString(kDate));
    }
    g.endUpdate();
}

void TBatchTax_f::UpdateSelectionTotals() {
    int eligible = 0;
    money::Won vos, tax, sum;
    for (const BatchElectronicRow& r : rows_) {
        if (!r.eligible()) continue;
        ++eligible;
        try {
            vos += money::Won::fromDouble(r.inv.supply);
            tax += money::Won::fromDouble(r.inv.vat);
            sum += money::Won::fromDouble(r.inv.total);
        } catch (const std::exception&) {
            // An amount beyond what the totals hold is refused when the row is sent.
        }
    }
    lab_count->setText(countText(eligible) + QStringLiteral("/") + countText(int(rows_.size())));
    lab_AmountVos->setText(vos.toText());
    lab_AmountTax->setText(tax.toText());
    lab_AmountSum->setText(sum.toText());
}

void TBatchTax_f::ShowCustomerLines() {
    const int r = taGrid1->currentRecord();
    if (r < 0 || r >= int(rows_.size())) return;
    cu_no = rows_[size_t(r)].cuNo;
    std::vector<invoices::BatchLine> lines;
    try {
        lines = invoices::BatchSelection(*dbmdl_f).lines(listed_, cu_no);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래처의 거래 품목을 읽지 못했습니다."), e),
                  db::details(e));
        return;
    }
    ui::GridData& g = taGrid2->data();
    g.beginUpdate();
    g.setRecordCount(int(lines.size()));
    for (int x = 0; x < int(lines.size()); ++x) {
        const invoices::BatchLine& l = lines[size_t(x)];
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
        if (tax_) {
            amount(l.supply);
            amount(l.vat);
        }
        g.setNumber(x, c++, l.total);
    }
    g.endUpdate();
}

void TBatchTax_f::setRunning(bool on) {
    running_ = on;
    btn_print->setVisible(!on);
    btn_cnc->setVisible(on);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_view, cmb_gubun, cmb_cds1, cmb_cds2, period, btn_ext,
                                         cbx_check, btn_BatchDate, taGrid1})
        w->setEnabled(!on);
    if (!on) cmb_cds2->setEnabled(tax_);
}

void TBatchTax_f::ac_cncExecute() {
    bm_exit = true;
}

void TBatchTax_f::ac_prtExecute() {
    if (running_) return;
    // A cell still being typed into counts: the button takes no focus from its editor.
    if (!taGrid1->commitEdit()) return;
    const QString word = textsOf(tax_).word;
    int eligible = 0;
    for (const BatchElectronicRow& r : rows_) eligible += r.eligible() ? 1 : 0;
    if (eligible == 0) {
        ui::information(QStringLiteral("%1 발급할 대상이 없습니다. 확인 후 다시 시도하십시오.")
                            .arg(text::withParticle(word, text::Particle::Object)));
        return;
    }
    if (!ui::confirm(
            QStringLiteral("%1건의 %2 발급하도록 선택하였습니다.\n\n지금 "
                           "발급하시겠습니까?")
                .arg(countText(eligible), text::withParticle(word, text::Particle::Object))))
        return;
    const provider::Texts texts = tax_ ? provider::taxTexts() : provider::exemptTexts();
    const QString chosen = setting("ki_connected");
    if (chosen == QLatin1String("SmileEDI")) {
        if (setting("smile_id").isEmpty() || setting("smile_pw").isEmpty()) {
            if (ui::informationYes(texts.smileMissing))
                lookup::run(QStringLiteral("Tsmileedi_setting_f"), this);
            return;
        }
        const einvoice::BatchSendResult r = runWith(einvoice::BatchService::SmileEdi);
        if (!r.failure.isEmpty()) return;
        QString text =
            QStringLiteral("%1건의 %2 발급하였습니다.")
                .arg(countText(r.issued), text::withParticle(word, text::Particle::Object));
        if (r.refused > 0)
            text += QStringLiteral("\n%1건은 발급되지 않아 번호1에 \"실패\"로 표시하였습니다.")
                        .arg(countText(r.refused));
        if (r.stopped) text += QStringLiteral("\n취소하여 나머지는 발급하지 않았습니다.");
        ui::information(text);
        return;
    }
    if (chosen == QLatin1String("Hiworks")) {
        if (setting("hiworks_domain").trimmed().isEmpty() ||
            setting("hiworks_id").trimmed().isEmpty() ||
            setting("hiworks_no").trimmed().isEmpty()) {
            if (ui::informationYes(texts.hiworksMissing))
                lookup::run(QStringLiteral("Thiworks_setting_f"), this);
            return;
        }
        // The notice tells the user to finish the dispatch on the Hiworks page.
        if (runWith(einvoice::BatchService::Hiworks).failure.isEmpty())
            lookup::run(QStringLiteral("Thiwork_ok_f"), this);
        return;
    }
    // No service chosen: said plainly rather than ending without a word; 취소 never shows.
    if (ui::informationYes(texts.none)) {
        programState().op_frm3 = QStringLiteral("edi");
        lookup::run(QStringLiteral("TSetting_f"), this);
    }
}

einvoice::BatchSendResult TBatchTax_f::runWith(einvoice::BatchService service) {
    einvoice::BatchElectronicRun run(*dbmdl_f, service);
    const TProgramState& st = programState();
    run.issuer = {st.e_channel, st.e_compnum, st.e_userid, st.e_passwd};
    const auto ansi = [](const char* column) { return text::toAnsi(setting(column).trimmed()); };
    run.account = {ansi("hiworks_domain"), ansi("hiworks_id"), ansi("hiworks_no"),
                   st.Hiworks_Partner_no};
    // The own business as the settings row holds it, the same for every row of the run.
    einvoice::Party own;
    own.number = setting("my_saup");
    own.subNumber = setting("my_subcode");
    own.name = setting("my_name");
    own.ceo = setting("my_daepyo");
    own.address = einvoice::joinedAddress(setting("my_add1"), setting("my_add2"));
    own.condition = setting("my_uptae");
    own.item = setting("my_jongmok");
    const einvoice::Contact ownContact{setting("my_damdang"), setting("my_email"),
                                       setting("my_tel")};
    const einvoice::Trade trade = listed_.side == invoices::BatchSide::Purchase
                                      ? einvoice::Trade::Purchase
                                      : einvoice::Trade::Sale;
    for (BatchElectronicRow& r : rows_) {
        r.inv.own = own;
        r.inv.ownContact = ownContact;
        r.inv.trade = trade;
        r.inv.exempt = !tax_;
        r.inv.zeroRated = listed_.vat == invoices::BatchVat::ZeroRated;
    }
    bm_exit = false;
    setRunning(true);
    ui::GridData& g = taGrid1->data();
    einvoice::BatchSendResult result;
    try {
        result = run.run(
            rows_,
            [this] {
                QCoreApplication::processEvents();
                return bm_exit;
            },
            [this, &g](int row) {
                g.setText(row, cMark1, rows_[size_t(row)].mark1);
                g.setText(row, cMark2, rows_[size_t(row)].mark2);
                QCoreApplication::processEvents();
            });
    } catch (const std::exception& e) {
        result.failure = textsOf(tax_).word + QStringLiteral(" 전송에 문제가 발생하였습니다.");
        ui::error(result.failure, db::details(e));
    }
    setRunning(false);
    UpdateSelectionTotals();
    return result;
}
