// The editing half of GridData: checking what the user typed against the column, the lookups
// and the changed-row flags.

#include <algorithm>
#include <cmath>

#include "platform/db/MemTable.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridData.h"
#include "platform/ui/NumberInput.h"

namespace ui {

namespace {
EditResult refused(const QString& message) {
    EditResult r;
    r.accepted = false;
    r.message = message;
    return r;
}

// The decimals a number cell takes: those its format shows; an amount without a format is whole
// won.
int decimalsOf(const GridColumn& col) {
    if (col.format) return col.format->maxDecimals;
    return col.editor == CellEditor::Money ? 0 : -1;
}

// Scans from the top for an exact, case-sensitive match, and the first one wins. Of two rows with
// the same name, typing reaches only the upper one; chooseLookup() takes the row itself and so
// reaches either.
int findPickRow(const GridLookup& lookup, const QString& field, const QString& text) {
    if (!lookup.table) return -1;
    for (int r = 0; r < lookup.table->recordCount(); ++r)
        if (lookup.table->value(r, field).toString() == text) return r;
    return -1;
}
}  // namespace

// The columns must have been added already, as their editors are set here. The index kept in each
// column is how editCell() finds the lookup again. Adding another may move the vector, so a
// reference from lookup() must not be held across this call.
int GridData::addLookup(const GridLookup& lookup) {
    lookups_.push_back(lookup);
    const int i = int(lookups_.size()) - 1;
    if (lookup.codeColumn >= 0) {
        columns_[lookup.codeColumn].editor = CellEditor::LookupCode;
        columns_[lookup.codeColumn].lookup = i;
    }
    if (lookup.nameColumn >= 0) {
        columns_[lookup.nameColumn].editor = CellEditor::LookupName;
        columns_[lookup.nameColumn].lookup = i;
    }
    return i;
}

QString GridData::storedText(int row, int column) const {
    if (!columns_[column].numeric) return store_[column].texts[row];
    const double d = store_[column].nums[row];
    // With 'g' a whole number has no trailing decimals: 3.0 gives "3", which can equal a list
    // item's value "3" in listCaption().
    return std::isnan(d) ? QString() : QString::number(d, 'g', 15);
}

QString GridData::listCaption(int row, int column) const {
    const QString v = storedText(row, column);
    for (const ListItem& item : columns_[column].listItems)
        if (item.value == v) return item.caption;
    // A value that matches no item is returned as stored, so it stays visible instead of looking
    // empty.
    return v;
}

QString GridData::editText(int row, int column) const {
    const GridColumn& col = columns_[column];
    if (!col.numeric) return store_[column].texts[row];
    const double d = store_[column].nums[row];
    if (std::isnan(d)) return QString();
    // A percent column starts from the stored number, not from its formatted text.
    if (!col.format || col.format->percent) return QString::number(d, 'g', 15);
    NumberFormat f = *col.format;
    f.minDecimals = 0;  // 3, not 3.00: the user types over it
    return f.format(d).remove(u',');
}

bool GridData::holds(int row, int column, const QVariant& v) const {
    if (!columns_[column].numeric) return store_[column].texts[row] == v.toString();
    bool ok = false;
    // A null value leaves ok false, as does text that is no number; both then count as "empty" and
    // match only a cell holding NaN. NaN never equals itself, hence the separate isnan() tests.
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    const double now = store_[column].nums[row];
    if (!ok) return std::isnan(now);
    return !std::isnan(now) && now == d;
}

// Each refusal returns before anything is stored, which is what leaves the row untouched. Accepted
// input is first brought to the form the cell stores, then goes to applyEdit(), directly or
// through a helper; only the tick of the flag column takes its own way in editCheck().
EditResult GridData::editCell(int row, int column, const QVariant& input) {
    const GridColumn& col = columns_[column];
    const QString& caption = col.caption;
    switch (col.editor) {
        case CellEditor::None:
            return refused(
                QStringLiteral("%1 고칠 수 없습니다.")
                    .arg(text::withParticle(u'[' + caption + u']', text::Particle::Topic)));
        case CellEditor::Text: {
            const QString t = input.toString();
            // size() counts UTF-16 units: a Hangul syllable is one, an emoji usually two. The text
            // is not trimmed, so blanks count too.
            if (col.maxLength > 0 && t.size() > col.maxLength)
                return refused(QStringLiteral("[%1]에는 %2자까지 입력할 수 있습니다.")
                                   .arg(caption)
                                   .arg(col.maxLength));
            return applyEdit(row, {{column, t}});
        }
        case CellEditor::Number:
        case CellEditor::Money: {
            const int decimals = decimalsOf(col);
            const NumberInput n = readNumber(input.toString(), decimals);
            switch (n.status) {
                case NumberInput::Empty:
                    return applyEdit(row, {{column, QVariant()}});
                case NumberInput::Ok:
                    return applyEdit(row, {{column, n.value}});
                case NumberInput::NotANumber:
                    return refused(QStringLiteral("[%1]에는 숫자를 입력하십시오.\n입력한 값: %2")
                                       .arg(caption, input.toString()));
                case NumberInput::TooManyDecimals:
                    if (decimals == 0)
                        return refused(
                            QStringLiteral("[%1]에는 소수점 아래 자리를 입력할 수 없습니다.")
                                .arg(caption));
                    return refused(
                        QStringLiteral("[%1]에는 소수점 아래 %2자리까지 입력할 수 있습니다.")
                            .arg(caption)
                            .arg(decimals));
                case NumberInput::TooLarge:
                    return refused(
                        QStringLiteral("[%1]에 입력한 숫자가 너무 큽니다.").arg(caption));
            }
            break;
        }
        case CellEditor::List: {
            const QString t = input.toString();
            // Either the value or the caption is accepted, but the value is stored: for an item
            // with value "1" and caption "A", typing "A" stores "1". The first item that matches
            // in list order wins.
            for (const ListItem& item : col.listItems)
                if (item.value == t || item.caption == t)
                    return applyEdit(row, {{column, item.value}});
            return refused(
                QStringLiteral("[%1]에는 목록에 있는 항목만 입력할 수 있습니다.\n입력한 값: %2")
                    .arg(caption, t));
        }
        case CellEditor::LookupCode:
        case CellEditor::LookupName: {
            const GridLookup& l = lookups_[col.lookup];
            const QString t = input.toString().trimmed();
            if (t.isEmpty()) return setLookupRow(row, l, -1);
            const bool byCode = col.editor == CellEditor::LookupCode;
            const int p = findPickRow(l, byCode ? l.codeField : l.nameField, t);
            if (p < 0)
                return refused(
                    byCode ? QStringLiteral("[%1] %2 등록되지 않은 코드입니다.")
                                 .arg(caption, text::withParticle(t, text::Particle::Topic))
                           : QStringLiteral("[%1] %2 등록되지 않은 이름입니다.")
                                 .arg(caption, text::withParticle(t, text::Particle::Topic)));
            return setLookupRow(row, l, p);
        }
        case CellEditor::Check:
            return editCheck(row, column, input);
        case CellEditor::Date:
            return editDate(row, column, input);
    }
    return refused(QStringLiteral("[%1]에 입력할 수 없습니다.").arg(caption));
}

EditResult GridData::chooseLookup(int row, int lookup, int pickRow) {
    const GridLookup& l = lookups_[lookup];
    // The range is checked here because setLookupRow() takes a negative row as the order to empty
    // the columns; a pickRow of -1 would otherwise wipe the row's lookup.
    if (!l.table || pickRow < 0 || pickRow >= l.table->recordCount())
        return refused(QStringLiteral("목록에 없는 항목입니다."));
    return setLookupRow(row, l, pickRow);
}

// All the lookup's columns go into one applyEdit() call, so the row is flagged, summed and told
// once, and no handler sees a new code beside an old name.
EditResult GridData::setLookupRow(int row, const GridLookup& lookup, int pickRow) {
    auto field = [&](const QString& name) {
        // The test comes before the table is touched, so clearing works for a lookup without a
        // table.
        return pickRow < 0 ? QVariant() : lookup.table->value(pickRow, name);
    };
    std::vector<std::pair<int, QVariant>> values;
    if (lookup.keyColumn >= 0) values.push_back({lookup.keyColumn, field(lookup.keyField)});
    if (lookup.codeColumn >= 0)
        values.push_back({lookup.codeColumn, field(lookup.codeField).toString()});
    if (lookup.nameColumn >= 0)
        values.push_back({lookup.nameColumn, field(lookup.nameField).toString()});
    return applyEdit(row, values);
}

// Compares every value before storing the first. If all are held already, as when 5 is typed over
// 5, the edit is accepted but sets no flag, recomputes nothing and calls no handler. One differing
// value is enough to store them all.
EditResult GridData::applyEdit(int row, const std::vector<std::pair<int, QVariant>>& values) {
    EditResult r;
    for (const auto& [c, v] : values)
        if (!holds(row, c, v)) r.changed = true;
    if (!r.changed) return r;
    for (const auto& [c, v] : values) putValue(row, c, v);
    setFlag(row, true);
    // Inside an update bracket the values and the flag are stored, but `edited` is not called for
    // the row. Outside it the summaries come first, so that the handlers read totals which include
    // the edit.
    if (updateDepth_ == 0) {
        computeSummaries();
        tellEdited(row);
    }
    return r;
}

void GridData::tellEdited(int row) {
    // The window's rules first (they may change the row further), then the grid measures it.
    if (edited) edited(row);
    if (editShown_) editShown_(row);
}

// Gives record numbers in ascending order, not positions in shownRows(), so changed rows hidden by
// a filter are included. The numbers hold only until a record is removed, since later ones move
// up.
std::vector<int> GridData::changedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < count_; ++r)
        if (rowChanged_[r]) rows.push_back(r);
    return rows;
}

void GridData::clearChangedRows() {
    // Going through setFlag() also unticks the flag column. No summary is recomputed and no
    // handler is called.
    for (int r = 0; r < count_; ++r) setFlag(r, false);
}

}  // namespace ui
