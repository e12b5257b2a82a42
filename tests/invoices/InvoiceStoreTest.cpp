// The save of paper tax and exempt invoices on a real data file: the columns a new invoice and an
// edit write, the cuts to the column widths, the month's number, the deal marks, and failures
// that leave nothing written.

#include <gtest/gtest.h>

#include "common/data/dbmdl.h"
#include "invoices/InvoiceStore.h"
#include "platform/db/Rows.h"
#include "support/TestData.h"

namespace {

using invoices::InvoiceDraft;
using invoices::InvoiceKind;
using invoices::InvoiceLineDraft;
using invoices::InvoiceStore;
using money::Decimal3;
using money::Won;

// The supply and VAT are taken as given, not worked out from su and dan, so a test can store
// amounts that differ from the product. The day is always 03/05 and the size A4; the remark stays
// empty unless a test sets it.
InvoiceLineDraft storedLine(const QString& product, double su, double dan, qint64 supply,
                            qint64 vat) {
    InvoiceLineDraft l;
    l.wol = QStringLiteral("03");
    l.il = QStringLiteral("05");
    l.product = product;
    l.gukuk = QStringLiteral("A4");
    l.su = Decimal3::fromDouble(su);
    l.dan = Decimal3::fromDouble(dan);
    l.supply = Won(supply);
    l.vat = Won(vat);
    return l;
}

class InvoiceStoreTest : public testsupport::DataTest {
  protected:
    // Adds two unmarked deals to the base data. A fatal failure inside the base SetUp returns only
    // from that function, so it has to be checked here before the database is used.
    void SetUp() override {
        DataTest::SetUp();
        if (HasFatalFailure()) return;
        exec(
            {"insert into maechul_sum (cs_date, cs_gbcode_first, cs_salesum, cs_tax) values "
             "('2024-03-05', 'A', 11000, 'N')",
             "insert into maechul_sum (cs_date, cs_gbcode_first, cs_salesum, cs_tax) values "
             "('2024-03-06', 'A', 5000, 'N')"});
        // The database hands out the deal numbers, so they are read back instead of assumed. They
        // are in ascending order, the same order in which the tests later list cs_tax.
        deals = rows("select cs_no from maechul_sum order by cs_no");
    }
    // Gives one string for each row with the columns joined by a bar, which is why the expected
    // values look like 2403|0001.
    QStringList rows(const char* sql) {
        return testsupport::allRows(dm->Sale_Database1, QString::fromUtf8(sql));
    }
    // A complete draft that saves as it stands; each test changes only what it is about. Several
    // values are awkward on purpose: half-won totals, an empty line in the middle, and a deal
    // listed twice.
    InvoiceDraft taxDraft() {
        InvoiceDraft d;
        d.date = QStringLiteral("2024-03-05");
        d.bun1 = QStringLiteral("2403");
        d.bun2 = QStringLiteral("0001");
        d.yc = QStringLiteral("c");
        d.saup = QStringLiteral("123-45-67890");
        d.name = QStringLiteral("가나상사");
        d.captain = QStringLiteral("홍길동");
        d.add1 = QStringLiteral("서울시 중구");
        d.add2 = QStringLiteral("1층");
        d.uptae = QStringLiteral("도매");
        d.jongmok = QStringLiteral("문구");
        d.bigo = QStringLiteral("메모");
        // Both totals end in a half and are stored as 10000 and 1000. The stored sum is 11000, the
        // sum of the rounded parts; rounding 10000.5 + 1000.5 would have given 11001.
        d.supply = 10000.5;
        d.vat = 1000.5;
        d.uncollect = 11000;
        // The middle line is wholly empty, while the last has a product and a quantity but no
        // amounts. Only the first kind is dropped on saving.
        d.lines = {storedLine(QStringLiteral("볼펜"), 2, 5000.25, 10001, 1000), InvoiceLineDraft{},
                   storedLine(QStringLiteral("연필"), 1, 0, 0, 0)};
        // The deals are out of order and the second appears twice; the save must still succeed and
        // mark both.
        d.deals = {deals[1].toInt(), deals[0].toInt(), deals[1].toInt()};
        return d;
    }
    QStringList deals;
};

TEST_F(InvoiceStoreTest, ANewTaxInvoiceWritesHeaderLinesCounterAndMarksInOneSave) {
    const invoices::SaveResult r = InvoiceStore(*dm).save(taxDraft());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.message, QString());
    EXPECT_EQ(r.bun2, "0001");
    EXPECT_EQ(
        rows("select te_no, te_date, te_bun1, te_bun2, te_yc, te_gubun, te_salegum, "
             "te_salevat, te_salesum, te_saup, te_name, te_captain, te_add1, te_add2, "
             "te_uptae, te_jongmok, te_return, te_bigo, te_money, te_moneycheck, te_bill, "
             "te_uncollect, te_method from tex"),
        QStringList{QStringLiteral("%1|2024-03-05|2403|0001|c|매출|10000|1000|11000|"
                                   "123-45-67890|가나상사|홍길동|서울시 중구|1층|도매|문구|OK|"
                                   "메모|0|0|0|11000|P")
                        .arg(r.key)});
    // The empty second line is skipped; the third is stored as the second row.
    EXPECT_EQ(rows("select de_date, de_product, de_gukuk, de_su, de_dan, de_salegum, de_salevat, "
                   "de_salesum, de_wol, de_il, de_bigo from texdetail order by de_no"),
              (QStringList{"2024-03-05|볼펜|A4|2|5000.25|10001|1000|11001|03|05|",
                           "2024-03-05|연필|A4|1|0|0|0|0|03|05|"}));
    // Ties both rows to the key the save returned, which the listing above does not show.
    EXPECT_EQ(scalar("select count(*) from texdetail where de_dno = " + QString::number(r.key)),
              "2");
    // Saving the first invoice of the month leaves exactly one counter row, holding the number
    // just used.
    EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count"), QStringList{"2403|0001"});
    EXPECT_EQ(rows("select cs_tax from maechul_sum order by cs_no"), (QStringList{"Y", "Y"}));
}

// The widths count bytes in a code page where a Hangul syllable takes two. The name column holds
// 40 bytes, so 25 syllables are cut to 20. A cut that would split a syllable drops all of it.
TEST_F(InvoiceStoreTest, TextsAreCutToTheirColumnsWholeOnInsertAndOnEdit) {
    InvoiceDraft d = taxDraft();
    const QString hangul25 = QString(25, QChar(u'가'));  // 50 bytes
    d.name = hangul25;
    d.captain =
        QStringLiteral("a") + QString(15, QChar(u'나'));  // 31 bytes: the last syllable goes whole
    d.add1 = QString(71, QChar(u'x'));
    d.jongmok = QString(41, QChar(u'y'));
    d.bigo = QString(101, QChar(u'메'));
    d.lines = {storedLine(QString(21, QChar(u'품')), 1, 1, 1, 0)};
    d.lines[0].gukuk = QString(16, QChar(u'규'));
    d.lines[0].bigo = QString(11, QChar(u'비'));
    // The representative's name is 1 + 15 x 2 = 31 bytes against a width of 30. Dropping one byte
    // would leave half a syllable, so 14 syllables remain, 29 bytes in all.
    const QStringList expectedHeader{QString(20, QChar(u'가')) + u'|' + QStringLiteral("a") +
                                     QString(14, QChar(u'나')) + u'|' + QString(70, QChar(u'x')) +
                                     u'|' + QString(40, QChar(u'y')) + u'|' +
                                     QString(100, QChar(u'메'))};
    // The line's columns are 40, 30 and 20 bytes wide, and each text is one syllable too long.
    const QStringList expectedLine{QString(20, QChar(u'품')) + u'|' + QString(15, QChar(u'규')) +
                                   u'|' + QString(10, QChar(u'비'))};
    const invoices::SaveResult r = InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(rows("select te_name, te_captain, te_add1, te_jongmok, te_bigo from tex"),
              expectedHeader);
    EXPECT_EQ(rows("select de_product, de_gukuk, de_bigo from texdetail"), expectedLine);

    // An edit needs both the key and the stamp of the last save; without a matching stamp the
    // store refuses it.
    d.editNo = r.key;
    d.stamp = r.stamp;
    // The name grows to 26 syllables, so the update has to cut it as well. The header expected
    // afterwards is the same as after the insert.
    d.name = hangul25 + QStringLiteral("다");
    const invoices::SaveResult e = InvoiceStore(*dm).save(d);
    ASSERT_TRUE(e.ok) << e.message.toStdString();
    EXPECT_EQ(rows("select te_name, te_captain, te_add1, te_jongmok, te_bigo from tex"),
              expectedHeader);
    EXPECT_EQ(rows("select de_product, de_gukuk, de_bigo from texdetail"), expectedLine);
}

TEST_F(InvoiceStoreTest, AnEditReplacesItsLinesAndKeepsNumberKindAndCounter) {
    const invoices::SaveResult r = InvoiceStore(*dm).save(taxDraft());
    ASSERT_TRUE(r.ok);
    // Clears the marks set by the first save, so that any mark seen at the end would have to come
    // from the edit.
    exec({"update maechul_sum set cs_tax = 'N'"});
    InvoiceDraft d = taxDraft();
    d.editNo = r.key;
    d.stamp = r.stamp;
    d.date = QStringLiteral("2024-04-02");  // another month: the number stays
    // A different book and number and the purchase flag are put into the draft to show that an
    // edit ignores them: the row keeps 2403, 0001 and its sales kind.
    d.bun1 = QStringLiteral("9999");
    d.bun2 = QStringLiteral("9999");
    d.purchase = true;
    // An empty text in this column is stored as null, which the query below turns into a visible
    // word.
    d.yc.clear();
    d.supply = 300;
    d.vat = 30;
    // One line replaces the two stored before. Its total is 300 + 30 = 330, and the old rows must
    // be gone rather than left beside it.
    d.lines = {storedLine(QStringLiteral("지우개"), 3, 100, 300, 30)};
    d.deals.clear();
    const invoices::SaveResult e = InvoiceStore(*dm).save(d);
    ASSERT_TRUE(e.ok) << e.message.toStdString();
    EXPECT_EQ(e.key, r.key);
    EXPECT_EQ(rows("select te_date, te_bun1, te_bun2, te_gubun, coalesce(te_yc, 'null'), "
                   "te_salegum, te_salevat, te_salesum, te_return, te_method from tex"),
              QStringList{"2024-04-02|2403|0001|매출|null|300|30|330|OK|P"});
    EXPECT_EQ(rows("select de_product, de_salesum from texdetail"), QStringList{"지우개|330"});
    EXPECT_EQ(rows("select sc_bun1, sc_bun2 from serial_count"), QStringList{"2403|0001"});
    // The edit covers no deals, so it leaves the marks as they were reset.
    EXPECT_EQ(rows("select cs_tax from maechul_sum order by cs_no"), (QStringList{"N", "N"}));
}

// Both kinds draw from the one counter row of the month, although they are stored in separate
// tables. A tax invoice takes 0001, an exempt one 0002, and the next tax invoice 0003.
TEST_F(InvoiceStoreTest, TaxAndExemptInvoicesShareTheMonthsNumbers) {
    InvoiceStore store(*dm);
    InvoiceDraft t = taxDraft();
    t.deals.clear();
    ASSERT_TRUE(store.save(t).ok);
    InvoiceDraft e = taxDraft();
    e.kind = InvoiceKind::Exempt;
    // This is the next free number, so the exempt invoice gets the one it asks for.
    e.bun2 = QStringLiteral("0002");
    e.deals.clear();
    const invoices::SaveResult r = store.save(e);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.bun2, "0002");
    // A form that still shows 0002 gets the next free number and is told so.
    InvoiceDraft late = taxDraft();
    late.bun2 = QStringLiteral("0002");
    late.deals.clear();
    const invoices::SaveResult l = store.save(late);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.bun2, "0003");
    // A changed number is not a failure: ok stays true, and the message tells the user which
    // number was used instead.
    EXPECT_TRUE(l.numberChanged);
    EXPECT_EQ(l.message, QStringLiteral("일련번호 2403-0002는 다른 계산서가 먼저 사용하여 "
                                        "2403-0003으로 저장하였습니다."));
    EXPECT_EQ(rows("select te_bun2 from tex order by te_no"), (QStringList{"0001", "0003"}));
    EXPECT_EQ(rows("select bi_bun2 from bil"), QStringList{"0002"});
    EXPECT_EQ(rows("select sc_bun2 from serial_count"), QStringList{"0003"});
}

// Two halves are needed to pin the rule down. 1234.5 goes down to 1234, where rounding half up
// would give 1235; 1235.5 goes up to 1236, where cutting off the fraction would give 1235.
TEST_F(InvoiceStoreTest, AnExemptTotalRoundsHalfToEvenOnInsertAndOnEdit) {
    InvoiceDraft d = taxDraft();
    d.kind = InvoiceKind::Exempt;
    d.supply = 1234.5;
    d.vat = 99;  // an exempt invoice has no VAT
    d.lines = {storedLine(QStringLiteral("쌀"), 1, 1234, 1234, 0)};
    const invoices::SaveResult r = InvoiceStore(*dm).save(d);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(rows("select bi_salesum, bi_gubun, bi_method from bil"), QStringList{"1234|매출|P"});
    // The line row carries the header's key in bd_dno, as de_dno does for tax invoices.
    EXPECT_EQ(rows("select bd_product, bd_salesum, bd_dno from bildetail"),
              QStringList{QStringLiteral("쌀|1234|%1").arg(r.key)});
    d.editNo = r.key;
    d.stamp = r.stamp;
    d.supply = 1235.5;
    ASSERT_TRUE(InvoiceStore(*dm).save(d).ok);
    EXPECT_EQ(rows("select bi_salesum from bil"), QStringList{"1236"});
    EXPECT_EQ(scalar("select count(*) from tex"), "0");
}

// Each case spoils one thing in a good draft. The save must then fail with a reason the user can
// read and leave no header, line or deal mark behind.
TEST_F(InvoiceStoreTest, RefusedSavesWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(InvoiceDraft&)> change;
        // A piece of the expected message, looked for anywhere after the common first line.
        QString why;
    };
    // The cases share one data file, so their order matters. The last one puts a used-up counter
    // into the database, and a new invoice for the same month placed after it would be refused for
    // that reason instead of its own.
    const Case cases[] = {
        {"an empty date", [](InvoiceDraft& d) { d.date.clear(); }, "작성일자가 올바르지 않습니다."},
        {"no such day", [](InvoiceDraft& d) { d.date = QStringLiteral("2024-02-30"); },
         "작성일자가 올바르지 않습니다."},
        {"a text the code page cannot hold",
         [](InvoiceDraft& d) { d.lines[0].product = QStringLiteral("볼펜€"); }, "€"},
        {"an amount beyond 2^53", [](InvoiceDraft& d) { d.supply = 1e17; }, "금액이 너무 큽니다."},
        {"an edited invoice that is gone",
         [](InvoiceDraft& d) {
             // No invoice 999 exists. With a stamp the user is told that someone else changed or
             // deleted it; the next case leaves the stamp empty and is refused too.
             d.editNo = 999;
             d.stamp = QStringLiteral("1/0:0");
         },
         "다른 사용자가 이 세금계산서를 수정하였거나 삭제하였습니다. 다시 불러오십시오."},
        {"an edited invoice never loaded", [](InvoiceDraft& d) { d.editNo = 999; },
         "다른 사용자가 이 세금계산서를 수정하였거나 삭제하였습니다."},
        {"a month with no number left",
         [this](InvoiceDraft&) { exec({"insert into serial_count values ('2403', '9999')"}); },
         "2403권의 일련번호 0001~9999를 모두 사용하여"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh draft each time keeps one case's change out of the next.
        InvoiceDraft d = taxDraft();
        c.change(d);
        const invoices::SaveResult r = InvoiceStore(*dm).save(d);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("세금계산서를 저장하지 못했습니다.\n")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(c.why)) << r.message.toStdString();
        EXPECT_EQ(scalar("select count(*) from tex"), "0");
        EXPECT_EQ(scalar("select count(*) from texdetail"), "0");
        // The deals must stay unmarked, or they would count as invoiced with no invoice stored.
        EXPECT_EQ(rows("select cs_tax from maechul_sum order by cs_no"), (QStringList{"N", "N"}));
    }
    InvoiceDraft e = taxDraft();
    e.kind = InvoiceKind::Exempt;
    e.date.clear();
    // The exempt wording is also the tail of the tax wording, so only a check at the start of the
    // message can tell them apart.
    EXPECT_TRUE(InvoiceStore(*dm).save(e).message.startsWith(QStringLiteral("계산서를 저장하지")));
}

// A second connection changes the counter row and keeps its transaction open, so the save cannot
// update that row. The save must give up and take back everything it had already written.
TEST_F(InvoiceStoreTest, ACounterHeldByAnotherUserTooLongRollsBackTheMarksToo) {
    exec({"insert into serial_count values ('2403', '0004')"});
    // The holder needs a connection of its own to the same data file, so that it conflicts with
    // the save as another user would.
    Tdbmdl_f other;
    other.connectMain(dataFile());
    db::Transaction holder;
    holder.defaultDatabase = other.Sale_Database1;
    holder.params = db::Transaction::writeParams(0);
    holder.startTransaction();
    db::exec(holder, QStringLiteral("update serial_count set sc_bun2 = '0005'"));
    dm->Work_Transaction1->params = db::Transaction::writeParams(0);
    // A transaction still running was begun before the new params were set, so it is ended here
    // and the save does not run inside it.
    if (dm->Work_Transaction1->inTransaction()) dm->Work_Transaction1->commit();
    // Few attempts with a tiny pause keep the test short, since the row stays held for the whole
    // save.
    dm->retryAttempts = 2;
    dm->retryPauseMs = 1;
    const invoices::SaveResult r = InvoiceStore(*dm).save(taxDraft());
    // The holder lets go before the checks. Its 0005 is thrown away, so the 0004 expected below
    // shows that the save did not move the counter either.
    holder.rollback();
    other.disconnectAll();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("세금계산서를 저장하지 못했습니다.\n")));
    EXPECT_FALSE(r.details.isEmpty());
    EXPECT_EQ(scalar("select count(*) from tex"), "0");
    EXPECT_EQ(rows("select cs_tax from maechul_sum order by cs_no"), (QStringList{"N", "N"}));
    EXPECT_EQ(rows("select sc_bun2 from serial_count"), QStringList{"0004"});
}

// Stores and reloads one invoice of each kind. The totals are whole won here, so rounding cannot
// make the loaded draft differ from the saved one.
TEST_F(InvoiceStoreTest, AStoredInvoiceLoadsAsTheDraftOfItsEdit) {
    for (InvoiceKind kind : {InvoiceKind::Tax, InvoiceKind::Exempt}) {
        InvoiceDraft d = taxDraft();
        d.kind = kind;
        d.supply = 10001;
        d.vat = kind == InvoiceKind::Tax ? 1000 : 0;
        d.lines[0].vat = kind == InvoiceKind::Tax ? Won(1000) : Won();
        // Only the exempt invoice is a purchase, so both values of the flag make the round trip.
        d.purchase = kind == InvoiceKind::Exempt;
        const invoices::SaveResult r = InvoiceStore(*dm).save(d);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const std::optional<InvoiceDraft> l = InvoiceStore(*dm).load(kind, r.key);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->editNo, r.key);
        // Compared with the number the save returned, not the draft's. Both rounds ask for 0001,
        // but the kinds share the counter, so the second is given another number.
        EXPECT_EQ(l->bun1 + l->bun2, r.bun1 + r.bun2);
        EXPECT_EQ(l->purchase, d.purchase);
        EXPECT_EQ(l->date + l->yc + l->saup + l->name + l->captain + l->add1 + l->add2 + l->uptae +
                      l->jongmok + l->bigo,
                  d.date + d.yc + d.saup + d.name + d.captain + d.add1 + d.add2 + d.uptae +
                      d.jongmok + d.bigo);
        EXPECT_EQ(l->supply, 10001);
        EXPECT_EQ(l->vat, d.vat);
        EXPECT_EQ(l->uncollect, 11000);
        // Three lines were saved, but the empty one was not stored, so the pencil line comes back
        // at index 1.
        ASSERT_EQ(l->lines.size(), 2);
        EXPECT_EQ(l->lines[0].product, QStringLiteral("볼펜"));
        EXPECT_EQ(l->lines[0].dan, Decimal3::fromDouble(5000.25));
        EXPECT_EQ(l->lines[0].supply, Won(10001));
        EXPECT_EQ(l->lines[0].vat, d.lines[0].vat);
        EXPECT_EQ(l->lines[1].product, QStringLiteral("연필"));
        // A key with no row gives an empty optional rather than a blank draft.
        EXPECT_FALSE(InvoiceStore(*dm).load(kind, r.key + 100).has_value());
    }
}

// Covers far more deals than a form usually would, with gaps between them. Marking a whole range
// of numbers, or only the first part of a long list, would show up here.
TEST_F(InvoiceStoreTest, EveryCoveredDealIsMarkedAndNoOther) {
    QStringList inserts;
    for (int i = 0; i < 120; ++i)
        inserts << QStringLiteral(
            "insert into maechul_sum (cs_date, cs_gbcode_first, cs_tax) "
            "values ('2024-03-07', 'A', 'N')");
    exec(inserts);
    // Includes the two deals from SetUp, which makes 122. Taking indexes 0, 2, up to 120 gives 61.
    const QStringList all = rows("select cs_no from maechul_sum order by cs_no");
    InvoiceDraft d = taxDraft();
    d.deals.clear();
    for (int i = 0; i < all.size(); i += 2) d.deals << all[i].toInt();  // 61 deals, every other one
    ASSERT_TRUE(InvoiceStore(*dm).save(d).ok);
    EXPECT_EQ(scalar("select count(*) from maechul_sum where cs_tax = 'Y'"), "61");
    QStringList marked;
    for (int i = 0; i < all.size(); i += 2) marked << all[i];
    // The count alone could hide a wrong deal marked in place of a right one, so the numbers
    // themselves are compared.
    EXPECT_EQ(rows("select cs_no from maechul_sum where cs_tax = 'Y' order by cs_no"), marked);
}

}  // namespace
