#pragma once
// The numbers of one grid column. While every number of the column is a whole one that fits in
// 32 bits (keys, counts, amounts in won) each row takes four bytes; the first number that is not
// (a fraction, a negative zero, a key past two thousand million) moves the column to doubles.
// An empty cell reads as NaN either way.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ui {

class NumberColumn {
  public:
    int size() const { return count_; }
    double operator[](int row) const {
        if (!whole_) return doubles_[size_t(row)];
        const std::int32_t i = wholes_[size_t(row)];
        return i == kEmpty ? std::numeric_limits<double>::quiet_NaN() : double(i);
    }
    // New rows are empty.
    void resize(int n);
    void push_back() { resize(count_ + 1); }
    void erase(int row);
    void set(int row, double v);

  private:
    static constexpr std::int32_t kEmpty = std::numeric_limits<std::int32_t>::min();
    static bool fitsWhole(double v) {
        return v > double(kEmpty) && v <= double(std::numeric_limits<std::int32_t>::max()) &&
               v == std::trunc(v) && !(v == 0 && std::signbit(v));
    }
    void toDoubles();

    int count_ = 0;
    bool whole_ = true;  // only that vector holds the rows
    std::vector<std::int32_t> wholes_;
    std::vector<double> doubles_;
};

}  // namespace ui
