#pragma once
// The stock adjustments (product_edit): the products the entry offers with their present stock,
// the save of one entry's adjustments under one date, the list of a period and the delete of one
// adjustment. Adjustments are only inserted and deleted; the database keeps pr_nowsu current.

#include <QString>
#include <stdexcept>
#include <vector>

#include "common/data/InDoubt.h"

class Tdbmdl_f;
namespace db {
class Transaction;
}

namespace books {

// Byte lengths of the copies and the memo in the Korean code page.
inline constexpr int kAdjCodeBytes = 20, kAdjNameBytes = 40, kAdjGukukBytes = 30,
                     kAdjDanwiBytes = 30, kAdjMemoBytes = 100;

struct AdjustmentProduct {
    qint64 pr_no = 0;
    QString pr_code, pr_pummyung, pr_gukuk, pr_danwi;
    double pr_nowsu = 0;
    QString pb_code, pb_name;
};

// Every product, closed ones too, in the list order preference ("코드순", "제품순", else as
// read).
std::vector<AdjustmentProduct> adjustmentProducts(db::Transaction& tr, const QString& order);

struct AdjustmentEntry {
    qint64 pr_no = 0;
    QString pr_code, pr_pummyung, pr_gukuk, pr_danwi;
    double su = 0;
    QString memo;
};

// A save refused before anything was written, with its Korean message.
class AdjustmentRefused : public std::runtime_error {
  public:
    explicit AdjustmentRefused(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// Writes every entry under the date ("yyyy-mm-dd") in one write: all or none. A date that is no
// calendar date, or a memo or copy with a character the code page cannot hold, is refused before
// the write; texts are cut to their byte lengths. A commit whose reply was lost is looked up
// (common/data/CommitOutcome.h): found stored, the notice returned says so (else it is empty);
// not known yet, doubt keeps it, and the next save with it looks it up before it writes (and,
// found stored, writes nothing).
// replacing: the keys of adjustments this entry stored before (a save in doubt found stored,
// then changed): in the same write they are deleted, so that the entry as typed now takes
// their place; one of them gone (deleted by another user) refuses the whole save.
// doubt holds the keys a save not known to be stored inserted.
QString saveAdjustments(Tdbmdl_f* dm, const QString& date, const std::vector<AdjustmentEntry>& rows,
                        data::InDoubt<std::vector<qint64>>* doubt = nullptr,
                        const std::vector<qint64>& replacing = {});

struct AdjustmentRow {
    qint64 pe_no = 0;
    QString pe_date;
    qint64 pe_pr_no = 0;
    QString pe_pr_code, pe_pr_pummyung, pe_pr_gukuk, pe_pr_danwi;
    double pe_su = 0;
    QString pe_memo;
    QString pb_code, pb_name;  // the product's present group; empty for a product gone
    QString stamp;             // the row as read, which its delete claims
};

// The adjustments dated within [start, end], by date and key.
std::vector<AdjustmentRow> adjustmentRows(db::Transaction& tr, const QString& start,
                                          const QString& end);

// Deletes one adjustment as it was read (stamp, AdjustmentRow::stamp); the number of rows
// deleted. One another user changed or deleted since throws data::StaleDelete.
int deleteAdjustment(Tdbmdl_f* dm, qint64 peNo, const QString& stamp);

// "모두적용": the memo with the text added: the text alone on an empty memo, else after ", ".
QString memoWith(const QString& memo, const QString& text);

}  // namespace books
