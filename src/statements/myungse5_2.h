#pragma once
// The selection statement form: the two-copy page filled from the lines and sums chosen in the
// selection statement window, handed over as a SelectionDocument. It reads no deal and no window.

#include "statements/SelectionStatement.h"
#include "statements/myungse.h"

namespace statements {

// The statement of a selection: the settings row's part, the customer block, the chosen lines
// with their month/day, and the window's sums as printed texts (입금액 and 현잔액 followed by
// "*").
StatementDocument selectionStatement(Tdbmdl_f* dm, const SelectionDocument& selection);

// The selection issue: builds the statement (a selection without goods lines is refused with
// its message, nothing marked), previews or prints it, and only then marks `headers` issued in
// a short write of their own. Failed: nothing printed nor marked; Unmarked: printed, the mark
// failed.
statement::StatementResult issueSelection(Tdbmdl_f* dm, const SelectionDocument& selection,
                                          const std::vector<int>& headers, bool preview,
                                          QWidget* parent);

}  // namespace statements

class Tmyungse5_2_f : public statements::StatementForm {
  public:
    Tmyungse5_2_f(statements::StatementDocument doc, bool monthDay);
};
