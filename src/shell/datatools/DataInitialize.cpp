/*
 * Builds the dialog that collects which groups of data to empty, asks for confirmation, and hands
 * the work to dataerase::initialize behind a progress gauge. The check boxes are the only input:
 * they are copied into an InitGroups value when the start button is pressed, and the database work
 * sees that copy rather than the widgets. The outcome comes back through two locals: a flag saying
 * whether the data was initialised, and a text collecting whatever failed after that point.
 * Rereading the settings row follows only on success, so a rolled back run changes nothing the
 * program shows.
 */
#include "shell/datatools/DataInitialize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteScope.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/DataErase.h"
#include "shell/datatools/EraseDialogParts.h"
#include "shell/dialog/DialogParts.h"

TDataInitialize_f* DataInitialize_f = nullptr;

TDataInitialize_f::TDataInitialize_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DataInitialize_f"));
    // The newest dialog takes over the global pointer; the destructor gives it up again.
    DataInitialize_f = this;
    setWindowTitle(QStringLiteral("데이터 초기화"));
    auto* v = new QVBoxLayout(this);

    auto* history = new QGroupBox(QStringLiteral("거래 내역"), this);
    // The history boxes are kept twice: as the struct that readHistory needs, and as single
    // members that boxes() lists. Both point at the same widgets, which the group box owns.
    history_ = erasedialog::addHistoryBoxes(history);
    chb_deal = history_.deal;
    chb_expense = history_.expense;
    chb_tax = history_.tax;
    chb_order = history_.order;
    chb_estimate = history_.estimate;
    v->addWidget(history);

    auto* base = new QGroupBox(QStringLiteral("기초자료"), this);
    auto* bv = new QVBoxLayout(base);
    chb_customer = erasedialog::checkBox(base, "chb_customer", QStringLiteral("거래처 LIST"));
    chb_product = erasedialog::checkBox(base, "chb_product", QStringLiteral("품목 LIST"));
    chb_damdang = erasedialog::checkBox(base, "chb_damdang", QStringLiteral("담당자 LIST"));
    chb_books = erasedialog::checkBox(base, "chb_books", QStringLiteral("장부 LIST"));
    chb_myinfo = erasedialog::checkBox(base, "chb_myinfo", QStringLiteral("자사정보"));
    for (QCheckBox* c : {chb_customer, chb_product, chb_damdang, chb_books, chb_myinfo})
        bv->addWidget(c);
    v->addWidget(base);

    v->addWidget(erasedialog::notes(
        this, {QStringLiteral("[주의]"),
               QStringLiteral("- 프로그램 초기화나 연습용 데이터를 삭제할 때 사용하십시오."),
               QStringLiteral("- 초기화 작업을 시작한 후에는 예전 데이터로 되돌릴 수 없으니 "
                              "작업전 데이터를"),
               QStringLiteral("백업해 두십시오.")}));

    auto* buttons = new QHBoxLayout;
    // Buttons enter the row in the order of these calls, so the stretch added between btn_not and
    // ac_start pushes the start and close buttons to the right edge.
    auto button = [&](const char* name, const QString& caption) {
        QPushButton* b = dialogparts::button(this, name, caption);
        buttons->addWidget(b);
        return b;
    };
    btn_all = button("btn_all", QStringLiteral("모두선택"));
    btn_not = button("btn_not", QStringLiteral("모두해제"));
    buttons->addStretch();
    ac_start = button("ac_start", QStringLiteral("시작"));
    ac_ext = button("ac_ext", QStringLiteral("닫기"));
    v->addLayout(buttons);

    connect(btn_all, &QPushButton::clicked, this, &TDataInitialize_f::btn_allClick);
    connect(btn_not, &QPushButton::clicked, this, &TDataInitialize_f::btn_notClick);
    connect(ac_start, &QPushButton::clicked, this, &TDataInitialize_f::ac_startClick);
    // Escape closes through reject() as well.
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);

    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TDataInitialize_f::~TDataInitialize_f() {
    // The test keeps a dialog that was created later, and now holds the pointer, from being wiped
    // out by the end of an older one.
    if (DataInitialize_f == this) DataInitialize_f = nullptr;
}

// Both select-all and clear-all walk this list, so a new check box has to be added here or those
// two buttons will pass it by.
QList<QCheckBox*> TDataInitialize_f::boxes() const {
    return {chb_deal,     chb_expense, chb_tax,     chb_order, chb_estimate,
            chb_customer, chb_product, chb_damdang, chb_books, chb_myinfo};
}

void TDataInitialize_f::btn_allClick() {
    for (QCheckBox* c : boxes()) c->setChecked(true);
}

void TDataInitialize_f::btn_notClick() {
    for (QCheckBox* c : boxes()) c->setChecked(false);
}

void TDataInitialize_f::ac_startClick() {
    if (!ui::confirm(QStringLiteral(
            "정말로 데이터 초기화 작업를 진행 하시겠습니까?만약의 사태에 대비하여 초기화 작업전 "
            "데이터 백업을 먼저 해두시기를 권장합니다.")))
        return;
    // Each group starts as false. readHistory fills the five history fields, and the lines after
    // it fill the five base data fields; a field left out here would never be initialised,
    // whatever its box says.
    dataerase::InitGroups g;
    erasedialog::readHistory(history_, g);
    g.myinfo = chb_myinfo->isChecked();
    g.customer = chb_customer->isChecked();
    g.product = chb_product->isChecked();
    g.damdang = chb_damdang->isChecked();
    g.books = chb_books->isChecked();

    bool ok = false;
    QString afterwards;        // what failed once the data was initialised
    QStringList afterDetails;  // the engine's own text of it
    {
        // The gauge lives in this inner block so that it is destroyed before any of the message
        // boxes below opens.
        TGaugeScope progress(dataerase::kInitSteps);
        try {
            const int daNo = programState().log_da_no;
            // The lambda holds g, daNo and progress by reference, and ok is set on the next
            // statement. The code therefore relies on the call returning only when the work is
            // over and on its exceptions arriving here.
            progress.runInBackground(
                [&] { dataerase::initialize(dbmdl_f, g, daNo, [&] { progress.step(); }); });
            ok = true;
        } catch (const db::AfterCommitError& e) {
            // The data is already committed in this case, so it counts as success with a remark.
            // This handler must stand before the catch-all, which would report the whole run as
            // failed.
            ok = true;
            afterwards = QStringLiteral(
                             "데이터는 초기화되었으나 번호를 처음부터 다시 매기도록 되돌리지 "
                             "못했습니다. 새 자료의 번호는 이전 번호에 이어서 매겨집니다.\n\n") +
                         e.message();
            if (!e.details().isEmpty()) afterDetails << e.details();
        } catch (...) {
            // Rolled back; the message below is all the user needs.
        }
    }
    if (!ok) {
        ui::information(QStringLiteral("오류!!!   데이터 초기화에 실패하였습니다."));
        return;
    }
    // The company name and number shown by the program come from the settings row.
    if (g.myinfo) {
        try {
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception& e) {
            // The numbering may have failed as well; a blank line then separates the two messages,
            // and neither replaces the other.
            if (!afterwards.isEmpty()) afterwards += QStringLiteral("\n\n");
            afterwards += QStringLiteral(
                              "데이터는 초기화되었으나 자사정보를 다시 읽지 못했습니다. "
                              "프로그램을 다시 시작하십시오.\n\n") +
                          db::userText(e);
            if (const QString d = db::details(e); !d.isEmpty()) afterDetails << d;
        }
    }
    // Still empty only when the numbering and, if it was needed, the rereading of the settings
    // both went through.
    if (afterwards.isEmpty())
        ui::information(
            QStringLiteral("작업 완료!!!   데이터 초기화를 성공적으로 완료 하였습니다."));
    else
        ui::information(afterwards, afterDetails.join(QStringLiteral("\n\n")));
}
