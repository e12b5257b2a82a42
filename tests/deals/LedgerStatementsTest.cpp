// The header the ledgers' "건별 거래명세서" prints, found among the loaded headers by the chosen
// header's group, and the rights the statement and invoice entries ask.

#include <gtest/gtest.h>

#include "common/program/ProgramState.h"
#include "deals/LedgerStatements.h"

namespace {

using deals::LedgerAction;
using deals::LedgerHeader;
using deals::RefusalBox;

LedgerHeader h(int no, QChar kind, const QString& group) {
    LedgerHeader x;
    x.cs_no = no;
    x.kind = kind;
    x.maech = group;
    return x;
}

TEST(LedgerStatementTarget, TheGroupsGoodsHeaderOfAnyKindElseTheChosenHeader) {
    const std::vector<LedgerHeader> loaded = {
        h(1, 'E', "g1"), h(2, 'A', "g1"),  h(3, 'G', "g1"),  // sale with collection, discount
        h(4, 'E', ""),                                       // collection of no group
        h(5, 'C', "g2"), h(6, 'F', "g2"),                    // return out with its payment
        h(7, 'D', "g3"), h(8, 'E', "g3"),                    // return in with its refund
        h(9, 'E', "g4"), h(10, 'G', "g4"),                   // a group without goods header
        h(11, 'B', ""),
    };
    const struct {
        int chosen;
        int target;
    } cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 4}, {6, 5}, {8, 7}, {9, 9}, {10, 10}, {11, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        deals::LedgerSelection s;
        s.choose(loaded[c.chosen - 1], c.chosen - 1);
        EXPECT_EQ(deals::statementTarget(loaded, s), c.target);
    }
    deals::LedgerSelection none;
    EXPECT_EQ(deals::statementTarget(loaded, none), 0);
    deals::LedgerSelection cleared;
    cleared.choose(loaded[0], 0);
    cleared.gr_cl = QStringLiteral("no");  // after a batch entry a header must be clicked again
    EXPECT_EQ(deals::statementTarget(loaded, cleared), 0);
}

TEST(LedgerStatementRights, EveryStatementAndInvoiceEntryAsksTheEntryRight) {
    const struct {
        LedgerAction action;
        RefusalBox withoutRight;
    } cases[] = {
        {LedgerAction::SingleStatement, RefusalBox::Error},
        {LedgerAction::SelectionStatement, RefusalBox::Error},
        {LedgerAction::BatchStatement, RefusalBox::Information},
        {LedgerAction::ChosenInvoice, RefusalBox::Information},
        {LedgerAction::BatchInvoice, RefusalBox::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.action));
        TProgramState st;
        st.permission_view = QStringLiteral("N");
        EXPECT_EQ(deals::refusal(c.action, st), RefusalBox::None);
        st.permission_ins = QStringLiteral("N");
        EXPECT_EQ(deals::refusal(c.action, st), c.withoutRight);
    }
}

}  // namespace
