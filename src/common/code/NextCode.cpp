/*
 * Proposes the next code for a master table by counting up the digits at the end of an existing
 * code. NextCode picks the starting code, reads the sorted codes that share its prefix, and hands
 * them to propose, which walks through them with step until it meets a code that is not in the
 * list or its bounds end the walk. The result is only a proposal: nothing here reserves it.
 */
#include "common/code/NextCode.h"

#include <QHash>
#include <limits>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace nextcode {

// The last figure is the width to which the first code of an empty table is padded with zeros.
const CodeTable customer{"customer", "cu_code", "cu_no", 6};
const CodeTable product{"product", "pr_code", "pr_no", 6};
const CodeTable productGroup{"pr_bunryu", "pb_code", "pb_no", 4};
const CodeTable employee{"damdang", "da_code", "da_no", 6};
const CodeTable accountTitle{"acount", "ac_code", "ac_no", 6};
const CodeTable books{"books", "bo_code", "bo_no", 4};

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The folded form codes are compared in.
QString folded(const QString& code) {
    return code.toCaseFolded();
}

}  // namespace

// The length of what stands before the trailing digits: 2 for "AB012", 0 for "012", and the full
// length for a code that ends in no digit.
int prefixLength(const QString& code) {
    int p = int(code.size());
    while (p > 0 && isDigit(code[p - 1])) --p;
    return p;
}

// Adds one to the tail and keeps its width while the number fits: "009" gives "010", "999" gives
// "1000". No result for a tail that is empty, holds a non-digit or exceeds the 32-bit range.
std::optional<QString> step(const QString& prefix, const QString& tail) {
    // Ten digits are enough for any 32-bit number, and the limit keeps the 64-bit sum below from
    // overflowing.
    if (tail.isEmpty() || tail.size() > 10) return std::nullopt;
    qint64 v = 0;
    for (QChar c : tail) {
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > std::numeric_limits<qint32>::max()) return std::nullopt;
    const QString s = QString::number(v + 1);
    if (s.size() > tail.size()) return prefix + s;
    return prefix + s.rightJustified(tail.size(), u'0');
}

QString propose(const QString& start, const QStringList& candidates, bool fill) {
    const int p = prefixLength(start);
    if (p == start.size()) return start + u'1';
    const QString prefix = start.left(p);
    const int n = int(candidates.size());
    if (n == 0) return start;

    // The first candidate of each folded code, as a search from the top finds it.
    QHash<QString, int> index;
    index.reserve(n);
    // Runs downwards because insert replaces an earlier entry: of codes that differ only in case,
    // the one with the lowest index remains.
    for (int i = n - 1; i >= 0; --i) index.insert(folded(candidates[i]), i);
    auto find = [&](const QString& code) { return index.value(folded(code), -1); };
    auto tailOf = [&](int i) { return candidates[i].mid(p); };

    // Filling looks for the first gap above start: with A1, A2 and A4 stored, A1 leads to A2 and
    // then to A3, which is not found and is returned. As n candidates can occupy at most n
    // successive codes, n rounds are enough.
    if (fill) {
        QString place = start;
        for (int round = 0; round < n; ++round) {
            const int i = find(place);
            if (i < 0) break;
            if (auto next = step(prefix, tailOf(i))) place = *next;
        }
        return place;
    }

    // Without filling, the walk begins at the last candidate in text order, which need not be the
    // highest number: for A1, A10, A9 it goes from A9 to A10, finds that one stored, and returns
    // A11.
    int cursor = n - 1;
    QString place = candidates[cursor];
    // Codes sorted as text can send the walk back and forth between a numeric code and one
    // beyond the integer range; the walk is bounded by the number of candidates.
    for (int round = 0; cursor >= 0 && round <= 2 * n + 1; ++round) {
        const int i = find(place);
        if (i < 0) break;
        cursor = i;
        if (auto next = step(prefix, tailOf(i))) {
            place = *next;
            --cursor;
        } else {
            // The tail cannot be counted up, as in "AB" under the prefix "A", so the walk falls
            // back to the candidate before it.
            --cursor;
            place = candidates[qMax(cursor, 0)];
        }
    }
    return place;
}

namespace {

void openOn(db::Query& q, db::Database* database, db::Transaction* read, const QString& sql) {
    q.database = database;
    q.transaction = read;
    q.setSql(sql);
}

}  // namespace

QString NextCode(db::Database* database, db::Transaction* read, const CodeTable& t,
                 const std::optional<QString>& focusedCode, bool fill) {
    const QString table = QString::fromLatin1(t.table);
    const QString code = QString::fromLatin1(t.codeColumn);
    const QString key = QString::fromLatin1(t.keyColumn);
    db::Query q;
    QString start;
    if (focusedCode) {
        start = *focusedCode;
    } else {
        // Nulls go last so that a row without a code is not taken as the start while another row
        // has one.
        openOn(q, database, read,
               QStringLiteral("select first 1 %1 from %2 order by %1 desc nulls last")
                   .arg(code, table));
        q.open();
        // No row at all: the number comes from the key column instead. A maxno read as 0 with a
        // width of 6 gives "000001".
        if (q.isEmpty()) {
            openOn(q, database, read,
                   QStringLiteral("select max(%1) maxno from %2").arg(key, table));
            q.open();
            return QString::number(q.fieldByName(QStringLiteral("maxno")).asInt64() + 1)
                .rightJustified(t.emptyWidth, u'0');
        }
        start = q.field(0).asString();
    }

    const int p = prefixLength(start);
    // The same answer propose would give, reached without reading the candidates.
    if (p == start.size()) return start + u'1';
    if (p > 0) {
        // The prefix is bound: an apostrophe or a percent sign in it is a plain character.
        openOn(q, database, read,
               QStringLiteral("select %1 from %2 where %1 starting with :prefix order by %1")
                   .arg(code, table));
        q.bind(QStringLiteral("prefix"), start.left(p));
    } else {
        // An empty prefix would match every code, so the codes are narrowed to those that begin
        // with a digit. One such as "12A" still comes along, and step turns it down.
        openOn(q, database, read,
               QStringLiteral("select %1 from %2 where substring(%1 from 1 for 1) between '0' "
                              "and '9' order by %1")
                   .arg(code, table));
    }
    q.open();
    QStringList candidates;
    candidates.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next()) candidates.append(q.field(0).asString());
    return propose(start, candidates, fill);
}

}  // namespace nextcode
