// Two users registering the same new customer code at the same moment, through the server: one
// row every time, the other user told that the code is taken. Whether the file has the code's
// unique key or, being an older file that held duplicates, has none and serialises the check.

#include <gtest/gtest.h>

#include <barrier>
#include <future>
#include <mutex>
#include <vector>

#include "TwoUsers.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/CustomerStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kRounds = 40;

// Answers every message box of both users' threads.
class QuietHandler : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return ui::Answer::Yes;
    }
    int modal(QDialog*) override { return 0; }

  private:
    std::mutex mutex_;
};

struct Result {
    masterentry::Outcome outcome;
    QString message;
};

class CodeServerTest : public TwoUsersOnServer {
  protected:
    // User `who` on dm registers customer code prefix+round in each round, starting each round
    // together with the other user.
    static std::vector<Result> registerAll(Tdbmdl_f& dm, const QString& prefix, const QString& who,
                                           std::barrier<>& together) {
        masterdata::CustomerStore store(&dm);
        std::vector<Result> out;
        for (int r = 0; r < kRounds; ++r) {
            masterdata::CustomerSaveInput in;
            in.entry.code = prefix + QString::number(r);
            in.entry.nick = in.entry.name = who + QString::number(r);
            int newNo = 0;
            const masterentry::SaveSteps steps = masterdata::customerSaveSteps(store, in, &newNo);
            masterentry::MasterEntry entry(&dm);
            entry.setMode(masterentry::Mode::New);
            together.arrive_and_wait();
            const masterentry::Outcome o = entry.save(steps);
            out.push_back({o, entry.message()});
        }
        return out;
    }
};

TEST_F(CodeServerTest, TwoUsersRegisteringOneCodeAtOnceStoreOneRowAndTheLoserIsTold) {
    QuietHandler quiet;
    ui::ScopedHandler handler(&quiet);
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with the unique key" : "without the unique key");
        const QString prefix = keyed ? QStringLiteral("K") : QStringLiteral("U");
        if (!keyed) {
            // An older file: the key left out. The other user connects after the change.
            b.disconnectAll();
            a.write([&] {
                if (db::scalar<int>(*a.Work_Transaction1,
                                    QStringLiteral("select count(*) from rdb$indices where "
                                                   "rdb$index_name = 'CUSTOMER_CODE_KEY'")) == 1)
                    db::exec(*a.Work_Transaction1, QStringLiteral("drop index CUSTOMER_CODE_KEY"));
            });
            ASSERT_NO_THROW(b.connectMain(name));
        }
        std::barrier together(2);
        auto first = std::async(std::launch::async, [&] {
            return registerAll(a, prefix, QStringLiteral("가"), together);
        });
        auto second = std::async(std::launch::async, [&] {
            return registerAll(b, prefix, QStringLiteral("나"), together);
        });
        const std::vector<Result> ra = first.get(), rb = second.get();
        ASSERT_EQ(ra.size(), size_t(kRounds));
        ASSERT_EQ(rb.size(), size_t(kRounds));

        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        int twice = 0;
        for (int r = 0; r < kRounds; ++r) {
            const int rows =
                db::scalar<int>(*a.List_Transaction1,
                                QStringLiteral("select count(*) from customer where cu_code = :c"),
                                {{QStringLiteral("c"), prefix + QString::number(r)}})
                    .value_or(-1);
            if (rows != 1) ++twice;
            EXPECT_EQ(rows, 1) << "round " << r;
            const bool aSaved = ra[r].outcome == masterentry::Outcome::Saved;
            const Result& loser = aSaved ? rb[r] : ra[r];
            EXPECT_NE(aSaved, rb[r].outcome == masterentry::Outcome::Saved) << "round " << r;
            EXPECT_EQ(loser.outcome, masterentry::Outcome::Duplicate) << "round " << r;
            EXPECT_EQ(loser.message, masterdata::duplicateMessage()) << "round " << r;
        }
        EXPECT_EQ(twice, 0);
    }
}

}  // namespace
