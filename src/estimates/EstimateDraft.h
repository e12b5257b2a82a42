#pragma once
// One estimate or purchase order as the entry form holds it: the header values, the lines in
// document order, and what the form knows of the stored document it was opened from. The two
// kinds of document share every rule; a purchase order has no kind word, validity or terms.

#include <QString>
#include <array>
#include <vector>

#include "common/data/InDoubt.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace estimates {

enum class DocKind { Estimate, Order };

// The kind words of an estimate, in the order of the form's kind box.
extern const std::array<const char16_t*, 5> kKindWords;

struct EstimateLine {
    int edno = 0;  // the stored line this one was loaded from; 0 for a line added in the form
    int prno = 0;  // 0 for an item typed freely
    QString code, pummyung, gukuk, danwi;
    money::Decimal3 su, dan;
    money::Won gum, vat, sum;
    QString message;
    QString vatKind;  // "I", "O", "N", "Z", "E"
    QString nabDate;  // the date of the deal that took the line; empty until then
    QString state = QStringLiteral("N");

    // Sets supply, VAT and total from quantity, price and VAT kind by the one goods-line rule;
    // a line without a VAT kind keeps its amounts.
    void computeAmounts();
    bool taken() const { return state.trimmed() == u"Y"; }
};

// The header values a saved document is compared by to decide whether its header changed.
struct EstimateHeader {
    QString kbGubun;  // estimates only
    QString date, delivery;
    int cu_no = 0;
    QString cucode, susin, reference;
    QString enddate, condition;  // estimates only
    std::array<QString, 4> msg;
    int da_no = 0;
    QString dacode, damdang, handphon, mail;

    // The values that differ between a and b, by their column names without prefix ("date",
    // "msg1", ...): 18 compared for an estimate, 15 for a purchase order.
    static QStringList changed(const EstimateHeader& a, const EstimateHeader& b, DocKind kind);
};

struct EstimateDraft {
    DocKind kind = DocKind::Estimate;
    // The stored document being edited, or the one this form stored last; 0 for a new one.
    int no = 0;
    QString stamp;  // that document as it was loaded or stored (data::stampOf)
    EstimateHeader header;
    std::vector<EstimateLine> lines;
    // A line was saved or deleted in the form since the document was opened or stored: a save
    // writes the document anew under a new number.
    bool linesChanged = false;
    // A save of this draft whose commit reply was lost and that could not be looked up yet: the
    // draft as that save left it, once it turns out stored.
    data::InDoubt<EstimateDraft> doubt;

    money::Won total() const;
    // The conversion state of the lines as the form holds them.
    QString state() const;
};

}  // namespace estimates
