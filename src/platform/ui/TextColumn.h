#pragma once
// The texts of one grid column. Each row holds the number of its text among the column's
// distinct texts, so that a text repeated down a long list (a date, a customer, a kind word)
// costs four bytes a row and not a string of its own. A column whose texts hardly repeat (a
// memo) stops looking them up and keeps one entry per row.

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace ui {

class TextColumn {
  public:
    TextColumn() { clear(); }

    int size() const { return int(index_.size()); }
    const QString& operator[](int row) const { return values_[index_[row]]; }
    // New rows are null texts; a resize to 0 forgets every text.
    void resize(int n);
    void push_back() { index_.push_back(0); }
    void erase(int row) { index_.erase(index_.begin() + row); }
    void set(int row, const QString& v);

  private:
    void clear();

    std::vector<std::uint32_t> index_;
    std::vector<QString> values_;  // values_[0]: the null text
    QHash<QString, std::uint32_t> lookup_;
    bool repeating_ = true;  // still looked up
};

}  // namespace ui
