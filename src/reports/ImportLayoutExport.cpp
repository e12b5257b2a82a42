#include "reports/ImportLayoutExport.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/code/CodeWords.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/progress/gauge.h"
#include "deals/WorkbookFile.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/sheet/CellSheet.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportPeriod.h"

namespace reports::importlayout {

namespace {

const Instance kInstances[] = {
    {u'A', QStringLiteral("매출"), QStringLiteral("매출내역"), Layout::Goods},
    {u'B', QStringLiteral("매입"), QStringLiteral("매입내역"), Layout::Goods},
    {u'D', QStringLiteral("반입"), QStringLiteral("반입내역"), Layout::Goods},
    {u'C', QStringLiteral("반출"), QStringLiteral("반출내역"), Layout::Goods},
    {u'E', QStringLiteral("수금"), QStringLiteral("수금내역"), Layout::Settlement},
    {u'F', QStringLiteral("지불"), QStringLiteral("지불내역"), Layout::Settlement},
    {u'G', QStringLiteral("수할"), QStringLiteral("수금할인내역"), Layout::Discount},
    {u'H', QStringLiteral("지할"), QStringLiteral("지불할인내역"), Layout::Discount},
};

// The records' statement over the period, or over [startdate, enddate) when halfOpen; the kind
// letter comes from the table above, never from the user.
QString recordsSql(const Instance& in, bool halfOpen = false) {
    const QString range = halfOpen
                              ? QStringLiteral("(%1date >= :startdate) and (%1date < :enddate)")
                              : QStringLiteral("(%1date between :startdate and :enddate)");
    const QString where = QStringLiteral("where %1 and (%2gbcode_first = '%3')\n");
    switch (in.layout) {
        case Layout::Goods:
            return QStringLiteral(
                       "select ch_dno as dno, ch_date, ch_vat, ch_cucode, ch_cunick, ch_dacode, "
                       "ch_daname, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, "
                       "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum\nfrom "
                       "maechul\n") +
                   where.arg(range.arg(QStringLiteral("ch_")), QStringLiteral("ch_"), in.kind) +
                   QStringLiteral("order by ch_date, ch_dno, ch_no");
        case Layout::Settlement:
            return QStringLiteral(
                       "select su_dno as dno, su_date, su_cucode, su_cunick, su_dacode, "
                       "su_daname, su_bocode, su_boname, su_won\nfrom sugum\n") +
                   where.arg(range.arg(QStringLiteral("su_")), QStringLiteral("su_"), in.kind) +
                   QStringLiteral("order by su_date, su_dno, su_no");
        case Layout::Discount:
            return QStringLiteral(
                       "select su_dno as dno, su_date, su_gbcode_last, su_cucode, su_cunick, "
                       "su_dacode, su_daname, su_won\nfrom sugum\n") +
                   where.arg(range.arg(QStringLiteral("su_")), QStringLiteral("su_"), in.kind) +
                   QStringLiteral("order by su_date, su_dno, su_no");
    }
    return {};
}

// The period cut at the first day of every month in it: the text ranges [from, to) and the last
// [from, to] together hold exactly the dates "between start and end" holds (a date text that is
// no date too), one after the other. The database sorts a month at a time, so that the first
// rows reach the writer after a month's reading rather than the whole period's.
struct Span {
    QString from, to;
    bool last;
};
std::vector<Span> monthSpans(const QString& start, const QString& end) {
    std::vector<Span> out;
    const QDate first = QDate::fromString(start, QStringLiteral("yyyy-MM-dd"));
    const QDate last = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
    QString from = start;
    if (first.isValid() && last.isValid())
        for (QDate cut = QDate(first.year(), first.month(), 1).addMonths(1); cut <= last;
             cut = cut.addMonths(1)) {
            const QString to = cut.toString(QStringLiteral("yyyy-MM-dd"));
            out.push_back({from, to, false});
            from = to;
        }
    out.push_back({from, end, true});
    return out;
}

QString table(const Instance& in) {
    return in.layout == Layout::Goods ? QStringLiteral("maechul") : QStringLiteral("sugum");
}

const char* prefix(const Instance& in) {
    return in.layout == Layout::Goods ? "ch_" : "su_";
}

// The memos of the kind's headers dated in the period, by header number.
QHash<qint64, QString> headerMemos(db::Transaction& tr, const Instance& in,
                                   const db::Params& period) {
    QHash<qint64, QString> memos;
    for (const db::Row& r :
         db::rows(tr,
                  QStringLiteral("select cs_no, cs_memo from maechul_sum where (cs_gbcode_first = "
                                 "'%1') and (cs_date between :startdate and :enddate)")
                      .arg(in.kind),
                  period))
        memos.insert(r.field(0).asInt64(), r.field(1).asString());
    return memos;
}

// The memo of one header by its number: a record whose header is dated outside the period (an
// edited date).
QString memoOf(db::Transaction& tr, qint64 dno) {
    return db::scalar<QString>(
               tr, QStringLiteral("select cs_memo from maechul_sum where cs_no = :csno"),
               {{QStringLiteral("csno"), dno}})
        .value_or(QString());
}

// What a sheet column holds of its record.
// Money: an amount, shown as "#,##0" as the ledgers' workbooks show theirs; Number: a quantity
// or a unit price, as it is.
enum class Cell { Text, Trimmed, Number, Money, Vat, Discount, Word };
struct Source {
    int field;
    Cell cell;
};

// Each sheet column's field of the records' statement but the memo, looked up once rather than
// by name on every row; fieldIndex gives a name's column (-1 when absent).
template <class FieldIndex>
std::vector<Source> sources(const Instance& in, const FieldIndex& fieldIndex) {
    const std::string p = prefix(in);
    const auto f = [&](const char* name) { return fieldIndex((p + name).c_str()); };
    std::vector<Source> out = {{fieldIndex("dno"), Cell::Trimmed},
                               {f("date"), Cell::Trimmed},
                               {-1, Cell::Word},
                               {f("cucode"), Cell::Trimmed},
                               {f("cunick"), Cell::Text},
                               {f("dacode"), Cell::Trimmed},
                               {f("daname"), Cell::Text}};
    switch (in.layout) {
        case Layout::Goods:
            out.insert(out.end(), {{f("pr_code"), Cell::Trimmed},
                                   {f("pr_pummyung"), Cell::Text},
                                   {f("pr_gukuk"), Cell::Text},
                                   {f("pr_danwi"), Cell::Text},
                                   {f("salesu"), Cell::Number},
                                   {f("saledan"), Cell::Number},
                                   {f("salegum"), Cell::Money},
                                   {f("salevat"), Cell::Money},
                                   {f("salesum"), Cell::Money},
                                   {f("vat"), Cell::Vat}});
            break;
        case Layout::Settlement:
            out.insert(
                out.end(),
                {{f("bocode"), Cell::Trimmed}, {f("boname"), Cell::Text}, {f("won"), Cell::Money}});
            break;
        case Layout::Discount:
            out.insert(out.end(), {{f("gbcode_last"), Cell::Discount}, {f("won"), Cell::Money}});
            break;
    }
    return out;
}

// Records as the sheet takes them: the texts in UTF-8 one after the other, each ended by a NUL,
// and per cell its number or where its text stands (an empty text writes no cell).
struct Slice {
    struct Value {
        double number = 0;
        int offset = 0;
        int length = 0;
    };
    int rows = 0;
    std::string bytes;
    std::vector<Value> cells;  // row by row, every column of the layout
    // Empty again, keeping its memory for the next records.
    void clear() {
        rows = 0;
        bytes.clear();
        cells.clear();
    }
};

// Turns records into slices: a code's word looked up once per code, the memo put on the first
// record of each run of records of one header.
class SliceMaker {
  public:
    // memoOf reads the memo of a header missing from memos; without it such a header has none.
    SliceMaker(const Instance& in, std::vector<Source> sources, QHash<qint64, QString> memos,
               std::function<QString(qint64)> memoOf = {})
        : sources_(std::move(sources)),
          columns_(int(sources_.size()) + 1),
          word_(in.word.toUtf8()),
          memos_(std::move(memos)),
          memoOf_(std::move(memoOf)) {}

    int columns() const { return columns_; }
    // What a column holds, the memo's last column a text.
    Cell cellOf(int column) const {
        return column < int(sources_.size()) ? sources_[size_t(column)].cell : Cell::Text;
    }

    // One record; field(i) gives the record's field of column i of the statement.
    template <class FieldAt>
    void add(Slice& s, const FieldAt& field) {
        for (const Source& src : sources_) {
            Slice::Value v;
            switch (src.cell) {
                case Cell::Number:
                case Cell::Money:
                    v.number = field(src.field).asFloat();
                    break;
                case Cell::Text:
                    put(s, v, field(src.field).asBytes());
                    break;
                case Cell::Trimmed: {
                    QByteArray b = field(src.field).asBytes();
                    qsizetype n = b.size();
                    while (n > 0 && b.at(n - 1) == ' ') --n;
                    b.truncate(n);
                    put(s, v, b);
                    break;
                }
                case Cell::Vat:
                    put(s, v, wordOf(vatWords_, field(src.field).asBytes(), true));
                    break;
                case Cell::Discount:
                    put(s, v, wordOf(discountWords_, field(src.field).asBytes(), false));
                    break;
                case Cell::Word:
                    put(s, v, word_);
                    break;
            }
            s.cells.push_back(v);
        }
        Slice::Value memo;
        const qint64 dno = field(sources_[0].field).asInt64();
        if (dno != previous_) {
            previous_ = dno;
            auto it = memos_.constFind(dno);
            if (it == memos_.constEnd() && dno != 0 && memoOf_)
                it = memos_.insert(dno, memoOf_(dno));
            if (it != memos_.constEnd()) put(s, memo, it->toUtf8());
        }
        s.cells.push_back(memo);
        ++s.rows;
    }

  private:
    static void put(Slice& s, Slice::Value& v, const QByteArray& text) {
        if (text.isEmpty()) return;
        v.offset = int(s.bytes.size());
        v.length = int(text.size());
        s.bytes.append(text.constData(), size_t(text.size()));
        s.bytes.push_back('\0');
    }
    static const QByteArray& wordOf(QHash<QByteArray, QByteArray>& words, const QByteArray& code,
                                    bool vat) {
        auto it = words.constFind(code);
        if (it == words.constEnd()) {
            const QString c = codewords::trimmedChar(QString::fromUtf8(code));
            it = words.insert(code, (vat ? codewords::vatWord(c) : deal::discountWord(c)).toUtf8());
        }
        return *it;
    }

    std::vector<Source> sources_;
    int columns_;
    QByteArray word_;
    QHash<qint64, QString> memos_;
    std::function<QString(qint64)> memoOf_;
    QHash<QByteArray, QByteArray> vatWords_, discountWords_;
    qint64 previous_ = 0;  // so that a first record of header 0 has no memo
};

void writeHeader(const Instance& in, sheet::Workbook& book) {
    const QStringList head = headers(in.layout);
    for (int c = 0; c < head.size(); ++c) {
        book.text(0, c, head[c]);
        // The group and the codes are text, so that a row typed in later keeps its zeros.
        if (c == 0 || head[c].endsWith(QStringLiteral("코드"))) book.textColumn(c);
    }
}

// A slice's records from sheet row `row` on; the row after them.
int writeSlice(const SliceMaker& maker, const Slice& s, sheet::Workbook& book, int row,
               const std::function<void()>& step) {
    const int columns = maker.columns();
    std::vector<Cell> cells(size_t(columns), Cell::Text);
    for (int c = 0; c < columns; ++c) cells[size_t(c)] = maker.cellOf(c);
    const Slice::Value* v = s.cells.data();
    for (int r = 0; r < s.rows; ++r, ++row) {
        for (int c = 0; c < columns; ++c, ++v) {
            if (cells[size_t(c)] == Cell::Money)
                book.money(row, c, v->number);
            else if (cells[size_t(c)] == Cell::Number)
                book.number(row, c, v->number);
            else if (v->length > 0)
                book.textUtf8(row, c, s.bytes.data() + v->offset, v->length);
        }
        if (step) step();
    }
    return row;
}

// Slices handed from the reading thread to the writing one; at most `capacity` wait at a time,
// so that a writer slower than the reader does not hold the whole period twice.
class SliceQueue {
  public:
    explicit SliceQueue(size_t capacity) : capacity_(capacity) {}
    // False when the writer gave up: the reader stops.
    bool push(std::unique_ptr<Slice> s) {
        std::unique_lock lock(m_);
        room_.wait(lock, [&] { return cancelled_ || slices_.size() < capacity_; });
        if (cancelled_) return false;
        slices_.push_back(std::move(s));
        ready_.notify_one();
        return true;
    }
    // The reader is done, with its failure if it failed.
    void finish(std::exception_ptr failure = nullptr) {
        std::lock_guard lock(m_);
        finished_ = true;
        failure_ = failure;
        ready_.notify_one();
    }
    // The next slice; nullptr after the last. Throws what the reader failed with.
    std::unique_ptr<Slice> pop() {
        std::unique_lock lock(m_);
        ready_.wait(lock, [&] { return !slices_.empty() || finished_; });
        if (!slices_.empty()) {
            std::unique_ptr<Slice> s = std::move(slices_.front());
            slices_.pop_front();
            room_.notify_one();
            return s;
        }
        if (failure_) std::rethrow_exception(failure_);
        return nullptr;
    }
    bool full() {
        std::lock_guard lock(m_);
        return slices_.size() >= capacity_;
    }
    // A written slice given back, and taken again for the next records: the slices' memory is
    // allocated once rather than given back to the system and mapped anew for every slice.
    void recycle(std::unique_ptr<Slice> s) {
        s->clear();
        std::lock_guard lock(m_);
        spare_.push_back(std::move(s));
    }
    std::unique_ptr<Slice> fresh() {
        std::lock_guard lock(m_);
        if (spare_.empty()) return std::make_unique<Slice>();
        std::unique_ptr<Slice> s = std::move(spare_.back());
        spare_.pop_back();
        return s;
    }
    void cancel() {
        std::lock_guard lock(m_);
        cancelled_ = true;
        room_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable ready_, room_;
    std::deque<std::unique_ptr<Slice>> slices_;
    std::vector<std::unique_ptr<Slice>> spare_;
    size_t capacity_;
    bool finished_ = false, cancelled_ = false;
    std::exception_ptr failure_;
};

}  // namespace

const Instance* instance(QChar kind) {
    for (const Instance& in : kInstances)
        if (in.kind == kind) return &in;
    return nullptr;
}

QStringList headers(Layout layout) {
    const QStringList common = {QStringLiteral("거래그룹"), QStringLiteral("날짜"),
                                QStringLiteral("구분"),     QStringLiteral("거래처코드"),
                                QStringLiteral("거래처명"), QStringLiteral("사원코드"),
                                QStringLiteral("사원명")};
    switch (layout) {
        case Layout::Goods:
            return common + QStringList{QStringLiteral("품목코드"), QStringLiteral("품명"),
                                        QStringLiteral("규격"),     QStringLiteral("단위"),
                                        QStringLiteral("수량"),     QStringLiteral("단가"),
                                        QStringLiteral("금액"),     QStringLiteral("세액"),
                                        QStringLiteral("합계액"),   QStringLiteral("과세구분"),
                                        QStringLiteral("메모")};
        case Layout::Settlement:
            return common + QStringList{QStringLiteral("장부코드"), QStringLiteral("장부명"),
                                        QStringLiteral("결제액"), QStringLiteral("메모")};
        case Layout::Discount:
            return common + QStringList{QStringLiteral("종류"), QStringLiteral("할인액"),
                                        QStringLiteral("메모")};
    }
    return common;
}

Records read(db::Transaction& tr, const Instance& in, const QString& start, const QString& end) {
    const db::Params period = periodBinds(start, end);
    Records out;
    out.rows = db::rows(tr, recordsSql(in), period);
    if (out.rows->size() == 0) return out;
    // The headers of the kind: every record's header is one of them unless its date was changed.
    out.memos = headerMemos(tr, in, period);
    // A record whose header is dated outside the period (an edited date) still gets its memo.
    QSet<qint64> missing;
    const int dnoField = 0;  // the statements read the header number first
    for (const db::Row& r : *out.rows)
        if (const qint64 dno = r.field(dnoField).asInt64(); dno != 0 && !out.memos.contains(dno))
            missing.insert(dno);
    for (const qint64 dno : missing) out.memos.insert(dno, memoOf(tr, dno));
    return out;
}

void write(const Instance& in, const Records& records, sheet::Workbook& book,
           const std::function<void()>& step) {
    writeHeader(in, book);
    if (!records.rows) return;
    const db::Rows& all = *records.rows;
    const auto fieldIndex = [&](const char* name) {
        for (int i = 0; i < all.columnCount(); ++i)
            if (all.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    SliceMaker maker(in, sources(in, fieldIndex), records.memos);
    constexpr int kSlice = 4096;
    int row = 1;
    Slice s;
    for (int first = 0; first < all.size(); first += kSlice) {
        s.clear();
        for (int i = first; i < std::min(all.size(), first + kSlice); ++i) {
            const db::Row r = all[i];
            maker.add(s, [&r](int field) { return r.field(field < 0 ? 0 : field); });
        }
        row = writeSlice(maker, s, book, row, step);
    }
}

int count(db::Transaction& tr, const Instance& in, const QString& start, const QString& end) {
    const QString p = QLatin1String(prefix(in));
    return db::scalar<int>(tr,
                           QStringLiteral("select count(*) from %1\nwhere (%2date between "
                                          ":startdate and :enddate) and (%2gbcode_first = '%3')")
                               .arg(table(in), p, in.kind),
                           periodBinds(start, end))
        .value_or(0);
}

void writeFile(db::Transaction& tr, const Instance& in, const QString& start, const QString& end,
               const QString& path, const std::function<void()>& step,
               const std::function<void(int)>& counted, int sliceRows) {
    const db::Params period = periodBinds(start, end);
    QHash<qint64, QString> memos = headerMemos(tr, in, period);
    // A few slices read ahead keep the writer busy while the database counts; more would only
    // hold memory.
    SliceQueue queue(4);
    // Made by the reader once the statement describes its columns; the writer sees it through
    // the queue, with the first slice.
    std::unique_ptr<SliceMaker> maker;
    std::thread reader([&] {
        try {
            // One statement for the months before the last, one for the last: each prepared once.
            db::Query part, whole;
            for (db::Query* q : {&part, &whole}) {
                q->database = tr.database();
                q->transaction = &tr;
            }
            part.setSql(recordsSql(in, true));
            whole.setSql(recordsSql(in));
            const int fetch = std::max(1, sliceRows);
            bool told = !counted, stopped = false;
            int total = 0;
            std::unique_ptr<Slice> s = queue.fresh();
            for (const Span& span : monthSpans(start, end)) {
                db::Query& q = span.last ? whole : part;
                q.bind(QStringLiteral("startdate"), span.from);
                q.bind(QStringLiteral("enddate"), span.to);
                q.openPartial(fetch);
                if (!maker)
                    maker = std::make_unique<SliceMaker>(
                        in, sources(in, [&q](const char* name) { return q.fieldIndex(name); }),
                        std::move(memos), [&tr](qint64 dno) { return memoOf(tr, dno); });
                for (int done = 0; !stopped;) {
                    for (; done < q.recordCount() && !stopped; ++done) {
                        maker->add(*s, [&q, done](int field) {
                            return q.fieldAt(field < 0 ? 0 : field, done);
                        });
                        if (s->rows < fetch) continue;
                        stopped = !queue.push(std::move(s));
                        s = queue.fresh();
                        // Counted once the writer has work waiting, so that the count costs no
                        // time of the writing.
                        if (!told && !stopped && queue.full()) {
                            counted(count(tr, in, start, end));
                            told = true;
                        }
                    }
                    if (q.allFetched()) break;
                    if (!stopped) q.fetchMore(fetch);
                }
                total += q.recordCount();
                q.close();
                if (stopped) break;
            }
            if (!stopped && s->rows > 0) stopped = !queue.push(std::move(s));
            if (!told && !stopped) counted(total);
            queue.finish();
        } catch (...) {
            queue.finish(std::current_exception());
        }
    });
    // However the writing ends, the reader stops and is waited for before tr is used again.
    struct Join {
        SliceQueue& queue;
        std::thread& reader;
        ~Join() {
            queue.cancel();
            reader.join();
        }
    } join{queue, reader};
    sheet::writeSheet(
        path, QStringLiteral("Sheet1"),
        [&](sheet::Workbook& book) {
            writeHeader(in, book);
            int row = 1;
            while (std::unique_ptr<Slice> s = queue.pop()) {
                row = writeSlice(*maker, *s, book, row, step);
                queue.recycle(std::move(s));
            }
        },
        true);
}

void run(const Instance& in, const QString& start, const QString& end) {
    if (!reportright::mayReport(reportright::Tell::Error)) return;
    const QString path = deals::chooseWorkbookFile(in.caption);
    if (path.isEmpty()) return;
    deals::writeAndOpenWorkbook(path, [&] {
        // The windows stay painted while the file is read and written; the progress window
        // learns the number of records under way.
        TGaugeScope gauge(TGaugeScope::kUnknownSteps);
        gauge.runInBackground([&] {
            writeFile(
                *dbmdl_f->List_Transaction1, in, start, end, path, [&gauge] { gauge.step(); },
                [&gauge](int records) { gauge.setSteps(records); });
        });
    });
}

}  // namespace reports::importlayout
