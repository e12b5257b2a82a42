#pragma once
// The tie between an invoice and what it covers (db/38-invoice-cover.sql): each goods line of a
// deal, by the kind of invoice its VAT class needs, and each 할인 header a run deducted. Written
// in the invoice's own transaction by every issue (paper form, paper batch, electronic single
// and batch), read by every question "already invoiced?", taken away with the invoice. The
// header's cs_tax mirrors the tie for the deal form and the ledgers: "Y" once an invoice covers
// one of its lines, "N" again once the last invoice covering it is deleted.

#include <QList>
#include <QString>
#include <stdexcept>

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
    ChangedSince() : std::runtime_error("changed since listed") {}
    // "목록을 읽은 뒤 거래가 고쳐지거나 삭제되었습니다. 다시 조회하십시오."
    static QString message();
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
// ('E') and the headers they cover are marked.
// The claim is found through the headers of its request, as the claim was made.
void confirmClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request);
// Inside a write of dm: the service refused it: its pending ties are taken away, and the marks
// of headers no invoice covers any more cleared.
void dropClaim(Tdbmdl_f& dm, const CoverOwner& owner, const CoverRequest& request);

// Whether any line or 할인 of the request is covered already, on the read transaction.
bool anyCovered(Tdbmdl_f& dm, const CoverRequest& request);

// Inside a write of dm, before the invoice's own claim: takes away the links of a paper invoice
// being deleted (kind tax or exempt by the owner), its deal headers locked first as every save
// takes them, and clears the mark of the headers no invoice covers any more.
void freeCover(Tdbmdl_f& dm, const CoverOwner& owner);

// What a deal's old headers were covered by, taken before a deal edit deletes them (a deal edit
// writes its headers and lines anew, under new numbers), to be put on the new ones.
struct CarriedCover {
    struct Link {
        QChar kind;
        CoverOwner owner;
        QChar method;
    };
    QList<Link> goods;  // one per kind of invoice that covered lines of the old goods header
    QList<Link> discounts;
    bool empty() const { return goods.isEmpty() && discounts.isEmpty(); }
};
// Inside a write of dm: reads and takes away the links of the old headers.
CarriedCover takeCover(Tdbmdl_f& dm, const QList<int>& oldHeaders);
// Inside a write of dm: the new goods lines of a kind some invoice covered are covered by it
// again, and the new 할인 header by the invoice that deducted the old one. Lines of a kind no
// invoice covered stay free; so do those the file carried over without an invoice when the clerk
// unticked 세금계산서 발급 (keepCarriedOver false).
void putCover(Tdbmdl_f& dm, const CarriedCover& carried, int newGoods, int newDiscount,
              bool keepCarriedOver);

// Inside a write of dm: frees the lines of a header that the file carried over without an
// invoice (the upgrade's careful rule), for a clerk who unticks 세금계산서 발급 on the deal.
void freeCarriedOver(Tdbmdl_f& dm, int header);

}  // namespace deal
