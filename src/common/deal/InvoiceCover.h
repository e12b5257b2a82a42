#pragma once
// The tie between an invoice and what it covers (db/38-invoice-cover.sql): each goods line of a
// deal, by the kind of invoice its VAT class needs, and each 할인 header a run deducted. Written
// in the invoice's own transaction by every issue (paper form, paper batch, electronic single
// and batch), read by every question "already invoiced?", taken away with the invoice. The
// header's cs_tax mirrors the tie for the deal form and the ledgers: "Y" once an invoice covers
// one of its lines, "N" again once the last invoice covering it is deleted.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "platform/db/Rows.h"

class Tdbmdl_f;

namespace deal {

// The kind of invoice a goods line of VAT class `vat` (I, O, Z, N, ...) needs: 'T' 과세, 'Z' 영세,
// 'N' 면세.
QChar coverKindOf(const QString& vat);

// The SQL condition that goods line `alias`.ch_no is covered by no invoice, and that 할인 header
// `alias`.cs_no is deducted on none.
QString lineFree(const QString& alias);
QString discountFree(const QString& alias);

// Who covers: a paper tax invoice (tex), a paper exempt invoice (bil), or an electronic invoice
// known by its number alone.
struct CoverOwner {
    int texNo = 0, bilNo = 0;
    QString bun1, bun2;  // an electronic invoice's number
    static CoverOwner tax(int no) { return {no, 0, {}, {}}; }
    static CoverOwner exempt(int no) { return {0, no, {}, {}}; }
    static CoverOwner electronic(const QString& bun1, const QString& bun2) {
        return {0, 0, bun1, bun2};
    }
};

// The tie's keys as the file's indexes hold them (db/41-cover-keys.sql): every read that finds
// ties by line, 할인 or paper invoice names them through these, in the very expression of the
// index, or the engine reads the whole table. The file keeps no key by deal: a deal's ties are
// found through its goods lines and the 할인 header's own number. `tie` is the alias of
// invoice_cover, empty for none.
// The condition that the tie covers goods line `line` (an SQL expression of its ch_no).
QString tieOfLine(const QString& tie, const QString& line);
// The condition that the tie deducts 할인 header `header` (an SQL expression of its cs_no).
QString tieOfDiscount(const QString& tie, const QString& header);
// The condition that the tie names the paper invoice of parameter `param` ("no" for :no), whose
// value invoiceKey gives.
QString tieOfInvoice(const QString& tie, const QString& param);
// That parameter's value for a paper invoice; 0 for an electronic one, which names none.
int invoiceKey(const CoverOwner& owner);

// The SQL condition that goods line `alias`.ch_no is covered by no invoice but `own`, the paper
// invoice being edited (a new invoice owns none), whose lines an edit may carry again; the
// parameters it names are added to `params`.
QString lineFreeBut(const QString& alias, const CoverOwner& own, db::Params& params);
// The same for 할인 header `alias`.cs_no: deducted by no invoice but `own`.
QString discountFreeBut(const QString& alias, const CoverOwner& own, db::Params& params);

// What an invoice covers: the goods lines of `headers` whose VAT class is one of `vatKinds`
// ("IOZ" the tax form, "IO" a 과세 run, "Z" a 영세 run, "N" an exempt invoice), or exactly
// `lines` (ch_no) where the caller knows them, and the 할인 headers it deducted.
struct CoverRequest {
    QList<int> headers;
    QString vatKinds;
    QList<int> lines;  // empty: every line of the headers of the kinds
    QList<int> discounts;
    // A batch row's `lines` and `discounts` as its list read them: the write refuses with
    // ChangedSince when any of them is gone since (a deal edit writes its lines and 할인 anew,
    // under new numbers; a delete takes them away), and ties them in one statement a row.
    bool asListed = false;
    // The request of a form (F10, 거래 불러오기, an invoice edit): what it showed the clerk,
    // refused as a batch row is (asListed), with the form's own words.
    bool shown = false;
    bool empty() const { return headers.isEmpty() && lines.isEmpty() && discounts.isEmpty(); }
};

// A line or 할인 of the request that an invoice covers already.
class AlreadyCovered : public std::runtime_error {
  public:
    AlreadyCovered() : std::runtime_error("already covered") {}
    // "이미 계산서가 발행된 거래입니다. ..." with what to do.
    static QString message();
};

// A batch row's line or 할인 is gone since its list was read (CoverRequest::asListed).
class ChangedSince : public std::runtime_error {
  public:
    explicit ChangedSince(bool shown = false)
        : std::runtime_error("changed since listed"), shown_(shown) {}
    // "목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오."
    static QString message();
    // "거래가 고쳐지거나 삭제되었습니다. 다시 불러오십시오.": what a form showed is gone.
    static QString shownMessage();
    // The words for the request refused: a form's or a batch row's.
    QString text() const { return shown_ ? shownMessage() : message(); }

  private:
    bool shown_ = false;
};

// Inside a write of dm, in two steps so that the headers are locked in the order of every save
// (customer, deal headers, the invoice, the month's counter): made, it reads what the request
// covers and marks the headers (cs_tax = 'Y', common/deal/InvoiceMark.h), refusing with
// AlreadyCovered, before anything is written, when an invoice covers any line or 할인 of it
// already; link() then writes the links for the invoice once its key is known. A link of the
// same line by another clerk landing at the same time is refused by the file's unique index, and
// link() throws AlreadyCovered too.
class CoverWrite {
  public:
    // leaveCovered: lines covered already are left to their invoice rather than refused, for an
    // invoice that stands anyway (an electronic one the service accepted).
    CoverWrite(Tdbmdl_f& dm, CoverRequest request, bool leaveCovered = false);
    void link(const CoverOwner& owner);
    // How many lines or 할인 were covered already (left to their invoice when leaveCovered).
    int coveredAlready() const { return covered_; }

  private:
    Tdbmdl_f& dm_;
    CoverRequest request_;
    QList<int> freeLines_, freeDiscounts_;
    int covered_ = 0;
    bool listed_ = false;  // tied as listed, checked as it is tied
};

// An electronic invoice's claim on what it covers, taken in the write that claims its number,
// before its document leaves: the lines are tied to its number as pending (ic_method 'S'), so
// that another clerk's invoice of them is refused while the send is in flight, and a claim
// second to another's is refused before anything reaches the service. Made, it locks the deal
// headers (in the order of every save) and refuses with AlreadyCovered, or ChangedSince for a
// batch row, when it cannot have every line; link() writes the pending ties once the number is
// known. The headers are marked only when the service accepts (confirmClaim).
class CoverClaim {
  public:
    CoverClaim(Tdbmdl_f& dm, CoverRequest request);
    void link(const CoverOwner& owner);

  private:
    Tdbmdl_f& dm_;
    CoverRequest request_;
    QList<int> freeLines_, freeDiscounts_;
};
// Inside a write of dm: the service accepted the electronic invoice: its pending ties stand
// ('E') and the headers they cover are marked. The claim is found by what it claims, the
// invoice's number, wherever its lines went: a deal edited while the send was in flight moved
// the ties with its lines to its new header. False when a deal the claim named was edited or
// deleted meanwhile: the invoice issued may no longer match its deals, or cover nothing.
bool confirmClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request);
// Inside a write of dm: the service refused it: its pending ties are taken away, wherever its
// lines went, and the marks of headers no invoice covers any more cleared.
void dropClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request);

// Whether any line or 할인 of the request is covered already, on the read transaction.
bool anyCovered(Tdbmdl_f& dm, const CoverRequest& request);

// The 할인 headers paper invoice `owner` deducts, on the read transaction.
QList<int> deductedDiscounts(Tdbmdl_f& dm, const CoverOwner& owner);

// A saved deal as an invoice form opened on it takes it: its goods lines of `vatKinds` (ch_no),
// each with whether an invoice covers it already, and the free 할인 saved with it (the header of
// kind G or H of the same group), with their figures as the file holds them.
struct FreeOfDeal {
    struct Line {
        int no = 0;  // ch_no
        QString vat, product, gukuk;
        double su = 0, dan = 0, supply = 0, tax = 0, total = 0;
        bool covered = false;
    };
    QList<Line> lines;
    int discount = 0;  // the free 할인 header; 0 for none
    double discountTotal = 0;
};
FreeOfDeal freeOfDeal(Tdbmdl_f& dm, int header, const QString& vatKinds, bool withDiscount);

// Inside a write of dm, for the edit of paper invoice `owner` in the place of CoverWrite and
// before the invoice's own claim: the invoice covers what the request names from now on, and no
// more. The deal headers it covered and will cover are locked in the order of every save, its
// own links taken away, and a line or 할인 of the request that another invoice covers refuses
// the edit (AlreadyCovered) before anything is written; the lines it no longer covers are free
// again, and the marks of the headers follow.
void replaceCover(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request);

// Inside a write of dm, before the invoice's own claim: takes away the links of a paper invoice
// being deleted (kind tax or exempt by the owner), its deal headers locked first as every save
// takes them, and clears the mark of the headers no invoice covers any more.
void freeCover(Tdbmdl_f& dm, const CoverOwner& owner);

// Whether a goods line of VAT class `vat` goes on an invoice at all: I and O on a 세금계산서
// (과세), Z on a 세금계산서 (영세), N on a 계산서 (면세), and a line stored without a class, which
// counts as included. A line without VAT (E) goes on none and is never tied.
bool invoicedClass(const QString& vat);

// What a deal's old headers were covered by, taken before a deal edit deletes them (a deal edit
// writes its headers and lines anew, under new numbers), to be put on the new ones.
struct CarriedCover {
    struct Link {
        QChar kind;
        CoverOwner owner;
        QChar method;
        int line = 0;  // the old goods line (ch_no), or the old 할인 header (cs_no)
        QString vat;   // the old goods line's VAT class as it was tied
    };
    QList<Link> goods;  // one per covered goods line
    QList<Link> discounts;
    bool empty() const { return goods.isEmpty() && discounts.isEmpty(); }
};
// Inside a write of dm: reads and takes away the links of the old headers.
CarriedCover takeCover(Tdbmdl_f& dm, const QList<int>& oldHeaders);
// Inside a write on tr: takes away the links of the goods lines of `headers` and of the 할인
// among them, before the headers and their lines go; the paper invoices that had them keep a
// row in invoice_match, by which they tell later that they may no longer match.
void dropCover(db::Transaction& tr, const QList<int>& headers);
// Inside a write of dm: each covered old line's link moves to the new line it became (`lines`:
// old ch_no to new ch_no), whatever changed in it, so that nothing is invoiced twice; a line
// removed takes its link with it, and a new line stays free for its own kind's run. The new 할인
// header is deducted by the invoice that deducted the old one. Links of a line of no invoiced
// class are dropped, and so are the links the file carried over without an invoice (method U)
// of the kinds in `freedKinds` ('T', 'Z', 'N'), for a clerk who unticked 세금계산서 발급.
void putCover(Tdbmdl_f& dm, const CarriedCover& carried, const QHash<int, int>& lines, int newGoods,
              int newDiscount, const QString& freedKinds);

// Inside a write of dm: frees the lines of a header that the file carried over without an
// invoice (the upgrade's careful rule) of the kinds in `kinds` ('T', 'Z', 'N'), for a clerk who
// unticks 세금계산서 발급 on the deal.
void freeCarriedOver(Tdbmdl_f& dm, int header, const QString& kinds);
// The kinds ('T', 'Z', 'N') of the links of a header that the file carried over without an
// invoice, on the read transaction; empty where there are none.
QString carriedOverKinds(Tdbmdl_f& dm, int header);

// Inside a write of dm: the mark of a goods header follows its tie: "Y" while an invoice covers
// one of its lines, else `otherwise`. Returns the mark written.
bool markFromCover(Tdbmdl_f& dm, int header, bool otherwise);

// Inside a write on tr, before the ties that `going` selects (an SQL condition on invoice_cover
// aliased c, its parameters in p) are deleted: the headers those ties marked and that no other
// tie keeps lose their mark.
void unmarkLeftFree(db::Transaction& tr, const QString& going, const db::Params& p = {});

// The invoice a link names, for the clerk ("세금계산서 2403-0001(2024-03-20)"), read on tr, and
// what mends it once its goods changed.
QString coverName(db::Transaction& tr, const CarriedCover::Link& l);
QString coverMend(const CarriedCover::Link& l);
// The invoices that cover lines or the 할인 of header `header`, named, each once, on tr.
QStringList coveringInvoices(db::Transaction& tr, int header);

}  // namespace deal
