#pragma once
// What the tax invoice list (tex, texdetail) and the exempt invoice list (bil, bildetail) read
// and write, apart from their windows: the invoices of a period with the period's sales and
// purchase totals, the lines of one invoice in the order they were written, and the delete of
// one invoice with its lines. The lists act on an invoice by its key, never by a row position,
// so that a refill or a delete can never point an action at another invoice.

#include <QList>
#include <QString>

#include "common/data/ReadMoment.h"
#include "invoices/InvoiceStore.h"
#include "platform/money/Won.h"

class Tdbmdl_f;

namespace invoices {

struct InvoiceListRow {
    int key = 0;  // te_no / bi_no
    QString bun1, bun2, date, gubun, saup, name, captain;
    QString yc;  // as shown: "영수", "청구" or empty
    QString bigo, add1, add2, uptae, jongmok;
    double supply = 0, vat = 0, total = 0;  // an exempt invoice has its amount in total only
    double money = 0, moneyCheck = 0, bill = 0, uncollect = 0;
    QString listed;  // the header's version as read with this row (data::stampAsShown)
    // The invoice no longer matches the deals it covers (invoices/InvoiceMatch.h).
    bool offCover = false;
};

// The totals of the invoices of 구분 "매출" and "매입", each counted at its amount rounded to
// the won as its row shows it; others count in neither.
struct InvoiceTotals {
    money::Won sales, purchases;
};
InvoiceTotals totalsOf(const QList<InvoiceListRow>& rows);

struct InvoiceListPage : InvoiceTotals {
    QList<InvoiceListRow> rows;  // by date, then key
};

// The invoices of a period read as the list shows them, all at one moment
// (datafile::ReadMoment), so that an invoice another clerk re-dates meanwhile is listed once,
// where it stood, and the totals are those of the rows listed. Read forward, the first rows come
// at once and the rest a page at a time, each page starting after the last invoice read (by date,
// then key). Read from the end, the newest invoices come first and every earlier one in one go
// when asked for. The moment ends once the period is read whole.
class InvoicePages {
  public:
    // The list of the period ("yyyy-mm-dd", both included), nothing read yet.
    InvoicePages(Tdbmdl_f& dm, InvoiceKind kind, QString start, QString end);

    // Reads up to `rows` invoices more (every one left when negative). A failure reads nothing
    // and throws.
    void fetch(int rows);
    // Reads the newest `rows` invoices of the period (at least 1), nothing read before; the
    // earlier ones are left for fetchEarlier(). A failure reads nothing and throws.
    void fetchLast(int rows);
    // Reads every invoice before the first one read by fetchLast(). A failure reads nothing and
    // throws.
    void fetchEarlier();
    // The rows read since the last take, by date, then key.
    QList<InvoiceListRow> take();
    bool atEnd() const { return atEnd_; }
    // Invoices before the first one read are still to come.
    bool earlierLeft() const { return earlierLeft_; }
    // The totals of the whole period at the list's moment, summed by the database.
    InvoiceTotals totals();

  private:
    // The date of the nth invoice of the period dated after `after` (from the period's start
    // when null), or empty when fewer are left.
    QString dateOf(int nth, const QString& after);
    void readWholeWhenDone();

    InvoiceKind kind_;
    datafile::ReadMoment moment_;
    QString start_, end_;
    QString lastDate_;  // the last invoice read: null before the first page
    int lastNo_ = 0;
    QString firstDate_;  // the first invoice read from the end
    int firstNo_ = 0;
    bool atEnd_ = false;
    bool earlierLeft_ = false;
    QList<InvoiceListRow> read_;
};

struct InvoiceDeleteResult {
    bool ok = false;
    bool stale = false;  // another user changed or deleted it since it was shown
    QString message;     // why nothing was deleted
    QString details;     // the engine's own text
};

class InvoiceList {
  public:
    InvoiceList(Tdbmdl_f& dm, InvoiceKind kind) : dm_(dm), kind_(kind) {}

    // The invoices dated from start to end ("yyyy-mm-dd", both included).
    InvoiceListPage read(const QString& start, const QString& end) const;
    // The totals of those invoices, summed by the database: those of a list not read whole.
    InvoiceTotals totals(const QString& start, const QString& end) const;
    // The lines of an invoice in the order they were written; an exempt line has its amount in
    // supply. stamp, when given, receives the invoice's stamp, read before the lines: what a
    // delete of the invoice as shown claims.
    QList<InvoiceLineDraft> lines(int key, QString* stamp = nullptr) const;
    // Deletes the invoice and its lines in one write, only as it was shown (stamp): one that
    // another user changed or deleted since is refused with a message and the list is to be read
    // again; so is a failure, which leaves everything as it was.
    InvoiceDeleteResult remove(int key, const QString& stamp);

    // Asked before a delete.
    // The question says that the deals the invoice covered are offered again once it is gone.
    static QString deleteQuestion() {
        return QStringLiteral(
            "정말로 삭제하시겠습까?\n삭제하면 이 계산서가 다룬 거래는 다시 계산서 발급 대상이 "
            "됩니다.");
    }
    // Why an action on the chosen invoice does nothing: no invoice chosen.
    QString noChoiceMessage() const;

  private:
    Tdbmdl_f& dm_;
    InvoiceKind kind_;
};

// The invoice that edit, re-issue, delete and re-print act on: the key of the focused row,
// cleared whenever the list is refilled or the invoice is deleted.
class InvoiceChoice {
  public:
    void choose(int key) { key_ = key; }
    void clear() { key_ = 0; }
    int key() const { return key_; }
    bool isChosen() const { return key_ > 0; }

  private:
    int key_ = 0;
};

}  // namespace invoices
