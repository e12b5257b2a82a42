// A code typed longer than its column is stored cut; every master window checks the cut code, so
// a code whose cut is already stored is refused as a duplicate, whether or not the file holds the
// unique key of that table (an older file that held duplicates has none).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <utility>

#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/Customer.h"
#include "masterdata/Employee.h"
#include "masterdata/Product.h"
#include "masterdata/ProductGroup.h"
#include "support/TestData.h"

namespace {

using masterentry::Mode;

// Eleven syllables: 22 bytes in the code page, cut to the first ten (20 bytes) when stored.
const QString kTyped = QStringLiteral("가나다라마바사아자차카");
const QString kStored = QStringLiteral("가나다라마바사아자차");

class MasterCodeTest : public testsupport::DataTest {
  protected:
    void TearDown() override {
        programState().frm.clear();
        DataTest::TearDown();
    }
};

// Opens the window, registers a new row with the typed code and the required texts, and returns
// the mode after 저장 with the code box's text.
template <class W>
std::pair<Mode, QString> registerNew(const std::function<void(W&)>& fill) {
    W f;
    f.show();
    f.ac_newExecute();
    f.edt_code->setText(kTyped);
    fill(f);
    f.ac_savExecute();
    return {f.mode(), f.edt_code->text()};
}

TEST_F(MasterCodeTest, ATypedCodeLongerThanItsColumnIsRefusedAsTheDuplicateOfItsCut) {
    struct Case {
        const char* window;
        const char* table;
        const char* column;
        const char* index;
        const char* seed;  // a row holding kStored, as %1
        std::function<std::pair<Mode, QString>()> save;
    };
    const Case cases[] = {
        {"customer", "customer", "cu_code", "CUSTOMER_CODE_KEY",
         "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, cu_won, "
         "cu_nowwon, cu_inout) values ('%1', '있는', '있는', 'O', 'A', 'I', 0, 0, 'I')",
         [] {
             return registerNew<Tcustomer_f>([](Tcustomer_f& f) {
                 f.edt_nick->setText(QStringLiteral("새거래처"));
                 f.edt_name->setText(QStringLiteral("새상호"));
             });
         }},
        {"product", "product", "pr_code", "PRODUCT_CODE_KEY",
         "insert into product (pr_code, pr_pummyung, pr_tex, pr_inout, pr_pb_no) values ('%1', "
         "'있는', 'I', 'I', 0)",
         [] {
             return registerNew<TProduct_f>(
                 [](TProduct_f& f) { f.edt_pummyung->setText(QStringLiteral("새품목")); });
         }},
        {"product group", "pr_bunryu", "pb_code", "PR_BUNRYU_CODE_KEY",
         "insert into pr_bunryu (pb_code, pb_name) values ('%1', '있는')",
         [] {
             return registerNew<TProductGroup_f>(
                 [](TProductGroup_f& f) { f.edt_name->setText(QStringLiteral("새분류")); });
         }},
        {"employee", "damdang", "da_code", "DAMDANG_CODE_KEY",
         "insert into damdang (da_code, da_name, da_belong, da_type, da_inout) values ('%1', "
         "'있는', 'P', 'A', 'I')",
         [] {
             return registerNew<TEmployee_f>(
                 [](TEmployee_f& f) { f.edt_name->setText(QStringLiteral("새사원")); });
         }},
        {"cash-book item", "acount", "ac_code", "ACOUNT_CODE_KEY",
         "insert into acount (ac_code, ac_gwamok, ac_won) values ('%1', '있는', 0)",
         [] {
             return registerNew<TAccountTitle_f>(
                 [](TAccountTitle_f& f) { f.edt_gwamok->setText(QStringLiteral("새항목")); });
         }},
    };
    for (const bool keyed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.window) + (keyed ? " with its key" : " without its key"));
            const QString table = QString::fromLatin1(c.table);
            exec({QStringLiteral("delete from %1 where %2 = '%3'")
                      .arg(table, QString::fromLatin1(c.column), kStored),
                  QString::fromUtf8(c.seed).arg(kStored)});
            if (!keyed && scalar(QStringLiteral("select count(*) from rdb$indices where "
                                                "rdb$index_name = '%1'")
                                     .arg(QString::fromLatin1(c.index))) == "1")
                exec({QStringLiteral("drop index %1").arg(QString::fromLatin1(c.index))});
            const QString before = scalar(QStringLiteral("select count(*) from %1").arg(table));
            recorder.messages.clear();

            const auto [mode, shownCode] = c.save();
            EXPECT_EQ(recorder.last(), QStringLiteral("코드 중복입니다.\n코드를 확인하시고 "
                                                      "새로운 코드로 등록하십시오."));
            EXPECT_EQ(mode, Mode::New);
            EXPECT_EQ(shownCode, kTyped);  // the typed form is kept
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1").arg(table)), before);
        }
    }
}

}  // namespace
