#include "platform/ui/TextColumn.h"

namespace ui {

namespace {
// Past this many distinct texts a column that gives a new text to most of its rows is taken as
// one whose texts do not repeat.
const int kLookupAtLeast = 4096;
}  // namespace

void TextColumn::clear() {
    index_.clear();
    values_.assign(1, QString());
    lookup_.clear();
    repeating_ = true;
}

void TextColumn::resize(int n) {
    if (n <= 0) {
        clear();
        return;
    }
    index_.resize(size_t(n), 0);
}

void TextColumn::set(int row, const QString& v) {
    if (v.isNull()) {
        index_[row] = 0;
        return;
    }
    // A text equal to the row above's (a list in date order) is found without a lookup.
    if (row > 0 && index_[row - 1] != 0 && values_[index_[row - 1]] == v) {
        index_[row] = index_[row - 1];
        return;
    }
    if (repeating_) {
        const auto it = lookup_.constFind(v);
        if (it != lookup_.cend()) {
            index_[row] = *it;
            return;
        }
    }
    index_[row] = std::uint32_t(values_.size());
    values_.push_back(v);
    if (repeating_) {
        lookup_.insert(v, index_[row]);
        if (int(values_.size()) > kLookupAtLeast && values_.size() * 2 > index_.size()) {
            repeating_ = false;
            lookup_ = {};
        }
    }
}

}  // namespace ui
