// Writing estimates and purchase orders on a real data file: which rows a save leaves, under
// which number, with which line states, and that nothing else is touched.

#include <gtest/gtest.h>

#include <functional>

#include "EstimateFixture.h"
#include "estimates/EstimateStore.h"

namespace {

using estimates::DocKind;
using estimates::EstimateDraft;
using estimates::EstimateHeader;
using estimates::EstimateLine;
using estimates::EstimateStore;
using estimates::SaveResult;
using estimatetest::dec;
using estimatetest::EstimateTest;
using A = SaveResult::Action;

class EstimateStoreTest : public EstimateTest {
  protected:
    // A stored estimate of three lines, the first taken into a deal on 2024-05-10, as the form
    // opens it again; a second document beside it that no save may touch.
    EstimateDraft stored() {
        EstimateDraft other = draft(2);
        other.header.susin = QStringLiteral("다른문서");
        EXPECT_TRUE(EstimateStore(dm, DocKind::Estimate).save(other, {}).ok);
        EstimateDraft d = draft(3);
        EXPECT_TRUE(EstimateStore(dm, DocKind::Estimate).save(d, {}).ok);
        exec({QStringLiteral("update es_detail set ed_state = 'Y', ed_nab_date = '2024-05-10' "
                             "where ed_no = %1")
                  .arg(d.lines[0].edno),
              QStringLiteral("update estimate set es_state = 'M' where es_no = %1").arg(d.no)});
        return *EstimateStore(dm, DocKind::Estimate).load(d.no);
    }
    QStringList other() {
        return testsupport::allRows(
            dm->Sale_Database1,
            "select e.*, d.* from estimate e join es_detail d on d.ed_dno = e.es_no "
            "where e.es_susin = '다른문서' order by d.ed_no");
    }
    // The lines of header no: state and deal date, in order.
    QString states(int no) {
        return scalar(QStringLiteral("select list(trim(ed_state) || trim(coalesce(ed_nab_date, "
                                     "'')), ',') from (select ed_state, ed_nab_date from "
                                     "es_detail where ed_dno = %1 order by ed_no)")
                          .arg(no));
    }
};

// Each row of the save's decision table, from a stored document of three lines with the first
// one taken.
TEST_F(EstimateStoreTest, SaveFollowsTheDecisionTable) {
    struct Case {
        const char* name;
        std::function<void(EstimateDraft&)> edit;
        A action;
        const char* number;  // "kept", "new" or "none"
        const char* states;  // of the lines under the number the draft holds after the save
        const char* headerState;
    };
    const Case cases[] = {
        {"unchanged", [](EstimateDraft&) {}, A::Nothing, "kept", "Y2024-05-10,N,N", "M"},
        {"header only", [](EstimateDraft& d) { d.header.reference = QStringLiteral("영업팀"); },
         A::Update, "kept", "Y2024-05-10,N,N", "M"},
        {"all lines removed",
         [](EstimateDraft& d) {
             d.lines.clear();
             d.linesChanged = true;
         },
         A::Delete, "none", "", ""},
        {"line saved unchanged", [](EstimateDraft& d) { d.linesChanged = true; }, A::Replace, "new",
         "Y2024-05-10,N,N", "M"},
        {"taken line removed",
         [](EstimateDraft& d) {
             d.lines.erase(d.lines.begin());
             d.linesChanged = true;
         },
         A::Replace, "new", "N,N", "N"},
        {"line added, lines reordered",
         [this](EstimateDraft& d) {
             std::swap(d.lines[0], d.lines[2]);
             d.lines.push_back(line(QStringLiteral("연필"), 1, 300));
             d.linesChanged = true;
         },
         A::Replace, "new", "N,N,Y2024-05-10,N", "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec({"delete from estimate", "delete from es_detail"});
        EstimateDraft d = stored();
        const int old = d.no;
        const EstimateHeader opened = d.header;
        const QStringList before = other();
        c.edit(d);
        const EstimateDraft edited = d;
        const SaveResult r = EstimateStore(dm, DocKind::Estimate).save(d, opened);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(other(), before);
        const QString number = QString::fromLatin1(c.number);
        if (number == u"kept") EXPECT_EQ(d.no, old);
        if (number == u"new") EXPECT_GT(d.no, old);
        if (number == u"none") EXPECT_EQ(d.no, 0);
        // The old number is gone whenever the document was written anew or deleted, lines
        // included.
        EXPECT_EQ(count(QStringLiteral("select count(*) from estimate where es_no = %1").arg(old)),
                  number == u"kept" ? 1 : 0);
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from es_detail where ed_dno = %1").arg(old)),
            number == u"kept" ? 3 : 0);
        EXPECT_EQ(count("select count(*) from estimate"), number == u"none" ? 1 : 2);
        if (number == u"none") continue;
        EXPECT_EQ(states(d.no), QString::fromLatin1(c.states));
        EXPECT_EQ(
            scalar(QStringLiteral("select es_state from estimate where es_no = %1").arg(d.no)),
            QString::fromLatin1(c.headerState));
        // The total and the lines are those of the form, in its order, under the number.
        qint64 total = 0;
        for (const EstimateLine& l : edited.lines) total += l.sum.value();
        EXPECT_EQ(count(QStringLiteral("select es_gum from estimate where es_no = %1").arg(d.no)),
                  total);
        QStringList names;
        for (const EstimateLine& l : edited.lines) names << l.pummyung;
        EXPECT_EQ(scalar(QStringLiteral("select list(ed_pummyung, ',') from (select ed_pummyung "
                                        "from es_detail where ed_dno = %1 order by ed_no)")
                             .arg(d.no)),
                  names.join(u','));
        EXPECT_FALSE(d.linesChanged);
        // The draft now stands for what was stored: saving it again writes nothing.
        const SaveResult again = EstimateStore(dm, DocKind::Estimate).save(d, d.header);
        EXPECT_EQ(again.action, A::Nothing);
    }
}

TEST_F(EstimateStoreTest, NewDocumentsAreInsertedOrNothing) {
    EstimateDraft empty = draft(0);
    const SaveResult none = EstimateStore(dm, DocKind::Estimate).save(empty, {});
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.action, A::Nothing);
    EXPECT_EQ(count("select count(*) from estimate"), 0);

    // A header imported with a greater number than the generator's next one: the new lines
    // still go under the number of the header just inserted.
    exec({"alter sequence ge_estimate restart with 500",
          "insert into estimate (es_date, es_susin) values ('2020-01-01', '옛문서')",
          "alter sequence ge_estimate restart with 10"});
    EstimateDraft d = draft(2);
    const SaveResult r = EstimateStore(dm, DocKind::Estimate).save(d, {});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.action, A::Insert);
    EXPECT_EQ(d.no, 11);
    EXPECT_EQ(count("select count(*) from es_detail where ed_dno = 11"), 2);
    EXPECT_EQ(count("select count(*) from es_detail where ed_dno = 501"), 0);
    EXPECT_EQ(
        testsupport::firstRow(
            dm->Sale_Database1,
            "select es_state, es_gum, es_kb_gubun, es_cu_no, es_cucode, es_da_no, "
            "es_dacode, es_enddate, es_condition, es_delivery from estimate where es_no = 11"),
        (QStringList{"N", "4400", "견적서", QString::number(c1), "C1", QString::number(d1), "D1",
                     "발행일로부터 30일", "현금", "2024-05-20"}));
    EXPECT_EQ(testsupport::allRows(dm->Sale_Database1,
                                   "select ed_date, ed_pr_no, ed_prcode, ed_su, ed_dan, "
                                   "ed_salegum, ed_salevat, ed_salesum, ed_vat, ed_state from "
                                   "es_detail order by ed_no"),
              (QStringList{QStringLiteral("2024-05-02|%1|P1|3|1100|3000|300|3300|I|N").arg(p1),
                           QStringLiteral("2024-05-02|%1|P2|2|500|1000|100|1100|O|N").arg(p2)}));
}

// A change of the date alone: the header and every line carry the new date, and the number,
// total and state stay.
TEST_F(EstimateStoreTest, DateChangeReachesTheLinesAndKeepsNumberTotalAndState) {
    EstimateDraft d = stored();
    const EstimateHeader opened = d.header;
    const int no = d.no;
    d.header.date = QStringLiteral("2024-06-01");
    ASSERT_TRUE(EstimateStore(dm, DocKind::Estimate).save(d, opened).ok);
    EXPECT_EQ(testsupport::firstRow(dm->Sale_Database1,
                                    QStringLiteral("select es_no, es_date, es_gum, es_state from "
                                                   "estimate where es_no = %1")
                                        .arg(no)),
              (QStringList{QString::number(no), "2024-06-01", "7700", "M"}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from es_detail where ed_dno = %1 and "
                                   "ed_date = '2024-06-01'")
                        .arg(no)),
              3);
}

// Each compared header value alone decides an update, and the update stores it; a purchase
// order compares neither kind, validity nor terms.
TEST_F(EstimateStoreTest, EachComparedValueAloneUpdatesTheHeader) {
    struct Case {
        const char* column;
        std::function<void(EstimateHeader&)> edit;
        const char* stored;
        bool estimateOnly;
    };
    const Case cases[] = {
        {"kb_gubun", [](EstimateHeader& h) { h.kbGubun = "청구서"; }, "청구서", true},
        {"date", [](EstimateHeader& h) { h.date = "2024-05-03"; }, "2024-05-03", false},
        {"delivery", [](EstimateHeader& h) { h.delivery = "2024-06-30"; }, "2024-06-30", false},
        {"cu_no", [](EstimateHeader& h) { h.cu_no = 0; }, "0", false},
        {"cucode", [](EstimateHeader& h) { h.cucode = "C9"; }, "C9", false},
        {"susin", [](EstimateHeader& h) { h.susin = "마바상회"; }, "마바상회", false},
        {"reference", [](EstimateHeader& h) { h.reference = "총무과"; }, "총무과", false},
        {"enddate", [](EstimateHeader& h) { h.enddate = "7일"; }, "7일", true},
        {"condition", [](EstimateHeader& h) { h.condition = "어음"; }, "어음", true},
        {"msg1", [](EstimateHeader& h) { h.msg[0] = "첫줄"; }, "첫줄", false},
        {"msg2", [](EstimateHeader& h) { h.msg[1] = "둘째"; }, "둘째", false},
        {"msg3", [](EstimateHeader& h) { h.msg[2] = "셋째"; }, "셋째", false},
        {"msg4", [](EstimateHeader& h) { h.msg[3] = "넷째"; }, "넷째", false},
        {"da_no", [](EstimateHeader& h) { h.da_no = 0; }, "0", false},
        {"dacode", [](EstimateHeader& h) { h.dacode = "D9"; }, "D9", false},
        {"damdang", [](EstimateHeader& h) { h.damdang = "이담당"; }, "이담당", false},
        {"handphon", [](EstimateHeader& h) { h.handphon = "010-9"; }, "010-9", false},
        {"mail", [](EstimateHeader& h) { h.mail = "lee@example.com"; }, "lee@example.com", false},
    };
    for (const DocKind kind : {DocKind::Estimate, DocKind::Order}) {
        const bool estimate = kind == DocKind::Estimate;
        const QString table = estimate ? "estimate" : "balju", p = estimate ? "es_" : "ba_";
        exec({"delete from estimate", "delete from balju"});
        EstimateDraft d = draft(1, kind);
        ASSERT_TRUE(EstimateStore(dm, kind).save(d, {}).ok);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.column);
            EstimateDraft x = *EstimateStore(dm, kind).load(d.no);
            const EstimateHeader opened = x.header;
            c.edit(x.header);
            const SaveResult r = EstimateStore(dm, kind).save(x, opened);
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            if (!estimate && c.estimateOnly) {
                EXPECT_EQ(r.action, A::Nothing);
                continue;
            }
            EXPECT_EQ(r.action, A::Update);
            EXPECT_EQ(x.no, d.no);
            EXPECT_EQ(scalar("select trim(" + p + c.column + ") from " + table),
                      QString::fromUtf8(c.stored));
        }
        EXPECT_EQ(count("select count(*) from " + table), 1);
    }
}

// A purchase order runs the same table on its own tables.
TEST_F(EstimateStoreTest, PurchaseOrdersUseTheirOwnTables) {
    EstimateDraft d = draft(2, DocKind::Order);
    EstimateStore store(dm, DocKind::Order);
    ASSERT_TRUE(store.save(d, {}).ok);
    EXPECT_EQ(count("select count(*) from estimate"), 0);
    EXPECT_EQ(
        scalar(QStringLiteral(
                   "select cast(ba_gum as integer) || ba_state || ba_susin from balju where ba_no "
                   "= %1")
                   .arg(d.no)),
        "4400N가나상사");
    exec({QStringLiteral("update ba_detail set bad_state = 'Y', bad_nab_date = '2024-05-11' where "
                         "bad_no = %1")
              .arg(d.lines[1].edno)});
    EstimateDraft x = *store.load(d.no);
    ASSERT_EQ(x.lines.size(), 2u);
    EXPECT_EQ(x.lines[1].state, "Y");
    x.lines.push_back(line(QStringLiteral("연필"), 1, 300));
    x.linesChanged = true;
    const int old = x.no;
    ASSERT_EQ(store.save(x, x.header).action, A::Replace);
    EXPECT_GT(x.no, old);
    EXPECT_EQ(scalar(QStringLiteral("select list(trim(bad_state) || trim(coalesce(bad_nab_date, "
                                    "'')), ',') from (select bad_state, bad_nab_date from "
                                    "ba_detail where bad_dno = %1 order by bad_no)")
                         .arg(x.no)),
              "N,Y2024-05-11,N");
    EXPECT_EQ(scalar("select ba_state from balju"), "M");
    x.lines.clear();
    ASSERT_EQ(store.save(x, x.header).action, A::Delete);
    EXPECT_EQ(count("select count(*) from balju"), 0);
    EXPECT_EQ(count("select count(*) from ba_detail"), 0);
}

// A deal that takes a line after the form opened the document: the new insert carries what the
// file holds now, so the line stays taken.
TEST_F(EstimateStoreTest, StatesCarriedAreThoseStoredAtTheSave) {
    EstimateDraft d = stored();
    // A deal takes the third line while the document is open: the document is no longer as it
    // was loaded, and its save is refused rather than merged.
    exec({QStringLiteral("update es_detail set ed_state = 'Y', ed_nab_date = '2024-05-12' "
                         "where ed_no = %1")
              .arg(d.lines[2].edno)});
    d.linesChanged = true;
    const SaveResult stale = EstimateStore(dm, DocKind::Estimate).save(d, d.header);
    EXPECT_FALSE(stale.ok);
    EXPECT_TRUE(stale.stale);
    EXPECT_EQ(states(d.no), "Y2024-05-10,N,Y2024-05-12");
    d = *EstimateStore(dm, DocKind::Estimate).load(d.no);
    d.linesChanged = true;
    ASSERT_TRUE(EstimateStore(dm, DocKind::Estimate).save(d, d.header).ok);
    EXPECT_EQ(states(d.no), "Y2024-05-10,N,Y2024-05-12");
    // Every line taken: the document is "Y"; a line added then makes it "M", the old lines
    // keeping their dates.
    exec({QStringLiteral("update es_detail set ed_state = 'Y', ed_nab_date = '2024-05-13' "
                         "where ed_no = %1")
              .arg(d.lines[1].edno)});
    EstimateDraft all = *EstimateStore(dm, DocKind::Estimate).load(d.no);
    all.linesChanged = true;
    ASSERT_TRUE(EstimateStore(dm, DocKind::Estimate).save(all, all.header).ok);
    EXPECT_EQ(scalar("select es_state from estimate where es_susin = '가나상사'"), "Y");
    all.lines.push_back(line(QStringLiteral("연필"), 1, 300));
    all.linesChanged = true;
    ASSERT_TRUE(EstimateStore(dm, DocKind::Estimate).save(all, all.header).ok);
    EXPECT_EQ(states(all.no), "Y2024-05-10,Y2024-05-13,Y2024-05-12,N");
    EXPECT_EQ(scalar("select es_state from estimate where es_susin = '가나상사'"), "M");
}

// Refusals: nothing is written, the draft stays as the user left it, and the message is Korean
// with the engine's text apart.
TEST_F(EstimateStoreTest, FailedSavesWriteNothingAndSayWhy) {
    EstimateDraft d = stored();
    const QStringList before =
        testsupport::allRows(dm->Sale_Database1,
                             "select e.*, l.* from estimate e join es_detail l on l.ed_dno = "
                             "e.es_no order by l.ed_no");
    exec({"create exception estimate_test_refuse 'refused'",
          "create trigger estimate_test_refuse for es_detail before insert as begin "
          "if (new.ed_pummyung = '거부') then exception estimate_test_refuse; end"});
    d.lines.push_back(line(QStringLiteral("거부"), 1, 100));
    d.linesChanged = true;
    const EstimateDraft kept = d;
    const SaveResult r = EstimateStore(dm, DocKind::Estimate).save(d, d.header);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("견적서를 저장하지 못했습니다.")))
        << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(QStringLiteral("refused")));
    EXPECT_EQ(d.no, kept.no);
    EXPECT_TRUE(d.linesChanged);
    EXPECT_EQ(d.lines.back().edno, 0);
    const auto now = [&] {
        return testsupport::allRows(dm->Sale_Database1,
                                    "select e.*, l.* from estimate e join es_detail l on "
                                    "l.ed_dno = e.es_no order by l.ed_no");
    };
    EXPECT_EQ(now(), before);

    // Text the code page cannot hold is refused before any write.
    EstimateDraft bad = draft(1);
    bad.lines[0].message = QStringLiteral("비고 😀");
    const SaveResult u = EstimateStore(dm, DocKind::Estimate).save(bad, {});
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(bad.no, 0);
    EXPECT_EQ(now(), before);

    // A document another user deleted after it was opened is not brought back.
    EstimateDraft gone = *EstimateStore(dm, DocKind::Estimate).load(d.no);
    exec({QStringLiteral("delete from estimate where es_no = %1").arg(d.no)});
    for (const bool lines : {false, true}) {
        EstimateDraft x = gone;
        const EstimateHeader opened = x.header;
        x.header.reference = QStringLiteral("바뀜");
        x.linesChanged = lines;
        const SaveResult g = EstimateStore(dm, DocKind::Estimate).save(x, opened);
        EXPECT_FALSE(g.ok);
        EXPECT_TRUE(g.message.contains(QStringLiteral(
            "다른 사용자가 이 견적서를 수정하였거나 삭제하였습니다. 다시 불러오십시오.")))
            << g.message.toStdString();
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from estimate where es_no >= %1").arg(d.no)), 0);
    }
}

// Texts longer than their columns are stored cut at a character boundary.
TEST_F(EstimateStoreTest, TextsAreCutToTheirColumns) {
    EstimateDraft d = draft(1);
    d.header.susin = QString(20, QChar(u'가'));                         // 40 bytes into 30
    d.header.msg[0] = QStringLiteral("a") + QString(60, QChar(u'나'));  // 121 bytes into 100
    d.lines[0].pummyung = QString(25, QChar(u'다'));                    // 50 bytes into 40
    ASSERT_TRUE(EstimateStore(dm, DocKind::Estimate).save(d, {}).ok);
    EXPECT_EQ(scalar("select es_susin from estimate"), QString(15, QChar(u'가')));
    EXPECT_EQ(scalar("select es_msg1 from estimate"),
              QStringLiteral("a") + QString(49, QChar(u'나')));
    EXPECT_EQ(scalar("select ed_pummyung from es_detail"), QString(20, QChar(u'다')));
}

// The amounts of a line by the one goods-line rule, under each VAT kind.
TEST(EstimateLineTest, AmountsFollowTheGoodsLineRule) {
    struct Case {
        double su, dan;
        const char* vat;
        qint64 gum, tax, sum;
    };
    const Case cases[] = {
        {3, 1100, "I", 3000, 300, 3300},
        {3, 1100, "O", 3300, 330, 3630},
        {3, 1100, "N", 3300, 0, 3300},
        {3, 1100, "Z", 3300, 0, 3300},
        {3, 1100, "E", 3300, 0, 3300},
        {-1, 1000, "I", -909, -91, -1000},
        {-1, 1000, "O", -1000, -100, -1100},
        {0, 1000, "I", 0, 0, 0},
        {5, 0, "O", 0, 0, 0},
        {1.005, 1000, "N", 1005, 0, 1005},
        {0.1, 3, "I", 0, 0, 0},
        {1.5, 333, "O", 500, 50, 550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.su << " x " << c.dan << " " << c.vat);
        EstimateLine l;
        l.su = dec(c.su);
        l.dan = dec(c.dan);
        l.vatKind = QString::fromLatin1(c.vat);
        l.computeAmounts();
        EXPECT_EQ(l.gum.value(), c.gum);
        EXPECT_EQ(l.vat.value(), c.tax);
        EXPECT_EQ(l.sum.value(), c.sum);
    }
    // Without a VAT kind the amounts stay as they were.
    EstimateLine l;
    l.su = dec(2);
    l.dan = dec(100);
    l.sum = money::Won(7);
    l.computeAmounts();
    EXPECT_EQ(l.sum.value(), 7);
}

}  // namespace
