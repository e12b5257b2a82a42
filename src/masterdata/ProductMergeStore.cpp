#include "masterdata/ProductMergeStore.h"

#include <algorithm>

#include "common/data/NamedRows.h"
#include "common/data/RowAsLoaded.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/ProductStore.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace masterdata {

void ProductMerge::deleteAlone(int no) const {
    static const char* const updates[] = {
        "update maechul set ch_pr_no = :pr_no where ch_pr_no = :no",
        "update product_edit set pe_pr_no = :pr_no where pe_pr_no = :no",
        "update es_detail set ed_pr_no = :pr_no where ed_pr_no = :no",
        "update ba_detail set bad_pr_no = :pr_no where bad_pr_no = :no",
    };
    dm_->write([&] {
        // The product's lock before its lines are let go: a line saved meanwhile is let go too.
        data::lockForDelete(*dm_, data::Master::Product, no);
        for (const char* sql : updates)
            db::exec(*dm_->Work_Transaction1, QString::fromLatin1(sql),
                     {{QStringLiteral("pr_no"), 0}, {QStringLiteral("no"), no}});
        ProductStore(dm_).deleteRow(no);
    });
}

const data::MasterTable& ProductMerge::keptTable() {
    static const data::MasterTable t =
        productTable().only({QStringLiteral("pr_code"), QStringLiteral("pr_pummyung"),
                             QStringLiteral("pr_gukuk"), QStringLiteral("pr_danwi")});
    return t;
}

void ProductMerge::merge(const data::RowAsLoaded& gone, const data::RowAsLoaded& kept,
                         const std::function<void()>& step) const {
    const int dno = gone.no, rno = kept.no;
    if (dno == 0 || rno == 0)
        throw masterentry::Refusal(QStringLiteral("병합될 품목들을 선택한뒤 작업을 진행하시오."));
    if (dno == rno)
        throw masterentry::Refusal(QStringLiteral(
            "병합되어 삭제될 품목과 남겨질 품목이 같습니다. 서로 다른 품목을 선택하시오."));
    static const char* const updates[] = {
        "update maechul set ch_pr_no = :rno, ch_pr_code = :code where ch_pr_no = :dno",
        "update product_edit set pe_pr_no = :rno, pe_pr_code = :code where pe_pr_no = :dno",
        "update es_detail set ed_pr_no = :rno, ed_prcode = :code where ed_pr_no = :dno",
        "update ba_detail set bad_pr_no = :rno, bad_prcode = :code where bad_pr_no = :dno",
    };
    dm_->retryingWrite([&] {
        // Both products claimed as read, which takes their locks, by number, before the lines
        // move: a line saved meanwhile for either is moved too, or waits and then finds its
        // product gone; another user's change of either refuses the whole merge.
        data::claimMergeAsLoaded(*dm_, productTable(), gone, keptTable(), kept);
        // The moved lines take the kept product's code as stored, never a typed one.
        const auto code =
            db::scalar<QString>(*dm_->Work_Transaction1,
                                QStringLiteral("select pr_code from product where pr_no = :rno"),
                                {{QStringLiteral("rno"), rno}});
        if (!code) throw masterentry::Refusal(QStringLiteral("병합되어 남겨질 품목이 없습니다."));
        const QString cut = text::ansiCut(*code, kProductCodeBytes);
        for (const char* sql : updates) {
            db::exec(*dm_->Work_Transaction1, QString::fromLatin1(sql),
                     {{QStringLiteral("rno"), rno},
                      {QStringLiteral("dno"), dno},
                      {QStringLiteral("code"), cut}});
            if (step) step();
        }
        ProductStore(dm_).deleteRow(dno);
        if (step) step();
    });
}

}  // namespace masterdata
