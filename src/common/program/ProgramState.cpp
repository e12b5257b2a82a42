#include "common/program/ProgramState.h"

namespace {
TProgramState fallback;
TProgramState* current = &fallback;
}  // namespace

TProgramState& programState() {
    return *current;
}

void setProgramState(TProgramState* state) {
    current = state ? state : &fallback;
}
