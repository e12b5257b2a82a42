// Two users storing the same new code at the same moment, through the server: one row every
// time, the other user told that the code is taken. Whether the file has the code's unique key
// or, being an older file that held duplicates, has none and serialises the check.

#include <gtest/gtest.h>

#include <barrier>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "TwoUsers.h"
#include "common/entry/MasterEntry.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/MasterImport.h"
#include "masterdata/ProductGroupStore.h"
#include "platform/db/Rows.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr int kRounds = 40;

// Answers every message box of both users' threads.
class YesHandler : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString&, const QString&) override {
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
    // Makes the file an older one without the unique key `index` (the administrator's change:
    // no clerk may change the file's structure); both users connect after the change.
    void dropKey(const char* index) {
        a.disconnectAll();
        b.disconnectAll();
        const QString failed = asAdministrator(
            QStringLiteral("execute block as begin if (exists(select 1 from rdb$indices where "
                           "rdb$index_name = '%1')) then execute statement 'drop index %1'; end")
                .arg(QLatin1String(index)));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_THROW(a.connectMain(name));
        ASSERT_NO_THROW(b.connectMain(name));
    }
    int rowsWith(const QString& table, const QString& column, const QString& code) {
        a.List_Transaction1->commit();
        a.List_Transaction1->startTransaction();
        return db::scalar<int>(
                   *a.List_Transaction1,
                   QStringLiteral("select count(*) from %1 where %2 = :c").arg(table, column),
                   {{QStringLiteral("c"), code}})
            .value_or(-1);
    }
    // The product group window's save of a new group on dm.
    static masterentry::Outcome registerGroup(Tdbmdl_f& dm, const QString& code) {
        masterdata::ProductGroupStore store(&dm);
        const masterdata::ProductGroupRow row{0, code, QStringLiteral("창에서")};
        masterentry::SaveSteps s;
        s.duplicateMessage = masterdata::duplicateMessage();
        s.duplicate = [&] { return store.codeTaken(code); };
        s.write = [&] { store.insert(row); };
        masterentry::MasterEntry entry(&dm, masterdata::productGroupTable());
        entry.setMode(masterentry::Mode::New);
        return entry.save(s);
    }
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
            masterentry::MasterEntry entry(&dm, masterdata::customerTable());
            entry.setMode(masterentry::Mode::New);
            together.arrive_and_wait();
            const masterentry::Outcome o = entry.save(steps);
            out.push_back({o, entry.message()});
        }
        return out;
    }
};

TEST_F(CodeServerTest, TwoUsersRegisteringOneCodeAtOnceStoreOneRowAndTheLoserIsTold) {
    YesHandler quiet;
    ui::ScopedHandler handler(&quiet);
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with the unique key" : "without the unique key");
        const QString prefix = keyed ? QStringLiteral("K") : QStringLiteral("U");
        if (!keyed) dropKey("CUSTOMER_CODE_KEY");
        if (HasFatalFailure()) return;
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

        int twice = 0;
        for (int r = 0; r < kRounds; ++r) {
            const int rows = rowsWith(QStringLiteral("customer"), QStringLiteral("cu_code"),
                                      prefix + QString::number(r));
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

// One user imports groups while the other saves, from his window, a group with the code of the
// import's second row: the code is stored once, and whoever comes second is refused with nothing
// of his work stored.
TEST_F(CodeServerTest, AnImportAndAWindowStoringOneCodeAtOnceStoreItOnce) {
    YesHandler quiet;
    ui::ScopedHandler handler(&quiet);
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "with the unique key" : "without the unique key");
        const QString prefix = keyed ? QStringLiteral("K") : QStringLiteral("U");
        if (!keyed) dropKey("PR_BUNRYU_CODE_KEY");
        if (HasFatalFailure()) return;
        const std::vector<masterimport::Row> rows = {
            {prefix + QStringLiteral("0"), QStringLiteral("가져옴") + prefix},
            {prefix + QStringLiteral("1"), QStringLiteral("가져옴") + prefix}};
        // The window's save starts while the import holds its first row, not yet committed.
        // With the key it stores its row at once, and the import waits for it; without the key
        // the import holds the lock of the check, and the save waits for the import instead.
        std::future<masterentry::Outcome> saved;
        const auto step = [&] {
            if (saved.valid()) return;
            saved = std::async(std::launch::async,
                               [&] { return registerGroup(a, prefix + QStringLiteral("1")); });
            if (keyed) saved.wait();
        };
        std::optional<masterimport::ImportFailure> failure;
        try {
            masterimport::run(&b, masterimport::productGroupProfile(), rows, step);
        } catch (const masterimport::ImportFailure& f) {
            failure = f;
        }
        ASSERT_TRUE(saved.valid());
        const masterentry::Outcome windowOutcome = saved.get();
        EXPECT_EQ(rowsWith(QStringLiteral("pr_bunryu"), QStringLiteral("pb_code"),
                           prefix + QStringLiteral("1")),
                  1);
        const int imported = rowsWith(QStringLiteral("pr_bunryu"), QStringLiteral("pb_name"),
                                      QStringLiteral("가져옴") + prefix);
        if (keyed) {
            EXPECT_EQ(windowOutcome, masterentry::Outcome::Saved);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->row, 1);
            EXPECT_EQ(failure->reason,
                      QStringLiteral("코드 중복입니다.\r코드를 확인하시고 새로운 코드로 "
                                     "등록하십시오."));
            EXPECT_EQ(imported, 0);
        } else {
            EXPECT_EQ(windowOutcome, masterentry::Outcome::Duplicate);
            EXPECT_FALSE(failure.has_value()) << failure->reason.toStdString();
            EXPECT_EQ(imported, 2);
        }
    }
}

}  // namespace
