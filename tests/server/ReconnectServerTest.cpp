// The Firebird server is stopped and started again while a clerk has a deal typed in the deal
// form. The save while it is away is refused in Korean with nothing stored and the typing kept;
// once it is back, the same form saves the same entry once, on a connection made again.
//
// The server of this test is one of its own (the run's shared server serves other tests at the
// same time); the data file lies outside the server's folder, which a start makes anew.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <functional>
#include <memory>

#include "DealOnOwnServer.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "invoices/BatchTaxPaper.h"
#include "invoices/TaxManagement.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"

namespace {

class ReconnectServerTest : public DealOnOwnServer {
  protected:
    bool server(const QString& command) {
        return command == QLatin1String("start") ? ownServer->start() : ownServer->stop();
    }

    // A new sale in the deal form, with one line typed and stored in its grid: the clerk's
    // entry, not saved yet.
    std::unique_ptr<TDeal_f> saleOf(const QString& name, const QString& su, const QString& dan) {
        deal::setRequest(dealtest::request("button", "A", c1));
        auto f = std::make_unique<TDeal_f>();
        f->edt_pummyung->setText(name);
        for (auto [box, text] : {std::pair{f->ced_salesu, su}, std::pair{f->ced_saledan, dan}}) {
            box->setText(text);
            box->commitText();
        }
        f->ac_sav_mae->click();
        return f;
    }

    int headers() { return count(QStringLiteral("select count(*) from maechul_sum")); }
};

TEST_F(ReconnectServerTest, ADealTypedWhileTheServerRestartsIsSavedOnceItIsBack) {
    auto f = saleOf(QStringLiteral("볼펜"), QStringLiteral("3"), QStringLiteral("1000"));
    ASSERT_TRUE(f->opened());
    ASSERT_EQ(f->deal.goods.size(), 1u);

    // Away: the save is refused, says why in Korean, and keeps the form as typed.
    ASSERT_TRUE(server(QStringLiteral("stop")));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        recorder.messages.clear();
        EXPECT_FALSE(f->ac_extExecute());
        EXPECT_NE(f->result(), QDialog::Accepted);
        ASSERT_FALSE(recorder.messages.isEmpty());
        const QString said = recorder.last();
        EXPECT_TRUE(said.startsWith(QStringLiteral("거래를 저장하지 못했습니다.\n\n")))
            << said.toStdString();
        EXPECT_TRUE(
            said.contains(db::DbError::koreanSentence(db::DbError::Kind::ConnectionLost)) ||
            said.contains(db::DbError::koreanSentence(db::DbError::Kind::ServerUnreachable)))
            << said.toStdString();
        EXPECT_EQ(f->deal.goods.size(), 1u);
        EXPECT_EQ(f->deal.MaSelectNO, 0);
        EXPECT_EQ(opener.refreshed, 0);
    }

    // Back: the same form saves the same entry, once.
    ASSERT_TRUE(server(QStringLiteral("start")));
    recorder.messages.clear();
    ASSERT_TRUE(f->ac_extExecute()) << recorder.last().toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(opener.refreshed, 1);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul where ch_dno = ") +
                    QString::number(f->deal.MaSelectNO)),
              1);
    EXPECT_EQ(scalar(QStringLiteral("select cs_detail from maechul_sum")), QStringLiteral("볼펜"));
}

// Stopped and started between two of the clerk's actions: the save finds the old connection
// gone before it has done anything on it, makes it again and goes through at once.
TEST_F(ReconnectServerTest, TheFirstSaveAfterARestartMakesTheConnectionAgain) {
    auto f = saleOf(QStringLiteral("공책"), QStringLiteral("2"), QStringLiteral("500"));
    ASSERT_TRUE(f->opened());
    ASSERT_TRUE(server(QStringLiteral("stop")));
    ASSERT_TRUE(server(QStringLiteral("start")));

    recorder.messages.clear();
    ASSERT_TRUE(f->ac_extExecute()) << recorder.last().toStdString();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul")), 1);
    EXPECT_EQ(opener.refreshed, 1);
}

// The same after a save: the write transaction that save committed is not begun again until the
// next one, which finds the link gone as it begins, before anything of its own reached the
// server. It makes the connection again and saves at the first press.
TEST_F(ReconnectServerTest, TheFirstSaveAfterARestartFollowingASaveGoesThroughAtOnce) {
    auto before = saleOf(QStringLiteral("공책"), QStringLiteral("2"), QStringLiteral("500"));
    ASSERT_TRUE(before->ac_extExecute()) << recorder.last().toStdString();
    auto f = saleOf(QStringLiteral("연필"), QStringLiteral("1"), QStringLiteral("300"));
    ASSERT_TRUE(f->opened());
    ASSERT_TRUE(server(QStringLiteral("stop")));
    ASSERT_TRUE(server(QStringLiteral("start")));

    recorder.messages.clear();
    ASSERT_TRUE(f->ac_extExecute()) << recorder.last().toStdString();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul where ch_dno = ") +
                    QString::number(f->deal.MaSelectNO)),
              1);
}

// Lists a clerk left partly read when the server stopped (a long list not read to its end, on
// the list transaction as the report windows read theirs). Once it is back, another window's
// search finds the connection gone; then one list is closed and the other scrolled while a save
// runs on the connection made again. Nothing ends the program, the old list says to search
// again, the save is stored once, and the sale typed before the restart is saved once.
TEST_F(ReconnectServerTest, ListsLeftReadingAcrossARestartSpareTheProgramAndTheNewConnection) {
    auto f = saleOf(QStringLiteral("지우개"), QStringLiteral("4"), QStringLiteral("250"));
    ASSERT_TRUE(f->opened());
    auto longList = [&] {
        auto q = std::make_unique<db::Query>();
        q->database = dm->Sale_Database1;
        q->transaction = dm->List_Transaction1;
        // More rows than the client reads ahead in one batch: the cursor stays open.
        q->setSql(
            QStringLiteral("select a.rdb$field_name from rdb$fields a "
                           "cross join rdb$fields b"));
        q->openPartial(50);
        return q;
    };
    auto closed = longList(), scrolled = longList();
    ASSERT_FALSE(closed->allFetched());
    ASSERT_FALSE(scrolled->allFetched());

    ASSERT_TRUE(server(QStringLiteral("stop")));
    ASSERT_TRUE(server(QStringLiteral("start")));
    // Another window's read finds the connection gone, and reads on the attachment made again.
    const quint64 before = dm->Sale_Database1->generation();
    EXPECT_NO_THROW(
        db::scalar<int>(*dm->List_Transaction1, QStringLiteral("select count(*) from damdang")));
    ASSERT_GT(dm->Sale_Database1->generation(), before);
    closed.reset();

    recorder.messages.clear();
    ASSERT_TRUE(f->ac_extExecute()) << recorder.last().toStdString();
    EXPECT_EQ(headers(), 1);
    const quint64 now = dm->Sale_Database1->generation();

    QString said;
    auto employee = [&](const char* code) {
        db::exec(*dm->Work_Transaction1,
                 QStringLiteral("insert into damdang (da_code, da_name) values (:c, '직원')"),
                 {{QStringLiteral("c"), QString::fromLatin1(code)}});
    };
    ASSERT_NO_THROW(dm->write([&] {
        employee("R1");
        try {
            scrolled->fetchMore(50);
        } catch (const db::DbError& e) {
            said = e.userText();
        }
        employee("R2");
    }));
    EXPECT_EQ(said, db::Query::listCutOffText());
    EXPECT_TRUE(dm->Sale_Database1->attached());
    EXPECT_EQ(dm->Sale_Database1->generation(), now);
    EXPECT_EQ(count(QStringLiteral("select count(*) from damdang where da_code in ('R1', 'R2')")),
              2);
    EXPECT_NO_THROW(scrolled.reset());
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maechul where ch_dno = ") +
                    QString::number(f->deal.MaSelectNO)),
              1);
}

// 세금계산서관리 and the batch paper invoice window stand open while the server restarts: the
// first 조회 of each reads on a connection made again and says nothing of the restart, the sale
// saved before it listed.
TEST_F(ReconnectServerTest, TheFirstSearchOfTheInvoiceWindowsAfterARestartReads) {
    auto f = saleOf(QStringLiteral("공책"), QStringLiteral("2"), QStringLiteral("500"));
    ASSERT_TRUE(f->ac_extExecute()) << recorder.last().toStdString();
    TTaxManagement_f invoices;
    invoices.show();
    TBatchTaxPaper_f batch;
    batch.show();
    const auto errors = [&] {
        QStringList said;
        for (const auto& m : recorder.messages)
            if (m.kind == ui::MessageKind::Error) said << m.text;
        recorder.messages.clear();
        return said.join(u'\n');
    };
    const struct {
        const char* what;
        std::function<void()> search;
        std::function<int()> listed;
        int expected;
    } windows[] = {
        {"세금계산서관리",
         [&] {
             invoices.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
             invoices.btn_view->click();
         },
         [&] { return invoices.taGrid1->data().recordCount(); }, 0},
        {"세금계산서 일괄 발급",
         [&] {
             batch.cmb_gubun->setCurrentIndex(0);
             batch.cmb_cds2->setCurrentIndex(0);
             batch.period->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
             recorder.answers = {ui::Answer::Yes};
             batch.btn_inquire->click();
         },
         [&] { return batch.taGrid1->data().recordCount(); }, 1},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(server(QStringLiteral("stop")));
        ASSERT_TRUE(server(QStringLiteral("start")));
        recorder.messages.clear();
        w.search();
        EXPECT_EQ(errors(), QString());
        EXPECT_EQ(w.listed(), w.expected);
    }
}

}  // namespace
