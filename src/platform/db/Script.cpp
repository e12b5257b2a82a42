#include "platform/db/Script.h"

#include <QRegularExpression>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace db {

QStringList splitScript(const QString& script) {
    QStringList out;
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
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (stmt.startsWith(QStringLiteral("SET "), Qt::CaseInsensitive) &&
            !stmt.startsWith(QStringLiteral("SET GENERATOR"), Qt::CaseInsensitive) &&
            !stmt.startsWith(QStringLiteral("SET STATISTICS"), Qt::CaseInsensitive))
            return;
        out << stmt;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n && script.at(j) != c) ++j;
            j = std::min(j + 1, n);
            cur += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            int j = int(script.indexOf(u'\n', i));
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            int j = int(script.indexOf(QStringLiteral("*/"), i + 2));
            i = j < 0 ? n : j + 2;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += int(term.size());
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    flush();
    return out;
}

void runScript(Database& db, const QString& script) {
    for (const QString& stmt : splitScript(script)) {
        if (stmt.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 ||
            stmt.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0)
            continue;  // every statement is committed on its own already
        try {
            db.executeImmediate(stmt);
        } catch (const DbError& e) {
            throw DbError(e.message() + QStringLiteral("\n--- 실행한 문장:\n") + stmt, e.gdsCode());
        }
    }
}

}  // namespace db
