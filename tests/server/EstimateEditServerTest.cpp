// Two users who opened the same estimate or purchase order through the server: whoever saves
// second, whether his save updates the header, writes the document anew under a new number or
// deletes it, saves a document that is no longer as he loaded it. He is told so, nothing of his
// is written, and the first user's save stands whole: the document is never doubled, and an old
// header never comes back over a newer one.

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "TwoUsers.h"
#include "estimates/EstimateStore.h"
#include "platform/db/Rows.h"

namespace {

using estimates::DocKind;
using estimates::EstimateDraft;
using estimates::EstimateStore;
using A = estimates::SaveResult::Action;

class EstimateEditServerTest : public TwoUsersOnServer {
  protected:
    // The document of the kind both users open: two lines to 가나상사.
    void storeOne(DocKind k) {
        kind = k;
        EstimateDraft d;
        d.kind = kind;
        d.header.date = QStringLiteral("2024-05-02");
        d.header.susin = QStringLiteral("가나상사");
        d.header.reference = QStringLiteral("구매팀");
        d.lines = {line(QStringLiteral("볼펜")), line(QStringLiteral("공책"))};
        ASSERT_EQ(save(a, d).action, A::Insert);
        no = d.no;
    }
    static estimates::EstimateLine line(const QString& name) {
        estimates::EstimateLine l;
        l.pummyung = name;
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(1000);
        l.vatKind = QStringLiteral("E");
        l.computeAmounts();
        return l;
    }
    estimates::SaveResult save(Tdbmdl_f& dm, EstimateDraft& d) {
        const estimates::EstimateHeader opened = loadedHeader;
        return EstimateStore(&dm, kind).save(d, opened);
    }
    EstimateDraft load(Tdbmdl_f& dm) {
        std::optional<EstimateDraft> d = EstimateStore(&dm, kind).load(no);
        EXPECT_TRUE(d);
        if (d) loadedHeader = d->header;
        return d.value_or(EstimateDraft{});
    }
    QString word() const {
        return kind == DocKind::Estimate ? QStringLiteral("견적서를") : QStringLiteral("발주서를");
    }
    // What the file holds of documents of the kind: each header's recipient and reference with
    // its lines' names.
    QString state() {
        const bool e = kind == DocKind::Estimate;
        return db::scalar<QString>(
                   *a.List_Transaction1,
                   QStringLiteral("select list(trim(h.%1susin) || ':' || trim(h.%1reference) || "
                                  "':' || (select list(trim(l.%2pummyung), '+') from %4 l where "
                                  "l.%2dno = h.%1no), ',') from %3 h")
                       .arg(e ? QStringLiteral("es_") : QStringLiteral("ba_"),
                            e ? QStringLiteral("ed_") : QStringLiteral("bad_"),
                            e ? QStringLiteral("estimate") : QStringLiteral("balju"),
                            e ? QStringLiteral("es_detail") : QStringLiteral("ba_detail")))
            .value_or(QString());
    }

    // The saves a user makes of the document he loaded: the header alone (Update), the lines and
    // so the whole document under a new number (Replace), every line removed (Delete).
    static void update(EstimateDraft& d, const QString& who) {
        d.header.reference = who + QStringLiteral(" 참조");
    }
    static void replace(EstimateDraft& d, const QString& who) {
        d.lines.push_back(line(who + QStringLiteral(" 줄")));
        d.linesChanged = true;
    }
    static void remove(EstimateDraft& d, const QString&) {
        d.lines.clear();
        d.linesChanged = true;
    }

    DocKind kind = DocKind::Estimate;
    int no = 0;
    estimates::EstimateHeader loadedHeader;
};

using Edit = std::function<void(EstimateDraft&, const QString&)>;

// User b loaded the document before user a saved it; b's save of any kind is refused and writes
// nothing. Loaded again, his edit goes through.
TEST_F(EstimateEditServerTest, TheSecondSaveOfADocumentChangedMeanwhileIsRefused) {
    struct Case {
        const char* name;
        Edit first, second;
        A secondAction;
    };
    const Case cases[] = {
        {"update after update", update, update, A::Update},
        {"replace after update", update, replace, A::Replace},
        {"update after replace", replace, update, A::Update},
        {"replace after replace", replace, replace, A::Replace},
        {"delete after update", update, remove, A::Delete},
        {"update after delete", remove, update, A::Update},
    };
    for (const DocKind k : {DocKind::Estimate, DocKind::Order}) {
        for (const Case& c : cases) {
            if (&c == cases || no == 0) storeOne(k);
            SCOPED_TRACE(k == DocKind::Estimate ? "estimate" : "order");
            SCOPED_TRACE(c.name);
            EstimateDraft mine = load(a), his = load(b);
            c.first(mine, QStringLiteral("가"));
            ASSERT_TRUE(save(a, mine).ok);
            const QString before = state();

            c.second(his, QStringLiteral("나"));
            const EstimateDraft typed = his;
            const estimates::SaveResult r = save(b, his);
            EXPECT_EQ(r.action, c.secondAction);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.stale);
            EXPECT_TRUE(r.message.contains(QStringLiteral("다른 사용자가 이 ") + word() +
                                           QStringLiteral(" 수정하였거나 삭제하였습니다.")))
                << r.message.toStdString();
            EXPECT_EQ(state(), before);
            EXPECT_EQ(his.no, typed.no);
            EXPECT_EQ(his.header.reference, typed.header.reference);
            EXPECT_EQ(his.lines.size(), typed.lines.size());

            no = mine.no;
            if (no == 0) continue;  // deleted: the next case stores the document anew
            EstimateDraft fresh = load(b);
            c.second(fresh, QStringLiteral("나"));
            ASSERT_TRUE(save(b, fresh).ok);
            no = fresh.no;
            // The draft follows its own save: a further save of it is no false refusal.
            loadedHeader = fresh.header;
            update(fresh, QStringLiteral("다"));
            if (no != 0) ASSERT_TRUE(save(b, fresh).ok);
            no = fresh.no;
        }
    }
}

// Both users save the same document at the same moment, one its header and the other its lines,
// many times over: one of the two wins each round, the other is told so, and one document stands,
// all of the winner's save and nothing of the loser's.
TEST_F(EstimateEditServerTest, TwoSavesOfOneDocumentAtOnceLeaveOneDocument) {
    for (const DocKind k : {DocKind::Estimate, DocKind::Order}) {
        storeOne(k);
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            EstimateDraft mine = load(a), his = load(b);
            const QString before = state();
            const QString ours = QStringLiteral("가%1").arg(round),
                          theirs = QStringLiteral("나%1").arg(round);
            (round % 2 ? replace : update)(mine, ours);
            (round % 2 ? update : replace)(his, theirs);
            const estimates::EstimateHeader opened = loadedHeader;
            auto first = std::async(std::launch::async,
                                    [&] { return EstimateStore(&a, kind).save(mine, opened); });
            auto second = std::async(std::launch::async,
                                     [&] { return EstimateStore(&b, kind).save(his, opened); });
            const estimates::SaveResult ra = first.get(), rb = second.get();
            ASSERT_NE(ra.ok, rb.ok) << ra.message.toStdString() << rb.message.toStdString();
            EXPECT_TRUE((ra.ok ? rb : ra).stale);
            const QString after = state();
            EXPECT_EQ(after.count(u','), 0) << after.toStdString();  // one document
            const QString winner = ra.ok ? ours : theirs, loser = ra.ok ? theirs : ours;
            EXPECT_TRUE(after.contains(winner)) << after.toStdString();
            EXPECT_FALSE(after.contains(loser)) << after.toStdString();
            EXPECT_NE(after, before);
            no = (ra.ok ? mine : his).no;
        }
    }
}

}  // namespace
