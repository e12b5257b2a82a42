// The upgrade runs the db/ scripts a new file is made from: their order, the numbers of the 7.0
// statement list, and the rule that only the statements dropping older keys may fail alone,
// run on a file of the older schema.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/data/DataAccount.h"
#include "common/data/DataFile.h"
#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Script.h"
#include "support/TestData.h"

namespace {

// Keeps the order and any duplicates, so comparing two of these lists checks the sequence of the
// steps as well as which ones are there.
QStringList names(const QList<upgrade::SchemaStep>& steps) {
    QStringList out;
    for (const upgrade::SchemaStep& s : steps) out << s.name;
    return out;
}

// The numbers are compared by position, so a gap, a repeat or two swapped statements each fail.
// COMMIT entries are left out first, whatever number they carry; the other statements must give
// exactly 1 to 79.
TEST(SchemaStepsTest, TheSevenPointZeroListHoldsStatementsOneToSeventyNineInOrder) {
    const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
    const upgrade::SchemaStep* list = upgrade::findStep(steps, QLatin1String(upgrade::kSchema70));
    ASSERT_NE(list, nullptr);
    QList<int> numbers;
    for (const upgrade::SchemaStatement& s : list->statements)
        if (s.sql.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) != 0) numbers << s.number;
    QList<int> expected;
    for (int n = 1; n <= 79; ++n) expected << n;
    EXPECT_EQ(numbers, expected);
}

TEST(SchemaStepsTest, StepsRunInTheOrderANewFileIsMadeAndTheLaterOnesFollowTheMigration) {
    const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
    QStringList files;
    // The part after the last slash is kept, because steps carry the bare script name: a path
    // ending in /05-employee-links.sql becomes 05-employee-links.sql.
    for (const QString& p : datafile::schemaScripts()) files << p.section(u'/', -1);
    EXPECT_EQ(names(steps), files);
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first().name, QLatin1String(upgrade::kOlderSchema));

    const QStringList later = names(upgrade::stepsAfterMigration(steps));
    ASSERT_FALSE(later.isEmpty());
    EXPECT_EQ(later.first(), QLatin1String(upgrade::kBalances));
    for (const char* notLater : {upgrade::kOlderSchema, upgrade::kSchema70, upgrade::kSchema70Items,
                                 upgrade::kNewFileRows})
        EXPECT_FALSE(later.contains(QLatin1String(notLater))) << notLater;
    // Every other script runs after the migration, in name order.
    QStringList rest = names(steps);
    // removeAll leaves the remaining names in their order, so the comparison below also fails if
    // stepsAfterMigration reorders the steps it keeps.
    for (const char* n : {upgrade::kOlderSchema, upgrade::kSchema70, upgrade::kSchema70Items,
                          upgrade::kNewFileRows})
        rest.removeAll(QLatin1String(n));
    EXPECT_EQ(later, rest);
}

// Every later step leaves a mark that the lacking-step check reads, and no script before it makes
// that mark: a file made before the step could otherwise seem to hold it, or a file that holds it
// lack it on every run.
TEST(SchemaStepsTest, EveryLaterStepLeavesAMarkNoEarlierScriptMakes) {
    const QList<upgrade::SchemaStep> steps = upgrade::schemaSteps();
    // Upper-case names made by the scripts already passed. A step's own names are added at the end
    // of its turn, after its mark is checked; added sooner, a step that makes its mark would
    // collide with itself.
    QStringList before;
    for (const upgrade::SchemaStep& s : steps) {
        const upgrade::StepMarker mark = upgrade::markerOf(s);
        // Handing over a list of one step asks whether that step is a later one: one step back
        // means yes, none means no. The earlier steps skip the checks but still add their names to
        // before.
        if (upgrade::stepsAfterMigration({s}).size() == 1) {
            EXPECT_NE(mark.kind, upgrade::StepMarker::Kind::None) << s.name.toStdString();
            // A dropped index is told by its absence, so an earlier script must have made it;
            // otherwise a file would seem to hold the step without having run it. A ColumnLength
            // mark is exempt from the opposite check because it names a table that already exists,
            // and only the length is new.
            if (mark.kind == upgrade::StepMarker::Kind::IndexGone)
                EXPECT_TRUE(before.contains(mark.name))
                    << s.name.toStdString() << " drops an index no earlier script makes: "
                    << mark.name.toStdString();
            else if (!mark.name.isEmpty() && mark.kind != upgrade::StepMarker::Kind::ColumnLength)
                EXPECT_FALSE(before.contains(mark.name))
                    << s.name.toStdString() << ": " << mark.name.toStdString();
        }
        // CREATE OR ALTER has to stand before plain CREATE among the alternatives: tried first,
        // plain CREATE would take OR as the object's type and capture ALTER as its name. With this
        // order "create unique index ix_a on t" gives ix_a, and "create or alter trigger tr_b"
        // gives tr_b.
        static const QRegularExpression made(
            QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE)\\s+(?:UNIQUE\\s+)?"
                           "(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?\\w+\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        // Firebird stores unquoted names in upper case, so the captured names are raised to match
        // marks such as DAMDANG. Statements that don't start with one of the creating forms add
        // nothing.
        for (const upgrade::SchemaStatement& st : s.statements)
            if (const auto m = made.match(st.sql); m.hasMatch()) before << m.captured(1).toUpper();
    }
    const upgrade::SchemaStep* digest =
        upgrade::findStep(steps, QStringLiteral("18-password-digest.sql"));
    ASSERT_NE(digest, nullptr);
    const upgrade::StepMarker mark = upgrade::markerOf(*digest);
    // Widening a column makes no new object, so this mark needs three parts: table DAMDANG, column
    // DA_BIMIL and length 128.
    EXPECT_EQ(mark.kind, upgrade::StepMarker::Kind::ColumnLength);
    EXPECT_EQ(mark.name + u'.' + mark.column + u'/' + QString::number(mark.length),
              QStringLiteral("DAMDANG.DA_BIMIL/128"));
}

// A file of the older schema alone, as the older program left it.
class OlderFileTest : public ::testing::Test {
  protected:
    // Leaves the file with the older schema only, connected and ready for each test to run further
    // steps on. A fatal failure here keeps the test's body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.path() + QStringLiteral("/older.idb");
        const dataaccount::Account account = dataaccount::accountFor(path);
        db::Database::create(path, account.user, account.password);
        database.databaseName = path;
        dataaccount::apply(database);
        database.connect();
        steps = upgrade::schemaSteps();
        upgrade::runStep(database, *upgrade::findStep(steps, QLatin1String(upgrade::kOlderSchema)));
    }
    // First column of the first row, as text. No row gives an empty string, which a caller can't
    // tell from an empty value.
    QString scalar(const QString& sql) {
        const QStringList row = testsupport::firstRow(&database, sql);
        return row.isEmpty() ? QString() : row.first();
    }
    // The name must come in upper case, as the system table holds it; a lower-case one would count
    // 0 and look like a missing table.
    bool hasRelation(const char* name) {
        return scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = "
                                     "'%1'")
                          .arg(QLatin1String(name))) == QLatin1String("1");
    }

    // Declared before database so that it is destroyed after it: the connection object goes while
    // the file's directory still exists.
    QTemporaryDir dir_;
    db::Database database;
    QList<upgrade::SchemaStep> steps;
};

TEST_F(OlderFileTest, TheSevenPointZeroListRunsWholeAndRelaxesTheThreeNullRules) {
    // Firebird 3 refuses writes to its system tables: the null rules go by ALTER COLUMN.
    const struct {
        const char* table;
        const char* column;
    } relaxed[] = {{"ACOUNT", "AC_BRCODE"}, {"SUGUM", "SU_GBCODE_LAST"}, {"SUGUM", "SU_GMCODE"}};
    // Adds the null flag of the column itself to that of its domain, an unset flag counting 0: "0"
    // means nulls are allowed, "1" that one of the two forbids them. A column that doesn't exist
    // gives an empty string, so a misspelt name fails both comparisons.
    auto notNull = [&](const char* table, const char* column) {
        return scalar(QStringLiteral("select coalesce(rf.rdb$null_flag, 0) + "
                                     "coalesce(f.rdb$null_flag, 0) from rdb$relation_fields rf "
                                     "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                     "where rf.rdb$relation_name = '%1' and rf.rdb$field_name = "
                                     "'%2'")
                          .arg(QLatin1String(table), QLatin1String(column)));
    };
    // Checked before the step runs, so that the "0" expected afterwards shows a change the step
    // made.
    for (const auto& r : relaxed) EXPECT_EQ(notNull(r.table, r.column), "1") << r.column;

    const upgrade::StepOutcome outcome =
        upgrade::runStep(database, *upgrade::findStep(steps, QLatin1String(upgrade::kSchema70)));
    EXPECT_TRUE(outcome.failedAlone.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    EXPECT_TRUE(hasRelation("BOOKS"));
    for (const auto& r : relaxed) EXPECT_EQ(notNull(r.table, r.column), "0") << r.column;
}

// The same failing drop is used in each case, so only the step's name and the statement's number
// can decide the outcome. In the 7.0 list 28 and 50 are passed over while their neighbours 27 and
// 51 stop the step; number 30 in another script stops it too, so the allowance belongs to that
// list alone.
TEST_F(OlderFileTest, OnlyTheDropsOfOlderKeysMayFailAloneAnyOtherFailureStopsTheStep) {
    const QString missingIndex = QStringLiteral("drop index no_such_index");
    const struct {
        const char* step;
        int failing;
        bool goesOn;
    } cases[] = {
        {upgrade::kSchema70, 28, true},       {upgrade::kSchema70, 50, true},
        {upgrade::kSchema70, 27, false},      {upgrade::kSchema70, 51, false},
        {"05-employee-links.sql", 30, false},
    };
    // The cases share one database and their tables stay in it, so each case needs names of its
    // own: t_before_0, then t_before_1.
    int i = 0;
    for (const auto& c : cases) {
        const QString before = QStringLiteral("t_before_%1").arg(i);
        const QString after = QStringLiteral("t_after_%1").arg(i);
        ++i;
        // A made-up step around the failure: for 28 the numbers are 1, 28 and 29. The first table
        // shows what survives a failure, the second whether the step went on.
        upgrade::SchemaStep step{
            QLatin1String(c.step),
            {{1, QStringLiteral("create table %1 (x integer)").arg(before)},
             {c.failing, missingIndex},
             {c.failing + 1, QStringLiteral("create table %1 (x integer)").arg(after)}}};
        bool thrown = false;
        try {
            const upgrade::StepOutcome o = upgrade::runStep(database, step);
            EXPECT_EQ(o.failedAlone, QList<int>{c.failing}) << c.step << c.failing;
            EXPECT_EQ(o.failures.size(), 1);
        } catch (const db::DbError& e) {
            thrown = true;
            EXPECT_TRUE(e.fromEngine());
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("%1의 %2번 문장").arg(QLatin1String(c.step)).arg(c.failing)))
                << e.message().toStdString();
        }
        EXPECT_EQ(thrown, !c.goesOn) << c.step << c.failing;
        // Expected in both outcomes: a step that stops doesn't take back the statements it ran
        // before the failure.
        EXPECT_TRUE(hasRelation(before.toUpper().toLatin1().constData()));
        EXPECT_EQ(hasRelation(after.toUpper().toLatin1().constData()), c.goesOn)
            << c.step << c.failing;
    }
}

}  // namespace

namespace {

// A file at 7.0 made before the later steps existed: the older schema, the 7.0 lists, the
// balances and a new file's rows.
TEST_F(OlderFileTest, ASevenPointZeroFileLacksTheLaterStepsUntilTheyRunAndThenOnlyRepeatableOnes) {
    for (const char* name :
         {upgrade::kSchema70, upgrade::kSchema70Items, upgrade::kBalances, upgrade::kNewFileRows})
        upgrade::runStep(database, *upgrade::findStep(steps, QLatin1String(name)));
    // An older program let two products share a code: the code keys leave that table unkeyed
    // and name it rather than failing the upgrade.
    for (const char* name : {"a", "b"})
        database.executeImmediate(
            QStringLiteral("insert into product (pr_code, pr_pummyung) values ('0003', '%1')")
                .arg(QLatin1String(name)));
    const QList<upgrade::SchemaStep> later = upgrade::stepsAfterMigration(steps);
    QStringList afterRows;
    QStringList repeatable;
    for (const upgrade::SchemaStep& s : later) {
        // Comparing the names as text follows the script order because they begin with two-digit
        // numbers: "05-" sorts before "18-".
        if (s.name > QLatin1String(upgrade::kNewFileRows)) afterRows << s.name;
        // A step without a mark can't be told from the file, so it is expected to be reported as
        // lacking on every run. While each later step has a mark, as the test above expects, this
        // list stays empty.
        if (upgrade::markerOf(s).kind == upgrade::StepMarker::Kind::None) repeatable << s.name;
    }
    ASSERT_FALSE(afterRows.isEmpty());
    EXPECT_EQ(names(upgrade::lackingSteps(database, later)), afterRows);

    QStringList unkeyed;
    // The lacking steps are worked out once, before the first of them runs, so the loop isn't
    // affected by the marks the steps leave as it goes.
    for (const upgrade::SchemaStep& s : upgrade::lackingSteps(database, later))
        unkeyed << upgrade::runStep(database, s).unkeyed;
    // Two rows sharing code 0003 give one entry, the table and the code, and no other step may
    // report a table left unkeyed.
    EXPECT_EQ(unkeyed, QStringList{QStringLiteral("product: 0003")});
    // The product key stays missing, but the step is told by its first key, the customers'.
    EXPECT_EQ(names(upgrade::lackingSteps(database, later)), repeatable);
    // What cannot be told runs again on a file that has it.
    for (const upgrade::SchemaStep& s : upgrade::lackingSteps(database, later))
        EXPECT_NO_THROW(upgrade::runStep(database, s)) << s.name.toStdString();
}

TEST(SchemaStepsTest, ANewFileLacksOnlyTheStepsThatMakeNoObject) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/new.idb");
    ASSERT_TRUE(QFile::copy(testsupport::templateDataFile(), path));
    // QFile::copy carries the source's permissions over, so a read-only template would give a copy
    // that can't be opened for writing.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.databaseName = path;
    dataaccount::apply(d);
    d.connect();
    const QList<upgrade::SchemaStep> later = upgrade::stepsAfterMigration(upgrade::schemaSteps());
    // Passes when nothing is lacking; a step that has a mark fails here if a new file is reported
    // without it.
    for (const upgrade::SchemaStep& s : upgrade::lackingSteps(d, later))
        EXPECT_EQ(upgrade::markerOf(s).kind, upgrade::StepMarker::Kind::None)
            << s.name.toStdString();
}

}  // namespace
