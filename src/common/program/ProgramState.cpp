/*
 * Keeps one pointer to the state in use, which is never null: installing null returns to the
 * built-in fallback.
 */
#include "common/program/ProgramState.h"

namespace {
TProgramState fallback;
TProgramState* current = &fallback;
}  // namespace

TProgramState& programState() {
    return *current;
}

QDate workingDate() {
    const QDateTime& now = programState().nowdate;
    return now.isValid() ? now.date() : QDate::currentDate();
}

// The state is not owned: install null or another one before it is destroyed.
void setProgramState(TProgramState* state) {
    current = state ? state : &fallback;
}
