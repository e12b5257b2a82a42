// The shared rules of the report windows, apart from any widget.

#include <gtest/gtest.h>

#include <QLocale>

#include "reports/DealLineReport.h"
#include "reports/ReportSubjectFinder.h"
#include "reports/ReportTexts.h"
#include "support/TestData.h"

using namespace reports;

// Checks the plain functions behind the report windows: the words for deal kinds and sides,
// weekday names, print titles, number formats, and the SQL text with its bound values. Most tests
// run a table of inputs through one or two functions and stream the input into the failure
// message, so a broken row can be told from its neighbours. No window or database is opened;
// statements are compared as text and never run.
TEST(ReportTexts, KindWordsOfBothVocabularies) {
    struct Case {
        const char* kind;
        const char* inOut;
        const char* returns;
    } cases[] = {
        {"A", "매출", "매출"},     {"B", "매입", "매입"}, {"C", "반출", "반품출고"},
        {"D", "반입", "반품입고"}, {"E", "", ""},         {"", "", ""},
        {"A ", "매출", "매출"},
    };
    // The last row, "A " with a trailing blank, must read like "A", so padding in a kind code does
    // not matter. An unknown kind such as "E" and an empty one give an empty word in both
    // vocabularies.
    for (const Case& c : cases) {
        EXPECT_EQ(kindWord(QString::fromLatin1(c.kind), KindWords::InOut),
                  QString::fromUtf8(c.inOut))
            << c.kind;
        EXPECT_EQ(kindWord(QString::fromLatin1(c.kind), KindWords::Returns),
                  QString::fromUtf8(c.returns))
            << c.kind;
    }
}

// The quoted lists go into SQL while onSide decides in code, so the two must agree: A and D are on
// the Out side, B and C on the In side. An unknown or empty kind belongs to neither, so a false
// for one side does not imply the other.
TEST(ReportTexts, SidesListSalesWithReturnsInAndPurchasesWithReturnsOut) {
    EXPECT_EQ(sideText(Side::Out), QStringLiteral("출고"));
    EXPECT_EQ(sideText(Side::In), QStringLiteral("입고"));
    EXPECT_EQ(sideKinds(Side::Out), QStringLiteral("('A', 'D')"));
    EXPECT_EQ(sideKinds(Side::In), QStringLiteral("('B', 'C')"));
    const struct {
        const char* kind;
        bool out, in;
    } cases[] = {{"A", true, false}, {"D", true, false},  {"B", false, true},
                 {"C", false, true}, {"E", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(onSide(QString::fromLatin1(c.kind), Side::Out), c.out) << c.kind;
        EXPECT_EQ(onSide(QString::fromLatin1(c.kind), Side::In), c.in) << c.kind;
    }
}

TEST(ReportTexts, WeekdayNamesAreKoreanSundayFirstWhateverTheLocale) {
    const QLocale before;
    // With a German default, a weekday name taken from the locale would come out in German and
    // fail. The default is process-wide, so it is put back at the end; the checks between are
    // EXPECTs, which do not return early and so cannot skip the restore.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* names[] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
    // 2026-12-06 is a Sunday.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(weekdayName(QDate(2026, 12, 6 + i)), QString::fromUtf8(names[i])) << i;
    EXPECT_EQ(weekdayName(QDate(2024, 2, 29)), QStringLiteral("목요일"));
    // An invalid date gives an empty string, not some weekday.
    EXPECT_EQ(weekdayName(QDate()), QString());
    QLocale::setDefault(before);
}

TEST(ReportTexts, PrintTitleJoinsTheLinesByCarriageReturnWithThePeriodLast) {
    EXPECT_EQ(
        printTitle({QStringLiteral("구분 : 출고"), QStringLiteral("품목 : [P1]콜라 500ml 병")},
                   QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31")),
        QStringLiteral("구분 : 출고\r품목 : [P1]콜라 500ml 병\r기간 : 2026-12-01 ~ 2026-12-31"));
    // With no lines above it the period stands alone, without a leading carriage return.
    EXPECT_EQ(printTitle({}, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")),
              QStringLiteral("기간 : 2026-01-01 ~ 2026-01-31"));
}

TEST(ReportTexts, FormatsFollowTheDecimalsPreferenceAndAnUnknownValueGivesNone) {
    const struct {
        const char* setting;
        bool some;
        const char* cell;
        const char* sumName;
    } cases[] = {
        {"0", true, "1,235", "#,##0"},
        {"1", true, "1,234.6", "#,##0.0"},
        {"2", true, "1,234.57", "#,##0.00"},
        {"3", true, "1,234.567", "#,##0.000"},
        {"4", false, "", ""},
        {"", false, "", ""},
        {"x", false, "", ""},
        {"12", false, "", ""},
    };
    // The one value 1234.5665 shows the rounding of each setting: "0" gives 1,235, "1" gives
    // 1,234.6, "2" gives 1,234.57 and "3" gives 1,234.567. "4", "12", "x" and the empty setting
    // give no format at all, so a caller has to test the optional before using it.
    for (const auto& c : cases) {
        const auto cell = decimalsFormat(QString::fromLatin1(c.setting));
        const auto sum = decimalsSumFormat(QString::fromLatin1(c.setting));
        // These two are ASSERTs because the optionals are dereferenced below; reading an empty one
        // would be undefined.
        ASSERT_EQ(cell.has_value(), c.some) << c.setting;
        ASSERT_EQ(sum.has_value(), c.some) << c.setting;
        if (!c.some) continue;
        EXPECT_EQ(cell->format(1234.5665), QString::fromLatin1(c.cell)) << c.setting;
        EXPECT_EQ(sum->name, QString::fromLatin1(c.sumName)) << c.setting;
        EXPECT_EQ(sum->format(1234.5665), QString::fromLatin1(c.cell)) << c.setting;
    }
}

TEST(ReportTexts, OrderLineByTheListOrderPreference) {
    const QString code = QStringLiteral("ch_cucode, ch_date"),
                  name = QStringLiteral("ch_cunick, ch_date");
    EXPECT_EQ(orderLine(QStringLiteral("코드순"), code, name),
              QStringLiteral("order by ch_cucode, ch_date"));
    EXPECT_EQ(orderLine(QStringLiteral("제품순"), code, name),
              QStringLiteral("order by ch_cunick, ch_date"));
    // An unknown preference does not fall back to the code order: the whole clause is empty, and
    // the statement then has no order by.
    EXPECT_EQ(orderLine(QStringLiteral("이름순"), code, name), QString());
    EXPECT_EQ(orderLine(QString(), code, name), QString());
}

// The typed text never enters the finder's statement: it is bound to :find.
TEST(ReportTexts, FinderStatementsBindTheTypedText) {
    for (Subject s : {Subject::Product, Subject::Customer, Subject::Employee}) {
        const FinderKind& k = finderKind(s);
        // Item -1 stands for no search field, so the statement lists everything and has no where.
        EXPECT_FALSE(finderSql(k, -1, QStringLiteral("코드순")).contains(QStringLiteral("where")));
        for (int i = 0; i < int(k.items.size()); ++i) {
            const QString sql = finderSql(k, i, QStringLiteral("코드순"));
            // An item may search several fields, and each needs its own condition: one with two
            // fields must contain "containing :find" twice.
            EXPECT_EQ(sql.count(QStringLiteral("containing :find")), k.items[i].fields.size());
            // A text literal in SQL needs a single quote, so the absence of quotes shows that no
            // value was written into the statement.
            EXPECT_FALSE(sql.contains(u'\'')) << sql.toStdString();
            EXPECT_TRUE(
                sql.endsWith(QStringLiteral("order by ") + QString::fromUtf8(k.orderByCode)));
        }
        EXPECT_FALSE(finderSql(k, 0, QStringLiteral("?")).contains(QStringLiteral("order by")));
    }
}

// Every subject window's statement carries its side condition; the all-lines window none.
TEST(ReportTexts, DealLineStatementsCarryTheSubjectThePeriodAndTheSide) {
    const struct {
        const char* cls;
        const char* subject;
        const char* param;
    } cases[] = {{"TReportProduct18_f", "ch_pr_no = :pr_no", "pr_no"},
                 {"TReportProduct11_f", "ch_pr_no = :pr_no", "pr_no"},
                 {"TReportEmployee5_f", "ch_pr_no = :pr_no", "pr_no"},
                 {"TReportProduct12_f", "m.ch_cu_no = :cu_no", "cu_no"},
                 {"TReportEmployee3_f", "m.ch_da_no = :da_no", "da_no"}};
    for (const auto& c : cases) {
        const DealLineKind& k = dealLineKind(QString::fromLatin1(c.cls));
        for (Side side : {Side::Out, Side::In}) {
            const ReportQuery q =
                dealLineQuery(k, side, 7, QStringLiteral("2026-12-01"),
                              QStringLiteral("2026-12-31"), QStringLiteral("코드순"));
            EXPECT_TRUE(q.sql.contains(QString::fromLatin1(c.subject))) << c.cls;
            // The expected condition is built with sideKinds, so for Side::Out it reads
            // ch_gbcode_first in ('A', 'D'). The list's own text is pinned by the sides test
            // above.
            EXPECT_TRUE(q.sql.contains(QStringLiteral("ch_gbcode_first in ") + sideKinds(side)))
                << c.cls;
            // The subject's number must be the first of three binds. The size is asserted first
            // because the list is indexed right after.
            ASSERT_EQ(q.binds.size(), 3);
            EXPECT_EQ(q.binds[0].name, QString::fromLatin1(c.param));
            EXPECT_EQ(q.binds[0].value.toLongLong(), 7);
        }
    }
    // A side and a subject number are passed here too, but this kind uses neither: the statement
    // has no side condition and two binds remain instead of three. An empty order preference still
    // ends in a fixed order by date, customer code and product code.
    const ReportQuery all =
        dealLineQuery(dealLineKind(QStringLiteral("TReportProduct3_f")), Side::In, 0,
                      QStringLiteral("a"), QStringLiteral("b"), QString());
    EXPECT_FALSE(all.sql.contains(QStringLiteral("gbcode_first in")));
    EXPECT_TRUE(all.sql.endsWith(QStringLiteral("order by m.ch_date, m.ch_cucode, m.ch_pr_code")));
    EXPECT_EQ(all.binds.size(), 2);
}
