/*
 * Cuts an isql-style script into statements in one pass and runs them against a database. The
 * splitter gathers characters in a buffer and flushes it at each terminator, keeping statements
 * and swallowing isql's own commands. The runner collects data changes in one open transaction,
 * commits it at COMMIT, before any other kind of statement and at the end, and hands those other
 * statements straight to the database. A failure stops the run and leaves earlier commits in
 * place.
 */
#include "platform/db/Script.h"

#include <QRegularExpression>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db {

QStringList splitScript(const QString& script) {
    QStringList out;
    for (const ScriptStatement& s : splitScriptWithComments(script)) out << s.sql;
    return out;
}

QList<ScriptStatement> splitScriptWithComments(const QString& script) {
    QList<ScriptStatement> out;
    QStringList comments;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = int(script.size());
    int i = 0;
    auto flush = [&] {
        const QString stmt = cur.trimmed();
        cur.clear();
        if (stmt.isEmpty()) return;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(stmt);
        // `SET TERM ^ ;` is cut at the old `;`, so `SET TERM ^` arrives here and `^` ends
        // statements from then on. Comments gathered so far wait for the next statement kept.
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        // SET GENERATOR and SET STATISTICS are SQL for the server, so they stay; other SET lines
        // address isql itself.
        if (stmt.startsWith(QStringLiteral("SET "), Qt::CaseInsensitive) &&
            !stmt.startsWith(QStringLiteral("SET GENERATOR"), Qt::CaseInsensitive) &&
            !stmt.startsWith(QStringLiteral("SET STATISTICS"), Qt::CaseInsensitive))
            return;
        out.append({stmt, comments});
        comments.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        // Quoted text is copied whole, so terminators and comment marks inside it count as text. A
        // doubled quote needs no case of its own: 'it''s' is read as 'it' and then 's'.
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n && script.at(j) != c) ++j;
            j = std::min(j + 1, n);
            cur += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            int j = int(script.indexOf(u'\n', i));
            // Stops on the newline, not past it, so the words on either side stay apart.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            int j = int(script.indexOf(QStringLiteral("*/"), i + 2));
            // Only a comment before a statement's first word belongs to the statement; one
            // inside a body is part of that body.
            if (cur.trimmed().isEmpty())
                comments << script.mid(i + 2, (j < 0 ? n : j) - i - 2).trimmed();
            i = j < 0 ? n : j + 2;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += int(term.size());
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    // The last statement may come without a terminator.
    flush();
    return out;
}

namespace {
bool isDataChange(const QString& stmt) {
    for (const char* k : {"INSERT", "UPDATE", "DELETE", "MERGE"})
        if (stmt.startsWith(QLatin1String(k), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

// Definitions are committed one by one, as isql does, so that the next statement sees them;
// rows are written in one transaction up to the next COMMIT or definition, so that loading
// many rows does not wait for a disk flush per row.
void runScript(Database& db, const QString& script) {
    runStatements(db, splitScript(script));
}

void runStatements(Database& db, const QStringList& statements) {
    Transaction rows;
    rows.defaultDatabase = &db;
    auto commitRows = [&] {
        if (rows.inTransaction()) rows.commit();
    };
    for (const QString& stmt : statements) {
        try {
            if (stmt.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
                stmt.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
                commitRows();
            } else if (isDataChange(stmt)) {
                if (!rows.inTransaction()) rows.startTransaction();
                Query q;
                q.database = &db;
                q.transaction = &rows;
                q.setSql(stmt);
                q.execSql();
            } else {
                commitRows();
                db.executeImmediate(stmt);
            }
        } catch (const DbError& e) {
            // Leaving by this throw destroys `rows`, whose destructor rolls back the changes not
            // yet committed.
            throw e.withMessage(e.message() + QStringLiteral("\n--- 실행한 문장:\n") + stmt);
        }
    }
    commitRows();
}

}  // namespace db
