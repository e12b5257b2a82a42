// The month's invoice number on a real data file: what a form proposes from the committed
// counter, what a save claims in its write transaction, and the step that gives the counter its
// one row a month on a file that already held two.

#include <gtest/gtest.h>

#include <QFile>

#include "common/data/DataFile.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "support/TestData.h"

namespace {

using invoices::InvoiceNumbering;

// Writes and reads the counter table directly, past InvoiceNumbering, so the tests can set up
// states it would not produce and check what it really stored.
class InvoiceNumberingTest : public testsupport::DataTest {
  protected:
    // Always inserts, so it can be called once for a month; a second call breaks the month's key,
    // which one test below uses.
    void setCounter(const QString& volume, const QString& number) {
        exec({QStringLiteral("insert into serial_count (sc_bun1, sc_bun2) values ('%1', '%2')")
                  .arg(volume, number)});
    }
    // One "month|number" text for each row, ordered by month so that the comparison does not
    // depend on how the table returns them.
    QStringList counter() {
        return testsupport::allRows(dm->Sale_Database1,
                                    QStringLiteral("select sc_bun1, sc_bun2 from serial_count "
                                                   "order by sc_bun1"));
    }
};

// Year and month are two digits each, padded with zero. The century is dropped, so January 2100
// gives "0001", and an invalid date gives an empty volume.
TEST(InvoiceVolume, IsTwoDigitYearAndMonthOfTheInvoiceDate) {
    const struct {
        QDate date;
        QString volume;
    } cases[] = {{QDate(2024, 3, 31), "2403"},
                 {QDate(2024, 4, 1), "2404"},
                 {QDate(2009, 12, 5), "0912"},
                 {QDate(2100, 1, 1), "0001"},
                 {QDate(), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(InvoiceNumbering::volumeOf(c.date), c.volume) << c.date.toString().toStdString();
}

TEST_F(InvoiceNumberingTest, ProposalAndClaimOverTheCounter) {
    struct Case {
        const char* what;
        QString stored;  // the month's counter before, empty for no row
        QString proposal;
        QString shown;  // what the form showed when the save ran
        QString saved;
        bool changed;
    };
    // The claim goes by the counter and not by the number shown. With 0043 stored and 0042 shown,
    // the save gets 0044 and says it changed; with 0050 stored and 0007 shown, it gets 0051. Where
    // both agree, changed stays false.
    const Case cases[] = {
        {"first invoice of a month", "", "0001", "0001", "0001", false},
        {"the next number after the counter", "0041", "0042", "0042", "0042", false},
        {"a shown number taken meanwhile gets the next free one", "0043", "0044", "0042", "0044",
         true},
        {"an older proposal never sets the counter back", "0050", "0051", "0007", "0051", true},
        {"the last number of a month", "9998", "9999", "9999", "9999", false},
    };
    int month = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a month of its own, 2401 onwards, because they share one data file and
        // would otherwise read each other's counters.
        const QString volume = QStringLiteral("24%1").arg(month++, 2, 10, QChar(u'0'));
        if (!c.stored.isEmpty()) setCounter(volume, c.stored);
        InvoiceNumbering n(*dm);
        EXPECT_EQ(n.proposeNext(volume).value_or("none"), c.proposal);
        invoices::Claim claim;
        // The claim runs inside a write transaction. It comes after the proposal and still gets
        // the same number, so proposing uses nothing up.
        dm->write([&] { claim = n.claim(volume, c.shown); });
        EXPECT_EQ(claim.number, c.saved);
        EXPECT_EQ(claim.changed, c.changed);
        // list() joins all rows of the month, so a second row would show up as an extra number.
        // This checks the value and the single row at once.
        EXPECT_EQ(
            scalar(QStringLiteral("select list(sc_bun2) from serial_count where sc_bun1 = '%1'")
                       .arg(volume)),
            c.saved);
    }
}

// A full month refuses both the proposal and the claim, while the next month is free to start at
// 0001.
TEST_F(InvoiceNumberingTest, AMonthWithItsLastNumberUsedIsRefusedAndKeepsItsCounter) {
    setCounter("2403", "9999");
    InvoiceNumbering n(*dm);
    EXPECT_FALSE(n.proposeNext("2403").has_value());
    EXPECT_EQ(n.proposeNext("2404").value_or("none"), "0001");
    try {
        dm->write([&] { n.claim("2403", "0000"); });
        ADD_FAILURE() << "claimed past 9999";
    } catch (const invoices::NumberingError& e) {
        EXPECT_EQ(e.message(), InvoiceNumbering::noNumberLeftMessage("2403"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("2403")));
    }
    // The refused claim left 9999 in place, and merely proposing for April did not create a row.
    EXPECT_EQ(counter(), QStringList{"2403|9999"});
}

// Reading "ab" as 0 would start the month again at 0001 and repeat numbers already given out, so
// both ways in throw and the row stays for someone to look at.
TEST_F(InvoiceNumberingTest, ACounterThatHoldsNoNumberIsRefusedNotReadAsZero) {
    setCounter("2403", "ab");
    InvoiceNumbering n(*dm);
    EXPECT_THROW(n.proposeNext("2403"), invoices::NumberingError);
    EXPECT_THROW(dm->write([&] { n.claim("2403", "0001"); }), invoices::NumberingError);
    EXPECT_EQ(counter(), QStringList{"2403|ab"});
}

TEST_F(InvoiceNumberingTest, TheDataFileHoldsOneCounterRowAMonth) {
    setCounter("2403", "0001");
    // The table itself refuses the second row, not the numbering code, so the rule also holds for
    // other writers.
    EXPECT_ANY_THROW(setCounter("2403", "0002"));
    EXPECT_EQ(counter(), QStringList{"2403|0001"});
}

TEST_F(InvoiceNumberingTest, TheKeyStepKeepsTheHigherRowOfAMonthAnOlderFileHeldTwice) {
    // The key has to go first, or the double rows of an older file could not be inserted.
    exec({QStringLiteral("drop index serial_count_month_key")});
    // The highest number of 2403 sits in the middle, so keeping the first or the last row would
    // fail. 2404 holds two equal rows, of which one must stay, and 2405 pairs a null with 0002,
    // where the number must win.
    exec({QStringLiteral("insert into serial_count values ('2403', '0041')"),
          QStringLiteral("insert into serial_count values ('2403', '0043')"),
          QStringLiteral("insert into serial_count values ('2403', '0042')"),
          QStringLiteral("insert into serial_count values ('2404', '0007')"),
          QStringLiteral("insert into serial_count values ('2404', '0007')"),
          QStringLiteral("insert into serial_count values ('2405', null)"),
          QStringLiteral("insert into serial_count values ('2405', '0002')")});
    QString step;
    for (const QString& s : datafile::schemaScripts())
        if (s.contains(QStringLiteral("serial-count"))) {
            QFile f(s);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            step = QString::fromUtf8(f.readAll());
        }
    // Stops here if no script name matched; running an empty step would blame the wrong thing.
    ASSERT_FALSE(step.isEmpty());
    ASSERT_NO_THROW(db::runScript(*dm->Sale_Database1, step));
    EXPECT_EQ(counter(), (QStringList{"2403|0043", "2404|0007", "2405|0002"}));
    // The numbering goes on from the row that was kept, 0043, so no number of the double rows is
    // given out again.
    EXPECT_EQ(InvoiceNumbering(*dm).proposeNext("2403").value_or("none"), "0044");
}

}  // namespace
