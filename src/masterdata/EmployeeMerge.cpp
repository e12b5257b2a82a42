#include "masterdata/EmployeeMerge.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "masterdata/EmployeeStore.h"
#include "platform/ui/MessageBox.h"

TEmployeeMerge_f* EmployeeMerge_f = nullptr;

namespace {

QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

}  // namespace

void TEmployeeMerge_f::Side::applyEmployee(const EmployeePick& pick) {
    no = pick.da_no;
    codeBox->setText(pick.da_code);
    nameBox->setText(pick.da_name);
}

TEmployeeMerge_f::TEmployeeMerge_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EmployeeMerge_f"));
    EmployeeMerge_f = this;
    setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Quorvan")
                                                             : QApplication::applicationName());
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* head = new QLabel(QStringLiteral("사원 병합"), this);
    QFont f = head->font();
    f.setBold(true);
    f.setPixelSize(16);
    head->setFont(f);
    top->addWidget(head);
    top->addStretch();
    ac_ext = new QPushButton(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setAutoDefault(false);
    top->addWidget(ac_ext);
    v->addLayout(top);

    auto side = [&](const QString& caption, QLineEdit*& code, const char* codeName,
                    QLineEdit*& name, const char* nameName, const QString& tag) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QGridLayout(g);
        code = box(g, codeName, 20);
        name = box(g, nameName, 40);
        l->addWidget(new QLabel(QStringLiteral("아이디"), g), 0, 0);
        l->addWidget(code, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("사원명"), g), 1, 0);
        l->addWidget(name, 1, 1);
        QAction* ellipsis = name->addAction(
            style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        ellipsis->setText(QStringLiteral("..."));
        connect(ellipsis, &QAction::triggered, this, [this, tag] { findEmployee(tag, QString()); });
        name->installEventFilter(this);
        return g;
    };
    auto* mid = new QHBoxLayout;
    mid->addWidget(side(QStringLiteral("[병합 후 삭제될 사원]"), edt_dcode, "edt_dcode", edt_dname,
                        "edt_dname", QStringLiteral("EmployeeMergeD")));
    ac_right = new QPushButton(QStringLiteral("병합"), this);
    ac_right->setObjectName(QStringLiteral("ac_right"));
    ac_right->setAutoDefault(false);
    mid->addWidget(ac_right);
    mid->addWidget(side(QStringLiteral("[병합되어 남겨질 사원]"), edt_rcode, "edt_rcode", edt_rname,
                        "edt_rname", QStringLiteral("EmployeeMergeR")));
    v->addLayout(mid);
    auto* tip = new QLabel(
        QStringLiteral("[Tip]\n중복 등록된 사원을 하나의 사원으로 병합하며, 이미 해당 사원으로 "
                       "완료된 거래까지 병합 됩니다. \n사원명 란에서 사원명의 일부를 입력한 뒤 "
                       "Enter를 누르면 쉽게 사원을 선택할 수 있습니다."),
        this);
    tip->setWordWrap(true);
    v->addWidget(tip);

    connect(ac_right, &QPushButton::clicked, this, &TEmployeeMerge_f::ac_rightExecute);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
    Clear();
}

TEmployeeMerge_f::~TEmployeeMerge_f() {
    if (EmployeeMerge_f == this) EmployeeMerge_f = nullptr;
}

bool TEmployeeMerge_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == edt_dname) findEmployee(QStringLiteral("EmployeeMergeD"), edt_dname->text());
            if (o == edt_rname) findEmployee(QStringLiteral("EmployeeMergeR"), edt_rname->text());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TEmployeeMerge_f::findEmployee(const QString& tag, const QString& text) {
    programState().frm = tag;
    lookup::run(QStringLiteral("TEmployeeFind_f"), this, text);
}

void TEmployeeMerge_f::Clear() {
    NoDelete = 0;
    NoRemain = 0;
    for (QLineEdit* e : {edt_dcode, edt_dname, edt_rcode, edt_rname}) e->clear();
}

void TEmployeeMerge_f::ac_rightExecute() {
    if (NoDelete == 0 || NoRemain == 0) {
        ui::information(QStringLiteral("병합될 사원들을 선택한뒤 작업을 진행하시오."));
        return;
    }
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("삭제 권한이 없습니다."));
        return;
    }
    if (NoDelete == NoRemain) {
        ui::information(
            QStringLiteral("병합되어 삭제될 사원과 남겨질 사원이 같습니다. 서로 다른 "
                           "사원을 선택하시오."));
        return;
    }
    const masterdata::EmployeeStore store(dbmdl_f);
    if (store.lastAdministrator() == NoDelete) {
        ui::information(QStringLiteral(
            "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 없습니다."));
        return;
    }
    const int dno = NoDelete, rno = NoRemain;
    try {
        TGaugeScope progress(masterdata::EmployeeStore::kMergeSteps);
        progress.runInBackground([&] {
            dbmdl_f->write([&] {
                // Checked again where it counts: another user may have changed the types since.
                if (store.lastAdministrator(dbmdl_f->Work_Transaction1) == dno)
                    throw masterentry::Refusal(QStringLiteral(
                        "선택한 사원은 최고관리자 권한을 가진 유일한 사용자로 삭제할 수 "
                        "없습니다."));
                store.merge(dno, rno, [&] { progress.step(); });
            });
        });
    } catch (const masterentry::Refusal& r) {
        ui::information(r.message());
        return;
    } catch (const std::exception&) {
        ui::information(QStringLiteral("사원 병합에 실패 하였습니다."));
        return;
    }
    ui::information(QStringLiteral("사원 병합을 완료 하였습니다."));
    Clear();
}
