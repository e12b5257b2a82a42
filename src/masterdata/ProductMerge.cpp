/*
 * Lets the user pick two products and merges the first into the second. The product search hands
 * each choice to a Side, which passes it to the window; ac_rightExecute then checks the choice,
 * reads both products again, asks, and runs the merge with a progress gauge. NoDelete and NoRemain
 * hold the chosen product numbers, 0 meaning not chosen.
 */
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
#include "common/rights/WorkRights.h"
#include "masterdata/ProductMergeStore.h"
#include "masterdata/ProductStore.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

TProductMerge_f* ProductMerge_f = nullptr;

// Serves both registered tags: side tells the window which set of boxes the pick belongs to.
void TProductMerge_f::Side::applyProduct(const ProductPick& pick) {
    window.pick(side, pick.pr_no, pick.pr_pummyung);
}

TProductMerge_f::TProductMerge_f(QWidget* parent)
    : MergeWindow(parent, QStringLiteral("품목 병합"), QStringLiteral("TProductFind_f"),
                  masterdata::productTable(), masterdata::ProductMerge::keptTable()) {
    setObjectName(QStringLiteral("ProductMerge_f"));
    ProductMerge_f = this;
    ac_ext->setShortcut(QKeySequence(Qt::Key_Escape));
    auto side = [](const QString& caption, const QString& tag, QLineEdit** boxes,
                   const char* const names[4]) {
        return MergeWindow::Side{caption,
                                 tag,
                                 {{boxes[0], names[0], QStringLiteral("코드"), 20, "pr_code"},
                                  {boxes[1], names[1], QStringLiteral("품명"), 40, "pr_pummyung"},
                                  {boxes[2], names[2], QStringLiteral("규격"), 30, "pr_gukuk"},
                                  {boxes[3], names[3], QStringLiteral("단위"), 30, "pr_danwi"}}};
    };
    const char* const dNames[4] = {"edt_dcode", "edt_dpummyung", "edt_dgukuk", "edt_ddanwi"};
    const char* const rNames[4] = {"edt_rcode", "edt_rpummyung", "edt_rgukuk", "edt_rdanwi"};
    addSides(side(QStringLiteral("[병합 후 삭제될 품목]"), QStringLiteral("ProductMergeD"), dBoxes_,
                  dNames),
             side(QStringLiteral("[병합되어 남겨질 품목]"), QStringLiteral("ProductMergeR"),
                  rBoxes_, rNames),
             1);
    // Only valid after addSides: the two arrays start as null pointers and receive their boxes
    // there.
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
        column_->addWidget(new QLabel(line, this));

    Clear();
}

TProductMerge_f::~TProductMerge_f() {
    // Cleared only while it still points here, so closing an older window does not drop the
    // pointer to a newer one.
    if (ProductMerge_f == this) ProductMerge_f = nullptr;
}

void TProductMerge_f::ac_rightExecute() {
    if (!workrights::mayEdit()) return;
    // ProductMerge::merge refuses the same two cases; asking here spares the user the reload and
    // the question.
    if (NoDelete == 0 || NoRemain == 0) {
        ui::error(QStringLiteral("병합될 품목들을 선택한뒤 작업을 진행하시오."));
        return;
    }
    if (NoDelete == NoRemain) {
        ui::error(QStringLiteral(
            "병합되어 삭제될 품목과 남겨질 품목이 같습니다. 서로 다른 품목을 선택하시오."));
        return;
    }
    // The question is asked about both products as they are stored.
    if (!loadSides()) return;
    if (!ui::confirm(QStringLiteral("선택한 품목으로 병합을 진행 하시겠습니까?"))) return;
    // These are the rows the question was about. If another user changes one while the question is
    // open, merge finds the difference and throws StaleRecord.
    const data::RowAsLoaded gone = loadedDelete(), kept = loadedRemain();
    try {
        const masterdata::ProductMerge merge(dbmdl_f);
        // The gauge length must equal the number of step() calls in a merge: four line updates and
        // one delete make 5.
        TGaugeScope progress(masterdata::ProductMerge::kMergeSteps);
        // The work borrows the locals by reference, so they have to outlive it.
        progress.runInBackground([&] { merge.merge(gone, kept, [&] { progress.step(); }); });
    } catch (const data::StaleRecord& s) {
        // Another user changed or deleted a side: both are shown as now stored.
        ui::information(s.message());
        reloadSides();
        return;
    } catch (const masterentry::Refusal& r) {
        // A refusal carries its own wording for the user, so it is shown as it is, without the
        // database details added below.
        ui::error(r.message());
        return;
    } catch (const std::exception& e) {
        // Rolled back; the dialog stays as it was.
        ui::error(db::userText(QStringLiteral("품목 병합에 실패 하였습니다."), e), db::details(e));
        return;
    }
    // Reached only when merge has returned normally; each failure above leaves the method first.
    Clear();
}
