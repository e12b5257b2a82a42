/*
 * Lists the users waiting for approval and lets an administrator approve one with chosen rights,
 * refuse him or leave him waiting. The useradmin functions do the database work, and the dialog
 * drives them. OpenPendingUsers fills both the grid and listed_, the rows as stored; selecting a
 * grid row sets no and loads that user's rights into the radio buttons. Approval and refusal then
 * pass the listed_ entry of no to the write, which goes through only if the row is unchanged.
 * After a stale row the list is read again and the selection starts over.
 */
#include "shell/signin/UserConfirm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/MessageBox.h"
#include "shell/dialog/DialogParts.h"

// Points to the dialog constructed last; the constructor sets it and the destructor clears it.
TUserConfirm_f* UserConfirm_f = nullptr;

namespace useradmin {

// Counts by opening the query and asking for its record count. It borrows Calc_Query2, which
// OpenPendingUsers also reads through, so it must not be called while that loop is running. The
// condition has to stay the same as the one there and in kWaiting, or the count and the list would
// disagree.
int waitingUsers(Tdbmdl_f* dm) {
    db::Query* q = dm->Calc_Query2;
    q->close();
    q->clearSql();
    q->addSql(QStringLiteral("select da_no from damdang"));
    q->addSql(QStringLiteral(
        "where (da_inout = 'I') and (da_permission = :dapermission) and (da_belong = :dabelong)"));
    q->bind(QStringLiteral("dapermission"), QStringLiteral("N"));
    q->bind(QStringLiteral("dabelong"), QStringLiteral("H"));
    q->open();
    const int n = q->recordCount();
    q->close();
    return n;
}

// Reads the row afresh on each call instead of relying on the session's state, so
// ac_confirmationExecute can use it to see what the approver holds at that moment.
std::optional<Rights> rightsOf(Tdbmdl_f* dm, int daNo) {
    const std::optional<db::Row> r = db::firstRow(
        *dm->List_Transaction1,
        QStringLiteral("select da_type, da_deal, da_acount, da_estimate, da_management, "
                       "da_report, da_edit, da_ins, da_view from damdang where da_no = :dano"),
        {{QStringLiteral("dano"), daNo}});
    if (!r) return std::nullopt;
    // CHAR columns, blank-padded as read; anything but "N" grants, as the sign-in reads them.
    auto yn = [&r](const char* n) {
        // Normalises to exactly "Y" or "N", so callers can compare without trimming: "N  " becomes
        // "N", while "Y" and an empty text both become "Y".
        return r->text(n).trimmed() == u"N" ? QStringLiteral("N") : QStringLiteral("Y");
    };
    // The type leans the other way from the rights: only "A" makes an administrator, and any other
    // text counts as "U". The values follow the member order of Rights; as all of them are
    // QString, a swapped pair would still compile.
    return Rights{r->text("da_type").trimmed() == u"A" ? QStringLiteral("A") : QStringLiteral("U"),
                  yn("da_deal"),
                  yn("da_acount"),
                  yn("da_estimate"),
                  yn("da_management"),
                  yn("da_report"),
                  yn("da_edit"),
                  yn("da_ins"),
                  yn("da_view")};
}

// Compares member by member and names what exceeds the granter. If wanted has report and edit at
// "Y" and the granter has report "N" and edit "Y", the result is just "보고서출력". Both sides are
// expected in the normalised form that rightsOf and chosenRights produce.
QStringList beyond(const Rights& wanted, const Rights& granter) {
    QStringList out;
    if (wanted.da_type == u"A" && granter.da_type != u"A") out << QStringLiteral("최고 관리자");
    // In the order the dialog lists them.
    const struct {
        // A pointer to member ties each right to its Korean word, so one loop can test the same
        // field in both wanted and granter. A right added to Rights needs a line here too, or it
        // would be handed out without this check.
        const QString Rights::*right;
        const char* word;
    } rights[] = {{&Rights::deal, "거래장"},       {&Rights::acount, "금전출납장"},
                  {&Rights::report, "보고서출력"}, {&Rights::estimate, "견적서"},
                  {&Rights::management, "발주서"}, {&Rights::edit, "데이터수정/삭제"},
                  {&Rights::ins, "데이터입력"},    {&Rights::view, "거래장보기 모두"}};
    for (const auto& r : rights)
        if (wanted.*r.right != u"N" && granter.*r.right == u"N") out << QString::fromUtf8(r.word);
    return out;
}

namespace {
// The same condition as the bound query in OpenPendingUsers, written out as text because
// readAllAsLoaded is given it whole. If the two drift apart, the grid can show users for whom
// listed_ has no entry.
const QString kWaiting =
    QStringLiteral("(da_inout = 'I') and (da_permission = 'N') and (da_belong = 'H')");
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. readWaiting, approve and refuse share this one description, which means the row is
// claimed by the same columns it was read with. The waiting state is among them, as well as the
// rights the administrator sees.
const data::MasterTable& waitingTable() {
    static const data::MasterTable t{
        QStringLiteral("damdang"),
        QStringLiteral("da_no"),
        QStringLiteral("사용자"),
        QStringLiteral("da_name"),
        {{QStringLiteral("da_permission"), QStringLiteral("승인")},
         {QStringLiteral("da_inout"), QStringLiteral("재직")},
         {QStringLiteral("da_belong"), QStringLiteral("소속")},
         {QStringLiteral("da_code"), QStringLiteral("아이디")},
         {QStringLiteral("da_name"), QStringLiteral("사원명")},
         {QStringLiteral("da_type"), QStringLiteral("프로그램권한")},
         {QStringLiteral("da_deal"), QStringLiteral("거래장")},
         {QStringLiteral("da_acount"), QStringLiteral("금전출납장")},
         {QStringLiteral("da_report"), QStringLiteral("보고서출력")},
         {QStringLiteral("da_estimate"), QStringLiteral("견적서")},
         {QStringLiteral("da_management"), QStringLiteral("발주서")},
         {QStringLiteral("da_edit"), QStringLiteral("데이터수정/삭제")},
         {QStringLiteral("da_ins"), QStringLiteral("데이터입력")},
         {QStringLiteral("da_view"), QStringLiteral("거래장보기")}},
        QStringLiteral("da_code")};
    return t;
}

std::map<int, data::RowAsLoaded> readWaiting(Tdbmdl_f* dm) {
    return data::readAllAsLoaded(*dm->List_Transaction1, waitingTable(), kWaiting);
}

// The claim and the update run in the same write, in that order: a row that has changed since
// listing throws out of the lambda before the update is built. The statement is cleared and bound
// again inside the lambda, so a repeated run does not start from leftovers of the one before.
void approve(Tdbmdl_f* dm, const data::RowAsLoaded& listed, const Rights& r) {
    dm->retryingWrite([&] {
        data::claimAsLoaded(*dm, waitingTable(), listed, data::Work::Approval);
        db::Query* q = dm->Edt_Query1;
        q->close();
        q->clearSql();
        for (const char* line :
             {"update damdang", "set da_type = :datype,", "    da_deal = :deal,",
              "    da_acount = :acount,", "    da_estimate = :estimate,",
              "    da_management = :management,", "    da_report = :report,",
              "    da_edit = :edit,", "    da_ins = :dains,", "    da_view = :daview,",
              "    da_permission = :dapermission", "where da_no = :no"})
            q->addSql(QString::fromLatin1(line));
        q->bind(QStringLiteral("datype"), r.da_type);
        q->bind(QStringLiteral("deal"), r.deal);
        q->bind(QStringLiteral("acount"), r.acount);
        q->bind(QStringLiteral("estimate"), r.estimate);
        q->bind(QStringLiteral("management"), r.management);
        q->bind(QStringLiteral("report"), r.report);
        q->bind(QStringLiteral("edit"), r.edit);
        q->bind(QStringLiteral("dains"), r.ins);
        q->bind(QStringLiteral("daview"), r.view);
        // Setting da_permission to "Y" is what takes the user out of the waiting list, since each
        // waiting condition here asks for "N". It goes in the same update as the rights, so he is
        // never approved with his old ones.
        q->bind(QStringLiteral("dapermission"), QStringLiteral("Y"));
        q->bind(QStringLiteral("no"), listed.no);
        q->execSql();
    });
}

// Claims the row first, as approve does, so that a user someone else has just approved is not
// deleted on the strength of an old list.
void refuse(Tdbmdl_f* dm, const data::RowAsLoaded& listed) {
    dm->retryingWrite([&] {
        data::claimAsLoaded(*dm, waitingTable(), listed, data::Work::Approval);
        db::Query* q = dm->Del_Query1;
        q->close();
        q->clearSql();
        q->addSql(QStringLiteral("delete from damdang"));
        q->addSql(QStringLiteral("where da_no = :no"));
        q->bind(QStringLiteral("no"), listed.no);
        q->execSql();
    });
}

}  // namespace useradmin

TUserConfirm_f::TUserConfirm_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UserConfirm_f"));
    UserConfirm_f = this;
    setWindowTitle(QStringLiteral("사용 승인"));
    resize(760, 420);
    auto* v = new QVBoxLayout(this);
    v->addWidget(dialogparts::heading(QStringLiteral("사용 승인"), this));
    v->addWidget(
        new QLabel(QStringLiteral("왼쪽표에서 사용자를 선택한 후 오른쪽 프로그램권한을 설정하고 "
                                  "[승인] 버튼을 클릭 하시오."),
                   this));
    auto* body = new QHBoxLayout;
    daGrid1TV1 = new QTableWidget(0, 7, this);
    daGrid1TV1->setObjectName(QStringLiteral("daGrid1TV1"));
    daGrid1TV1->setHorizontalHeaderLabels({QStringLiteral("승인"), QStringLiteral("아이디"),
                                           QStringLiteral("사원명"), QStringLiteral("전화"),
                                           QStringLiteral("휴대폰"), QStringLiteral("프로그램권한"),
                                           QStringLiteral("no")});
    // Hidden columns still hold their items. selectRow depends on this, because it takes the
    // user's da_no from colNo.
    for (int c : {colPermission, colTel, colCellphone, colNo}) daGrid1TV1->setColumnHidden(c, true);
    daGrid1TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    daGrid1TV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    daGrid1TV1->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(daGrid1TV1, 1);

    auto* rights = new QGroupBox(QStringLiteral("프로그램권한"), this);
    auto* g = new QGridLayout(rights);
    auto radio = [rights](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, rights);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    type_admin = radio("type_admin", QStringLiteral("최고 관리자"));
    type_user = radio("type_user", QStringLiteral("권한 사용자"));
    // All the radio buttons have the same parent, and Qt by default treats such siblings as one
    // exclusive set. A group of its own for the type, and one for each pair below, lets one button
    // per question stay checked.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(type_admin);
    typeGroup->addButton(type_user);
    g->addWidget(type_admin, 0, 1);
    g->addWidget(type_user, 0, 2);
    auto* use = new QLabel(QStringLiteral("사용 권한"), rights);
    g->addWidget(use, 1, 0);
    const QString yes = QStringLiteral("사용"), noText = QStringLiteral("사용안함");
    // Holds the addresses of the dialog's button members, so the loop below can create each button
    // and store it in its member. Those members have no initial value in the class; they are
    // usable only after the loop has run.
    struct Pair {
        const char* label;
        QRadioButton** y;
        QRadioButton** n;
        const char* yName;
        const char* nName;
        QString yText, nText;
    };
    const QList<Pair> pairs = {
        {"거래장", &deal_y, &deal_n, "deal_y", "deal_n", yes, noText},
        {"금전출납장", &acount_y, &acount_n, "acount_y", "acount_n", yes, noText},
        {"보고서출력", &report_y, &report_n, "report_y", "report_n", yes, noText},
        {"견적서", &estimate_y, &estimate_n, "estimate_y", "estimate_n", yes, noText},
        {"발주서", &management_y, &management_n, "management_y", "management_n", yes, noText},
        {"데이터수정/삭제", &edit_y, &edit_n, "edit_y", "edit_n", yes, noText},
        {"데이터입력", &ins_y, &ins_n, "ins_y", "ins_n", yes, noText},
        {"거래장보기", &view_all, &view_one, "view_all", "view_one", QStringLiteral("모두"),
         QStringLiteral("해당사원만")},
    };
    // Rows 0 and 1 of the grid layout hold the user type and the heading, so the eight pairs take
    // rows 2 to 9.
    int row = 2;
    for (const Pair& p : pairs) {
        *p.y = radio(p.yName, p.yText);
        *p.n = radio(p.nName, p.nText);
        auto* group = new QButtonGroup(this);
        group->addButton(*p.y);
        group->addButton(*p.n);
        g->addWidget(new QLabel(QString::fromUtf8(p.label), rights), row, 0);
        g->addWidget(*p.y, row, 1);
        g->addWidget(*p.n, row, 2);
        ++row;
    }
    body->addWidget(rights);
    v->addLayout(body, 1);

    auto* h = new QHBoxLayout;
    h->addStretch();
    ac_confirmation = dialogparts::button(this, "ac_confirmation", QStringLiteral("승인"));
    ac_refusal = dialogparts::button(this, "ac_refusal", QStringLiteral("거부"));
    ac_ext = dialogparts::button(this, "ac_ext", QStringLiteral("보류"));
    for (QPushButton* b : {ac_confirmation, ac_refusal, ac_ext}) h->addWidget(b);
    v->addLayout(h);
    new QShortcut(QKeySequence(QStringLiteral("Alt+X")), this, this, &QDialog::reject);

    // A second click queued while 승인 or 거부 runs is dropped: the row is approved or refused
    // once, never told as another administrator's change.
    for (auto [button, execute] :
         {std::pair{ac_confirmation, &TUserConfirm_f::ac_confirmationExecute},
          std::pair{ac_refusal, &TUserConfirm_f::ac_refusalExecute}})
        connect(button, &QPushButton::clicked, this, [this, execute] {
            ui::runCompletion(this, acting_, [this, execute] {
                (this->*execute)();
                return true;
            });
        });
    // Putting off a decision writes nothing: the dialog closes and the user is still waiting the
    // next time it opens.
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user's own click and not from setChecked. ShowUserRights can
    // therefore check the type button without a preset overwriting the rights it is about to show.
    connect(type_admin, &QRadioButton::clicked, this, [this] {
        if (type_admin->isChecked()) presetAdmin();
    });
    connect(type_user, &QRadioButton::clicked, this, [this] {
        if (type_user->isChecked()) presetUser();
    });
    // A click on the row that is already current causes no currentRowChanged, so this connection
    // reloads the stored rights in that case. A click on another row may reach selectRow through
    // both signals, which only repeats the same read.
    connect(daGrid1TV1, &QTableWidget::cellClicked, this, [this](int r, int) { selectRow(r); });
    // The row the grid shows as current, however it got there (the focus the grid takes when
    // the dialog opens, the arrow keys, a click), is the user the rights show and 승인 acts on:
    // a highlighted row that 승인 did not know of answered "select a user".
    connect(daGrid1TV1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectRow(current.row()); });

    no = 0;
    OpenPendingUsers();
}

// Clears the global only if it still points here, so that closing an older dialog does not wipe
// out the pointer to a newer one.
TUserConfirm_f::~TUserConfirm_f() {
    if (UserConfirm_f == this) UserConfirm_f = nullptr;
}

// Runs from the constructor and again from act after a stale row. It drops the selection first,
// because row positions and da_no values from the old list mean nothing in the new one. Database
// errors are not caught here and go to the caller.
void TUserConfirm_f::OpenPendingUsers() {
    // Emptying the grid can itself call selectRow with row -1 through the selection signal; that
    // call finds no item and just leaves nothing selected.
    daGrid1TV1->setRowCount(0);
    no = 0;
    da_SelLine = -1;
    // The rows as stored, read before the list shows them: an approval or a refusal acts only
    // on a row that still stands so.
    listed_ = useradmin::readWaiting(dbmdl_f);
    db::Query* q = dbmdl_f->Calc_Query2;
    q->close();
    q->clearSql();
    q->addSql(QStringLiteral(
        "select da_code, da_name, da_tel, da_hand, da_type, da_no, da_permission from damdang"));
    q->addSql(QStringLiteral(
        "where (da_inout = 'I') and (da_permission = :dapermission) and (da_belong = :dabelong)"));
    q->addSql(QStringLiteral("order by da_code"));
    q->bind(QStringLiteral("dapermission"), QStringLiteral("N"));
    q->bind(QStringLiteral("dabelong"), QStringLiteral("H"));
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        const int r = daGrid1TV1->rowCount();
        daGrid1TV1->insertRow(r);
        auto set = [&](int c, const QString& t) {
            // The table takes ownership of the item, so nothing here has to delete it.
            daGrid1TV1->setItem(r, c, new QTableWidgetItem(t));
        };
        auto f = [q](const char* n) { return q->fieldByName(QString::fromLatin1(n)).asString(); };
        set(colPermission, f("da_permission"));
        set(colCode, f("da_code"));
        set(colName, f("da_name"));
        set(colTel, f("da_tel"));
        set(colCellphone, f("da_hand"));
        set(colType, f("da_type").trimmed() == QLatin1String("U") ? QStringLiteral("권한 사용자")
                                                                  : QStringLiteral("최고 관리자"));
        set(colNo, f("da_no"));
    }
    q->close();
}

// The single place where no changes to a chosen user. Clicks, arrow keys and focus all end up
// here, which keeps the highlighted row, the rights shown and the user acted on the same.
void TUserConfirm_f::selectRow(int row) {
    da_SelLine = row;
    QTableWidgetItem* it = daGrid1TV1->item(row, colNo);
    if (!it || it->text().isEmpty()) {
        // No row current (the list emptied): nothing for 승인 to act on either.
        no = 0;
        daGrid1TV1->clearSelection();
        return;
    }
    // For a row that is not yet current this moves the current index and so enters selectRow once
    // more through the signal. The inner call finds the row already current, which ends the
    // recursion there.
    daGrid1TV1->selectRow(row);
    // A text that is no number would give 0, the value both actions treat as nobody selected.
    no = it->text().toInt();
    ShowUserRights();
}

// Reads the user numbered no from the database rather than from the grid, which does not carry the
// eight rights. It has Calc_Query3 to itself, apart from the Calc_Query2 the list is read through.
void TUserConfirm_f::ShowUserRights() {
    db::Query* q = dbmdl_f->Calc_Query3;
    q->close();
    q->clearSql();
    q->addSql(QStringLiteral("select * from damdang"));
    q->addSql(QStringLiteral("where da_no = :dano"));
    q->bind(QStringLiteral("dano"), no);
    q->open();
    if (q->isEmpty()) return;
    auto f = [q](const char* n) {
        return q->fieldByName(QString::fromLatin1(n)).asString().trimmed();
    };
    // The type first, so that the row's own rights win over its presets.
    (f("da_type") == QLatin1String("U") ? type_user : type_admin)->setChecked(true);
    const QString n = QStringLiteral("N");
    // Only "N" checks the second button of a pair; an empty da_edit, for instance, checks edit_y.
    // This matches rightsOf, so the buttons show a value the same way the approver's own rights
    // are judged.
    auto pick = [&](const char* col, QRadioButton* y, QRadioButton* no_) {
        (f(col) == n ? no_ : y)->setChecked(true);
    };
    pick("da_deal", deal_y, deal_n);
    pick("da_acount", acount_y, acount_n);
    pick("da_report", report_y, report_n);
    pick("da_estimate", estimate_y, estimate_n);
    pick("da_management", management_y, management_n);
    pick("da_edit", edit_y, edit_n);
    pick("da_ins", ins_y, ins_n);
    pick("da_view", view_all, view_one);
    q->close();
}

// Checking the first button of a pair unchecks its partner through the button group, so the no
// buttons need no line of their own.
void TUserConfirm_f::presetAdmin() {
    for (QRadioButton* r :
         {deal_y, acount_y, report_y, estimate_y, management_y, edit_y, ins_y, view_all})
        r->setChecked(true);
}

// The same set that insertUser gives a user who is not an administrator: report, edit and view at
// "N", the other five at "Y". A change to one of the two usually calls for the same change in the
// other.
void TUserConfirm_f::presetUser() {
    for (QRadioButton* r :
         {deal_y, acount_y, estimate_y, management_y, report_n, edit_n, ins_y, view_one})
        r->setChecked(true);
}

// Looks only at the no button of each pair, so a pair with nothing checked would count as "Y", and
// a type with nothing checked as "A". It therefore has to be called after ShowUserRights has
// filled the buttons, which the test for no == 0 in ac_confirmationExecute sees to.
useradmin::Rights TUserConfirm_f::chosenRights() const {
    auto yn = [](const QRadioButton* no_) {
        return no_->isChecked() ? QStringLiteral("N") : QStringLiteral("Y");
    };
    // In the member order of Rights, where estimate and management come before report. The dialog
    // shows report earlier, so this list must not be rearranged to match the screen.
    return {type_user->isChecked() ? QStringLiteral("U") : QStringLiteral("A"),
            yn(deal_n),
            yn(acount_n),
            yn(estimate_n),
            yn(management_n),
            yn(report_n),
            yn(edit_n),
            yn(ins_n),
            yn(view_one)};
}

// Judges by the session's state alone and needs no database read. Type and edit right must both
// allow it; the caller supplies only the words for a missing edit right, as approval and refusal
// describe it differently.
bool TUserConfirm_f::mayApprove(const QString& noRightText) {
    const TProgramState& st = programState();
    if (st.PermissionType != u"A") {
        ui::information(QStringLiteral("사용 승인은 최고 관리자만 할 수 있습니다."));
        return false;
    }
    if (st.permission_edit == u"N") {
        ui::information(noRightText);
        return false;
    }
    return true;
}

// The checks go from cheap to costly: a selected user, the session's rights, the approver's row as
// stored, then each single right. Nothing is written until all of them pass, and each failing one
// returns with the dialog still open.
void TUserConfirm_f::ac_confirmationExecute() {
    if (no == 0) {
        ui::error(QStringLiteral("왼쪽 표에서 승인할 사용자를 선택하시오."));
        return;
    }
    if (!mayApprove(QStringLiteral("수정 권한이 없습니다."))) return;
    // Nobody hands out more than he holds: the approver's own row is the ceiling, as it stands
    // now rather than as the session began.
    const useradmin::Rights wanted = chosenRights();
    std::optional<useradmin::Rights> own;
    // A failed read is told in the words of a failed approval, because to the administrator it is
    // one: nothing was written and he can press the button again.
    try {
        own = useradmin::rightsOf(dbmdl_f, programState().log_da_no);
    } catch (const std::exception& e) {
        ui::error(
            db::userText(QStringLiteral("사용 승인을 저장하지 못했습니다. 다시 한번 승인하십시오."),
                         e),
            db::details(e));
        return;
    }
    // The row may have lost the type or the right since the sign-in.
    if (!own || own->da_type != u"A") {
        // Also reached when the approver's own row no longer exists, so a session left running
        // after its user was deleted cannot approve anyone.
        ui::information(QStringLiteral("사용 승인은 최고 관리자만 할 수 있습니다."));
        return;
    }
    if (own->edit == u"N") {
        ui::information(QStringLiteral("수정 권한이 없습니다."));
        return;
    }
    // For example, wanting "Y" for view while the approver's own row has "N" puts "거래장보기 모두" into
    // the list, and the approval stops with that name in the message.
    const QStringList over = useradmin::beyond(wanted, *own);
    if (!over.isEmpty()) {
        ui::information(
            QStringLiteral("본인에게 없는 권한으로는 승인할 수 없습니다.\n\n없는 권한 : ") +
            over.join(QStringLiteral(", ")));
        return;
    }
    // A copy of its own, so the write does not hang on listed_, which act replaces when it reads
    // the list again.
    const data::RowAsLoaded listed = listedRow();
    if (!act([&] { useradmin::approve(dbmdl_f, listed, wanted); },
             QStringLiteral("사용 승인을 저장하지 못했습니다. 다시 한번 승인하십시오.")))
        return;
    ui::information(QStringLiteral("선택한 사용자에 대한 사용 승인을 완료 하였습니다."));
    accept();
}

// Uses find, since operator[] would add an entry and cannot be called on a const map. A number can
// be absent when a user registered after readWaiting ran but before the grid's query did; an empty
// row is returned then.
data::RowAsLoaded TUserConfirm_f::listedRow() const {
    const auto it = listed_.find(no);
    return it == listed_.end() ? data::RowAsLoaded() : it->second;
}

// Shared by approval and refusal so that both report failure alike. Handlers are tried in order,
// which is why StaleRecord stands ahead of std::exception: it needs a new list, while other
// failures leave list and selection as they are for another try.
bool TUserConfirm_f::act(const std::function<void()>& write, const QString& failText) {
    try {
        write();
    } catch (const data::StaleRecord& s) {
        // Another administrator approved, refused or changed the row since the list was read:
        // nothing written; the list shows the rows as they now wait.
        ui::information(s.message());
        // An exception thrown inside a handler is not caught by the handlers beside it, so reading
        // the list again needs its own try; otherwise the error would escape from the button's
        // slot.
        try {
            OpenPendingUsers();
        } catch (const std::exception& e) {
            ui::error(db::userText(QStringLiteral("승인 대기 목록을 읽지 못했습니다."), e),
                      db::details(e));
        }
        // False even when the list was read again without trouble, as the write itself did not
        // happen. The caller leaves the dialog open, and no is 0 by now, so a user must be
        // selected anew.
        return false;
    } catch (const std::exception& e) {
        // Rolled back: the user still waits, and the administrator may try again from here.
        ui::error(db::userText(failText, e), db::details(e));
        return false;
    }
    return true;
}

void TUserConfirm_f::ac_refusalExecute() {
    if (no == 0) {
        ui::error(QStringLiteral("왼쪽 표에서 거부할 사용자를 선택하시오."));
        return;
    }
    // A refusal deletes the waiting user's row: the right to delete.
    if (!mayApprove(QStringLiteral("삭제 권한이 없습니다."))) return;
    if (ui::confirm(QStringLiteral("정말로 해당 사용자의 사용 요청을 거부 하시겠습니까?"))) {
        const data::RowAsLoaded listed = listedRow();
        // On false the user has already been told why, so returning is enough; the dialog stays
        // open with the list either unchanged or read again.
        if (!act([&] { useradmin::refuse(dbmdl_f, listed); },
                 QStringLiteral("사용 거부를 저장하지 못했습니다. 다시 한번 거부하십시오.")))
            return;
    }
    accept();
}
