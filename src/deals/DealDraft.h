#pragma once
// One deal as the deal form holds it, without widgets: one customer, one date, one employee and
// up to three parts (goods lines, settlement rows, discount rows), with what is known of the
// saved headers it came from. DealStore reads it from the file and writes it back.

#include <QHash>
#include <QString>
#include <vector>

#include "common/data/InDoubt.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace deals {

struct GoodsLine {
    int id = 0;    // ch_no of a loaded line
    int edno = 0;  // the estimate or order line it came from; 0 for none
    int prno = 0;  // 0 for a line typed without a registered product
    QString code, pummyung, gukuk, danwi;
    money::Decimal3 su, dan;
    money::Won gum, vat, sum;
    QString prvat;  // I, O, N, Z, E
    bool operator==(const GoodsLine&) const = default;
};

// A goods line as the deal form hands it to an invoice form.
invoice::InvoiceLine invoiceLineOf(const GoodsLine& l);

struct SettlementRow {
    int bono = 0;
    QString bookscode, books;
    money::Won sum;
    bool operator==(const SettlementRow&) const = default;
};

struct DiscountRow {
    int id = 0;    // su_no of a loaded row
    QString code;  // "1", "2", "3"
    money::Won sum;
    bool operator==(const DiscountRow&) const = default;
    QString jong() const;  // 에누리, 장려금, 지원금; empty for another code
};

struct DealDraft {
    // How the form was opened: "button", "grid", "mae_new", "bal_new".
    QString click = QStringLiteral("button");
    // The kinds of the three parts: (A, E, G), (B, F, H), (D, "", "") or (C, "", "").
    QString mae_gerae = QStringLiteral("A"), su_gerae = QStringLiteral("E"),
            hal_gerae = QStringLiteral("G");
    // The header to edit, or the estimate / order the lines come from.
    int SelectNO = 0;

    QString date;  // "yyyy-mm-dd"
    int cu_no = 0;
    int da_no = 0;
    QString cucode, cunick, dacode, daname;
    QString maMemo, suMemo, haMemo;
    bool myung = false, tax = false;

    std::vector<GoodsLine> goods;
    std::vector<SettlementRow> settlements;
    std::vector<DiscountRow> discounts;

    // What is saved: "ins" a new deal, "edt" a saved one.
    QString InputState = QStringLiteral("ins");
    bool ContentEditCheck =
        false;      // a line or row of the saved deal was stored, changed or deleted
    QString maech;  // the group key
    int MaSelectNO = 0, SuSelectNO = 0, HaSelectNO = 0;
    // The saved headers as DealStore::load read them: each header's number and a stamp of the
    // header and its rows. A save edits or deletes exactly these, and only while every stamp
    // still holds.
    struct LoadedHeader {
        int no = 0;
        QString stamp;
    };
    std::vector<LoadedHeader> loaded;
    // The last save's new number of each loaded line it rewrote (old ch_no to new).
    QHash<int, int> renumbered;
    QString OldDate, OldCucode, OldCunick, OldDacode, OldDaname;
    // A save of this draft whose commit reply was lost and that could not be looked up yet: what
    // the draft is once that save turns out stored.
    data::InDoubt<DealDraft> doubt;
    bool MaMemoEdit = false, SuMemoEdit = false, HaMemoEdit = false;
    bool InvoiceCheckEdit = false, TaxCheckEdit = false;
    // Of the lines the file carried over as invoiced without an invoice, the kinds ('T' 과세, 'Z'
    // 영세, 'N' 면세) an untick of 세금계산서 발급 sets free: those the clerk says were never
    // issued.
    QString freeCarried = QStringLiteral("TZN");

    money::Won supplyTotal() const;
    money::Won vatTotal() const;
    money::Won goodsTotal() const;
    money::Won settlementTotal() const;
    money::Won discountTotal() const;
    // The amount the settlement or discount entry proposes: goods less settled less discounted.
    money::Won openAmount() const;

    // cs_detail of each part; empty when the part has no rows.
    QString goodsDetail() const;
    QString settlementDetail() const;
    QString discountDetail() const;

    bool isEmpty() const { return goods.empty() && settlements.empty() && discounts.empty(); }
    // The same entry as the clerk typed it: date, customer, employee, memos, marks and every line
    // and row (not what is known of the saved headers, nor the numbers of the lines).
    bool sameEntry(const DealDraft& o) const;
    // An unchanged saved deal: only its memos and marks need writing.
    bool flagOnly() const;
};

// The first name alone, or followed by " 외 " and the number of the others.
QString summaryText(const QString& first, int count);

// A unit price lowered by a whole percentage, rounded half away from zero to the places of unit
// prices (ki_sosu_dan, 0..3).
money::Decimal3 discountedPrice(money::Decimal3 price, int ratePercent, int decimals);

// VAT box index 0..4 of a VAT letter I, O, N, Z, E (0 for anything else), and back.
int vatIndex(const QString& letter);
QString vatLetter(int index);

}  // namespace deals
