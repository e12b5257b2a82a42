/*
 * Builds the dialog that searches customers by one condition, runs the search and hands the result
 * over. The checked radio button and the input boxes become an option and a set of inputs for
 * mailextraction::find, whose rows stay in found_; the grid only shows them, and the hand-over
 * passes found_ itself to target. A customer or product is not typed: openSearch opens a search
 * window, and the choice comes back through applyCustomer or applyProduct. The opener has to set
 * target before the hand-over for the rows to reach it.
 */
#include "masterdata/SmsCondition.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/period/DateText.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

Tsms_condition_f* sms_condition_f = nullptr;

namespace {
// The two registrations in the constructor and programState().frm in openSearch must carry the
// same tag for a choice to come back to this dialog.
const QString kSmsConditionTag = QStringLiteral("sms_condition");
}

Tsms_condition_f::Tsms_condition_f(QWidget* parent)
    : QDialog(parent), customerTag_(kSmsConditionTag, this), productTag_(kSmsConditionTag, this) {
    sms_condition_f = this;
    setObjectName(QStringLiteral("sms_condition_f"));
    setWindowTitle(QApplication::applicationDisplayName());
    resize(760, 600);
    auto* root = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("거래처 조건 검색"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPixelSize(18);
    heading->setFont(hf);
    root->addWidget(heading);

    auto* gCond = new QGroupBox(QStringLiteral("거래처 검색 조건"), this);
    auto* g = new QGridLayout(gCond);
    // All nine buttons have gCond as parent, so Qt keeps them exclusive: checking one clears the
    // others. Names count from 1 and indexes from 0, so rdo[4] is rdo_5.
    for (int i = 0; i < 9; ++i) {
        rdo[i] = new QRadioButton(gCond);
        rdo[i]->setObjectName(QStringLiteral("rdo_%1").arg(i + 1));
    }
    rdo[0]->setChecked(true);
    // The program's date goes before the computer's clock, which serves only while the former is
    // not valid.
    const QDateTime now =
        programState().nowdate.isValid() ? programState().nowdate : QDateTime::currentDateTime();
    const QDate monthStart = datetext::dateBeginOfMonth(now).date();
    auto date = [&](const char* name, QDate d) {
        auto* b = new ui::DateBox(gCond);
        b->setObjectName(QString::fromLatin1(name));
        b->setDate(d);
        return b;
    };
    // The three ranges open at the start of the month and end at the current date; the single
    // dates open at the current date. On 17 May the sales range reads 1 May to 17 May.
    DateEdit1 = date("DateEdit1", monthStart);
    DateEdit2 = date("DateEdit2", monthStart);
    DateEdit6 = date("DateEdit6", monthStart);
    DateEdit3 = date("DateEdit3", now.date());
    DateEdit4 = date("DateEdit4", now.date());
    DateEdit5 = date("DateEdit5", now.date());
    DateEdit7 = date("DateEdit7", now.date());
    DateEdit8 = date("DateEdit8", now.date());
    DateEdit9 = date("DateEdit9", now.date());
    auto pickBox = [&](QLineEdit*& edit, QToolButton*& button, const char* name,
                       const char* bname) {
        edit = new QLineEdit(gCond);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);  // only a choice from the search fills it
        button = new QToolButton(gCond);
        button->setObjectName(QString::fromLatin1(bname));
        button->setText(QStringLiteral("…"));
    };
    pickBox(edt_cu, btn_cu, "edt_cu", "btn_cu");
    pickBox(edt_pr, btn_pr, "edt_pr", "btn_pr");
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_language")) == u"영어")
        edt_cu->setInputMethodHints(Qt::ImhLatinOnly);
    if (settingsrow::text(dbmdl_f, QStringLiteral("ki_pr_language")) == u"영어")
        edt_pr->setInputMethodHints(Qt::ImhLatinOnly);

    auto text = [&](const QString& t) { return new QLabel(t, gCond); };
    // Row and index into rdo are one number, so moving a condition to another row also changes the
    // value option() returns for it.
    auto line = [&](int row, std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        h->addWidget(rdo[row]);
        for (QWidget* w : widgets) h->addWidget(w);
        h->addStretch();
        g->addLayout(h, row, 0);
    };
    line(0, {text(QStringLiteral("전체 거래처"))});
    line(1,
         {text(QStringLiteral("거래처명이 ")), edt_cu, btn_cu, text(QStringLiteral("인 거래처"))});
    line(2, {DateEdit1, text(QStringLiteral("일 부터")), DateEdit8,
             text(QStringLiteral("일 사이 매출이 발생한 거래처"))});
    line(3, {DateEdit2, text(QStringLiteral("일 부터")), DateEdit9,
             text(QStringLiteral("일 사이 수금이 발생한 거래처"))});
    line(4, {DateEdit6, text(QStringLiteral("일 부터")), DateEdit7, text(QStringLiteral("일 사이")),
             edt_pr, btn_pr, text(QStringLiteral("제품이 거래된 거래처"))});
    line(5, {DateEdit3, text(QStringLiteral("일 이후 매출이 없는 거래처"))});
    line(6, {DateEdit4, text(QStringLiteral("일 이후 수금이 없는 거래처"))});
    line(7, {DateEdit5, text(QStringLiteral("일 이후 거래가 없는 거래처"))});
    line(8, {text(QStringLiteral("잔액이 0원 이상인 거래처"))});
    btn_ok = new QPushButton(QStringLiteral("검색"), gCond);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    g->addWidget(btn_ok, 0, 1, 9, 1);
    root->addWidget(gCond);

    auto* gRes = new QGroupBox(QStringLiteral("검색 결과"), this);
    auto* rv = new QVBoxLayout(gRes);
    auto* rh = new QHBoxLayout;
    lab_query = new QLabel(QStringLiteral("불러온 데이터 :"), gRes);
    lab_query->setObjectName(QStringLiteral("lab_query"));
    cmb_name = new QComboBox(gRes);
    cmb_name->setObjectName(QStringLiteral("cmb_name"));
    BitBtn1 = new QPushButton(QStringLiteral("데이터 넘기기"), gRes);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    rh->addWidget(lab_query);
    rh->addStretch();
    rh->addWidget(cmb_name);
    rh->addWidget(BitBtn1);
    rv->addLayout(rh);
    cxGrid1 = new ui::GridView(gRes);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    ui::GridData& d = cxGrid1->data();
    const std::pair<const char*, const char*> cols[] = {{"CU_CODE", "코드"},
                                                        {"CU_NICK", "거래처명"},
                                                        {"CU_TEL1", "전화번호"},
                                                        {"CU_CUDAMDANG", "담당자명"},
                                                        {"CU_DAEPYO", "대표자명"}};
    // btn_okClick fills the columns by index, so their order must match it: CU_CODE is 0,
    // CU_DAEPYO is 4.
    for (const auto& [name, caption] : cols) {
        ui::GridColumn c{QString::fromLatin1(name), QString::fromUtf8(caption)};
        c.width = QByteArray(name) == "CU_NICK" ? 160 : 100;
        d.addColumn(c);
    }
    d.refresh();
    cxGrid1->applyArrangement();
    rv->addWidget(cxGrid1, 1);
    root->addWidget(gRes, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btn_ext = new QPushButton(QStringLiteral("닫기"), this);
    btn_ext->setObjectName(QStringLiteral("btn_ext"));
    bottom->addWidget(btn_ext);
    root->addLayout(bottom);
    // Push buttons in a QDialog are auto-default, so without this Enter in an input could press
    // one of them.
    for (QPushButton* b : {btn_ok, BitBtn1, btn_ext}) b->setAutoDefault(false);

    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));

    connect(btn_ok, &QPushButton::clicked, this, &Tsms_condition_f::btn_okClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tsms_condition_f::BitBtn1Click);
    connect(btn_ext, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_cu, &QToolButton::clicked, this, [this] {
        rdo[1]->setChecked(true);
        openSearch(QStringLiteral("TCustomerFind_f"));
    });
    connect(btn_pr, &QToolButton::clicked, this, [this] {
        rdo[4]->setChecked(true);
        openSearch(QStringLiteral("TProductFind_f"));
    });
    // Entering an input selects its option.
    const std::pair<ui::DateBox*, int> owners[] = {{DateEdit1, 2}, {DateEdit8, 2}, {DateEdit2, 3},
                                                   {DateEdit9, 3}, {DateEdit6, 4}, {DateEdit7, 4},
                                                   {DateEdit3, 5}, {DateEdit4, 6}, {DateEdit5, 7}};
    // Connected after the opening dates were set, since setting them could otherwise move the
    // selection off rdo[0].
    for (const auto& [box, option] : owners) {
        QRadioButton* r = rdo[option];
        connect(box, &ui::DateBox::dateChanged, r, [r] { r->setChecked(true); });
        // Focus alone, without a changed date, has to select the option too; eventFilter reads the
        // index into rdo from this property.
        box->lineEdit()->installEventFilter(this);
        box->lineEdit()->setProperty("option", option);
    }
}

Tsms_condition_f::~Tsms_condition_f() {
    // A later dialog may have taken the global pointer over, and then it must stay.
    if (sms_condition_f == this) sms_condition_f = nullptr;
}

void Tsms_condition_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Asked at showing rather than in the constructor, so the value that ch has at that moment
    // counts.
    if (programState().ch == u"dm") cmb_name->hide();
}

bool Tsms_condition_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // An object without the property gives an invalid QVariant and leaves the selection alone.
        const QVariant option = o->property("option");
        if (option.isValid()) rdo[option.toInt()]->setChecked(true);
    }
    return QDialog::eventFilter(o, e);
}

void Tsms_condition_f::openSearch(const QString& className) {
    // The tag has to be in place before the search window runs, as it names the caller.
    programState().frm = kSmsConditionTag;
    if (!lookup::run(className, this)) ui::information(QStringLiteral("찾기 창을 열 수 없습니다."));
}

// The number is what the search uses, the name is only shown. As edt_cu is read-only, typing
// cannot make the two differ.
void Tsms_condition_f::applyCustomer(const CustomerPick& pick) {
    cu_no = pick.cu_no;
    edt_cu->setText(pick.cu_nick);
    rdo[1]->setChecked(true);
}

void Tsms_condition_f::applyProduct(const ProductPick& pick) {
    pr_no = pick.pr_no;
    edt_pr->setText(pick.pr_pummyung);
    rdo[4]->setChecked(true);
}

// Relies on the Option values running from 1 to 9 in the order of rdo: rdo[4] gives Option 5, the
// product condition.
mailextraction::Option Tsms_condition_f::option() const {
    for (int i = 0; i < 9; ++i)
        if (rdo[i]->isChecked()) return mailextraction::Option(i + 1);
    return mailextraction::Option::All;
}

// Collects the inputs of all conditions whatever is checked; btn_okClick passes option() alongside
// to tell which one is meant. cu_no and pr_no stay 0 until a choice is made. The box numbers do
// not pair up in order: sales run from DateEdit1 to DateEdit8, collections from 2 to 9, product
// deals from 6 to 7.
mailextraction::Inputs Tsms_condition_f::inputs() const {
    mailextraction::Inputs in;
    in.cu_no = cu_no;
    in.pr_no = pr_no;
    in.salesFrom = DateEdit1->text();
    in.salesTo = DateEdit8->text();
    in.collectFrom = DateEdit2->text();
    in.collectTo = DateEdit9->text();
    in.productFrom = DateEdit6->text();
    in.productTo = DateEdit7->text();
    in.noSalesSince = DateEdit3->text();
    in.noCollectSince = DateEdit4->text();
    in.noDealSince = DateEdit5->text();
    return in;
}

void Tsms_condition_f::btn_okClick() {
    try {
        found_ = mailextraction::find(dbmdl_f, option(), inputs(), orderbykey);
    } catch (const db::DbError& e) {
        // When find throws, found_ still holds the rows of the search before. Emptied, it gives an
        // empty grid and a count of 0, and the hand-over refuses.
        found_.clear();
        ui::error(e.userText(), e.details());
    }
    ui::GridData& d = cxGrid1->data();
    d.beginUpdate();
    d.setRecordCount(0);
    d.setRecordCount(int(found_.size()));
    for (int r = 0; r < int(found_.size()); ++r) {
        const mailextraction::Found& f = found_[r];
        d.setText(r, 0, f.cu_code);
        d.setText(r, 1, f.cu_nick);
        d.setText(r, 2, f.cu_tel1);
        d.setText(r, 3, f.cu_cudamdang);
        d.setText(r, 4, f.cu_daepyo);
    }
    d.endUpdate();
    lab_query->setText(mailextraction::countText(int(found_.size())));
}

void Tsms_condition_f::BitBtn1Click() {
    if (found_.empty()) {
        ui::information(QStringLiteral("넘겨갈 데이터가 없습니다. 다시 검색한 뒤 시도 하십시오."));
        return;
    }
    // Passes all rows found, whatever is selected in the grid, and does so before accept(), so
    // target has them when the dialog closes. Without a target the dialog just closes as accepted.
    if (target) target->addFound(found_);
    accept();
}
