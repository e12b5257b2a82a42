#pragma once
// A deal fixture whose program reaches its own server through a CommitRelay, so that a test can
// lose a commit's reply, drop the link before the commit, or refuse the program's attaching
// again. The relay reads the operations on the wire, so the server runs unencrypted.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStringList>
#include <memory>

#include "CommitRelay.h"
#include "DealOnOwnServer.h"
#include "books/CashEntry.h"
#include "common/deal/DealContracts.h"
#include "common/lookup/GoodsLineTarget.h"
#include "deals/Deal.h"
#include "deals/DealFixture.h"
#include "estimates/EstimateDraft.h"

class RelayedDealTest : public DealOnOwnServer {
  protected:
    using Cut = CommitRelay::Cut;

    RelayedDealTest() { wireCrypt = QStringLiteral("Disabled"); }
    void SetUp() override {
        DealOnOwnServer::SetUp();
        if (HasFatalFailure()) return;
        // The write transaction sign-in started is committed empty by the first action: done
        // here, so that the next commit on the wire is the save's own.
        ASSERT_NO_THROW(dm->write([] {}));
        stockBefore = stock();
    }
    void TearDown() override {
        if (dm) dm->disconnectAll();
        relay.reset();
        DealOnOwnServer::TearDown();
    }
    int portToConnect() override {
        relay = std::make_unique<CommitRelay>(ownServer->port());
        return relay->listening() ? relay->port() : 0;
    }

    // A goods line of 볼펜 (a registered product) at 1,000 stored in the form's grid.
    void addLine(TDeal_f& f, int quantity) {
        GoodsLinePick p;
        p.pr_no = p1;
        p.code = QStringLiteral("P1");
        p.pummyung = QStringLiteral("볼펜");
        p.vatIndex = 1;
        p.quantity = dealtest::dec(quantity);
        p.price = dealtest::dec(1000);
        f.applyGoodsLine(p);
        f.ac_sav_mae->click();
    }
    // A new sale in the deal form: 3 of 볼펜 at 1,000, not saved yet.
    std::unique_ptr<TDeal_f> sale() {
        deal::setRequest(dealtest::request("button", "A", c1));
        auto f = std::make_unique<TDeal_f>();
        addLine(*f, 3);
        return f;
    }

    // A new estimate of 2 볼펜 at 1,000 to 가나상사, not saved yet.
    static estimates::EstimateDraft estimateDraft() {
        estimates::EstimateDraft d;
        d.header.date = QStringLiteral("2024-03-05");
        d.header.susin = QStringLiteral("가나상사");
        d.header.reference = QStringLiteral("처음");
        estimates::EstimateLine l;
        l.pummyung = QStringLiteral("볼펜");
        l.su = dealtest::dec(2);
        l.dan = dealtest::dec(1000);
        l.vatKind = QStringLiteral("E");
        l.computeAmounts();
        d.lines = {l};
        return d;
    }

    // What the file holds: deals, their lines, the product's stock.
    QString deals() {
        return scalar(QStringLiteral("select count(*) from maechul_sum")) + u'/' +
               scalar(QStringLiteral("select count(*) from maechul"));
    }
    double stock() {
        return scalar(QStringLiteral("select pr_nowsu from product where pr_no = %1").arg(p1))
            .toDouble();
    }

    // Every message the clerk was told since the last call, one a line.
    QString told() {
        QStringList t;
        for (const auto& m : recorder.messages) t << m.text;
        recorder.messages.clear();
        return t.join(u'\n');
    }

    // Another clerk's computer, attached to the server directly.
    std::unique_ptr<Tdbmdl_f> otherClerk() {
        auto other = std::make_unique<Tdbmdl_f>();
        other->connectMain(ownServer->location(dataFile()));
        return other;
    }

    // A cash-book item, and an expense of won on it from book b1.
    books::EntryLine cashLine(money::Won won) {
        if (count(QStringLiteral("select count(*) from acount where ac_code = 'T1'")) == 0)
            exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('T1', '소모품비', 0)"});
        books::EntryLine line;
        line.kind = books::LineKind::Item;
        line.acbono =
            scalar(QStringLiteral("select ac_no from acount where ac_code = 'T1'")).toInt();
        line.account = QStringLiteral("소모품비");
        line.won = won;
        return line;
    }
    books::WorkingBook cashBook() const {
        return {b1, QStringLiteral("B1"), QStringLiteral("현금"), QStringLiteral("현금")};
    }

    std::unique_ptr<CommitRelay> relay;
    double stockBefore = 0;
};
