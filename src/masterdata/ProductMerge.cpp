#include "masterdata/ProductMerge.h"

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
#include "masterdata/ProductMergeStore.h"
#include "platform/ui/MessageBox.h"

TProductMerge_f* ProductMerge_f = nullptr;

namespace {

QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

}  // namespace

void TProductMerge_f::Side::applyProduct(const ProductPick& pick) {
    no = pick.pr_no;
    boxes[0]->setText(pick.pr_code);
    boxes[1]->setText(pick.pr_pummyung);
    boxes[2]->setText(pick.pr_gukuk);
    boxes[3]->setText(pick.pr_danwi);
}

TProductMerge_f::TProductMerge_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProductMerge_f"));
    ProductMerge_f = this;
    setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Quorvan")
                                                             : QApplication::applicationName());
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* head = new QLabel(QStringLiteral("품목 병합"), this);
    QFont f = head->font();
    f.setBold(true);
    f.setPixelSize(16);
    head->setFont(f);
    top->addWidget(head);
    top->addStretch();
    ac_ext = new QPushButton(QStringLiteral("닫기"), this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_ext->setAutoDefault(false);
    ac_ext->setShortcut(QKeySequence(Qt::Key_Escape));
    top->addWidget(ac_ext);
    v->addLayout(top);

    auto side = [&](const QString& caption, QLineEdit** boxes, const char* names[4],
                    const QString& tag) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QGridLayout(g);
        const int widths[4] = {20, 40, 30, 30};
        const QString labels[4] = {QStringLiteral("코드"), QStringLiteral("품명"),
                                   QStringLiteral("규격"), QStringLiteral("단위")};
        for (int i = 0; i < 4; ++i) {
            boxes[i] = box(g, names[i], widths[i]);
            l->addWidget(new QLabel(labels[i], g), i, 0);
            l->addWidget(boxes[i], i, 1);
        }
        QAction* ellipsis = boxes[1]->addAction(
            style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        ellipsis->setText(QStringLiteral("..."));
        connect(ellipsis, &QAction::triggered, this, [this, tag] { findProduct(tag, QString()); });
        boxes[1]->installEventFilter(this);
        return g;
    };
    const char* dNames[4] = {"edt_dcode", "edt_dpummyung", "edt_dgukuk", "edt_ddanwi"};
    const char* rNames[4] = {"edt_rcode", "edt_rpummyung", "edt_rgukuk", "edt_rdanwi"};
    auto* mid = new QHBoxLayout;
    mid->addWidget(side(QStringLiteral("[병합 후 삭제될 품목]"), dBoxes_, dNames,
                        QStringLiteral("ProductMergeD")));
    ac_right = new QPushButton(QStringLiteral("병합"), this);
    ac_right->setObjectName(QStringLiteral("ac_right"));
    ac_right->setAutoDefault(false);
    mid->addWidget(ac_right);
    mid->addWidget(side(QStringLiteral("[병합되어 남겨질 품목]"), rBoxes_, rNames,
                        QStringLiteral("ProductMergeR")));
    v->addLayout(mid);
    edt_dcode = dBoxes_[0], edt_dpummyung = dBoxes_[1], edt_dgukuk = dBoxes_[2],
    edt_ddanwi = dBoxes_[3];
    edt_rcode = rBoxes_[0], edt_rpummyung = rBoxes_[1], edt_rgukuk = rBoxes_[2],
    edt_rdanwi = rBoxes_[3];
    // The kept product's code is the stored one: the code boxes only show it.
    edt_dcode->setReadOnly(true);
    edt_rcode->setReadOnly(true);

    for (const QString& line :
         {QStringLiteral("[알림]"),
          QStringLiteral("1. 중복 등록된 품목을 하나의 품목으로 병합합니다."),
          QStringLiteral("2. 품목 병합을 실행하면 이미 완료된 거래 내역까지 남겨질 품목으로 "
                         "병합됩니다."),
          QStringLiteral("3. 품명란에서 품명의 일부를 입력한 뒤 Enter를 누르면 쉽게 품목을 "
                         "선택할 수 있습니다.")})
        v->addWidget(new QLabel(line, this));

    connect(ac_right, &QPushButton::clicked, this, &TProductMerge_f::ac_rightExecute);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);
    Clear();
}

TProductMerge_f::~TProductMerge_f() {
    if (ProductMerge_f == this) ProductMerge_f = nullptr;
}

bool TProductMerge_f::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == edt_dpummyung)
                findProduct(QStringLiteral("ProductMergeD"), edt_dpummyung->text());
            if (o == edt_rpummyung)
                findProduct(QStringLiteral("ProductMergeR"), edt_rpummyung->text());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TProductMerge_f::findProduct(const QString& tag, const QString& text) {
    programState().frm = tag;
    lookup::run(QStringLiteral("TProductFind_f"), this, text);
}

void TProductMerge_f::Clear() {
    NoDelete = 0;
    NoRemain = 0;
    for (QLineEdit* e : dBoxes_) e->clear();
    for (QLineEdit* e : rBoxes_) e->clear();
}

void TProductMerge_f::ac_rightExecute() {
    if (programState().permission_edit == u"N") {
        ui::information(QStringLiteral("수정 권한이 없습니다."));
        return;
    }
    if (NoDelete == 0 || NoRemain == 0) {
        ui::error(QStringLiteral("병합될 품목들을 선택한뒤 작업을 진행하시오."));
        return;
    }
    if (NoDelete == NoRemain) {
        ui::error(QStringLiteral(
            "병합되어 삭제될 품목과 남겨질 품목이 같습니다. 서로 다른 품목을 선택하시오."));
        return;
    }
    if (!ui::confirm(QStringLiteral("선택한 품목으로 병합을 진행 하시겠습니까?"))) return;
    const int dno = NoDelete, rno = NoRemain;
    try {
        const masterdata::ProductMerge merge(dbmdl_f);
        TGaugeScope progress(masterdata::ProductMerge::kMergeSteps);
        progress.runInBackground([&] { merge.merge(dno, rno, [&] { progress.step(); }); });
    } catch (const masterentry::Refusal& r) {
        ui::error(r.message());
        return;
    } catch (const std::exception&) {
        return;  // rolled back; the dialog stays as it was
    }
    Clear();
}
