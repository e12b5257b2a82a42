// A search (조회) after a break reads at once on the new attachment: only when the second run
// fails too is the clerk told, in words that fit a search (nothing typed is spoken of).

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <optional>
#include <vector>

#include "common/data/dbmdl.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using ListReadTest = testsupport::DataTest;

bool korean(const QString& s) {
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return s.contains(hangul);
}

// The first search after a break reads the list and says nothing: the link broke under its
// first read, the database attached again and the second read found the rows.
TEST_F(ListReadTest, TheFirstSearchAfterABreakReadsOnTheNewAttachment) {
    exec(
        {"insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
         "('2026-12-12', 0, 1000, 'A')"});
    // The list transaction has read before, as a window's list has.
    ASSERT_EQ(
        db::scalar<int>(*dm->List_Transaction1, QStringLiteral("select count(*) from maechul_sum")),
        1);
    testsupport::breakLink(dataFile());
    int runs = 0;
    std::optional<int> read;
    listread::search([&] {
        ++runs;
        try {
            read = db::scalar<int>(*dm->List_Transaction1,
                                   QStringLiteral("select count(*) from maechul_sum"));
        } catch (const db::DbError& e) {
            listread::tell(QStringLiteral("목록"), e);
        }
    });
    // The read itself attaches again and reads: the search needs no second run.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(recorder.messages.isEmpty()) << recorder.last().toStdString();
}

// What each run of a search meets, and what the clerk is told: a broken link is read over
// once, never twice; any other failure is told at once; a commit whose outcome is unknown is
// never read over. A search inside a search runs as one.
TEST_F(ListReadTest, OnlyABrokenLinkIsReadOverAndOnlyOnce) {
    using Kind = db::DbError::Kind;
    const db::DbError lost(QStringLiteral("연결이 끊어졌습니다."), Kind::ConnectionLost);
    const db::DbError other(QStringLiteral("다른 사용자가 고치고 있습니다."), Kind::LockConflict);
    const db::CommitOutcomeUnknown unknown(lost);
    struct Case {
        const char* name;
        std::vector<const db::DbError*> fails;  // per run; null: the run reads
        int runs;
        int told;
        bool nested = false;
    } cases[] = {
        {"a broken link, then read", {&lost, nullptr}, 2, 0},
        {"a broken link twice", {&lost, &lost}, 2, 1},
        {"a broken link, then another failure", {&lost, &other}, 2, 1},
        {"another failure", {&other}, 1, 1},
        {"a commit not known", {&unknown}, 1, 1},
        {"read at once", {nullptr}, 1, 0},
        {"a broken link in a nested search", {&lost, nullptr}, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        int runs = 0;
        const auto run = [&] {
            const db::DbError* fail = runs < int(c.fails.size()) ? c.fails[size_t(runs)] : nullptr;
            ++runs;
            if (!fail) return;
            if (const auto* u = dynamic_cast<const db::CommitOutcomeUnknown*>(fail))
                listread::tell(QStringLiteral("목록"), *u);
            else
                listread::tell(QStringLiteral("목록"), *fail);
        };
        if (c.nested)
            listread::search([&] { listread::search(run); });
        else
            listread::search(run);
        EXPECT_EQ(runs, c.runs);
        ASSERT_EQ(recorder.messages.size(), c.told);
        for (const auto& m : recorder.messages) {
            EXPECT_EQ(m.kind, ui::MessageKind::Error);
            EXPECT_TRUE(korean(m.text)) << m.text.toStdString();
            // A search cancels and keeps nothing the clerk typed.
            EXPECT_FALSE(m.text.contains(QStringLiteral("입력한 내용"))) << m.text.toStdString();
        }
        if (c.told && c.fails.back() == &lost)
            EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("목록을 읽지 못했습니다.")));
    }
    // Outside a search a broken link is told at once.
    recorder.messages.clear();
    listread::tell(QStringLiteral("목록"), lost);
    EXPECT_EQ(recorder.messages.size(), 1);
}

}  // namespace
