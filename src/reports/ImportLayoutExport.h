#pragma once
// The import-layout export of the journals, without widgets: every row of one kind in a period
// written as a workbook in the column layout the deal, settlement and discount imports read, to be
// edited and imported back. It reads the rows itself; the journal's grid plays no part.
//
// Codes and group numbers are text cells (a code "000123" keeps its zeros), numbers as stored
// (returns stay negative), a VAT or discount code without a word writes no cell, and the memo of
// the row's deal header stands on the first row of each run of rows of one header only.

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/Rows.h"

namespace sheet {
class Workbook;
}

namespace reports::importlayout {

enum class Layout { Goods, Settlement, Discount };

struct Instance {
    QChar kind;       // A B D C E F G H
    QString word;     // the 구분 word the import reads back: 매출, 매입, 반입, ...
    QString caption;  // 매출내역, 매입내역, ...: the proposed file name
    Layout layout;
};

// The instance of a kind letter; nullptr for a kind without one.
const Instance* instance(QChar kind);

// Row 1 of a layout.
QStringList headers(Layout layout);

// The records of the period in date, header and row order, and the memos of their headers.
struct Records {
    std::optional<db::Rows> rows;
    QHash<qint64, QString> memos;  // by header number
    int count() const { return rows ? rows->size() : 0; }
};
// The memos come from one statement over the headers of the period; a record whose header is
// dated elsewhere has its memo read by its number.
Records read(db::Transaction& tr, const Instance& in, const QString& start, const QString& end);

// The header row and one row per record from A1; step is called once per record written.
void write(const Instance& in, const Records& records, sheet::Workbook& book,
           const std::function<void()>& step = {});

// The number of records of the period: the progress window's steps.
int count(db::Transaction& tr, const Instance& in, const QString& start, const QString& end);

// The workbook of the period written to path whole or not at all, as sheet::writeSheet writes
// it, with the cells read and write give. The records are read a month at a time, in slices of
// sliceRows, on a thread of their own while this thread writes the slices already read, so that
// the reading and the writing of a long period overlap; nothing else may use tr meanwhile. step is
// called once per record written, on this thread; counted once with the number of records, on the
// reading thread, as soon as it is known: the database counts them while the writer has slices to
// write.
void writeFile(db::Transaction& tr, const Instance& in, const QString& start, const QString& end,
               const QString& path, const std::function<void()>& step = {},
               const std::function<void(int)>& counted = {}, int sliceRows = 4096);

// The whole export as the journals run it: the print right ("출력 권한이 없습니다."), the file
// chosen as the ledgers' workbooks are, written whole under the progress window or not at all,
// then opened.
void run(const Instance& in, const QString& start, const QString& end);

}  // namespace reports::importlayout
