#pragma once
// The ten-year file as the older program would have left it: the tables of 01-base.sql only,
// with the old columns (no copies of codes and names on the slips, item codes as text), the
// banks and cards as tables of their own and each money row's settlement means, made from a
// generated file's rows. What the upgrade is timed on.

#include <QString>
#include <QStringList>
#include <functional>

namespace benchdata {

// Writes a new older-schema file at target from the generated 7.0 file source, one statement per
// table inside the engine: banks from the bank books (the book's number as the bank's), cards
// from the card books, a money row's means from its book's type ("1" cash, "2" bank with the
// bank's number, "3" note, "4" card with the card's name), a money row's item by the item's
// code as a number (the older schema's key, which the upgrade keeps). The older keys between
// tables are left out (a generated file holds rows whose customer is 0), so the 7.0 list's drops
// of them fail alone, as on a file that lost them. Returns a line per table (rows and seconds).
// Throws db::DbError.
QStringList makeOlderFile(const QString& source, const QString& target,
                          const std::function<void(const QString&)>& progress = {});

}  // namespace benchdata
