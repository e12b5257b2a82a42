// Two users who opened the same paper invoice, tax or exempt, through the server: whoever saves
// second saves an invoice that is no longer as he loaded it. He is told so, nothing of his is
// written, the first user's save stands whole, and what he typed stays in his draft.

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "TwoUsers.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"

namespace {

using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoiceStore;

class InvoiceEditServerTest : public TwoUsersOnServer {
  protected:
    // The invoice of the kind both users open.
    void storeOne(InvoiceKind k) {
        kind = k;
        InvoiceDraft d;
        d.kind = kind;
        d.date = QStringLiteral("2024-06-03");
        d.bun1 = QStringLiteral("2406");
        d.bun2 = QStringLiteral("0001");
        d.name = QStringLiteral("가나상사");
        d.supply = 1000;
        d.vat = tax() ? 100 : 0;
        d.lines << line(QStringLiteral("볼펜"), 1000);
        const invoices::SaveResult r = InvoiceStore(a).save(d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        key = r.key;
    }

    bool tax() const { return kind == InvoiceKind::Tax; }
    QString header() const { return tax() ? QStringLiteral("tex") : QStringLiteral("bil"); }
    QString p() const { return tax() ? QStringLiteral("te_") : QStringLiteral("bi_"); }
    QString stale() const {
        return QStringLiteral("다른 사용자가 이 %1 수정하였거나 삭제하였습니다. 다시 불러오십시오.")
            .arg(tax() ? QStringLiteral("세금계산서를") : QStringLiteral("계산서를"));
    }

    static invoices::InvoiceLineDraft line(const QString& product, qint64 supply) {
        invoices::InvoiceLineDraft l;
        l.product = product;
        l.su = money::Decimal3::fromDouble(1);
        l.dan = money::Decimal3::fromDouble(double(supply));
        l.supply = money::Won(supply);
        return l;
    }
    InvoiceDraft load(Tdbmdl_f& dm) {
        std::optional<InvoiceDraft> d = InvoiceStore(dm).load(kind, key);
        EXPECT_TRUE(d);
        return d.value_or(InvoiceDraft{});
    }
    // What the file holds of the invoices: their headers (name, memo, amount) and their lines.
    QString state() {
        const QString lines = tax() ? QStringLiteral("texdetail") : QStringLiteral("bildetail");
        const QString lp = tax() ? QStringLiteral("de_") : QStringLiteral("bd_");
        return db::scalar<QString>(
                   *a.List_Transaction1,
                   QStringLiteral(
                       "select (select list(trim(%2name) || ':' || trim(coalesce(%2bigo, "
                       "'')) || ':' || cast(%2salesum as bigint), ',') from %1) || "
                       "'/' || (select list(trim(%4product), ',') from %3) from "
                       "rdb$database")
                       .arg(header(), p(), lines, lp))
            .value_or(QString());
    }

    // The edits a user makes to the invoice he loaded.
    static void newName(InvoiceDraft& d) { d.name = QStringLiteral("다라상사"); }
    static void newMemo(InvoiceDraft& d) { d.bigo = QStringLiteral("메모"); }
    static void newLine(InvoiceDraft& d) {
        d.lines << line(QStringLiteral("연필"), 500);
        d.supply = 1500;
    }

    InvoiceKind kind = InvoiceKind::Tax;
    int key = 0;
};

const InvoiceKind kKinds[] = {InvoiceKind::Tax, InvoiceKind::Exempt};

// User b loaded the invoice before user a changed it (its name, its memo, its lines) or deleted
// it; b's save, whatever he changed, is refused and writes nothing. Loaded again, it goes through.
TEST_F(InvoiceEditServerTest, TheSecondSaveOfAnInvoiceChangedMeanwhileIsRefused) {
    struct Case {
        const char* name;
        std::function<void(InvoiceDraft&)> first;   // a's edit; empty: a deletes the invoice
        std::function<void(InvoiceDraft&)> second;  // b's edit
    };
    const Case cases[] = {
        {"name after name", newName, newName}, {"memo after name", newName, newMemo},
        {"name after line", newLine, newName}, {"line after memo", newMemo, newLine},
        {"name after delete", {}, newName},
    };
    for (const InvoiceKind k : kKinds)
        for (const Case& c : cases) {
            if (&c == cases) storeOne(k);
            SCOPED_TRACE(tax() ? "tax" : "exempt");
            SCOPED_TRACE(c.name);
            InvoiceDraft mine = load(a), his = load(b);
            if (c.first) {
                c.first(mine);
                mine.name += QStringLiteral("1");
                ASSERT_TRUE(InvoiceStore(a).save(mine).ok);
            } else {
                a.write([&] {
                    db::exec(*a.Work_Transaction1,
                             QStringLiteral("delete from %1 where %2no = :no").arg(header(), p()),
                             {{QStringLiteral("no"), key}});
                });
            }
            const QString before = state();

            c.second(his);
            const InvoiceDraft typed = his;
            const invoices::SaveResult r = InvoiceStore(b).save(his);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.stale);
            EXPECT_TRUE(r.message.contains(stale())) << r.message.toStdString();
            EXPECT_EQ(state(), before);
            EXPECT_EQ(his.name, typed.name);
            EXPECT_EQ(his.lines.size(), typed.lines.size());

            if (!c.first) {
                EXPECT_EQ(
                    db::scalar<qint64>(*a.List_Transaction1,
                                       QStringLiteral("select count(*) from %1").arg(header()))
                        .value_or(-1),
                    0);
                continue;
            }
            InvoiceDraft fresh = load(b);
            c.second(fresh);
            const invoices::SaveResult again = InvoiceStore(b).save(fresh);
            ASSERT_TRUE(again.ok) << again.message.toStdString();
            // A further save from the same draft follows its own save.
            fresh.stamp = again.stamp;
            fresh.bigo = QStringLiteral("또");
            ASSERT_TRUE(InvoiceStore(b).save(fresh).ok);
        }
}

// Both users save their edit of the same invoice at the same moment, many times over: one of the
// two wins each round and the other is told so; the invoice is never doubled, never a mix.
TEST_F(InvoiceEditServerTest, TwoSavesOfOneInvoiceAtOnceLeaveOneOfThem) {
    for (int round = 0; round < 24; ++round) {
        if (round % 12 == 0) storeOne(kKinds[round / 12]);
        SCOPED_TRACE(round);
        InvoiceDraft mine = load(a), his = load(b);
        mine.name = QStringLiteral("가%1").arg(round);
        mine.lines = {line(QStringLiteral("가%1").arg(round), 1000)};
        his.name = QStringLiteral("나%1").arg(round);
        his.lines = {line(QStringLiteral("나%1").arg(round), 1000),
                     line(QStringLiteral("나%1").arg(round), 0)};
        auto first = std::async(std::launch::async, [&] { return InvoiceStore(a).save(mine); });
        auto second = std::async(std::launch::async, [&] { return InvoiceStore(b).save(his); });
        const invoices::SaveResult ra = first.get(), rb = second.get();
        ASSERT_NE(ra.ok, rb.ok) << ra.message.toStdString() << rb.message.toStdString();
        EXPECT_TRUE((ra.ok ? rb : ra).stale) << (ra.ok ? rb : ra).message.toStdString();
        const QString winner = ra.ok ? mine.name : his.name;
        const QString lines = ra.ok ? winner : winner + u',' + winner;
        EXPECT_EQ(state(),
                  winner + (tax() ? QStringLiteral("::1100/") : QStringLiteral("::1000/")) + lines);
    }
}

}  // namespace
