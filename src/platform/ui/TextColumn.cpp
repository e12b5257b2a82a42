#include "platform/ui/TextColumn.h"

#include <QHashFunctions>
#include <algorithm>

namespace ui {

namespace {
// Past this many distinct texts a column that gives a new text to most of its rows is taken as
// one whose texts do not repeat.
const int kLookupAtLeast = 4096;

// Resizes a row vector, growing its room by a quarter rather than doubling it: a list read a
// page at a time grows to hundreds of thousands of rows, and a doubled vector would leave up
// to half of its room unused.
template <typename T>
void resizeCodes(std::vector<T>& v, int n) {
    const size_t want = size_t(n);
    if (want > v.capacity()) v.reserve(std::max(want, v.capacity() + v.capacity() / 4));
    v.resize(want, T(0));
}

template <typename From, typename To>
void moveRows(std::vector<From>& from, std::vector<To>& to) {
    to.reserve(from.capacity());
    to.assign(from.begin(), from.end());
    std::vector<From>().swap(from);
}
}  // namespace

void TextColumn::clear() {
    ++generation_;
    count_ = 0;
    width_ = 1;
    std::vector<std::uint8_t>().swap(narrow_);
    std::vector<std::uint16_t>().swap(middle_);
    std::vector<std::uint32_t>().swap(wide_);
    values_.assign(1, QString());
    std::vector<std::uint32_t>().swap(slots_);
    repeating_ = true;
}

void TextColumn::resize(int n) {
    if (n <= 0) {
        clear();
        return;
    }
    count_ = n;
    switch (width_) {
        case 1:
            resizeCodes(narrow_, n);
            break;
        case 2:
            resizeCodes(middle_, n);
            break;
        default:
            resizeCodes(wide_, n);
    }
}

void TextColumn::erase(int row) {
    switch (width_) {
        case 1:
            narrow_.erase(narrow_.begin() + row);
            break;
        case 2:
            middle_.erase(middle_.begin() + row);
            break;
        default:
            wide_.erase(wide_.begin() + row);
    }
    --count_;
}

void TextColumn::setIndex(int row, std::uint32_t i) {
    widenFor(i);
    switch (width_) {
        case 1:
            narrow_[size_t(row)] = std::uint8_t(i);
            break;
        case 2:
            middle_[size_t(row)] = std::uint16_t(i);
            break;
        default:
            wide_[size_t(row)] = i;
    }
}

void TextColumn::widenFor(std::uint32_t i) {
    if (width_ == 1 && i > 0xff) {
        moveRows(narrow_, middle_);
        width_ = 2;
    }
    if (width_ == 2 && i > 0xffff) {
        moveRows(middle_, wide_);
        width_ = 4;
    }
}

std::uint32_t TextColumn::find(const QString& v) const {
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    for (size_t s = qHash(v) & mask;; s = (s + 1) & mask) {
        const std::uint32_t i = slots_[s];
        if (i == 0 || values_[i] == v) return i;
    }
}

void TextColumn::remember(std::uint32_t i) {
    if ((values_.size() - 1) * 2 > slots_.size()) {
        std::vector<std::uint32_t> old(std::max<size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        for (std::uint32_t j : old)
            if (j != 0 && j != i) remember(j);
    }
    const size_t mask = slots_.size() - 1;
    size_t s = qHash(values_[i]) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = i;
}

void TextColumn::set(int row, const QString& v) {
    if (v.isNull()) {
        setIndex(row, 0);
        return;
    }
    // A text equal to the row above's (a list in date order) is found without a lookup.
    if (row > 0) {
        const std::uint32_t above = index(row - 1);
        if (above != 0 && values_[above] == v) {
            setIndex(row, above);
            return;
        }
    }
    if (repeating_) {
        const std::uint32_t found = find(v);
        if (found != 0) {
            setIndex(row, found);
            return;
        }
    }
    const auto i = std::uint32_t(values_.size());
    if (values_.size() == values_.capacity()) values_.reserve(values_.size() + values_.size() / 4);
    values_.push_back(v);
    setIndex(row, i);
    if (repeating_) {
        remember(i);
        if (int(values_.size()) > kLookupAtLeast && values_.size() * 2 > size_t(count_)) {
            repeating_ = false;
            std::vector<std::uint32_t>().swap(slots_);
        }
    }
}

}  // namespace ui
