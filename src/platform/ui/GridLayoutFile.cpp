/*
 * Writes a grid's arrangement to an ini file and reads it back. Columns and bands are identified
 * by name, not by index, so a file can still be matched after the column set changes. Restoring
 * works on a copy of the present arrangement and hands it over in a single setArrangement call at
 * the end, so each rejection on the way leaves the grid as it was.
 */
#include "platform/ui/GridLayoutFile.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "platform/os/IniFile.h"

namespace ui {

namespace {
const QString kGrid = QStringLiteral("Grid");
// Compared as exact text on restore; a file with another value is rejected.
const QString kFormat = QStringLiteral("1");

QString columnSection(const QString& name) {
    return QStringLiteral("Column.") + name;
}
QString bandSection(const QString& name) {
    return QStringLiteral("Band.") + name;
}

// Both bounds are inclusive. Empty, non-numeric or out-of-range text gives nullopt: with bounds 1
// and 10000, "10000" passes and "10001" does not.
std::optional<int> toInt(const QString& s, int lo, int hi) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

// Exact match only: "y" or an empty value counts as bad, not as false.
std::optional<bool> toFlag(const QString& s) {
    if (s == QStringLiteral("Y")) return true;
    if (s == QStringLiteral("N")) return false;
    return std::nullopt;
}
}  // namespace

void saveGridLayout(const GridData& data, const QString& gridName, const QString& path) {
    os::IniFile ini;
    const GridArrangement a = data.arrangement();
    ini.setValue(kGrid, QStringLiteral("Name"), gridName);
    ini.setValue(kGrid, QStringLiteral("Format"), kFormat);
    QStringList groups;
    // List order is the grouping order. Commas separate the names here and in Sort, where a colon
    // precedes the direction, so the format relies on column names holding neither.
    for (int c : a.groups) groups << data.column(c).name;
    ini.setValue(kGrid, QStringLiteral("Groups"), groups.join(u','));
    QStringList sort;
    for (const SortKey& k : a.sort)
        sort << data.column(k.column).name +
                    (k.order == Qt::AscendingOrder ? QStringLiteral(":A") : QStringLiteral(":D"));
    ini.setValue(kGrid, QStringLiteral("Sort"), sort.join(u','));
    // order is indexed by display position, while widths and visible are indexed by column. With
    // order {2, 0, 1}, column 2 is written with Position 0 and its own width a.widths[2].
    for (int v = 0; v < int(a.order.size()); ++v) {
        const int c = a.order[v];
        const QString s = columnSection(data.column(c).name);
        ini.setValue(s, QStringLiteral("Position"), QString::number(v));
        ini.setValue(s, QStringLiteral("Width"), QString::number(a.widths[c]));
        ini.setValue(s, QStringLiteral("Visible"),
                     a.visible[c] ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    for (int b = 0; b < data.bandCount(); ++b)
        ini.setValue(bandSection(data.band(b).name), QStringLiteral("Visible"),
                     a.bandVisible[b] ? QStringLiteral("Y") : QStringLiteral("N"));
    ini.saveAs(path);
}

LayoutRestore restoreGridLayout(GridData& data, const QString& gridName, const QString& path) {
    if (!QFileInfo::exists(path)) return LayoutRestore::NoFile;
    os::IniFile ini;
    if (ini.load(path) != os::IniFile::State::Read) return LayoutRestore::Rejected;
    if (ini.value(kGrid, QStringLiteral("Name")) != gridName ||
        ini.value(kGrid, QStringLiteral("Format")) != kFormat)
        return LayoutRestore::Rejected;

    // Read everything first; a single bad value rejects the file before anything is applied.
    GridArrangement a = data.arrangement();
    std::vector<std::pair<int, int>> placed;  // (file position, column)
    for (int c = 0; c < data.columnCount(); ++c) {
        const QString s = columnSection(data.column(c).name);
        // Position decides whether the file knows the column. Once it is there, Width and Visible
        // must be valid too; a column without it keeps its present settings.
        if (!ini.contains(s, QStringLiteral("Position"))) continue;
        const auto pos = toInt(ini.value(s, QStringLiteral("Position")), 0, 100000);
        const auto width = toInt(ini.value(s, QStringLiteral("Width")), 1, 10000);
        const auto visible = toFlag(ini.value(s, QStringLiteral("Visible")));
        if (!pos || !width || !visible) return LayoutRestore::Rejected;
        placed.push_back({*pos, c});
        a.widths[c] = *width;
        a.visible[c] = *visible;
    }
    for (int b = 0; b < data.bandCount(); ++b) {
        const QString s = bandSection(data.band(b).name);
        if (!ini.contains(s, QStringLiteral("Visible"))) continue;
        const auto visible = toFlag(ini.value(s, QStringLiteral("Visible")));
        if (!visible) return LayoutRestore::Rejected;
        a.bandVisible[b] = *visible;
    }
    std::vector<SortKey> sort;
    const QString sortText = ini.value(kGrid, QStringLiteral("Sort"));
    for (const QString& item : sortText.split(u',', Qt::SkipEmptyParts)) {
        const QString name = item.section(u':', 0, 0);
        const QString dir = item.section(u':', 1);
        // The direction is checked before the name is looked up, so a malformed item rejects the
        // file even if its column is gone. "Price" without a colon has an empty direction and is
        // rejected.
        if (dir != QStringLiteral("A") && dir != QStringLiteral("D"))
            return LayoutRestore::Rejected;
        const int c = data.columnByName(name);
        // Unknown columns are dropped and the remaining keys keep their order.
        if (c >= 0)
            sort.push_back(
                {c, dir == QStringLiteral("A") ? Qt::AscendingOrder : Qt::DescendingOrder});
    }
    std::vector<int> groups;
    for (const QString& name :
         ini.value(kGrid, QStringLiteral("Groups")).split(u',', Qt::SkipEmptyParts)) {
        const int c = data.columnByName(name);
        // A name listed twice groups once, at its first place.
        if (c >= 0 && std::find(groups.begin(), groups.end(), c) == groups.end())
            groups.push_back(c);
    }

    // The columns the file knows take the places they held among themselves; a column the file
    // does not know keeps its place in the present order.
    std::vector<int> places;
    // Collects, in ascending order, the present positions of the columns found in the file, one
    // for each entry of placed.
    for (int v = 0; v < int(a.order.size()); ++v)
        for (const auto& p : placed)
            if (p.second == a.order[v]) places.push_back(v);
    // Equal positions in a file keep column index order, because placed was filled in that order
    // and the sort is stable.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // With present order A, B, C, D and a file that places C first, then D, then A, the free
    // places are 0, 2 and 3. They are filled in turn and give C, B, D, A; B stays at 1.
    for (size_t i = 0; i < places.size(); ++i) a.order[places[i]] = placed[i].second;
    // Sorting and grouping are replaced as a whole, not merged: empty lists clear what the grid
    // had.
    a.sort = sort;
    a.groups = groups;
    data.setArrangement(a);
    return LayoutRestore::Restored;
}

}  // namespace ui
