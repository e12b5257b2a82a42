/*
 * Lays out the batch grid for its kind, fills it with one row for each customer the query returns,
 * and saves the ticked rows as deal headers with a money row each. load() sizes amounts_ along
 * with the grid, and edited() compares against it to set the tick. save() first settles an earlier
 * save in doubt, then runs check(), and only then writes, in a block that may be run again. Two
 * members carry over between saves: doubt_ holds a save whose commit reply was lost, and
 * replacing_ the headers the next write must delete.
 */
#include "deals/BatchMoneyEntry.h"

#include <exception>

#include "common/data/AsLoaded.h"
#include "common/data/CommitOutcome.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/window/DealsChanged.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/CodePage.h"

namespace deals {

namespace {

using text::ansiCut;

// The refusals check() can return. They speak of the batch as a whole; which row is meant travels
// separately in Problem::row.
const QString kNoDate =
    QStringLiteral("날짜를 선택하지 않은 데이터가 있습니다. 날짜를 선택 하십시오.");
const QString kNoBook =
    QStringLiteral("결제 장부를 선택하지 않은 데이터가 있습니다. 결제 장부를 선택 하십시오.");
const QString kNoDiscountKind =
    QStringLiteral("할인종류를 선택하지 않은 데이터가 있습니다. 할인종류 선택 하십시오.");
const QString kNoAmount =
    QStringLiteral("금액을 입력하지 않은 데이터가 있습니다. 금액을 입력 하십시오.");
const QString kMinusAmount = QStringLiteral(
    "금액이 마이너스(-)인 데이터가 있습니다. 금액은 0보다 큰 금액으로 입력 하십시오.");

ui::GridColumn column(const QString& name, const QString& caption, int band, int width,
                      ui::CellEditor editor = ui::CellEditor::None) {
    ui::GridColumn c;
    c.name = name;
    c.caption = caption;
    c.band = band;
    c.width = width;
    c.editor = editor;
    return c;
}

// Keeps a record's key number in the row without showing it. The column belongs to no band (-1)
// and is left out of customising; the lookups and save() work from it.
ui::GridColumn hidden(const QString& name, const QString& caption) {
    ui::GridColumn c = column(name, caption, -1, 60);
    c.numeric = true;
    c.visible = false;
    c.customisable = false;
    return c;
}

// An empty cell reads as 0, the value load() also gives a missing employee or book, so callers
// have one test for "none".
int intOf(const ui::GridData& g, int row, int column) {
    return g.isNull(row, column) ? 0 : int(g.number(row, column));
}

}  // namespace

// Every kind but G and H is laid out as a money entry with book columns. Columns the kind lacks
// keep the number -1, so code that touches cBocode, cBoname or cBono must test discount_ first,
// and likewise for cJong.
BatchMoneyEntry::BatchMoneyEntry(Tdbmdl_f* dm, QChar kind, ui::GridData& grid)
    : dm_(dm), kind_(kind), discount_(kind == u'G' || kind == u'H'), grid_(grid) {
    // The prefix starts every column name, so the two layouts share none: the amount is
    // diGrid1TV1sum for kind G and moGrid1TV1sum for kind E.
    const QString p = discount_ ? QStringLiteral("diGrid1TV1") : QStringLiteral("moGrid1TV1");
    const int bChoice = grid_.addBand({QStringLiteral("choiceBand"), QString()});
    const int bCustomer = grid_.addBand({QStringLiteral("customerBand"), QStringLiteral("거래처")});
    const int bDate = grid_.addBand({QStringLiteral("dateBand"), QString()});
    const int bEmployee =
        grid_.addBand({QStringLiteral("employeeBand"), QStringLiteral("담당사원")});
    const int bBook =
        discount_ ? -1 : grid_.addBand({QStringLiteral("bookBand"), QStringLiteral("장부")});
    const int bRest = grid_.addBand({QStringLiteral("restBand"), QString()});

    ui::GridColumn choice = column(p + "choice", QString(), bChoice, 28, ui::CellEditor::Check);
    choice.numeric = true;
    cChoice = grid_.addColumn(choice);
    cCucode = grid_.addColumn(column(p + "cucode", QStringLiteral("코드"), bCustomer, 70));
    cCunick = grid_.addColumn(column(p + "cunick", QStringLiteral("거래처명"), bCustomer, 150));
    cDate = grid_.addColumn(
        column(p + "date", QStringLiteral("거래일자"), bDate, 100, ui::CellEditor::Date));
    ui::GridColumn dacode = column(p + "dacode", QStringLiteral("코드"), bEmployee, 60);
    // 20 here and 30 for the name are the lengths save() cuts these two texts to; change them
    // together.
    dacode.maxLength = 20;
    cDacode = grid_.addColumn(dacode);
    ui::GridColumn daname = column(p + "daname", QStringLiteral("담당사원"), bEmployee, 90);
    daname.maxLength = 30;
    cDaname = grid_.addColumn(daname);
    if (!discount_) {
        cBocode = grid_.addColumn(column(p + "bocode", QStringLiteral("코드"), bBook, 60));
        ui::GridColumn boname = column(p + "boname", QStringLiteral("결제장부"), bBook, 110);
        boname.maxLength = 30;
        cBoname = grid_.addColumn(boname);
    } else {
        // Only the three kinds: a typed word of none of them would be stored without a code.
        ui::GridColumn jong =
            column(p + "jong", QStringLiteral("할인종류"), bRest, 80, ui::CellEditor::List);
        // The word serves as both the stored and the shown value, so the cell holds the word and
        // save() has to turn it back into its code.
        for (const deal::DiscountKind& d : deal::discountKinds())
            jong.listItems.push_back({d.word, d.word});
        cJong = grid_.addColumn(jong);
    }
    ui::GridColumn sum =
        column(p + "sum", QStringLiteral("금액"), bRest, 100, ui::CellEditor::Money);
    sum.numeric = true;
    sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
    sum.format = ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    cSum = grid_.addColumn(sum);
    cMemo = grid_.addColumn(
        column(p + "memo", QStringLiteral("메모"), bRest, 200, ui::CellEditor::Text));
    // The key numbers come last and hidden; the codes and names beside them are what the clerk
    // sees.
    cCuno = grid_.addColumn(hidden(p + "cuno", QStringLiteral("거래처번호")));
    cDano = grid_.addColumn(hidden(
        p + "dano", discount_ ? QStringLiteral("담당사원번호") : QStringLiteral("담당자번호")));
    if (!discount_) cBono = grid_.addColumn(hidden(p + "bono", QStringLiteral("장부번호")));

    // Ties the number, code and name of an employee in the pick list to the three columns of the
    // row. cDano is the one that counts for the save: it is locked and stored as the employee's
    // number.
    grid_.addLookup({dm_->PersonData1, QStringLiteral("m_dano"), QStringLiteral("m_dacode"),
                     QStringLiteral("m_daname"), cDano, cDacode, cDaname});
    if (!discount_)
        grid_.addLookup({dm_->BooksData1, QStringLiteral("m_bono"), QStringLiteral("m_bocode"),
                         QStringLiteral("m_boname"), cBono, cBocode, cBoname});
    // The tick follows the amount; the grid repaints and measures the row after it.
    grid_.edited = [this](int row) { this->edited(row); };
}

// Starts the batch afresh: all rows, with any amounts typed in them, are dropped and listed again.
// doubt_ and replacing_ are not touched, so a reload does not forget what an earlier save may have
// stored.
void BatchMoneyEntry::load(const QString& orderby, const QString& today) {
    dm_->fillPickList(dm_->PersonData1);
    if (!discount_) dm_->fillPickList(dm_->BooksData1);

    // Left joins, so a customer without an employee or a book is still listed; the joined fields
    // are then null and become 0 or empty text below. Only customers with cu_inout 'I' are taken.
    QString sql = discount_
                      ? QStringLiteral(
                            "select c.cu_no, c.cu_code, c.cu_nick, d.da_no, d.da_code, "
                            "d.da_name from customer c left join damdang d on "
                            "(c.cu_da_no = d.da_no) where (c.cu_inout = 'I')")
                      : QStringLiteral(
                            "select c.cu_no, c.cu_code, c.cu_nick, d.da_no, d.da_code, d.da_name, "
                            "b.bo_no, b.bo_code, b.bo_name from customer c left join damdang d on "
                            "(c.cu_da_no = d.da_no) left join books b on (c.cu_bo_no = b.bo_no) "
                            "where (c.cu_inout = 'I')");
    // Any other setting adds no "order by", and the rows come in whatever order the engine gives
    // them.
    if (orderby == QStringLiteral("코드순"))
        sql += QStringLiteral(" order by c.cu_code");
    else if (orderby == QStringLiteral("제품순"))
        sql += QStringLiteral(" order by c.cu_nick");

    grid_.beginUpdate();
    grid_.setRecordCount(0);
    for (const db::Row& r : db::rows(*dm_->List_Transaction1, sql)) {
        const int row = grid_.appendRecord();
        grid_.setNumber(row, cChoice, 0);
        grid_.setText(row, cCucode, r.text("cu_code"));
        grid_.setText(row, cCunick, r.text("cu_nick"));
        grid_.setText(row, cDate, today);
        grid_.setNumber(row, cCuno, double(r.integer("cu_no")));
        grid_.setNumber(row, cDano, r.isNull("da_no") ? 0 : double(r.integer("da_no")));
        grid_.setText(row, cDacode, r.text("da_code"));
        grid_.setText(row, cDaname, r.text("da_name"));
        if (discount_) {
            // Each discount row starts with the word for code "1", so a clerk who wants that kind
            // has only the amount to type.
            grid_.setText(row, cJong, deal::discountWord(QStringLiteral("1")));
        } else {
            grid_.setNumber(row, cBono, r.isNull("bo_no") ? 0 : double(r.integer("bo_no")));
            grid_.setText(row, cBocode, r.text("bo_code"));
            grid_.setText(row, cBoname, r.text("bo_name"));
        }
        // Empty rather than 0: edited() tells "no amount" from a typed one by null, and a typed 0
        // does tick the row.
        grid_.setValue(row, cSum, QVariant());
    }
    grid_.endUpdate();
    // Called after the filling, so that the values just listed do not count as changed rows.
    grid_.clearChangedRows();
    // One empty entry for each row, matching the empty amounts set above; the first amount typed
    // in a row is therefore seen as a change.
    amounts_.assign(size_t(grid_.recordCount()), QVariant());
}

bool BatchMoneyEntry::isTicked(int row) const {
    return !grid_.isNull(row, cChoice) && grid_.number(row, cChoice) != 0;
}

// Enters the tick as an edit of the cell, where edited() sets the number directly. The amount is
// not touched, so the comparison in edited() finds nothing to change and the tick given here
// stands.
void BatchMoneyEntry::setTicked(int row, bool on) {
    grid_.editCell(row, cChoice, on);
}

// Typing an amount ticks the row and clearing it unticks it; a tick given by hand stays until
// the amount itself changes.
void BatchMoneyEntry::edited(int row) {
    // Rows outside amounts_ have no earlier amount to compare with; before the first load() that
    // is every row.
    if (row < 0 || row >= int(amounts_.size())) return;
    const QVariant amount = grid_.value(row, cSum);
    const QVariant before = amounts_[size_t(row)];
    // From empty to 5000 ticks the row, 5000 to 7000 ticks it again even if it was unticked by
    // hand, and 7000 to empty unticks it. An edit of the memo leaves 7000 against 7000, and the
    // tick stays as it is.
    if (amount.isNull() != before.isNull() || (!amount.isNull() && amount != before))
        grid_.setNumber(row, cChoice, amount.isNull() ? 0 : 1);
    amounts_[size_t(row)] = amount;
}

// Unticked rows are passed over whatever they hold, even an amount. Within a row the date comes
// first, then the discount kind or book, then the amount, and the first fault found ends the
// search.
BatchMoneyEntry::Problem BatchMoneyEntry::check() const {
    for (int r = 0; r < grid_.recordCount(); ++r) {
        if (!isTicked(r)) continue;
        if (grid_.text(r, cDate).trimmed().isEmpty()) return {r, kNoDate};
        if (discount_) {
            if (grid_.text(r, cJong).trimmed().isEmpty()) return {r, kNoDiscountKind};
        } else if (intOf(grid_, r, cBono) == 0) {
            return {r, kNoBook};
        }
        // A collection or a discount is entered as a positive amount; its kind gives the sign
        // of the balance movement.
        if (!grid_.isNull(r, cSum) && grid_.number(r, cSum) < 0) return {r, kMinusAmount};
        // Tested after the minus sign, so -500 gets the message about negative amounts, while 0
        // and an empty cell get this one.
        if (grid_.isNull(r, cSum) || grid_.number(r, cSum) == 0) return {r, kNoAmount};
    }
    return {};
}

// Settles the save held in doubt_. The first callback tells whether the rows are still as they
// were saved, and a missing `unchanged` counts as yes. The second takes over the stored headers
// for the next save to replace.
data::EntryLookUp BatchMoneyEntry::lookUpDoubt(const std::function<bool()>& unchanged) {
    return data::lookUpEntry(
        *dm_, doubt_, [&](const Result&) { return !unchanged || unchanged(); },
        [&](const Result& stored, bool) {
            // Stored, its headers are what the rows on screen now stand for.
            replacing_ = stored.headers;
        });
}

BatchMoneyEntry::Result BatchMoneyEntry::save(const std::function<bool()>& unchanged) {
    Result res;
    // A save whose commit reply was lost is looked up before anything is written.
    if (doubt_.pending()) {
        // Copied before the look-up, which works on doubt_ itself; the count and header numbers
        // reported below come from this copy.
        const Result held = doubt_.stored();
        const data::EntryLookUp l = lookUpDoubt(unchanged);
        if (l.notKnown()) {
            // Still unknown: writing now could store the same batch twice, so the save stops here
            // with only a message.
            res.message =
                data::notKnownSentence(QStringLiteral("일괄 입력한 거래"), doubt_.untold());
            return res;
        }
        if (l.stored()) {
            res = held;
            // Stored and unchanged since, the earlier save counts as this one. Stored but changed,
            // saved stays false and earlierStored is set; the next call then writes the rows as
            // they stand. If it was not stored at all, the code goes on to an ordinary save.
            res.saved = !l.changed;
            res.earlierStored = l.changed;
            res.notice = data::saveNotice(l);
            return res;
        }
    }
    // Checked before any transaction work, so a refused row costs no locks; problemRow lets the
    // caller find it.
    const Problem p = check();
    if (p.row >= 0) {
        res.problemRow = p.row;
        res.message = p.message;
        return res;
    }
    // The row numbers are fixed once, so the locks, every repetition of the write and the count in
    // the result all speak of the same rows.
    std::vector<int> ticked;
    for (int r = 0; r < grid_.recordCount(); ++r)
        if (isTicked(r)) ticked.push_back(r);
    // Nothing ticked is a success with count 0, unless headers of an earlier save wait to be
    // replaced: then the write must still run to delete them.
    if (ticked.empty() && replacing_.empty()) {
        res.saved = true;
        return res;
    }

    const QString kind(kind_);
    const deal::Kind* k = deal::kind(kind_);
    // A kind the table does not know gives 0.
    const int gmcode = k ? k->gmcode : 0;
    // The customers, books and employees the rows name, locked first in the order of every
    // save; a batch that names one another user deleted is refused as a whole.
    data::NamedRows named;
    for (int r : ticked) {
        // Number and name go in together for each row. An employee may be 0 here, but a book
        // cannot be, since check() has refused such rows.
        named.add(data::Master::Customer, intOf(grid_, r, cCuno), grid_.text(r, cCunick));
        named.add(data::Master::Employee, intOf(grid_, r, cDano), grid_.text(r, cDaname));
        if (!discount_)
            named.add(data::Master::Book, intOf(grid_, r, cBono), grid_.text(r, cBoname));
    }
    // Both live outside the write block, because the look-up and the held result below read them
    // after the block has ended.
    int last = 0;
    std::vector<int> headers;
    // A batch whose commit reply was lost is stored when its last header is: each header's
    // number is read back from its insert before the commit. One that only replaced what an
    // earlier save stored (every row unticked since), when the headers it replaced are gone.
    const data::LostReplyLookUp lostReply(
        *dm_,
        [&]() -> data::LandedCheck {
            // last is nonzero as soon as one row was written, and its header stands for the whole
            // batch, all rows sharing one transaction.
            if (last != 0)
                return data::rowStored(QStringLiteral("maechul_sum"), QStringLiteral("cs_no"),
                                       last);
            // Reached only with no row ticked. The early return above guarantees that replacing_
            // then has at least one header, so front() is valid. The check is turned round: the
            // batch landed if that header is no longer there.
            const data::LandedCheck there = data::rowStored(
                QStringLiteral("maechul_sum"), QStringLiteral("cs_no"), replacing_.front());
            return [there](db::Transaction& tr) { return !there(tr); };
        },
        [&](data::HeldSave check) {
            // What a later look-up will report if it finds the batch stored, so it must hold the
            // same figures as the normal result at the end.
            Result held;
            held.saved = true;
            held.count = int(ticked.size());
            held.SelectNO = last;
            held.headers = headers;
            doubt_.hold(std::move(check), held);
        });
    try {
        // Another user's save of the same customers or books may meet this one: the whole batch
        // is then run again from the grid, which the save does not change.
        dm_->retryingWrite([&] {
            // Cleared at the start of each attempt: an attempt that was undone must not leave its
            // header numbers among those of the next.
            last = 0;
            headers.clear();
            db::Transaction& tr = *dm_->Work_Transaction1;
            data::lockNamedRows(*dm_, named);
            // What an earlier save of these rows stored goes first, with its money rows: one of
            // its headers another user deleted since refuses the whole batch.
            for (int no : replacing_)
                if (db::exec(tr, QStringLiteral("delete from maechul_sum where cs_no = :no"),
                             {{QStringLiteral("no"), no}}) != 1)
                    throw data::StaleDocument();
            dealnotice::dealsChanged(*dm_);
            // Two statements for the whole batch, each prepared once.
            db::Query head, money;
            for (db::Query* q : {&head, &money}) {
                q->database = dm_->Sale_Database1;
                q->transaction = &tr;
            }
            // "returning cs_no" hands back the new header's number from the insert itself; the
            // money row needs it, and so does the look-up after a lost reply.
            head.setSql(QStringLiteral(
                "insert into maechul_sum (cs_date, cs_cu_no, cs_da_no, cs_detail, cs_salesum, "
                "cs_gbcode_first, cs_memo, cs_maech, cs_cucode, cs_cunick, cs_dacode, cs_daname) "
                "values (:date, :cu_no, :da_no, :detail, :salesum, :gbcode_first, :memo, :maech, "
                ":cucode, :cunick, :dacode, :daname) returning cs_no"));
            // The two forms differ in what they carry: a discount has the code of its kind in
            // su_gbcode_last, a collection or payment has its book in su_bo_no, su_bocode and
            // su_boname. A placeholder added to either needs a bind in the matching branch below.
            money.setSql(
                discount_
                    ? QStringLiteral(
                          "insert into sugum (su_date, su_cu_no, su_da_no, su_won, "
                          "su_gbcode_first, su_gbcode_last, su_gmcode, su_dno, su_cucode, "
                          "su_cunick, su_dacode, su_daname) values (:date, :cu_no, :da_no, :won, "
                          ":gbcode_first, :gbcode_last, :gmcode, :dno, :cucode, :cunick, "
                          ":dacode, :daname)")
                    : QStringLiteral(
                          "insert into sugum (su_date, su_cu_no, su_da_no, su_won, "
                          "su_gbcode_first, su_gmcode, su_bo_no, su_bocode, su_boname, su_dno, "
                          "su_maech, su_cucode, su_cunick, su_dacode, su_daname) values (:date, "
                          ":cu_no, :da_no, :won, :gbcode_first, :gmcode, :bo_no, :bocode, "
                          ":boname, :dno, :maech, :cucode, :cunick, :dacode, :daname)"));
            for (int r : ticked) {
                // The values header and money row share.
                const db::Params common = {
                    {QStringLiteral("date"), grid_.text(r, cDate).trimmed()},
                    {QStringLiteral("cu_no"), intOf(grid_, r, cCuno)},
                    // A cleared employee is stored as 0, as a customer without one is.
                    {QStringLiteral("da_no"), intOf(grid_, r, cDano)},
                    {QStringLiteral("gbcode_first"), kind},
                    {QStringLiteral("cucode"), ansiCut(grid_.text(r, cCucode), 20)},
                    {QStringLiteral("cunick"), ansiCut(grid_.text(r, cCunick), 40)},
                    {QStringLiteral("dacode"), ansiCut(grid_.text(r, cDacode), 20)},
                    {QStringLiteral("daname"), ansiCut(grid_.text(r, cDaname), 30)},
                };
                // check() has let through only amounts above 0, so no null reaches this point.
                // Header and money row get the same figure.
                const double won = grid_.number(r, cSum);
                // The statements are reused from row to row, so every value is bound again for
                // each one; a bind left out would risk carrying the previous customer's value.
                for (const db::Param& c : common) head.bind(c.name, c.value);
                // The header's detail is the discount word for G and H, and the name of the book
                // otherwise.
                head.bind(QStringLiteral("detail"),
                          ansiCut(grid_.text(r, discount_ ? cJong : cBoname).trimmed(), 100));
                head.bind(QStringLiteral("salesum"), won);
                head.bind(QStringLiteral("memo"), ansiCut(grid_.text(r, cMemo), 100));
                head.bind(QStringLiteral("maech"), QString());
                head.execSql();
                // Read before the money row is written, which stores it in su_dno: this number is
                // the link between the two rows.
                const int no = head.field(0).asInteger();

                for (const db::Param& c : common) money.bind(c.name, c.value);
                money.bind(QStringLiteral("won"), won);
                money.bind(QStringLiteral("gmcode"), gmcode);
                money.bind(QStringLiteral("dno"), no);
                if (discount_) {
                    // The cell holds the word, so its code is looked up here; a word without one
                    // is stored as null, not as empty text.
                    const QString code = deal::discountCode(grid_.text(r, cJong).trimmed());
                    money.bind(QStringLiteral("gbcode_last"),
                               code.isEmpty() ? QVariant() : QVariant(code));
                } else {
                    money.bind(QStringLiteral("bo_no"), intOf(grid_, r, cBono));
                    money.bind(QStringLiteral("bocode"), ansiCut(grid_.text(r, cBocode), 20));
                    money.bind(QStringLiteral("boname"), ansiCut(grid_.text(r, cBoname), 30));
                    money.bind(QStringLiteral("maech"), QString());
                }
                money.execSql();
                // Taken over only after the money row is in, so both name only headers whose pair
                // was written in this attempt.
                last = no;
                headers.push_back(no);
            }
        });
    } catch (const data::StaleDocument&) {
        // Thrown by the delete above when a header to be replaced is gone. replacing_ is not
        // cleared on this path or on the other failures.
        res.message = data::staleMessage(QStringLiteral("일괄 입력한 거래")) +
                      QStringLiteral("\n입력하신 내용은 저장하지 않았고 화면에 그대로 있습니다.");
        return res;
    } catch (const db::CommitOutcomeUnknown& e) {
        // Neither a success nor a plain failure: the commit may have gone through. saved stays
        // false, and while doubt_ is pending the next save looks that up before it writes.
        res.message = data::notKnownLead(QStringLiteral("일괄 입력한 거래")) +
                      QStringLiteral("\n\n") + e.userText();
        res.details = e.details();
        return res;
    } catch (const std::exception& e) {
        // Any other failure; the message carries the readable text, and the technical text goes
        // separately into details.
        res.message = QStringLiteral("일괄 저장을 하지 못했습니다.\n\n") + db::userText(e);
        res.details = db::details(e);
        return res;
    }
    res.saved = true;
    // Only now are the replaced headers surely deleted. Cleared any earlier, a failed write would
    // lose them and the next save would store the batch beside the old one.
    replacing_.clear();
    // The reply to the commit was lost but the look-up found the batch stored: still a success,
    // with a notice for the clerk.
    if (lostReply.landed()) res.notice = data::savedAfterLostReply();
    // Counts the headers written now, not the ones replaced: three rows stored earlier and two
    // ticked now give 2.
    res.count = int(ticked.size());
    res.SelectNO = last;
    res.headers = headers;
    return res;
}

}  // namespace deals
