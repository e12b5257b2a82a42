#include "common/program/ProgramEnd.h"

#include <QCoreApplication>

namespace programend {

namespace {
bool requested = false;
}

void endProgram() {
    requested = true;
    QCoreApplication::exit(0);
}

bool endRequested() {
    return requested;
}

void reset() {
    requested = false;
}

}  // namespace programend
