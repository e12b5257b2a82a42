/*
 * Asks what to do with a product that still has transactions: merge it, delete it alone or cancel.
 * The caller sets no and remove before running the dialog and reads deleted afterwards. Merge and
 * delete both close with accept, so an accepted result does not by itself mean that the product is
 * gone.
 */
#include "masterdata/ProductDeleteMSG.h"

#include <QPushButton>

#include "common/data/dbmdl.h"
#include "masterdata/DeleteChoice.h"
#include "masterdata/ProductMerge.h"
#include "masterdata/ProductMergeStore.h"
#include "platform/ui/MessageBox.h"

TProductDeleteMSG_f* ProductDeleteMSG_f = nullptr;

TProductDeleteMSG_f::TProductDeleteMSG_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProductDeleteMSG_f"));
    ProductDeleteMSG_f = this;
    setWindowTitle(QStringLiteral("품목 삭제"));
    masterdata::layDeleteChoice(
        this, QStringLiteral("선택한 품목의 거래 내역이 있습니다."),
        {QStringLiteral(
             "품목을 삭제하여도 해당 품목의 거래 내역(매입, 매출...)은 삭제되지 않습니다."),
         QStringLiteral("중복된 품목 등록으로 인해 품목 삭제를 원하다면 병합을 권장합니다.")},
        false,
        {{QString(), QStringLiteral("품목 병합"), QStringLiteral("품목 삭제")},
         {QStringLiteral("품목"), QStringLiteral("삭제(병합)"), QStringLiteral("삭제")},
         {QStringLiteral("거래 내역"), QStringLiteral("병합된 품목의 거래로 남음"),
          QStringLiteral("코드 없는 거래로 남음")}},
        {{ac_merge, "ac_merge", QStringLiteral("병합")},
         {ac_product, "ac_product", QStringLiteral("삭제")},
         {ac_cnc, "ac_cnc", QStringLiteral("취소")}});
    // Cancel takes the focus, so a stray Space key does not start a merge or a delete. The button
    // pointers used from here on are filled by layDeleteChoice above.
    ac_cnc->setFocus();
    connect(ac_merge, &QPushButton::clicked, this, &TProductDeleteMSG_f::ac_mergeExecute);
    connect(ac_product, &QPushButton::clicked, this, &TProductDeleteMSG_f::ac_productExecute);
    connect(ac_cnc, &QPushButton::clicked, this, &QDialog::reject);
}

TProductDeleteMSG_f::~TProductDeleteMSG_f() {
    // A newer dialog may have taken over the global pointer, so it is cleared only while it still
    // points here.
    if (ProductDeleteMSG_f == this) ProductDeleteMSG_f = nullptr;
}

// The inner block destroys the merge dialog before this one, its parent, closes.
void TProductDeleteMSG_f::ac_mergeExecute() {
    {
        TProductMerge_f dialog(this);
        ui::runModal(&dialog);
    }
    accept();
}

// With no remove function set nothing is written and deleted becomes false. The write runs only if
// remove decides to call it.
void TProductDeleteMSG_f::ac_productExecute() {
    // A refused or failed delete is rolled back, has said why, and the product and its rows stay.
    deleted = remove && remove([&] { masterdata::ProductMerge(dbmdl_f).deleteAlone(no); });
    accept();
}
