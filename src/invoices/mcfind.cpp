/*
 * Builds the dialog that reads deal lines for an invoice form, shows them with tick boxes and
 * hands the result back. The constructor finds the target from programState().frm, so the caller's
 * tag must be set before the dialog is made. btn_viewClick reads rows through DealLinePicker and
 * puts them in the grid, which from then on holds the only copy: the totals and the carry both
 * read it back through gridRows. ac_taxhandExecute turns those rows into one pick, applies it to
 * the target and closes the dialog.
 */
#include "invoices/mcfind.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

// Points at the picker made last. It owns nothing: the constructor sets it and the destructor
// clears it.
Tmcfind_f* mcfind_f = nullptr;

using invoices::DealPickRow;
using invoices::PickVatClass;

namespace {

// These indexes follow the order of the addColumn calls in the constructor. fillGrid, gridRows and
// the column formats all address cells by them, so a column that is added or moved must change
// here and there together.
enum Col { cChoice, cDate, cCode, cPummyung, cGukuk, cSu, cDan, cGum, cVat, cSum, cDno, cLine };

// The two words are what se_bring stores and what carry receives as its mode. They pair with the
// items of cmb_etc by position: index 0 is kSummaryMode, index 1 is kListMode.
const QString kSummaryMode = QStringLiteral("..외");
const QString kListMode = QStringLiteral("LIST");

// The mode list tells when it closes, chosen or not: the mode shown is stored either way.
class CloseUpCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> closedUp;
    // The base class closes the list first, so the callback runs with the popup already gone. An
    // unset callback is skipped.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (closedUp) closedUp();
    }
};

// The customer and VAT class the picker lists: a name too long for the room shows its start,
// cut with a mark, and the VAT class after it; the whole line in the tip. The label asks for
// the whole line's width but takes what the row leaves it.
class CustomerLabel : public QLabel {
  public:
    using QLabel::QLabel;
    // The tip is set before updateGeometry because sizeHint measures the tip; in the other order
    // the layout could ask for the width of the previous customer.
    void setCustomer(const QString& lead, const QString& name, const QString& tail) {
        lead_ = lead, name_ = name, tail_ = tail;
        setToolTip(lead + name + tail);
        fit();
        updateGeometry();
    }
    // Measures the tip, which holds the whole line, and not text(), which may be cut. Measured
    // from the cut text, a label once squeezed would ask only for its squeezed width and would not
    // grow back.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(toolTip()) + 2 * margin() + 4,
                QLabel::sizeHint().height()};
    }
    // A minimum width of 0 lets the row press the label below its text; the minimum of QLabel
    // itself would make room for the full text at the cost of the neighbours.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

  protected:
    // Each new width cuts again from the stored whole name, so a wider label gets back the letters
    // a narrow one lost.
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        fit();
    }
    // Text set before the first show was left whole by fit; here the label is visible and can be
    // cut to its real width.
    void showEvent(QShowEvent* e) override {
        QLabel::showEvent(e);
        fit();
    }

  private:
    // Only the name is shortened; lead and tail stay whole. With a room of 200 pixels and 120 for
    // lead and tail, the name is cut to 80. Should lead and tail alone need more than the room,
    // the name's share is held at 0 rather than going negative.
    void fit() {
        // Unshown, the label has no room of its own yet: it holds the whole line.
        if (!isVisible()) {
            setText(lead_ + name_ + tail_);
            return;
        }
        // Applies the style sheet before measuring: the label is bold, and the metrics of the
        // plain font would come out too narrow.
        ensurePolished();
        const QFontMetrics fm = fontMetrics();
        const int room = contentsRect().width() - 2 * margin();
        QString name = name_;
        if (fm.horizontalAdvance(lead_ + name_ + tail_) > room)
            name = fm.elidedText(name_, Qt::ElideRight,
                                 std::max(0, room - fm.horizontalAdvance(lead_ + tail_)));
        setText(lead_ + name + tail_);
    }
    QString lead_, name_, tail_;
};

// The decimals of a quantity or unit-price preference ("0" to "3"); none for any other value.
std::optional<int> decimalsOf(const QString& column) {
    // A negative result counts as no preference. Zero is a real one and gives a filled optional,
    // so callers must test the optional itself and not the number in it.
    const int d = decimalsSetting(settingOrEmpty(column));
    return d >= 0 ? std::optional<int>(d) : std::nullopt;
}

// Numeric columns are set to the right; the caller may still change the returned column before
// adding it, as the tick column does with its centred alignment.
ui::GridColumn column(const char* name, const QString& caption, int width, bool numeric) {
    ui::GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.numeric = numeric;
    if (numeric) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

}  // namespace

Tmcfind_f::Tmcfind_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mcfind_f"));
    mcfind_f = this;
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(851, 425);

    auto* v = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnl_top"));
    top->setAutoFillBackground(true);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    auto* title = new QHBoxLayout(top);
    lab_title = ui::titleLabel(QStringLiteral("거래 불러오기"), top);
    lab_title->setObjectName(QStringLiteral("lab_title"));
    title->addWidget(lab_title);
    title->addStretch(1);
    auto* combo = new CloseUpCombo(top);
    combo->closedUp = [this] { cmb_etcCloseUp(); };
    cmb_etc = combo;
    cmb_etc->setObjectName(QStringLiteral("cmb_etc"));
    // The order of the two items is fixed: the constructor, cmb_etcCloseUp and ac_taxhandExecute
    // all read index 0 as the summary mode.
    cmb_etc->addItem(QStringLiteral("일괄 \".. 외\"로  "));
    cmb_etc->addItem(QStringLiteral("List를 그대로 "));
    cmb_etc->setMinimumWidth(108);
    btn_texhand = ui::button(top, "btn_texhand", QStringLiteral("세금계산서로 넘김"));
    btn_ext = ui::button(top, "btn_ext", QStringLiteral("닫기"));
    title->addWidget(cmb_etc);
    title->addWidget(btn_texhand);
    title->addWidget(btn_ext);
    v->addWidget(top);

    auto* second = new QHBoxLayout;
    btn_selectall = ui::button(this, "btn_selectall", QStringLiteral("모두선택"));
    btn_selectno = ui::button(this, "btn_selectno", QStringLiteral("모두해제"));
    second->addWidget(btn_selectall);
    second->addWidget(btn_selectno);
    second->addStretch(1);
    // Kept under its own type as well, because setCustomer is not part of QLabel, the type of
    // lab_datakind.
    auto* customerLabel = new CustomerLabel(QStringLiteral("데이터 종류 : "), this);
    lab_datakind = customerLabel;
    lab_datakind->setObjectName(QStringLiteral("lab_datakind"));
    lab_datakind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lab_datakind->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    second->addWidget(lab_datakind);
    period = new PeriodShortcutPanel(this);
    second->addWidget(period);
    btn_view = ui::button(this, "btn_view", QStringLiteral("조회"));
    second->addWidget(btn_view);
    v->addLayout(second);

    cxGrid1 = new ui::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    v->addWidget(cxGrid1, 1);
    // A child of the list's viewport and outside any layout, so it lies over the empty rows at a
    // fixed place. fillGrid shows or hides it.
    emptyText = new QLabel(QStringLiteral("<화면에 표시할 데이터가 없습니다.>"),
                           cxGrid1->treeView()->viewport());
    emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyText->move(10, 10);
    emptyText->adjustSize();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // Each call appends a caption and its box to the bottom row, so the order of the three calls
    // below is the order on screen.
    auto total = [&](const char* name, const QString& caption) {
        auto* b = new ui::MoneyBox(this);
        b->setObjectName(QString::fromLatin1(name));
        // Read-only rather than disabled, so that the figures stay legible.
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(110);
        b->setValue(money::Won());
        bottom->addWidget(new QLabel(caption, this));
        bottom->addWidget(b);
        return b;
    };
    ced_sumgum = total("ced_sumgum", QStringLiteral("금액계"));
    ced_sumvat = total("ced_sumvat", QStringLiteral("세액계"));
    ced_sum = total("ced_sum", QStringLiteral("합계액계"));
    v->addLayout(bottom);

    {
        ui::GridData& g = cxGrid1->data();
        // Ticks are held as numbers, 1 or 0, under a check box editor; gridRows takes any value
        // other than 0 as ticked.
        ui::GridColumn choice = column("cxGrid1TV1CHOICE", QStringLiteral("선택"), 30, true);
        choice.alignment = Qt::AlignCenter;
        choice.editor = ui::CellEditor::Check;
        g.addColumn(choice);
        // Every column fits the fixed dialog, so that no figure hides behind a scroll bar.
        g.addColumn(column("cxGrid1TV1DATE", QStringLiteral("거래일자"), 75, false));
        g.addColumn(column("cxGrid1TV1CODE", QStringLiteral("코드"), 55, false));
        g.addColumn(column("cxGrid1TV1PUMMYUNG", QStringLiteral("품명"), 105, false));
        g.addColumn(column("cxGrid1TV1GUKUK", QStringLiteral("규격"), 80, false));
        g.addColumn(column("cxGrid1TV1SU", QStringLiteral("수량"), 70, true));
        g.addColumn(column("cxGrid1TV1DAN", QStringLiteral("단가"), 80, true));
        g.addColumn(column("cxGrid1TV1GUM", QStringLiteral("금액"), 80, true));
        g.addColumn(column("cxGrid1TV1VAT", QStringLiteral("세액"), 80, true));
        g.addColumn(column("cxGrid1TV1SUM", QStringLiteral("합계"), 90, true));
        g.addColumn(column("cxGrid1TV1DNO", QString(), 45, true));
        // The line itself, which the invoice is tied to: a key the clerk never sees.
        ui::GridColumn key = column("cxGrid1TV1CHNO", QString(), 0, true);
        key.visible = false;
        key.customisable = false;
        g.addColumn(key);
        const ui::NumberFormat won = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
        // A quantity preference of 2 gives format_2 with two fixed decimals; without a preference
        // up to three decimals show. A unit price without one falls back to the whole-number
        // format of the amounts.
        const std::optional<int> su = decimalsOf(QStringLiteral("ki_sosu_su"));
        const std::optional<int> dan = decimalsOf(QStringLiteral("ki_sosu_dan"));
        g.column(cSu).format =
            su ? ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(*su), *su)
               : ui::NumberFormat::upTo(QStringLiteral("general"), 3);
        g.column(cDan).format =
            dan ? ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(*dan), *dan) : won;
        for (int c : {cGum, cVat, cSum}) g.column(c).format = won;
        for (int c : {cDno, cLine})
            g.column(c).format = ui::NumberFormat::fixed(QStringLiteral("0"), 0);
        // Ticking a box is an edit of the grid, and the totals are worked out anew after each one.
        g.edited = [this](int) { SumChosenLines(); };
        cxGrid1->setShowGroupByBox(false);
        cxGrid1->setShowIndicator(true);
        cxGrid1->applyArrangement();
    }

    // What the form that opened the picker offers: its customer, side and VAT class.
    tag_ = programState().frm;
    target_ = invoices::invoicelinelookup::target(tag_);
    // Only the exact summary word selects index 0; an empty or unknown setting opens as the list
    // mode. Setting the index here stores nothing, since storing hangs on the closing of the
    // popup.
    cmb_etc->setCurrentIndex(settingOrEmpty(QStringLiteral("se_bring")) == kSummaryMode ? 0 : 1);
    const QDate today = workingDate();
    // From the first of the working date's month to the working date: a working date on the 15th
    // gives the 1st to the 15th.
    period->setPeriod(QDate(today.year(), today.month(), 1), today);
    QString suffix;
    QString name;
    // Without a target the name and the suffix stay empty, vatClass_ keeps its default of Taxable
    // and the button keeps its first caption.
    if (target_) {
        vatClass_ = target_->pickVatClass();
        name = target_->pickCustomerName();
        suffix = vatClass_ == PickVatClass::Taxable ? QStringLiteral(", 과세 종류 : 일반.")
                 : vatClass_ == PickVatClass::ZeroRated ? QStringLiteral(", 과세 종류 : 영세.")
                                                        : QStringLiteral(", 과세 종류 : 면세.");
        // An exempt form takes its lines onto a 계산서.
        if (vatClass_ == PickVatClass::Exempt)
            btn_texhand->setText(QStringLiteral("계산서로 넘김"));
    }
    customerLabel->setCustomer(QStringLiteral("거래처 : "), name, suffix);
    setWindowTitle(lab_title->text());

    connect(btn_view, &QPushButton::clicked, this, &Tmcfind_f::btn_viewClick);
    connect(btn_selectall, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(btn_selectno, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(btn_texhand, &QPushButton::clicked, this, &Tmcfind_f::ac_taxhandExecute);
    connect(btn_ext, &QPushButton::clicked, this, &QDialog::reject);
}

Tmcfind_f::~Tmcfind_f() {
    // A newer picker may have taken the pointer over by now; it must not lose it because an older
    // one goes away.
    if (mcfind_f == this) mcfind_f = nullptr;
}

// Any class other than Taxable and ZeroRated comes out as "N". A picker without a target answers
// "IO", from the default class.
QString Tmcfind_f::data_kind() const {
    return vatClass_ == PickVatClass::Taxable     ? QStringLiteral("IO")
           : vatClass_ == PickVatClass::ZeroRated ? QStringLiteral("Z")
                                                  : QStringLiteral("N");
}

// The rows are read into a local list before the grid is touched, so a failed read leaves grid and
// totals as they were. Without a target there is nothing to ask for, and the grid is emptied.
void Tmcfind_f::btn_viewClick() {
    if (!target_) {
        fillGrid({});
        SumChosenLines();
        return;
    }
    QList<DealPickRow> rows;
    try {
        // Customer, side, own invoice and period are asked for at each click, so a change in them
        // counts at the next reading. The VAT class is the one taken in the constructor.
        rows = invoices::DealLinePicker(*dbmdl_f).read(
            target_->pickCustomer(), target_->pickPurchase(), vatClass_,
            period->startdate->date().toString(QStringLiteral("yyyy-MM-dd")),
            period->enddate->date().toString(QStringLiteral("yyyy-MM-dd")),
            target_->pickOwnInvoice());
    } catch (const std::exception& e) {
        // The rows shown before stay, with their ticks.
        ui::error(db::userText(QStringLiteral("거래 내역을 읽지 못했습니다."), e), db::details(e));
        return;
    }
    fillGrid(rows);
    SumChosenLines();
}

// Replaces all records, with the ticks as the rows bring them. It does not touch the totals, so a
// caller must run SumChosenLines afterwards.
void Tmcfind_f::fillGrid(const QList<DealPickRow>& rows) {
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const DealPickRow& r : rows) {
        const int i = g.appendRecord();
        g.setNumber(i, cChoice, r.chosen ? 1 : 0);
        g.setText(i, cDate, r.date);
        g.setText(i, cCode, r.code);
        g.setText(i, cPummyung, r.product);
        g.setText(i, cGukuk, r.gukuk);
        g.setNumber(i, cSu, r.su);
        g.setNumber(i, cDan, r.dan);
        g.setNumber(i, cGum, r.supply);
        g.setNumber(i, cVat, r.vat);
        g.setNumber(i, cSum, r.total);
        g.setNumber(i, cDno, r.deal);
        g.setNumber(i, cLine, r.line);
    }
    g.endUpdate();
    emptyText->setVisible(rows.isEmpty());
}

// The reverse of fillGrid, cell by cell. A field added to DealPickRow needs a column and a line in
// both methods, or it comes back here with its default value and is lost to the totals and the
// carry.
QList<DealPickRow> Tmcfind_f::gridRows() const {
    const ui::GridData& g = cxGrid1->data();
    QList<DealPickRow> out;
    out.reserve(g.recordCount());
    for (int i = 0; i < g.recordCount(); ++i) {
        DealPickRow r;
        r.chosen = g.number(i, cChoice) != 0;
        r.date = g.text(i, cDate);
        r.code = g.text(i, cCode);
        r.product = g.text(i, cPummyung);
        r.gukuk = g.text(i, cGukuk);
        r.su = g.number(i, cSu);
        r.dan = g.number(i, cDan);
        r.supply = g.number(i, cGum);
        r.vat = g.number(i, cVat);
        r.total = g.number(i, cSum);
        r.deal = int(g.number(i, cDno));
        // Comes from the hidden key column, so the line number makes the round trip through the
        // grid although it is not shown.
        r.line = int(g.number(i, cLine));
        out << r;
    }
    return out;
}

// All rows are passed, ticked or not, each with its chosen flag; nothing is filtered here.
void Tmcfind_f::SumChosenLines() {
    const invoices::DealPickTotals t = invoices::DealLinePicker::totals(gridRows());
    ced_sumgum->setValue(t.supply);
    ced_sumvat->setValue(t.vat);
    ced_sum->setValue(t.total);
}

void Tmcfind_f::selectAll(bool ticked) {
    // An edit still open in a cell is finished first, so that it cannot write its own tick over
    // the ones set below.
    cxGrid1->commitEdit();
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    for (int i = 0; i < g.recordCount(); ++i) g.setNumber(i, cChoice, ticked ? 1 : 0);
    g.endUpdate();
    // The totals are renewed once, after the whole loop, and not row by row.
    SumChosenLines();
}

// The carry mode is the business's preference: stored the moment the list closes, so the next
// picker of any invoice form opens with it. A failed write keeps the choice for this picker.
void Tmcfind_f::cmb_etcCloseUp() {
    // Runs at each closing of the list, even when the mode did not change. Exceptions from the
    // write and from the reopening after it both end here, since they must not pass through Qt's
    // event handling. The choice survives a failed write because ac_taxhandExecute reads the box
    // and not the setting.
    try {
        settingsrow::update(dbmdl_f, {{QStringLiteral("se_bring"),
                                       cmb_etc->currentIndex() == 0 ? kSummaryMode : kListMode}});
    } catch (const std::exception&) {
        try {
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception&) {
        }
    }
}

void Tmcfind_f::ac_taxhandExecute() {
    // Once carried, the picker is closing: a second click of a double click carries nothing more.
    if (carrying_ || carried_) return;
    // Guards the time while this call runs: the error box below handles events, and a click
    // arriving then must not start a second carry.
    carrying_ = true;
    // Clears carrying_ on every way out, by return or exception, so that after a refusal the clerk
    // can mend the ticks and try again. carried_ is left alone and keeps a successful carry final.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{carrying_};
    // A tick still being edited must reach the grid before gridRows reads it.
    cxGrid1->commitEdit();
    const QString bring = cmb_etc->currentIndex() == 0 ? kSummaryMode : kListMode;
    // Taxable and zero-rated lines both go onto a tax invoice; only the exempt class changes the
    // kind.
    const invoices::InvoiceKind kind = vatClass_ == PickVatClass::Exempt
                                           ? invoices::InvoiceKind::Exempt
                                           : invoices::InvoiceKind::Tax;
    QString error;
    // Without a target carry receives an empty list and an empty date. When it yields no pick, its
    // error text is shown and the picker stays open with its ticks.
    const std::optional<invoices::InvoiceLinePick> pick =
        invoices::DealLinePicker::carry(target_ ? gridRows() : QList<DealPickRow>{}, kind, bring,
                                        target_ ? target_->pickInvoiceDate() : QString(), &error);
    if (!pick) {
        ui::error(error);
        return;
    }
    // The lines are applied before the picker counts as carried: if applying throws, carried_
    // stays false and the dialog stays open.
    target_->applyInvoiceLines(*pick);
    carried_ = true;
    // A successful carry also closes with reject, so the dialog's result does not tell the opener
    // whether lines were taken.
    reject();
}
