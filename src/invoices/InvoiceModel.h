#pragma once
// What a paper invoice form holds, apart from its widgets: four item lines, the totals, the digit
// boxes, the counterpart, the bulk item, the kind (일반 / 영세율) and the mode (a new invoice or
// the edit of a stored one), with the rules that work them: a line's amounts from quantity and
// price, the totals, the boxes, the bulk item, the line dates, the deal lines an opener hands
// over and the checks before a save. The tax form (TTax_f) and the exempt form (TTaxE_f) are
// views of it; the model reads and writes no database: the number comes from a proposer the form
// gives it.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "common/deal/InvoiceOpenRequest.h"
#include "invoices/DigitCells.h"
#include "invoices/InvoiceStore.h"

namespace invoices {

enum class VatHandling { None = -1, Included = 0, Separate = 1 };  // cmb_tax_inout's index

struct ModelLine {
    QString wol, il, product, gukuk, bigo;
    money::Decimal3 su, dan;
    money::Won supply, vat;  // an exempt line has its amount in supply
};

// A deal line taken in at opening (the in-memory table of the forms).
struct TakenLine {
    QString wol, il, product, gukuk;
    money::Decimal3 su, dan;
    money::Won supply, vat, total;
};

class InvoiceModel {
  public:
    static constexpr int kLines = 4;
    static constexpr int kSaupBoxes = 10;

    explicit InvoiceModel(InvoiceKind kind) : kind(kind) {}

    const InvoiceKind kind;
    bool isTax() const { return kind == InvoiceKind::Tax; }

    // The number proposed for a volume ("2403"); nothing when the month has no number left. The
    // form gives the committed counter's proposal (InvoiceNumbering::proposeNext).
    std::function<std::optional<QString>(const QString& volume)> proposer;
    // Reads a stored invoice for the list's edit and re-issue modes (InvoiceStore::load).
    std::function<std::optional<InvoiceDraft>(InvoiceKind, int key)> loader;
    // Reads a saved deal an opener hands over as the file holds it (deal::freeOfDeal): the form
    // then takes what no invoice covers yet, exactly those lines, and refuses at the save what
    // changed since. Unset, the opener's lines are taken as they come.
    std::function<deal::FreeOfDeal(int header)> dealReader;

    // ---- state
    QString date;          // "yyyy-mm-dd", empty for none
    QString bun1, bun2;    // the number shown
    bool editing = false;  // "grid": the save updates invoice editNo; else a new invoice
    int editNo = 0;
    QString stamp;            // the edited invoice as it was loaded
    bool purchase = false;    // 구분: 매출 (false) or 매입
    bool gubunChosen = true;  // false: an opening with no 구분 (an unknown opener)
    bool gubunEnabled = true;
    bool kindEnabled = true;  // 일반/영세율 and 선택 (tax form)
    QString yc;               // "y", "c" or empty
    int cu_no = 0;
    QString customerText;  // ced_cu
    QStringList saupBoxes = QStringList(kSaupBoxes, QString());
    // A counterpart's number that is no ten-digit business number (a 주민번호, a foreign number,
    // one typed short), as it came: the boxes stay empty, and it is stored and printed whole.
    QString saupWhole;
    QString name, captain, add1, add2, uptae, jongmok;
    QString memo;
    std::array<ModelLine, kLines> lines;
    money::Won handgum, handvat, handsum;  // exempt: handsum only
    money::Won money, moneyCheck, bill, uncollect;
    VatHandling vatHandling = VatHandling::None;
    bool zeroRated = false;
    QString bulkItem;
    money::Won bulkAmount;
    // What the invoice covers: the deals handed over (sorted, each once), or exactly the lines the
    // picker carried in. An edit that carries nothing keeps what the stored invoice covers.
    deal::CoverRequest cover;
    // The edited invoice covered deal lines or 할인 when it was loaded.
    bool coveredWhenLoaded = false;
    DigitCells cells;  // every box empty until the first recompute

    // ---- what happened that the form tells the user
    QString numberNotice;  // the month has no number left
    QString cellsWarning;  // the totals do not fit their boxes

    // ---- rules
    // The date and, for a new invoice, the month's next number.
    void setDate(const QString& isoDate);
    QString year() const { return date.mid(0, 4); }
    QString month() const { return date.mid(5, 2); }
    QString day() const { return date.mid(8, 2); }

    // A line's amounts from its quantity and price. The tax form: by 포함 / 별도, half away
    // from zero; a zero-rated invoice takes q x p rounded the same way with no VAT; a product of
    // 0 clears both amounts; no VAT handling chosen leaves them. The exempt form: q x p half to
    // even, only when neither is 0. False when nothing changed.
    bool calcLine(int index);
    // The totals from the four lines, then the boxes.
    void applyAmount();
    // The boxes from the totals as they stand.
    void writeLabel();
    // 확인 of 품목 일괄 처리: the invoice as one line of the bulk item and amount.
    void applyBulk();
    // 통합: every line date that is filled takes the invoice's month and day.
    void unifyLineDates();
    // The invoice date was `before` until setDate: the lines dated with it (as 거래 불러오기
    // and the deal form date the lines they carry) follow the new date; a line of another date
    // keeps it.
    void followLineDates(const QString& before);
    // The kind chosen with 선택: a fresh invoice of that kind with a newly proposed number.
    void chooseKind(bool zeroRatedKind);
    // A customer chosen in the search. The tax form turns an edit into a new invoice to that
    // customer, with a number of its own.
    void applyCustomer(int customerNo, const QString& shown, const QStringList& boxes,
                       const QString& tradeName, const QString& representative,
                       const QString& address1, const QString& address2,
                       const QString& businessType, const QString& businessItem);

    void clearLines();
    void clearCounterpart();

    // Opens as the caller's request says (deal form, ledgers, invoice lists); `today` is the
    // working date of a new invoice. Returns the notice about deal lines the form could not
    // take, empty for none.
    QString open(const invoice::InvoiceOpenRequest& request, const QString& today,
                 const QString& bring);
    // The deal lines the opener handed over: the tax form of kind 일반 takes I and O, of kind
    // 영세율 Z, the exempt form N; the rest is named in the returned notice, where it is to be
    // issued. `fromDealForm` picks the exempt form's texts.
    QString gather(const QList<invoice::InvoiceLine>& source, bool fromDealForm,
                   const QString& bring);
    // The VAT classes of the deal lines the form takes: "IO" (일반), "Z" (영세율) or "N".
    QString formVatKinds() const;
    // What of a saved deal an invoice of `kind` takes: its free lines (every class, for the
    // notices of gather) and, when it takes goods, its free 할인 as a negative line (its VAT
    // split off only with 과세 goods); exactly the free lines of the VAT classes the form takes
    // (`kinds`: "IO" 일반, "Z" 영세율, "N" an exempt form) and the 할인 in `cover`, as shown.
    // Nothing when nothing of the kind is free; `leftOut` counts the lines of the kind an
    // invoice covers already.
    struct DealTake {
        QList<invoice::InvoiceLine> lines;
        deal::CoverRequest cover;
        int leftOut = 0;
    };
    static std::optional<DealTake> takeFree(const deal::FreeOfDeal& deal, int header,
                                            InvoiceKind kind, const QString& kinds);
    // "이미 계산서가 발행된 품목 n개는 빼고 넣었습니다." for n lines left out; empty for none.
    static QString leftOutNotice(int leftOut);
    // The taken lines into the four item lines by se_bring ("..외" or another value).
    void fillLines(const QList<TakenLine>& taken, const QString& bring);

    // When the payments (현금, 수표, 어음, 외상미수금) come to more than the invoice's total: the
    // Korean notice naming both sums; else empty.
    QString paymentsNotice() const;

    // Why the invoice cannot be completed yet, empty when it can: no counterpart name, or no
    // amount worked out into the boxes, or no valid date.
    QString completionCheck() const;
    // The invoice to save.
    InvoiceDraft draft() const;
    // After a save with 완료연속: a new invoice for the same counterpart.
    void continueAfterSave();

    // The ten boxes of a business number; empty boxes for any other number.
    static QStringList saupBoxesOf(const QString& saupcode);
    static QString saupText(const QStringList& boxes);
    // The counterpart's number as it came from a customer, a deal or a stored invoice: in the
    // boxes when it is a business number, else whole in saupWhole.
    void setSaup(const QString& saupcode);
    // The number to keep whole: empty for a business number and for no number at all.
    static QString saupWholeOf(const QString& saupcode);

  private:
    void proposeNumber();
    void setLineAmounts(ModelLine& l, money::Decimal3 product);
};

}  // namespace invoices
