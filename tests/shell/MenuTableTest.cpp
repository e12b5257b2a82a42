/*
 * Checks the table of menu entries and toolbar buttons, and the two functions that turn a user's
 * rights and the stored provider word into sets of disabled and hidden names. The first test walks
 * the table itself; the other two run lists of cases and compare whole sets, so an extra name
 * fails just as a missing one does.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "shell/main/MenuTable.h"
#include "support/TestData.h"

using namespace menutable;

namespace {

// Builds the expected sets; as a QSet it ignores order, so a case may list its names in any
// sequence.
QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> s;
    for (const char* n : list) s.insert(QString::fromLatin1(n));
    return s;
}

TEST(MenuTable, EveryItemHangsOnAMenuAndEveryNameIsUnique) {
    // The empty name is there from the start, so entries with an empty parent count as top level.
    QSet<QString> menus{QString()}, seen;
    for (const Entry& e : entries()) {
        // The set of menus grows as the walk goes, so a menu has to stand in the table before the
        // entries that name it as parent.
        EXPECT_TRUE(menus.contains(QString::fromLatin1(e.parent)))
            << e.name << " under " << e.parent;
        const QString name = QString::fromLatin1(e.name);
        if (e.kind == Kind::Menu) menus.insert(name);
        // Entries without a name may repeat; their parent has been checked by now.
        if (name.isEmpty()) continue;
        EXPECT_FALSE(seen.contains(name)) << e.name;
        seen.insert(name);
    }
    for (const ToolButton& b : toolButtons())
        EXPECT_NE(find(QString::fromLatin1(b.item)), nullptr) << b.name;
    // The report items are named after the window they open.
    for (const Entry& e : entries()) {
        if (e.kind != Kind::Item || QLatin1String(e.parent).isEmpty() || !e.target) continue;
        const QString name = QString::fromLatin1(e.name);
        if (name.startsWith(QLatin1String("MReport"))) {
            // For example MReportProduct19 must have the target TReportProduct19_f: the leading M
            // gives way to T and _f is added.
            EXPECT_EQ(QString::fromLatin1(e.target), u'T' + name.mid(1) + QStringLiteral("_f"));
        }
    }
    // Hidden at design: the direct-mail item, one separator and the service test console.
    QSet<QString> hidden;
    for (const Entry& e : entries())
        if (!e.visible) hidden.insert(QString::fromLatin1(e.name));
    EXPECT_EQ(hidden, names({"Mdm", "N36", "tax1"}));
    // The comparison is exact, down to the blank at the caption's end.
    EXPECT_EQ(QString::fromUtf8(find("MReportProduct19")->caption),
              QStringLiteral("품목 일자별 거래 구분 집계 "));
}

TEST(MenuTable, RightsDisableTheirMenusAndButtons) {
    struct Case {
        const char* what;
        UserRights rights;
        QSet<QString> disabled;
    };
    // The kind of user comes first, then deals, cash book, estimates, purchase orders and reports.
    const UserRights all{"A", "Y", "Y", "Y", "Y", "Y"};
    const Case cases[] = {
        {"administrator with every right", all, {}},
        {"rights user",
         {"U", "Y", "Y", "Y", "Y", "Y"},
         names({"MTopSetting", "MSetting", "MDataInitialize", "MDataDelete", "btnCustomer",
                "btnProduct"})},
        {"no deals",
         {"A", "N", "Y", "Y", "Y", "Y"},
         names({"MDealManagement", "MPeriodManagement", "MTaxManagement", "MTaxEManagement",
                "MTaxEdi", "MInventoryManagement", "btnDealManagement", "btnPeriodManagement",
                "btnTaxEdi", "btnMTaxManagement"})},
        {"no cash book",
         {"A", "Y", "N", "Y", "Y", "Y"},
         names({"MExpenseManagement", "btnExpenseManagement"})},
        {"no estimates", {"A", "Y", "Y", "N", "Y", "Y"}, names({"MEstimateManagement"})},
        {"no purchase orders", {"A", "Y", "Y", "Y", "N", "Y"}, names({"MOrderManagement"})},
        {"no reports",
         {"A", "Y", "Y", "Y", "Y", "N"},
         names({"MTopReport", "btnPresentBalance", "btnBooksBalance", "btnPresentInventory"})},
        // Only "N" takes a right away; an empty column does not.
        {"empty columns", {"", "", "", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        const MenuStates s = rightsStates(c.rights);
        EXPECT_EQ(s.disabled, c.disabled) << c.what;
        EXPECT_TRUE(s.hidden.isEmpty()) << c.what;
        // The toolbar's exit stays for everyone.
        EXPECT_FALSE(s.disabled.contains(QStringLiteral("btnExit"))) << c.what;
    }
    const MenuStates none = rightsStates({"U", "N", "N", "N", "N", "N"});
    // One term for each right refused above: 24 in all, which holds only while no name belongs to
    // two rights.
    EXPECT_EQ(none.disabled.size(), 6 + 10 + 2 + 1 + 1 + 4);
}

TEST(MenuTable, ProviderChoosesItsServiceMenu) {
    struct Case {
        QString provider;
        QSet<QString> disabled, hidden;
    };
    // A known provider disables the other one's menu and hides MEdiNothing; with none recognised
    // both menus are disabled and MEdiNothing stays.
    const Case cases[] = {
        {QStringLiteral("Hiworks"), names({"MSmileEDI01"}), names({"MEdiNothing"})},
        {QStringLiteral("SmileEDI"), names({"MHiworks01"}), names({"MEdiNothing"})},
        {QString(), names({"MHiworks01", "MSmileEDI01"}), {}},
        {QStringLiteral("hiworks"),
         names({"MHiworks01", "MSmileEDI01"}),
         {}},  // the stored word exactly
    };
    for (const Case& c : cases) {
        const MenuStates s = providerStates(c.provider);
        EXPECT_EQ(s.disabled, c.disabled) << c.provider.toStdString();
        EXPECT_EQ(s.hidden, c.hidden) << c.provider.toStdString();
    }
}

}  // namespace
