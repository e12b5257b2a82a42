/*
 * Keeps one replaceable clock function for the program. Each ScopedNow restores the source it
 * found, so nested ones must end in reverse order.
 */
#include "common/period/Today.h"

namespace period {

namespace {
NowSource& source() {
    static NowSource s;
    return s;
}
}  // namespace

QDateTime now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

NowSource setNowSource(NowSource s) {
    NowSource old = std::move(source());
    source() = std::move(s);
    return old;
}

ScopedNow::ScopedNow(const QDateTime& fixed) : previous_(setNowSource([fixed] { return fixed; })) {}

ScopedNow::~ScopedNow() {
    setNowSource(std::move(previous_));
}

}  // namespace period
