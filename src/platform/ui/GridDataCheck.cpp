// Tick-box cells and the changed-row flag a tick-box column may show.

#include "platform/ui/GridData.h"

namespace ui {

// This writes the tick straight into the column, so the flag and the tick agree without the write
// passing for an edit.
void GridData::setFlag(int row, bool on) {
    rowChanged_[row] = on ? 1 : 0;
    if (flagColumn_ >= 0) store_[flagColumn_].nums.set(row, on ? 1 : 0);
}

EditResult GridData::editCheck(int row, int column, const QVariant& input) {
    const QString t = input.toString().trimmed();
    // Input that is not a bool is off only when blank, "0" or "false" in any case, so "2" ticks
    // the box.
    const bool on =
        input.typeId() == QMetaType::Bool
            ? input.toBool()
            : !(t.isEmpty() || t == u"0" || t.compare(u"false", Qt::CaseInsensitive) == 0);
    // The flag column cannot go through applyEdit(), whose closing setFlag(row, true) would tick
    // an unticked box again.
    if (column != flagColumn_) return applyEdit(row, {{column, on ? 1 : 0}});
    EditResult r;
    r.changed = isRowChanged(row) != on;
    if (!r.changed) return r;
    setFlag(row, on);
    if (updateDepth_ == 0) {
        computeSummaries();
        tellEdited(row);
    }
    return r;
}

}  // namespace ui
