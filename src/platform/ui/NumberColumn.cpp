/*
 * Keeps the rows in one of two vectors, with whole_ telling which. set() moves them to doubles at
 * the first value that does not fit, and the way back is resize() to zero; erasing the last row
 * leaves whole_ as it is.
 */
#include "platform/ui/NumberColumn.h"

#include <algorithm>

namespace ui {

namespace {
// Grows the room by a quarter rather than doubling it (see TextColumn.cpp).
template <typename T>
void resizeNumbers(std::vector<T>& v, int n, T empty) {
    const size_t want = size_t(std::max(0, n));
    // A full vector with room for 1000 rows, asked for 1001, reserves 1250.
    if (want > v.capacity()) v.reserve(std::max(want, v.capacity() + v.capacity() / 4));
    v.resize(want, empty);
}
}  // namespace

void NumberColumn::resize(int n) {
    count_ = std::max(0, n);
    if (count_ == 0) {
        // An emptied column starts again on whole numbers.
        whole_ = true;
        // Swapping with a temporary gives the memory back, which clear() would not.
        std::vector<std::int32_t>().swap(wholes_);
        std::vector<double>().swap(doubles_);
        return;
    }
    if (whole_)
        resizeNumbers(wholes_, count_, kEmpty);
    else
        resizeNumbers(doubles_, count_, std::numeric_limits<double>::quiet_NaN());
}

void NumberColumn::erase(int row) {
    if (whole_)
        wholes_.erase(wholes_.begin() + row);
    else
        doubles_.erase(doubles_.begin() + row);
    --count_;
}

void NumberColumn::toDoubles() {
    doubles_.reserve(wholes_.capacity());
    doubles_.resize(wholes_.size());
    // The empty mark has to become NaN here, or empty cells would read as -2147483648.
    for (size_t r = 0; r < wholes_.size(); ++r)
        doubles_[r] =
            wholes_[r] == kEmpty ? std::numeric_limits<double>::quiet_NaN() : double(wholes_[r]);
    std::vector<std::int32_t>().swap(wholes_);
    whole_ = false;
}

void NumberColumn::set(int row, double v) {
    if (whole_) {
        if (std::isnan(v)) {
            wholes_[size_t(row)] = kEmpty;
            return;
        }
        // -2147483648 itself does not fit, since it marks an empty cell.
        if (fitsWhole(v)) {
            wholes_[size_t(row)] = std::int32_t(v);
            return;
        }
        toDoubles();
    }
    doubles_[size_t(row)] = v;
}

}  // namespace ui
