#pragma once
// The texts of one grid column. Each row holds the number of its text among the column's
// distinct texts, so that a text repeated down a long list (a date, a customer, a kind word)
// costs a few bytes a row and not a string of its own. The numbers take one byte a row while the
// column has at most 255 distinct texts, two up to 65,535 and four beyond: a list of ten years
// names a few kind words, a few thousand dates and customers, and only its keys run higher. A
// column whose texts hardly repeat (a memo) stops looking them up and keeps one entry per row.

#include <QString>
#include <cstdint>
#include <vector>

namespace ui {

class TextColumn {
  public:
    TextColumn() { clear(); }

    int size() const { return count_; }
    const QString& operator[](int row) const { return values_[index(row)]; }
    // New rows are null texts; a resize to 0 forgets every text.
    void resize(int n);
    void push_back() { resize(count_ + 1); }
    void erase(int row);
    void set(int row, const QString& v);
    // The number of a row's text among the column's distinct texts (0: the null text). A number
    // keeps its text until the column is emptied, which starts a new generation of numbers.
    std::uint32_t number(int row) const { return index(row); }
    int generation() const { return generation_; }

  private:
    void clear();
    std::uint32_t index(int row) const {
        switch (width_) {
            case 1:
                return narrow_[size_t(row)];
            case 2:
                return middle_[size_t(row)];
            default:
                return wide_[size_t(row)];
        }
    }
    void setIndex(int row, std::uint32_t i);
    // Makes room for numbers up to i, moving the rows to wider numbers when needed.
    void widenFor(std::uint32_t i);
    // The lookup of the distinct texts: open addressing over their numbers, twice as many slots
    // as texts (0 marks a free slot: the null text is never looked up).
    std::uint32_t find(const QString& v) const;
    void remember(std::uint32_t i);

    int count_ = 0;
    int width_ = 1;  // bytes a row: 1, 2 or 4; only that vector holds the rows
    std::vector<std::uint8_t> narrow_;
    std::vector<std::uint16_t> middle_;
    std::vector<std::uint32_t> wide_;
    std::vector<QString> values_;  // values_[0]: the null text
    std::vector<std::uint32_t> slots_;
    bool repeating_ = true;  // still looked up
    int generation_ = 0;
};

}  // namespace ui
