// The comments written before a statement travel with it, so that a script can number its
// statements; a comment inside a body, or the script's own terminator changes, do not break that.

#include <gtest/gtest.h>

#include "platform/db/Script.h"

namespace {

TEST(ScriptTest, EachStatementKeepsTheCommentsWrittenBeforeIt) {
    const QString script = QStringLiteral(
        "/* heading of the file */\n"
        "/* 1 */\n"
        "create table a (x integer);\n"
        "SET TERM ^ ;\n"
        "/* 2: why */\n"
        "create trigger t for a before insert as\n"
        "begin /* inside */ new.x = 1; end^\n"
        "SET TERM ; ^\n"
        "-- a line comment is no note\n"
        "commit;\n"
        "/* trailing, before no statement */\n");
    const QList<db::ScriptStatement> got = db::splitScriptWithComments(script);
    const struct {
        const char* starts;
        QStringList comments;
    } want[] = {
        {"create table a", {QStringLiteral("heading of the file"), QStringLiteral("1")}},
        {"create trigger t", {QStringLiteral("2: why")}},
        {"commit", {}},
    };
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_TRUE(got[i].sql.startsWith(QLatin1String(want[i].starts)))
            << got[i].sql.toStdString();
        EXPECT_EQ(got[i].leadingComments, want[i].comments) << want[i].starts;
    }
    // The body keeps its own terminators and loses only its comment.
    EXPECT_TRUE(got[1].sql.contains(QStringLiteral("new.x = 1;")));
    QStringList plain;
    for (const db::ScriptStatement& s : got) plain << s.sql;
    EXPECT_EQ(db::splitScript(script), plain);
}

}  // namespace
