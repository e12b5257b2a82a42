#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "masterdata/AccountTitle.h"
#include "masterdata/AccountTitleStore.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "support/TestData.h"

namespace {

using masterentry::Mode;
using namespace testsupport;

class AccountTitleTest : public DataTest {
  protected:
    void TearDown() override {
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_report = QStringLiteral("Y");
        DataTest::TearDown();
    }
    int record(TAccountTitle_f& f, const QString& code) {
        const ui::GridData& g = f.acGrid1->data();
        for (int r = 0; r < g.recordCount(); ++r)
            if (g.text(r, f.colCode) == code) return r;
        return -1;
    }
    void item(const QString& code, const QString& name) {
        exec({QStringLiteral(
                  "insert into acount (ac_code, ac_gwamok, ac_won) values ('%1', '%2', 0)")
                  .arg(code, name)});
    }
    QString noOf(const QString& code) {
        return scalar(QStringLiteral("select ac_no from acount where ac_code = '%1'").arg(code));
    }
};

TEST_F(AccountTitleTest, NewItemsAreAppendedAndFocusedWhateverTheirCode) {
    TAccountTitle_f f;
    f.show();
    ASSERT_EQ(f.acGrid1->data().recordCount(), 4);
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"000010", "교통비"}, {"AB-7", "식대"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        f.ac_newExecute();
        f.edt_code->setText(QString::fromUtf8(c.code));
        f.edt_gwamok->setText(QString::fromUtf8(c.name));
        f.ced_won->setValue(money::Won(1500));
        f.ac_savExecute();
        EXPECT_EQ(f.mode(), Mode::Selected);
        const int rec = record(f, QString::fromUtf8(c.code));
        ASSERT_GE(rec, 0);
        EXPECT_EQ(f.acGrid1->currentRecord(), rec);
        EXPECT_EQ(QString::number(int(f.acGrid1->data().number(rec, f.colNo))), noOf(c.code));
        EXPECT_EQ(scalar(QStringLiteral("select ac_won from acount where ac_code = '%1'")
                             .arg(QString::fromUtf8(c.code))),
                  "1500");
    }
}

TEST_F(AccountTitleTest, ADuplicateCodeIsRefusedAndAnUnchangedCodeMayBeKept) {
    item("0010", "교통비");
    TAccountTitle_f f;
    f.show();
    f.ac_newExecute();
    f.edt_code->setText(QStringLiteral("0010"));
    f.edt_gwamok->setText(QStringLiteral("또"));
    f.ac_savExecute();
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("코드 중복입니다.")));
    EXPECT_EQ(f.mode(), Mode::New);
    EXPECT_EQ(scalar("select count(*) from acount where ac_code = '0010'"), "1");

    f.ac_cncExecute();
    f.acGrid1CellClick(record(f, QStringLiteral("0010")));
    f.ac_edtExecute();
    f.edt_gwamok->setText(QStringLiteral("교통비2"));
    f.ac_savExecute();
    EXPECT_EQ(f.mode(), Mode::Selected);
    EXPECT_EQ(scalar("select ac_gwamok from acount where ac_code = '0010'"), "교통비2");
}

TEST_F(AccountTitleTest, BaseItemsAreRefusedAtEditAndDeleteBeforeTheUsageCheck) {
    item("0010", "교통비");
    item("0011", "식대");
    exec({QStringLiteral("insert into sugum (su_date, su_won, su_gbcode_first, su_gmcode) "
                         "values ('2020-01-01', 100, 'J', %1)")
              .arg(noOf("0011")),
          // A base item used by a settlement: its refusal is the base-item one.
          "insert into sugum (su_date, su_won, su_gbcode_first, su_gmcode) "
          "values ('2020-01-01', 100, 'E', 1)"});
    TAccountTitle_f f;
    f.show();
    const struct {
        const char* code;
        const char* edit;    // the message of 수정, empty when it opens the editors
        const char* remove;  // the message of 삭제 (the confirmation when it may go)
    } cases[] = {
        {"0001", "기본 항목은 수정할 수 없습니다.", "기본 항목은 삭제할 수 없습니다."},
        {"0004", "기본 항목은 수정할 수 없습니다.", "기본 항목은 삭제할 수 없습니다."},
        {"0011", "", "선택한 항목으로 입력된 금전출납 내역이 있어 삭제할 수 없습니다."},
        {"0010", "", "'교통비' 항목을 삭제하시겠습니까?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        recorder.messages.clear();
        f.ac_cncExecute();
        f.acGrid1CellClick(record(f, QString::fromUtf8(c.code)));
        f.ac_edtExecute();
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.edit));
        EXPECT_EQ(f.mode(), *c.edit ? Mode::Selected : Mode::Editing);
        f.ac_cncExecute();
        f.acGrid1CellClick(record(f, QString::fromUtf8(c.code)));
        recorder.answers = {ui::Answer::Yes};
        f.ac_delExecute();
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.remove));
    }
    EXPECT_EQ(scalar("select count(*) from acount where ac_code = '0010'"), "0");
    EXPECT_EQ(record(f, QStringLiteral("0010")), -1);
    EXPECT_EQ(scalar("select count(*) from acount"), "5");
}

TEST_F(AccountTitleTest, SearchTextIsBoundNotPasted) {
    item("0010", "O''Neil 비용");
    TAccountTitle_f f;
    f.show();
    f.edt_find->setText(QStringLiteral("O'Neil"));
    f.List_Find();
    ASSERT_EQ(f.acGrid1->data().recordCount(), 1);
    f.cmb_find->setCurrentIndex(1);
    f.edt_find->setText(QStringLiteral("00"));
    f.List_Find();
    EXPECT_EQ(f.acGrid1->data().recordCount(), 5);  // 0001 .. 0004 and 0010
}

TEST(BaseItemRule, KeyOrCode) {
    const struct {
        int no;
        const char* code;
        bool base;
    } cases[] = {{1, "", true},      {4, "X", true},  {5, "0001", true},   {0, "0004", true},
                 {5, "0005", false}, {0, "1", false}, {0, "0001 ", false}, {9, "A1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(masterdata::isBaseItem(c.no, QString::fromUtf8(c.code)), c.base)
            << c.no << " " << c.code;
}

}  // namespace
