/*
 * Shows a waiting user which administrators can approve him, as a modal notice built in code. The
 * constructor lays out the widgets and then fills the grid from table damdang through the data
 * module's shared query, so the list is a snapshot taken at opening. The button merely closes the
 * dialog; the sign-in ignores the result and ends the program either way.
 */
#include "shell/signin/AskApproval.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"

// Not an owner: the sign-in keeps the dialog on its stack, and the destructor sets this back to
// null.
TAskApproval_f* AskApproval_f = nullptr;

TAskApproval_f::TAskApproval_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AskApproval_f"));
    AskApproval_f = this;
    setWindowTitle(QApplication::applicationDisplayName());
    resize(560, 380);
    auto* v = new QVBoxLayout(this);
    auto* head =
        new QLabel(QStringLiteral("최고관리자에게 사용 승인을 받은 뒤 다시 로그인 하시오."), this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    auto* line =
        new QLabel(QStringLiteral("- 새로운 사용자가 데이터를 공유하기 위해서는 반드시 프로그램내 "
                                  "최고관리자에게 사용 승인을 얻어야 합니다."),
                   this);
    line->setWordWrap(true);
    v->addWidget(line);
    daGrid1TV1 = new QTableWidget(0, 4, this);
    daGrid1TV1->setObjectName(QStringLiteral("daGrid1TV1"));
    daGrid1TV1->setHorizontalHeaderLabels({QStringLiteral("최고관리자 ID"),
                                           QStringLiteral("사원명"), QStringLiteral("전화"),
                                           QStringLiteral("휴대폰")});
    daGrid1TV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    daGrid1TV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    daGrid1TV1->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(daGrid1TV1, 1);
    v->addWidget(new QLabel(
        QStringLiteral("[승인 방법]\n- 최고관리자 ID를 가진 사용자가 프로그램에 로그인하여 "
                       "고객님에 대한 사용 승인을 완료하면\n정상적으로 프로그램을  "
                       "이용할 수 있습니다."),
        this));
    auto* h = new QHBoxLayout;
    h->addStretch();
    btn_confirmation = new QPushButton(QStringLiteral("확인"), this);
    btn_confirmation->setObjectName(QStringLiteral("btn_confirmation"));
    h->addWidget(btn_confirmation);
    v->addLayout(h);
    connect(btn_confirmation, &QPushButton::clicked, this, &QDialog::accept);
    // Comes after the grid is made, since it writes into daGrid1TV1 at once.
    LoadAdministrators();
}

TAskApproval_f::~TAskApproval_f() {
    // A newer instance may have taken the pointer over; only the one it names clears it.
    if (AskApproval_f == this) AskApproval_f = nullptr;
}

void TAskApproval_f::LoadAdministrators() {
    daGrid1TV1->setRowCount(0);
    // Without a connection the grid stays empty, and the notice still opens with its instructions.
    if (!dbmdl_f || !dbmdl_f->Sale_Database1->connected()) return;
    db::Query* q = dbmdl_f->Calc_Query2;
    // Calc_Query2 is shared, so an earlier result and its SQL text are dropped before new lines
    // are added.
    q->close();
    q->clearSql();
    q->addSql(QStringLiteral("select da_code, da_name, da_tel, da_hand from damdang"));
    q->addSql(QStringLiteral(
        "where (da_inout = 'I') and (da_type = :datype) and (da_belong = :dabelong)"));
    q->addSql(QStringLiteral("order by da_code"));
    // "A" is the type applyUser labels 최고 관리자.
    q->bind(QStringLiteral("datype"), QStringLiteral("A"));
    q->bind(QStringLiteral("dabelong"), QStringLiteral("H"));
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        // The count before the insert is the new row's index: 0 for the first record. Columns
        // follow the select order, so field 3, da_hand, lands under 휴대폰.
        const int r = daGrid1TV1->rowCount();
        daGrid1TV1->insertRow(r);
        for (int c = 0; c < 4; ++c)
            daGrid1TV1->setItem(r, c, new QTableWidgetItem(q->field(c).asString()));
    }
    q->close();
}
