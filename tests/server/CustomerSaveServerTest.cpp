// A customer's change that meets another user's change runs again from what was typed; the
// question the save asks on the way is asked once, its answer kept for the run that commits.

#include <gtest/gtest.h>

#include <functional>

#include "TwoUsers.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/CustomerStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace {

// Answers Yes to every question, running `onQuestion` before it answers.
class Questions : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind kind, const QString& text, const QString&) override {
        if (kind != ui::MessageKind::Confirmation) return ui::Answer::Ok;
        asked << text;
        if (onQuestion) onQuestion();
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }

    QStringList asked;
    std::function<void()> onQuestion;
};

using CustomerSaveServerTest = TwoUsersOnServer;

TEST_F(CustomerSaveServerTest, AChangeRunAgainAfterAnotherUsersChangeAsksItsQuestionOnce) {
    int cuNo = 0, daNo = 0;
    a.write([&] {
        db::Transaction& tr = *a.Work_Transaction1;
        cuNo =
            int(db::insertReturning(
                    tr, QStringLiteral("insert into customer (cu_code, cu_nick, cu_name, cu_gubun, "
                                       "cu_class, cu_won, cu_nowwon, cu_inout) values ('C1', "
                                       "'가나', '가나', 'O', 'A', 0, 0, 'I') returning cu_no"))
                    .integer("cu_no"));
        daNo = int(db::insertReturning(tr, QStringLiteral("insert into damdang (da_code, da_name) "
                                                          "values ('E1', '김') returning da_no"))
                       .integer("da_no"));
        db::exec(tr,
                 QStringLiteral("insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, "
                                "cs_gbcode_first, cs_maech) values ('2026-03-05', :cu, 0, 'A', "
                                "'2026-03-05')"),
                 {{QStringLiteral("cu"), cuNo}});
    });

    // While user b is asked whether the deals go with the new employee, user a changes one of
    // those deals: b's move of the deals meets a's change, and b's save runs again.
    Questions questions;
    ui::ScopedHandler handler(&questions);
    questions.onQuestion = [&] {
        if (questions.asked.size() > 1) return;
        a.write([&] {
            db::exec(*a.Work_Transaction1,
                     QStringLiteral("update maechul_sum set cs_memo = '다른 사용자' where "
                                    "cs_cu_no = :cu"),
                     {{QStringLiteral("cu"), cuNo}});
        });
    };
    masterdata::CustomerStore store(&b);
    masterdata::CustomerSaveInput in;
    in.entry.code = QStringLiteral("C1");
    in.entry.nick = in.entry.name = QStringLiteral("가나");
    in.entry.da_no = daNo;
    in.isNew = false;
    in.no = cuNo;
    in.originalCode = QStringLiteral("C1");
    in.daOldNo = 0;
    int newNo = 0;
    masterentry::MasterEntry entry(&b, masterdata::customerTable());
    ASSERT_TRUE(entry.load(in.no));
    entry.setMode(masterentry::Mode::Editing);
    EXPECT_EQ(entry.save(masterdata::customerSaveSteps(store, in, &newNo)),
              masterentry::Outcome::Saved)
        << entry.message().toStdString();

    EXPECT_EQ(questions.asked.size(), 1);
    a.List_Transaction1->commit();
    a.List_Transaction1->startTransaction();
    const auto row = db::firstRow(
        *a.List_Transaction1,
        QStringLiteral("select s.cs_da_no, s.cs_memo, c.cu_da_no from maechul_sum s join customer "
                       "c on c.cu_no = s.cs_cu_no where s.cs_cu_no = :cu"),
        {{QStringLiteral("cu"), cuNo}});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->integer("cs_da_no"), daNo);  // the deals went with him, as answered
    EXPECT_EQ(row->integer("cu_da_no"), daNo);
    EXPECT_EQ(row->text("cs_memo"), QStringLiteral("다른 사용자"));  // and a's change stayed
}

}  // namespace
