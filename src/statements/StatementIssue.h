#pragma once
// Marking statements issued. Every statement action (a ledger's single statement, the batch
// issue, the selection issue) prints or previews first and marks afterwards, through markIssued:
// one short committed write per statement, so that another user's save never waits on a mark
// behind an open preview, and a statement that did not go out is never marked.

#include <QString>
#include <vector>

class Tdbmdl_f;

namespace statements {

// Sets cs_myung = "Y" on every header named, in ascending order, in one write of its own;
// numbers <= 0 and repeats are skipped. Rolls back and throws db::DbError on failure.
void markIssued(Tdbmdl_f* dm, std::vector<int> headers);

// Whether ga_myunggubun names a statement form ("1" two copies, "2" one copy).
bool hasStatementForm(const QString& gaMyunggubun);

// The refusal when it names none: nothing is printed and nothing marked.
QString noStatementFormMessage();

// The report of headers whose statement went out but whose mark failed.
QString unmarkedMessage(const std::vector<int>& headers);

}  // namespace statements
