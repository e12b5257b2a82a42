#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/EmployeeTarget.h"
#include "common/program/ProgramState.h"
#include "masterdata/Customer.h"
#include "masterdata/CustomerDeleteMSG.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GridLayoutFile.h"
#include "platform/ui/GridView.h"
#include "shell/settings/post.h"
#include "support/TestData.h"

namespace {

using masterentry::Mode;

class CustomerTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        exec({"update myinfo set ki_orderby = '코드순'",
              "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, "
              "cu_won, cu_nowwon, cu_inout, cu_da_no, cu_bo_no) values ('000001', '가나상사', "
              "'가나', 'I', 'A', 'I', -5000, 0, 'I', 77, 88)",
              "insert into customer (cu_code, cu_nick, cu_name, cu_gubun, cu_class, cu_tax, "
              "cu_won, cu_nowwon, cu_inout) values ('000002', '다라', '다라', 'O', 'A', 'I', "
              "1000, 0, 'O')"});
        settingsrow::reopen(dm);
    }
    void TearDown() override {
        TProgramState& st = programState();
        st.permission_edit = st.permission_ins = st.permission_report = QStringLiteral("Y");
        DataTest::TearDown();
    }
    // A sound layout file, but of another grid.
    QByteArray readFileOfOtherGrid() {
        ui::GridData other;
        ui::GridColumn c;
        c.name = QStringLiteral("daGrid1TV1NAME");
        c.caption = QStringLiteral("사원명");
        other.addColumn(c);
        ui::saveGridLayout(other, QStringLiteral("daGrid1"), home() + "/other.ini");
        return readFile("other.ini");
    }
    QStringList codes(Tcustomer_f& f) {
        QStringList l;
        const ui::GridData& g = f.cuGrid1->data();
        for (int r : g.shownRows()) l << g.text(r, f.colCode);
        return l;
    }
};

TEST_F(CustomerTest, OpensOnActiveCustomersAndLoadsARowWithAMissingEmployee) {
    Tcustomer_f f;
    f.show();
    EXPECT_EQ(codes(f), QStringList({"000001"}));
    EXPECT_EQ(f.cuGrid1->data().footerValue(1), -5000);  // the red footer's value
    f.rdo_inout->click();
    EXPECT_EQ(codes(f), QStringList({"000001", "000002"}));
    f.cuGrid1CellClick(f.recordOfNo(scalar("select min(cu_no) from customer").toInt()));
    EXPECT_EQ(f.mode(), Mode::Selected);
    EXPECT_EQ(f.edt_nick->text(), "가나상사");
    EXPECT_EQ(f.cmb_gubun->currentIndex(), 1);
    // Employee 77 and book 88 do not exist: empty boxes, the numbers kept.
    EXPECT_EQ(f.edt_damdang->text(), QString());
    EXPECT_EQ(f.edt_books->text(), QString());
    EXPECT_EQ(f.DaNo, 77);
    EXPECT_EQ(f.BoNO, 88);

    // Saving a change keeps those numbers as they are.
    f.ac_edtExecute();
    f.edt_memo->setText("메모");
    f.ac_savExecute();
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_da_no || '/' || cu_bo_no || '/' || cu_memo from customer where "
                     "cu_code = '000001'"),
              "77/88/메모");
}

TEST_F(CustomerTest, NewCustomerIsAppendedAndAFailedSaveKeepsThePanel) {
    Tcustomer_f f;
    f.show();
    f.ac_newExecute();
    EXPECT_EQ(f.edt_code->text(), "000003");  // the closed customer's code counts too
    f.edt_code->setText("000002");
    f.edt_nick->setText("새거래처");
    f.edt_name->setText("새상호");
    f.ac_savExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 "
                                              "등록하십시오."));
    EXPECT_EQ(f.mode(), Mode::New);
    EXPECT_EQ(f.edt_nick->text(), "새거래처");

    f.edt_code->setText("000003");
    f.edt_memo->setText(QStringLiteral("😀"));  // the code page cannot hold it
    f.ac_savExecute();
    EXPECT_EQ(f.mode(), Mode::New);
    EXPECT_EQ(f.edt_memo->text(), QStringLiteral("😀"));
    EXPECT_EQ(scalar("select count(*) from customer"), "2");

    f.edt_memo->clear();
    recorder.messages.clear();
    f.ac_savExecute();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(codes(f), QStringList({"000001", "000003"}));
    EXPECT_EQ(f.no, scalar("select cu_no from customer where cu_code = '000003'").toInt());
    EXPECT_EQ(scalar("select cu_gubun || cu_class || cu_tax || cu_inout from customer where "
                     "cu_code = '000003'"),
              "OAII");
}

// A new customer starts at 포함 whatever the customer saved or shown before: after the L/C buyer
// saved with 영세율, the next customer saved without a look at 과세구분 is stored 포함, as are
// its 거래처구분 and 출고등급 at their first items.
TEST_F(CustomerTest, ANewCustomerStartsAtTheVatKindOfANewOne) {
    Tcustomer_f f;
    f.show();
    EXPECT_EQ(f.cmb_tax->currentText(), "포함");
    f.ac_newExecute();
    f.edt_nick->setText("해외바이어");
    f.edt_name->setText("해외바이어");
    f.cmb_gubun->setCurrentIndex(2);
    f.cmb_clas->setCurrentIndex(3);
    f.cmb_tax->setCurrentIndex(3);
    f.ac_savExecute();
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_tax from customer where cu_nick = '해외바이어'"), "Z");

    // 등록 at once, the saved buyer still shown.
    QTest::mouseClick(f.ac_new, Qt::LeftButton);
    EXPECT_EQ(f.cmb_tax->currentText(), "포함");
    EXPECT_EQ(f.cmb_gubun->currentIndex(), 0);
    EXPECT_EQ(f.cmb_clas->currentIndex(), 0);
    f.edt_nick->setText("(주)서해목재");
    f.edt_name->setText("(주)서해목재");
    QTest::mouseClick(f.ac_sav, Qt::LeftButton);
    ASSERT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_gubun || cu_class || cu_tax from customer where "
                     "cu_nick = '(주)서해목재'"),
              "OAI");

    // The buyer chosen in the list, then 등록; a kind chosen and dropped by 취소 is gone too.
    f.cuGrid1CellClick(
        f.recordOfNo(scalar("select cu_no from customer where cu_nick = '해외바이어'").toInt()));
    EXPECT_EQ(f.cmb_tax->currentText(), "영세율");
    QTest::mouseClick(f.ac_new, Qt::LeftButton);
    EXPECT_EQ(f.cmb_tax->currentText(), "포함");
    f.cmb_tax->setCurrentIndex(4);
    f.ac_cncExecute();
    QTest::mouseClick(f.ac_new, Qt::LeftButton);
    EXPECT_EQ(f.cmb_tax->currentText(), "포함");
    f.ac_cncExecute();
}

// A customer chosen in the list shows its long 거래처명 and address from their start, where a
// clerk reads them, not their last words.
TEST_F(CustomerTest, ALongNameShowsItsStart) {
    const QString name = QStringLiteral("(주)서해목재인테리어 인천지사 현장사무소");
    const QString address =
        QStringLiteral("인천광역시 연수구 컨벤시아대로 165 포스코타워 현장사무소 본관 3층 B1동");
    exec({QStringLiteral("update customer set cu_name = '%1', cu_cadd1 = '%2' where cu_code = "
                         "'000001'")
              .arg(name, address)});
    Tcustomer_f f;
    f.show();
    f.resize(1006, 641);
    QCoreApplication::processEvents();
    f.cuGrid1CellClick(
        f.recordOfNo(scalar("select cu_no from customer where cu_code = '000001'").toInt()));
    for (QLineEdit* e : {f.edt_name, f.edt_cadd1}) {
        SCOPED_TRACE(e->objectName().toStdString());
        ASSERT_GT(e->fontMetrics().horizontalAdvance(e->text()), e->width());  // longer than shown
        EXPECT_EQ(e->cursorPosition(), 0);
        // The first letters are painted where the box begins.
        EXPECT_LT(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  e->fontMetrics().averageCharWidth() * 2);
    }
}

// A search while a record is being edited asks before the typed record goes, and asks before the
// list changes: No keeps the list, its row and the typing as they were; Yes shows the search's
// rows over an empty panel, asked once.
TEST_F(CustomerTest, ASearchAsksBeforeItReplacesTheListOfAnEditedRecord) {
    exec({"update customer set cu_inout = 'I'"});
    const int first = scalar("select cu_no from customer where cu_code = '000001'").toInt();
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        Tcustomer_f f;
        f.show();
        ASSERT_EQ(codes(f), QStringList({"000001", "000002"}));
        f.cuGrid1CellClick(f.recordOfNo(first));
        f.ac_edtExecute();
        f.edt_memo->setText(QStringLiteral("고치는 중"));
        f.cmb_find->setCurrentIndex(4);  // by code
        f.edt_find->setText(QStringLiteral("000002"));
        recorder.messages.clear();
        recorder.answers = {answer};
        f.btn_find->click();
        QApplication::processEvents();
        EXPECT_EQ(recorder.messages.size(), 1);
        if (answer == ui::Answer::No) {
            EXPECT_EQ(codes(f), QStringList({"000001", "000002"}));
            EXPECT_EQ(f.cuGrid1->currentRecord(), f.recordOfNo(first));
            EXPECT_EQ(f.mode(), Mode::Editing);
            EXPECT_EQ(f.no, first);
            EXPECT_EQ(f.edt_memo->text(), QStringLiteral("고치는 중"));
        } else {
            EXPECT_EQ(codes(f), QStringList({"000002"}));
            EXPECT_EQ(f.no, 0);
            EXPECT_EQ(f.edt_memo->text(), QString());
            EXPECT_EQ(f.cuGrid1->currentRecord(), -1);
        }
        EXPECT_EQ(scalar("select coalesce(max(cu_memo), '') from customer"), QString());
    }
}

// A pasted name longer than its column is cut on leaving the field, and the user is told once,
// by the field's name; what is saved is what the field then shows.
TEST_F(CustomerTest, ANameCutToItsColumnIsSaidOnceOnLeaving) {
    Tcustomer_f f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ac_newExecute();
    auto paste = [](QLineEdit* e, const QString& t) {
        e->setFocus();
        e->insert(t);
    };
    paste(f.edt_nick, QString(150, QChar(u'가')));
    f.edt_name->setFocus();
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.last(),
              QStringLiteral("거래처명은 40바이트까지 저장됩니다. 넘는 부분은 잘렸습니다."));
    EXPECT_EQ(f.edt_nick->text(), QString(20, QChar(u'가')));
    EXPECT_EQ(f.edt_name->text(), QString(20, QChar(u'가')));  // copied from the cut name

    f.edt_name->selectAll();
    f.edt_name->insert(QString(150, QChar(u'A')));
    f.edt_daepyo->setFocus();
    EXPECT_EQ(recorder.last(),
              QStringLiteral("상호는 40바이트까지 저장됩니다. 넘는 부분은 잘렸습니다."));
    EXPECT_EQ(f.edt_name->text(), QString(40, QChar(u'A')));
    // Leaving again, or leaving a name within its column, says nothing more.
    f.edt_name->setFocus();
    f.edt_nick->setFocus();
    f.edt_daepyo->setFocus();
    EXPECT_EQ(recorder.messages.size(), 2);

    f.ac_savExecute();
    EXPECT_EQ(recorder.messages.size(), 2) << recorder.last().toStdString();
    EXPECT_EQ(scalar("select cu_nick || '/' || cu_name from customer where cu_code = '000003'"),
              QString(20, QChar(u'가')) + u'/' + QString(40, QChar(u'A')));
}

TEST_F(CustomerTest, SwitchAndDeleteChoices) {
    Tcustomer_f f;
    f.show();
    const int a = scalar("select min(cu_no) from customer").toInt();
    exec({QStringLiteral("insert into estimate (es_cu_no) values (%1)").arg(a)});
    f.cuGrid1CellClick(f.recordOfNo(a));
    recorder.answers = {ui::Answer::Yes};
    f.btn_inout->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("거래중 입니다.\n거래정리처로 분류 시키겠습니까?"));
    EXPECT_EQ(scalar(QStringLiteral("select cu_inout from customer where cu_no = %1").arg(a)), "O");
    EXPECT_TRUE(codes(f).isEmpty());

    f.rdo_inout->click();
    f.cuGrid1CellClick(f.recordOfNo(a));
    // An estimate alone opens the choice dialog; cancel leaves everything.
    recorder.onModal = [](QDialog* d) {
        auto* m = qobject_cast<TCustomerDeleteMSG_f*>(d);
        if (!m) return 0;
        m->btn_cancel->click();
        return 0;
    };
    f.ac_delExecute();
    EXPECT_EQ(scalar("select count(*) from customer"), "2");
    EXPECT_EQ(f.mode(), Mode::Selected);
    recorder.onModal = [](QDialog* d) {
        auto* m = qobject_cast<TCustomerDeleteMSG_f*>(d);
        if (!m) return 0;
        m->btn_customer->click();
        return 1;
    };
    f.ac_delExecute();
    EXPECT_EQ(scalar("select count(*) from customer"), "1");
    EXPECT_EQ(scalar("select es_cu_no from estimate"), "0");
    EXPECT_EQ(codes(f), QStringList({"000002"}));
    EXPECT_EQ(f.mode(), Mode::Idle);
    EXPECT_EQ(f.no, 0);

    programState().permission_edit = QStringLiteral("N");
    f.cuGrid1CellClick(0);
    f.ac_delExecute();
    EXPECT_EQ(recorder.last(), QStringLiteral("삭제 권한이 없습니다."));
    f.btn_inout->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("수정 권한이 없습니다."));
}

// Another user changed or deleted the shown customer before 삭제: the plain delete and each
// choice of the dialog are refused like a save, naming the field, and delete nothing; the panel
// shows the customer as now stored. A customer already deleted leaves the list.
TEST_F(CustomerTest, ADeleteOfACustomerAnotherUserChangedDeletesNothing) {
    const struct {
        const char* name;
        bool links;  // an estimate names him: the choice dialog opens
        QPushButton* TCustomerDeleteMSG_f::*choice;
        const char* otherUser;  // %1 his number
        const char* said;
        const char* customers;  // customers left
    } cases[] = {
        {"plain delete", false, nullptr,
         "update customer set cu_daepyo = '이대표' where cu_no = %1",
         "다른 사용자가 거래처 '가나상사'의 대표자명을 바꾸었습니다.\n삭제하지 않았습니다.", "2"},
        {"거래처만", true, &TCustomerDeleteMSG_f::btn_customer,
         "update customer set cu_daepyo = '이대표' where cu_no = %1",
         "다른 사용자가 거래처 '가나상사'의 대표자명을 바꾸었습니다.\n삭제하지 않았습니다.", "2"},
        {"모두", true, &TCustomerDeleteMSG_f::btn_all,
         "update customer set cu_nick = '가나유통' where cu_no = %1",
         "다른 사용자가 거래처 '가나상사'의 거래처명을 바꾸었습니다.\n삭제하지 않았습니다.", "2"},
        {"already deleted", false, nullptr, "delete from customer where cu_no = %1",
         "다른 사용자가 거래처 '가나상사'를 삭제하였습니다.\n목록에서 지웠습니다.", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from estimate", "delete from customer where cu_code = '000001'",
              "insert into customer (cu_code, cu_nick, cu_name, cu_daepyo, cu_gubun, cu_class, "
              "cu_tax, cu_won, cu_nowwon, cu_inout) values ('000001', '가나상사', '가나', "
              "'김대표', 'I', 'A', 'I', 0, 0, 'I')"});
        const int no = scalar("select cu_no from customer where cu_code = '000001'").toInt();
        if (c.links) exec({QStringLiteral("insert into estimate (es_cu_no) values (%1)").arg(no)});
        Tcustomer_f f;
        f.show();
        f.cuGrid1CellClick(f.recordOfNo(no));
        ASSERT_EQ(f.no, no);
        exec({QString::fromUtf8(c.otherUser).arg(no)});
        recorder.messages.clear();
        recorder.answers = {ui::Answer::Yes};
        recorder.onModal = [&](QDialog* d) {
            auto* m = qobject_cast<TCustomerDeleteMSG_f*>(d);
            if (!m) return 0;
            (m->*c.choice)->click();
            return 1;
        };
        f.ac_delExecute();
        EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(c.said)))
            << recorder.last().toStdString();
        EXPECT_EQ(scalar("select count(*) from customer"), c.customers);
        if (QByteArray(c.customers) == "2") {
            // Nothing of the delete: his history is his still, the panel shows him as stored.
            if (c.links) EXPECT_EQ(scalar("select es_cu_no from estimate").toInt(), no);
            EXPECT_EQ(f.no, no);
            EXPECT_EQ(f.mode(), Mode::Selected);
            EXPECT_EQ(f.edt_daepyo->text() + f.edt_nick->text(),
                      scalar(QStringLiteral("select trim(cu_daepyo) || trim(cu_nick) from "
                                            "customer where cu_no = %1")
                                 .arg(no)));
        } else {
            EXPECT_EQ(f.recordOfNo(no), -1);
            EXPECT_EQ(f.no, 0);
        }
    }
}

TEST_F(CustomerTest, ADamagedOrForeignLayoutFileIsLeftAloneAndTheDesignStays) {
    const QByteArray damaged("[Customer1]\nNOT A LAYOUT\x01\x02");
    for (const QByteArray& bytes : {damaged, readFileOfOtherGrid()}) {
        writeFile("TableConf/Customer1.ini", bytes);
        Tcustomer_f f;
        f.show();
        const ui::GridData& g = f.cuGrid1->data();
        EXPECT_EQ(g.column(f.colCode).width, 60);
        EXPECT_TRUE(g.column(f.colNick).visible);
        EXPECT_FALSE(g.column(f.colNo).visible);
        EXPECT_EQ(readFile("TableConf/Customer1.ini"), bytes);
    }
    // The footer's balance sum is drawn red below zero.
    Tcustomer_f f;
    f.show();
    ASSERT_EQ(f.cuGrid1->data().footerSummaries().size(), 2u);
    EXPECT_TRUE(f.cuGrid1->data().footerSummaries()[1].redWhenNegative);
    EXPECT_LT(f.cuGrid1->data().footerValue(1), 0);
}

TEST_F(CustomerTest, TakesTheLookupsChoicesAndPrintsTheList) {
    Tcustomer_f f;
    f.show();
    ASSERT_EQ(employeelookup::target("customer"), &f);
    ASSERT_EQ(postal::target("1"), &f);
    f.ac_newExecute();
    employeelookup::target("customer")->applyEmployee({5, "E5", "박사원", "", ""});
    EXPECT_EQ(f.DaNo, 5);
    EXPECT_EQ(f.edt_damdang->text(), "박사원");
    postal::target("1")->setPostalAddress("04524", "서울특별시 중구 세종대로 110");
    EXPECT_EQ(f.edt_cpost->text(), "04524");
    EXPECT_EQ(f.edt_cadd1->text(), "서울특별시 중구 세종대로 110");
    // The book search is not built yet: the user is told so, nothing changes.
    f.ac_BooksFind->click();
    EXPECT_EQ(recorder.last(), QStringLiteral("[장부 찾기] 창은 아직 사용할 수 없습니다."));
    EXPECT_EQ(f.BoNO, 0);

    const print::PrintedDocument doc = f.listDocument();
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("거래처 LIST")), nullptr);
    EXPECT_NE(doc.pages[0].findText(QStringLiteral("가나상사")), nullptr);

    programState().permission_report = QStringLiteral("N");
    f.ac_excelexportExecute(home() + "/x.xlsx");
    EXPECT_EQ(recorder.last(), QStringLiteral("출력 권한이 없습니다."));
    EXPECT_FALSE(QFile::exists(home() + "/x.xlsx"));
}

TEST_F(CustomerTest, TheExportForImportAsksInTheLastFolderUsedOrTheDocuments) {
    Tcustomer_f f;
    f.show();
    QStringList opened;  // the folder each save dialog opened in
    QString target;
    recorder.onModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd) return int(QDialog::Rejected);
        opened << fd->directory().absolutePath();
        EXPECT_EQ(QFileInfo(fd->selectedFiles().value(0)).fileName(),
                  QStringLiteral("거래처LIST.xlsx"));
        if (target.isEmpty()) return int(QDialog::Rejected);
        fd->selectFile(target);
        return int(QDialog::Accepted);
    };
    recorder.answers = {ui::Answer::No};  // not opened afterwards
    f.ac_excelexportExecute(QString());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_NE(opened[0], QDir::currentPath());
    EXPECT_EQ(opened[0], QDir(ui::saveFolder()).absolutePath());

    // A file saved elsewhere: the next dialog opens there.
    QDir(home()).mkpath(QStringLiteral("out"));
    target = home() + QStringLiteral("/out/거래처.xlsx");
    f.ac_excelexportExecute(QString());
    EXPECT_TRUE(QFile::exists(target));
    target.clear();
    recorder.answers = {ui::Answer::No};
    f.ac_excelexportExecute(QString());
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2], QDir(home() + QStringLiteral("/out")).absolutePath());
}

TEST(CustomerLookTest, ClosedOverKindAndBalanceBySign) {
    struct Case {
        bool balance;
        double value;
        const char* inout;
        const char* kind;
        CustomerLook look;
    };
    const Case cases[] = {
        {false, 0, "O", "매입처", CustomerLook::Closed},
        {false, 0, "I", "매입처", CustomerLook::Purchase},
        {false, 0, "I", "혼합처", CustomerLook::Mixed},
        {false, 0, "I", "매출처", CustomerLook::Sales},
        {false, 0, "I", "", CustomerLook::None},
        {true, -1, "I", "매출처", CustomerLook::RedText},
        {true, 0, "O", "매출처", CustomerLook::BlackText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customerLook(c.balance, c.value, c.inout, QString::fromUtf8(c.kind)), c.look)
            << c.inout << c.kind;
}

}  // namespace
