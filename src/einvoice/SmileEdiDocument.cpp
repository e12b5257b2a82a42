/*
 * Turns an invoice into the tagged text for SmileEDI, converted to code-page bytes. Both entry
 * points work alike: they check the trade direction, start a SmileEdiWriter with begin(), add the
 * fields in a fixed order and close with finish(), which returns the bytes together with the
 * direction letter. The writer checks each value as it is appended, and a DocumentError thrown on
 * the way leaves the caller without a document. A single invoice writes its item lines from the
 * form; a batch invoice writes one summary line and leaves the others empty.
 */
#include "einvoice/SmileEdiDocument.h"

#include "einvoice/FormRules.h"
#include "platform/text/CodePage.h"

namespace einvoice {

namespace {

// Field tags start with these two; add() builds tags from them and also refuses values that
// contain them.
const QString kOpen = QStringLiteral("<TaxInvoice.");
const QString kClose = QStringLiteral("</TaxInvoice.");
const QString kCrLf = QStringLiteral("\r\n");

class SmileEdiWriter {
  public:
    void add(const char* name, const QString& value, const QString& field = QString()) {
        // An error names the field by its Korean caption; a field added without one is named by
        // its tag.
        const QString label = field.isEmpty() ? QString::fromLatin1(name) : field;
        requireSendable(label, value);
        // Text that looks like the start of a tag could be read as another field, so it is refused
        // in upper or lower case alike.
        if (value.contains(kOpen, Qt::CaseInsensitive) ||
            value.contains(kClose, Qt::CaseInsensitive))
            throw DocumentError(
                QStringLiteral("%1에 \"<TaxInvoice.\"로 시작하는 글자는 넣을 수 없습니다. 고친 "
                               "뒤 다시 발급하시오.")
                    .arg(label));
        const QString n = QString::fromLatin1(name);
        // An empty value still writes the opening and closing tag with nothing between them. No
        // line break follows a field by itself; begin() and docType() add theirs.
        text += kOpen + n + u'>' + value + kClose + n + u'>';
    }
    void whole(const char* name, double v, const QString& field) {
        // The number is checked before it is formatted; add() then checks the formatted text as
        // well.
        requireSendable(field, v);
        add(name, wholeText(v), field);
    }
    void general(const char* name, double v, const QString& field) {
        requireSendable(field, v);
        add(name, generalText(v), field);
    }
    // The opening tag and who issues: the business on a sale (N), the counterparty on a purchase.
    void begin(bool sale) {
        // Assigns instead of appending, so begin() has to be the first call: later it would wipe
        // the fields already added.
        text = QStringLiteral("<TaxInvoice>") + kCrLf;
        add("Pubtype", sale ? QStringLiteral("N") : QStringLiteral("R"));
        text += kCrLf;
    }
    void docType(bool exempt, bool zeroRated) {
        // Exempt is tested first and wins over zero-rated: an invoice with both flags gets 0301,
        // zero-rated alone 0102, neither 0101.
        add("Doctype", exempt      ? QStringLiteral("0301")
                       : zeroRated ? QStringLiteral("0102")
                                   : QStringLiteral("0101"));
        text += kCrLf;
    }
    // The import fields, which this program never fills, and the closing tag.
    SmileEdiDocument finish(bool sale) {
        add("Impo_num", QString());
        add("Impo_cnt", QString());
        add("Impo_Startdt", QString());
        add("Impo_Enddt", QString());
        text += QStringLiteral("</TaxInvoice>");
        // The text is converted once, as a whole. The letter beside it repeats what begin() wrote
        // as Pubtype, so both calls must be given the same sale flag.
        return {text::toAnsi(text), sale ? QByteArrayLiteral("N") : QByteArrayLiteral("R")};
    }
    QString text;
};

// The switch has no default label, so a compiler can warn when a kind is added to the enum without
// a code here.
QString kindCode(RecipientKind k) {
    switch (k) {
        case RecipientKind::Company:
            return QStringLiteral("01");
        case RecipientKind::Person:
            return QStringLiteral("02");
        case RecipientKind::Foreigner:
            return QStringLiteral("03");
        case RecipientKind::None:
            break;
    }
    return {};
}

// The business's own block, as supplier on a sale (S_) or as recipient on a purchase (R_), with
// its SmileEDI user and the contact sent for it.
void addOwnParty(SmileEdiWriter& w, bool supplier, const Party& own, const QString& compnum,
                 const QString& userid, const Contact& contact) {
    const QByteArray prefix = supplier ? "S_" : "R_";
    const QString who = supplier ? QStringLiteral("공급자 ") : QStringLiteral("공급받는자 ");
    auto add = [&](const char* name, const QString& value, const QString& field) {
        // The joined tag, S_ and compname giving S_compname, is a temporary that lives to the end
        // of this statement, long enough for add() to copy it.
        w.add((prefix + name).constData(), value, field);
    };
    add("compname", own.name, who + QStringLiteral("상호"));
    // The registration number is the caller's compnum, not own.number, just as the user ID comes
    // from the caller.
    add("compnum", compnum, who + QStringLiteral("등록번호"));
    add("code", own.subNumber.trimmed(), who + QStringLiteral("종사업장번호"));
    add("type", own.condition, who + QStringLiteral("업태"));
    add("classification", own.item, who + QStringLiteral("종목"));
    add("ceo", own.ceo, who + QStringLiteral("성명"));
    add("address", own.address, who + QStringLiteral("사업장"));
    add("a_name", contact.name, who + QStringLiteral("담당자"));
    add("a_id", userid, QStringLiteral("SmileEDI 아이디"));
    add("a_email", contact.email, who + QStringLiteral("이메일"));
    add("a_phone", contact.tel, who + QStringLiteral("연락처"));
}

// On a purchase the business itself receives, with no contacts taken from the form.
void addOwnAsRecipient(SmileEdiWriter& w, const Party& own, const QString& compnum,
                       const QString& userid) {
    const QString manual = QStringLiteral("수기입력");
    addOwnParty(w, false, own, compnum, userid, Contact{QString(), manual, QString()});
    // The second contact is written too, as on a sale, with 수기입력 standing in for the e-mail
    // address and the name and phone empty.
    w.add("R_a_name2", QString());
    w.add("R_a_email2", manual);
    w.add("R_a_phone2", QString());
}

}  // namespace

// Builds the document for one invoice. What was left open is treated in two ways: tags that depend
// on a choice (the document type, the recipient kind, Businesstype) are left out when nothing was
// chosen, while the other fields go out as empty tags.
SmileEdiDocument smileEdiDocument(const ElectronicInvoice& inv, const QString& compnum,
                                  const QString& userid) {
    if (inv.trade == Trade::None)
        throw DocumentError(QStringLiteral("매출인지 매입인지 선택하시오."));
    const bool sale = inv.trade == Trade::Sale;
    // Item lines carry only month and day, so their year comes from the invoice date: 2024 with 03
    // and 05 gives 20240305.
    const QString year = inv.date.isValid() ? QString::number(inv.date.year()) : QString();
    const QString digits = digitsOf(inv.counter.number);
    const bool company = inv.recipientKind == RecipientKind::Company;
    const QString dot = QStringLiteral(".");
    const Party& own = inv.own;
    const Party& cp = inv.counter;

    SmileEdiWriter w;
    w.begin(sale);
    // Exempt settles the type by itself; otherwise the tag and its line break are written only
    // once a kind was chosen.
    if (inv.exempt || inv.kindChosen) w.docType(inv.exempt, inv.zeroRated);
    w.add("AmendmentStatusCode", QString());
    // The two parts are trimmed and joined without a separator: 2403 and 0001 become 24030001.
    w.add("Serialnum", inv.bun1.trimmed() + inv.bun2.trimmed(), QStringLiteral("일련번호"));
    w.add("Publicdate",
          inv.date.isValid() ? inv.date.toString(QStringLiteral("yyyyMMdd")) : QString());
    const bool kindGroup = inv.recipientKind != RecipientKind::None;
    // The counterparty's kind and the three values a person or foreigner has none of.
    auto counterKind = [&](const char* type, const char* classification, const char* ceo) {
        // With no recipient kind, all four tags are left out, not just their values.
        if (!kindGroup) return;
        w.add("BusinessTypeCode", kindCode(inv.recipientKind));
        // A company sends its own values here; for another kind each of the three tags holds a
        // single dot instead of being empty.
        w.add(type, company ? cp.condition : dot, QStringLiteral("공급받는자 업태"));
        w.add(classification, company ? cp.item : dot, QStringLiteral("공급받는자 종목"));
        w.add(ceo, company ? cp.ceo : dot, QStringLiteral("공급받는자 성명"));
    };
    // The branches mirror each other: S_ is the supplier and R_ the recipient, so the business and
    // the counterparty swap blocks, and the S_ block is written first in both.
    if (sale) {
        addOwnParty(w, true, own, compnum, userid, inv.ownContact);
        w.add("R_compname", cp.name, QStringLiteral("공급받는자 상호"));
        w.add("R_compnum", digits, QStringLiteral("공급받는자 등록번호"));
        counterKind("R_type", "R_classification", "R_ceo");
        w.add("R_code", cp.subNumber.trimmed(), QStringLiteral("공급받는자 종사업장번호"));
        w.add("R_address", cp.address, QStringLiteral("공급받는자 사업장"));
        w.add("R_a_name", inv.contacts[0].name, QStringLiteral("공급받는자 담당자"));
        w.add("R_a_email", inv.contacts[0].email, QStringLiteral("공급받는자 이메일"));
        w.add("R_a_phone", inv.contacts[0].tel, QStringLiteral("공급받는자 연락처"));
        w.add("R_a_name2", inv.contacts[1].name, QStringLiteral("공급받는자 담당자2"));
        w.add("R_a_email2", inv.contacts[1].email, QStringLiteral("공급받는자 이메일2"));
        w.add("R_a_phone2", inv.contacts[1].tel, QStringLiteral("공급받는자 연락처2"));
    } else {
        // A purchase: the counterparty supplies; contacts are not taken from the form.
        w.add("S_compname", cp.name, QStringLiteral("공급자 상호"));
        w.add("S_compnum", digits, QStringLiteral("공급자 등록번호"));
        counterKind("S_type", "S_classification", "S_ceo");
        w.add("S_code", cp.subNumber.trimmed(), QStringLiteral("공급자 종사업장번호"));
        w.add("S_address", cp.address, QStringLiteral("공급자 사업장"));
        w.add("S_a_name", QString());
        w.add("S_a_email", QString());
        w.add("S_a_phone", QString());
        addOwnAsRecipient(w, own, compnum, userid);
    }
    w.add("Description", inv.memo, QStringLiteral("비고"));
    if (inv.receipt != Receipt::None)
        w.add("Businesstype",
              inv.receipt == Receipt::Received ? QStringLiteral("01") : QStringLiteral("02"));
    w.whole("Price", inv.supply, QStringLiteral("공급가액"));
    // For an exempt invoice the tag goes out empty, and inv.vat is neither checked nor sent.
    if (inv.exempt)
        w.add("Tax", QString());
    else
        w.whole("Tax", inv.vat, QStringLiteral("세액"));
    w.general("P_cash", inv.cash, QStringLiteral("현금"));
    w.general("P_check", inv.cheque, QStringLiteral("수표"));
    w.general("P_bill", inv.note, QStringLiteral("어음"));
    w.general("P_credit", inv.credit, QStringLiteral("외상미수금"));
    // All kLines lines are written, numbered from 1, so the item tags are the same however many
    // lines are in use.
    for (int i = 0; i < ElectronicInvoice::kLines; ++i) {
        const ItemLine& l = inv.lines[size_t(i)];
        const QString n = QString::number(i + 1);
        const QString field = QStringLiteral("품목%1").arg(i + 1);
        // Month and day together decide whether a line counts. With either missing, its tags go
        // out empty and its amounts are not checked.
        const bool filled = !l.month.isEmpty() && !l.day.isEmpty();
        // Returns the bytes by value; each result stays alive until the add() call it is passed to
        // has returned.
        auto name = [&](const char* base) { return (QString::fromLatin1(base) + n).toLatin1(); };
        // Zero is treated by column: Itemqnt and Itemcost go out empty for 0, while Itemprice and
        // Itemtax carry the formatted zero.
        auto amount = [&](double v, bool emptyAtZero) {
            requireSendable(field, v);
            return emptyAtZero && v == 0 ? QString() : wholeText(v);
        };
        w.add(name("Itemdate").constData(), filled ? (year + l.month + l.day).trimmed() : QString(),
              field);
        w.add(name("Itemname").constData(), filled ? l.product : QString(), field);
        w.add(name("Itemnorm").constData(), filled ? l.gukuk : QString(), field);
        w.add(name("Itemqnt").constData(), filled ? amount(l.su, true) : QString(), field);
        w.add(name("Itemcost").constData(), filled ? amount(l.dan, true) : QString(), field);
        w.add(name("Itemprice").constData(), filled ? amount(l.won, false) : QString(), field);
        w.add(name("Itemtax").constData(), filled && !inv.exempt ? amount(l.tax, false) : QString(),
              field);
        w.add(name("Itemdesc").constData(), filled ? l.bigo : QString(), field);
    }
    return w.finish(sale);
}

// Builds the document for one invoice of a batch, with its tags in the same order as the single
// one but with fewer choices: an invalid date is refused, the document type is always written, and
// the counterparty always counts as a company (BusinessTypeCode 01), so its own type, item and
// representative are sent.
SmileEdiDocument smileEdiBatchDocument(const BatchInvoice& inv, const QString& compnum,
                                       const QString& userid) {
    if (inv.trade == Trade::None)
        throw DocumentError(QStringLiteral("매출인지 매입인지 선택하시오."));
    // The date serves twice, as Publicdate and as Itemdate1, so it is checked before anything is
    // written.
    if (!inv.date.isValid()) throw DocumentError(QStringLiteral("작성일자가 올바르지 않습니다."));
    const bool sale = inv.trade == Trade::Sale;
    const QString digits = digitsOf(inv.counter.number);
    const QString date = inv.date.toString(QStringLiteral("yyyyMMdd"));
    const Party& own = inv.own;
    const Party& cp = inv.counter;

    SmileEdiWriter w;
    w.begin(sale);
    w.docType(inv.exempt, inv.zeroRated);
    w.add("AmendmentStatusCode", QString());
    w.add("Serialnum", inv.bun1.trimmed() + inv.bun2.trimmed(), QStringLiteral("일련번호"));
    w.add("Publicdate", date);
    const QString company = QStringLiteral("01");
    if (sale) {
        addOwnParty(w, true, own, compnum, userid, inv.ownContact);
        w.add("R_compname", cp.name, QStringLiteral("상호"));
        w.add("R_compnum", digits, QStringLiteral("등록번호"));
        w.add("BusinessTypeCode", company);
        w.add("R_type", cp.condition, QStringLiteral("업태"));
        w.add("R_classification", cp.item, QStringLiteral("종목"));
        w.add("R_ceo", cp.ceo, QStringLiteral("성명"));
        w.add("R_code", cp.subNumber.trimmed(), QStringLiteral("종사업장번호"));
        w.add("R_address", cp.address, QStringLiteral("주소"));
        w.add("R_a_name", inv.contacts[0].name, QStringLiteral("이름1"));
        w.add("R_a_email", inv.contacts[0].email, QStringLiteral("메일1"));
        w.add("R_a_phone", inv.contacts[0].tel, QStringLiteral("전화번호1"));
        w.add("R_a_name2", inv.contacts[1].name, QStringLiteral("이름2"));
        w.add("R_a_email2", inv.contacts[1].email, QStringLiteral("메일2"));
        w.add("R_a_phone2", inv.contacts[1].tel, QStringLiteral("전화번호2"));
    } else {
        w.add("S_compname", cp.name, QStringLiteral("상호"));
        w.add("S_compnum", digits, QStringLiteral("등록번호"));
        w.add("BusinessTypeCode", company);
        w.add("S_type", cp.condition, QStringLiteral("업태"));
        w.add("S_classification", cp.item, QStringLiteral("종목"));
        w.add("S_ceo", cp.ceo, QStringLiteral("성명"));
        w.add("S_code", cp.subNumber.trimmed(), QStringLiteral("종사업장번호"));
        w.add("S_address", cp.address, QStringLiteral("주소"));
        w.add("S_a_name", QString());
        w.add("S_a_email", QString());
        w.add("S_a_phone", QString());
        addOwnAsRecipient(w, own, compnum, userid);
    }
    w.add("Description", inv.memo, QStringLiteral("적요"));
    // The receipt kind is text here, not an enum; anything other than these two words leaves the
    // tag out.
    if (inv.receipt == QStringLiteral("영수"))
        w.add("Businesstype", QStringLiteral("01"));
    else if (inv.receipt == QStringLiteral("청구"))
        w.add("Businesstype", QStringLiteral("02"));
    // An exempt invoice sends its total as the price, another one its supply amount. The caption
    // is chosen alongside, so an error names the amount that was really used, here and again at
    // Itemprice1.
    const double price = inv.exempt ? inv.total : inv.supply;
    const QString priceField = inv.exempt ? QStringLiteral("합계") : QStringLiteral("공급가액");
    w.whole("Price", price, priceField);
    if (inv.exempt)
        w.add("Tax", QString());
    else
        w.whole("Tax", inv.vat, QStringLiteral("세액"));
    // A payment that was not given sends an empty tag, whereas a given 0 is formatted and sent as
    // a number.
    auto payment = [&](const char* name, const std::optional<double>& v, const QString& field) {
        if (v)
            w.general(name, *v, field);
        else
            w.add(name, QString());
    };
    payment("P_cash", inv.cash, QStringLiteral("현금"));
    payment("P_check", inv.cheque, QStringLiteral("수표"));
    payment("P_bill", inv.note, QStringLiteral("어음"));
    payment("P_credit", inv.credit, QStringLiteral("외상미수금"));
    w.add("Itemdate1", date);
    w.add("Itemname1", inv.item, QStringLiteral("품명"));
    w.add("Itemnorm1", QString());
    w.add("Itemqnt1", QString());
    w.add("Itemcost1", QString());
    w.general("Itemprice1", price, priceField);
    if (inv.exempt)
        w.add("Itemtax1", QString());
    else
        w.general("Itemtax1", inv.vat, QStringLiteral("세액"));
    w.add("Itemdesc1", QString());
    for (int i = 2; i <= ElectronicInvoice::kLines; ++i)
        for (const char* base : {"Itemdate", "Itemname", "Itemnorm", "Itemqnt", "Itemcost",
                                 "Itemprice", "Itemtax", "Itemdesc"})
            w.add((QByteArray(base) + QByteArray::number(i)).constData(), QString());
    return w.finish(sale);
}

}  // namespace einvoice
