/*
 * Builds the invoice XML by appending elements to one string, so the order of the calls is the
 * order of the elements in the document. Both builders first settle which party supplies and which
 * receives, then write the two parties, the account lines, the kind and number, the amounts and
 * the contacts. Each value is checked with its Korean field label before it is appended. A value
 * that cannot be sent ends the build with an exception, so no partial document is returned. The
 * text is converted to the code page once, at the very end.
 */
#include "einvoice/HiworksDocument.h"

#include "platform/text/CodePage.h"

namespace einvoice {

namespace {

// Values outside CDATA are written as character data: "&" as "&amp;", "<" as "&lt;" (and the
// ">" of a "]]>", which character data may not hold, as "&gt;"), so that a legal name such as
// "다라&상회" is sent rather than refused. Inside CDATA a value stays as typed; a "]]>" in it
// closes the section and opens another between its "]]" and ">".
QString escaped(const QString& value) {
    QString v = value;
    // The ampersand must be replaced first: done later, it would also hit the "&" that the other
    // two replacements put in.
    v.replace(u'&', QStringLiteral("&amp;"));
    v.replace(u'<', QStringLiteral("&lt;"));
    v.replace(QStringLiteral("]]>"), QStringLiteral("]]&gt;"));
    return v;
}

// Collects the document in text. It does not check nesting: the caller opens the root first and
// pairs each open with a close, except for the root, which finish closes.
class HiworksWriter {
  public:
    void add(const char* name, const QString& value, const QString& field = QString()) {
        // The label is what a refusal names to the user; without one the element's own name stands
        // in, which suits the elements written empty.
        const QString label = field.isEmpty() ? QString::fromLatin1(name) : field;
        requireSendable(label, value);
        const QString n = QString::fromLatin1(name);
        text += u'<' + n + u'>' + escaped(value) + QStringLiteral("</") + n + u'>';
    }
    void cdata(const char* name, const QString& value, const QString& field) {
        requireSendable(field, value);
        QString v = value;
        v.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        const QString n = QString::fromLatin1(name);
        text += u'<' + n + QStringLiteral("><![CDATA[") + v + QStringLiteral("]]></") + n + u'>';
    }
    void number(const char* name, double v, const QString& field) {
        // The number itself is checked before it is turned into text; add then checks that text
        // like any other value.
        requireSendable(field, v);
        add(name, generalText(v), field);
    }
    // An exempt invoice sends its tax fields empty.
    void tax(const char* name, bool exempt, double v, const QString& field) {
        if (exempt)
            add(name, QString());
        else
            number(name, v, field);
    }
    void open(const char* name) { text += u'<' + QString::fromLatin1(name) + u'>'; }
    void close(const char* name) {
        text += QStringLiteral("</") + QString::fromLatin1(name) + u'>';
    }
    // The second contact's phone and the memo, which this program never fills, and the end.
    QByteArray finish() {
        // Call this once, as the last step: it appends the trailing elements and the root's end to
        // text, so a second call would write them twice.
        add("c_phone2", QString());
        add("memo", QString());
        close("HiworksBillData");
        return text::toAnsi(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>") + text);
    }
    QString text;
};

struct Side {
    Party party;
    QString who;  // 공급자 or 공급받는자, for messages
};

// Who supplies and who receives by the trade; the service's send type, S on a sale and R on a
// purchase.
QString arrangeSides(Trade trade, const Party& own, const Party& counter, Side& supplier,
                     Side& recipient) {
    if (trade == Trade::Sale) {
        supplier.party = own;
        recipient.party = counter;
        return QStringLiteral("S");
    }
    if (trade == Trade::Purchase) {
        supplier.party = counter;
        recipient.party = own;
        return QStringLiteral("R");
    }
    // Without a trade neither the sides nor the send type can be settled, so the build stops
    // before anything is written.
    throw DocumentError(QStringLiteral("매출인지 매입인지 선택하시오."));
}

// The invoice's kind and its number in the month's book, for the single and the batch invoice.
template <class Invoice>
void kindAndNumber(HiworksWriter& w, const Invoice& inv, const QString& sendtype) {
    // The two letters differ only for a zero-rated invoice: taxable gives A and A, zero-rated B
    // and A, exempt B and B. Exempt wins in d_type whatever zeroRated holds.
    w.add("kind", inv.exempt || inv.zeroRated ? QStringLiteral("B") : QStringLiteral("A"));
    w.add("d_type", inv.exempt ? QStringLiteral("B") : QStringLiteral("A"));
    w.add("sendtype", sendtype);
    w.add("book_no", inv.bun1.trimmed(), QStringLiteral("일련번호"));
    w.add("serial", inv.bun2.trimmed(), QStringLiteral("일련번호"));
}

void party(HiworksWriter& w, const Side& s, bool supplier, bool exempt) {
    const Party& p = s.party;
    // Returns the prefixed name by value, so constData is valid only until the end of the
    // statement that calls it. Pass it straight to the writer and do not keep the pointer.
    auto n = [&](const char* base) { return QByteArray(supplier ? "s_" : "r_") + base; };
    w.open("service_info_array");
    w.add(n("number").constData(), p.number.trimmed(), s.who + QStringLiteral(" 등록번호"));
    w.cdata(n("name").constData(), p.name.trimmed(), s.who + QStringLiteral(" 상호"));
    w.add(n("master").constData(), p.ceo.trimmed(), s.who + QStringLiteral(" 성명"));
    w.add(n("address").constData(), p.address.trimmed(), s.who + QStringLiteral(" 사업장"));
    w.add(n("condition").constData(), p.condition.trimmed(), s.who + QStringLiteral(" 업태"));
    w.add(n("item").constData(), p.item.trimmed(), s.who + QStringLiteral(" 종목"));
    // With exempt set the element is left out altogether, not sent empty as the tax fields are.
    // The batch document passes false here to keep it.
    if (!exempt)
        w.add(n("tnumber").constData(), p.subNumber.trimmed(),
              s.who + QStringLiteral(" 종사업장번호"));
    w.close("service_info_array");
}

}  // namespace

QByteArray hiworksDocument(const ElectronicInvoice& inv) {
    const QString supplierWho = QStringLiteral("공급자");
    const QString recipientWho = QStringLiteral("공급받는자");
    // The counterparty registered by resident number or as a foreigner sends its name as its
    // representative.
    Party counter = inv.counter;
    // Only the local copy is changed, and it follows the counterparty to either side: on a
    // purchase the name lands in the supplier's representative.
    if (inv.recipientKind != RecipientKind::Company) counter.ceo = counter.name;
    Side supplier{{}, supplierWho}, recipient{{}, recipientWho};
    const QString sendtype = arrangeSides(inv.trade, inv.own, counter, supplier, recipient);

    // The contacts always come from the counterparty's cells; an empty name sends the company.
    auto contact = [&](int i) {
        Contact c = inv.contacts[size_t(i)];
        c.name = c.name.trimmed().isEmpty() ? inv.counter.name : c.name;
        return Contact{c.name.trimmed(), c.email.trimmed(), c.tel.trimmed()};
    };
    Contact first, second;
    // The first place is always filled. Both ticked sends both in order; only the second ticked
    // moves it into the first place; only the first or none ticked sends the first. Unless both
    // are ticked, the second place stays blank and its elements go out empty.
    if (inv.contactTicked[0] && inv.contactTicked[1]) {
        first = contact(0);
        second = contact(1);
    } else if (!inv.contactTicked[0] && inv.contactTicked[1]) {
        first = contact(1);
    } else {
        first = contact(0);
    }

    HiworksWriter w;
    w.open("HiworksBillData");
    party(w, supplier, true, inv.exempt);
    party(w, recipient, false, inv.exempt);
    for (int i = 0; i < ElectronicInvoice::kLines; ++i) {
        const ItemLine& l = inv.lines[size_t(i)];
        // The day decides whether a row is used, so gaps between rows are allowed. The label keeps
        // the row's own position: with rows 1 and 3 filled, a refusal in the second element
        // written names 품목3.
        if (l.day.isEmpty()) continue;
        const QString field = QStringLiteral("품목%1").arg(i + 1);
        w.open("service_account_array");
        w.add("mm", l.month, field);
        w.add("dd", l.day, field);
        w.cdata("subject", l.product, field);
        w.cdata("form", l.gukuk, field);
        w.number("count", l.su, field);
        w.number("oneprice", l.dan, field);
        w.number("price", l.won, field);
        w.tax("tax_row", inv.exempt, l.tax, field);
        w.add("etc", l.bigo, field);
        // A won of 10000 with a tax of 1000 gives 11000; on an exempt invoice the tax is ignored
        // and the sum is 10000, matching the empty tax_row.
        w.number("sum", inv.exempt ? l.won : l.won + l.tax, field);
        w.close("service_account_array");
    }
    kindAndNumber(w, inv, sendtype);
    w.add("issue_date",
          inv.date.isValid() ? inv.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    w.number("supplyprice", inv.supply, QStringLiteral("공급가액"));
    w.tax("tax", inv.exempt, inv.vat, QStringLiteral("세액"));
    w.add("remark", inv.memo.trimmed(), QStringLiteral("비고"));
    // A receipt that is neither received nor claimed sends the element empty.
    w.add("p_type", inv.receipt == Receipt::Received  ? QStringLiteral("R")
                    : inv.receipt == Receipt::Claimed ? QStringLiteral("C")
                                                      : QString());
    w.add("total", QString());
    w.number("money", inv.cash, QStringLiteral("현금"));
    w.number("moneycheck", inv.cheque, QStringLiteral("수표"));
    w.number("bill", inv.note, QStringLiteral("어음"));
    // This amount is written with wholeText instead of the writer's number, so the numeric check
    // that number would make is made here.
    requireSendable(QStringLiteral("외상미수금"), inv.credit);
    w.add("uncollect", wholeText(inv.credit), QStringLiteral("외상미수금"));
    w.add("c_email", first.email, QStringLiteral("담당자 이메일"));
    w.add("c_name", first.name, QStringLiteral("담당자"));
    w.add("c_cell", first.tel, QStringLiteral("담당자 연락처"));
    w.add("c_email2", second.email, QStringLiteral("담당자2 이메일"));
    w.add("c_name2", second.name, QStringLiteral("담당자2"));
    w.add("c_cell2", second.tel, QStringLiteral("담당자2 연락처"));
    return w.finish();
}

bool hiworksAccepted(const QString& reply) {
    return reply.contains(QStringLiteral("0000"));
}

QByteArray hiworksBatchDocument(const BatchInvoice& inv) {
    // The date is required because the line's month and day are cut out of its text below.
    if (!inv.date.isValid()) throw DocumentError(QStringLiteral("작성일자가 올바르지 않습니다."));
    Side supplier{{}, QStringLiteral("공급자")}, recipient{{}, QStringLiteral("공급받는자")};
    const QString sendtype = arrangeSides(inv.trade, inv.own, inv.counter, supplier, recipient);
    const QString date = inv.date.toString(QStringLiteral("yyyy-MM-dd"));
    // An exempt row is sent by its total, which then serves as line price, supply price and sum.
    // The label changes along with it, so that a refusal names the column the amount came from.
    const double price = inv.exempt ? inv.total : inv.supply;
    const QString priceField = inv.exempt ? QStringLiteral("합계") : QStringLiteral("공급가액");

    HiworksWriter w;
    w.open("HiworksBillData");
    // False is passed even for an exempt row, so that both sub-business number elements are
    // written.
    party(w, supplier, true, false);
    party(w, recipient, false, false);
    w.open("service_account_array");
    // In "yyyy-MM-dd" the month starts at position 5 and the day at 8; both keep their leading
    // zero.
    w.add("mm", date.mid(5, 2));
    w.add("dd", date.mid(8, 2));
    w.cdata("subject", inv.item.trimmed(), QStringLiteral("품명"));
    // The single line stands for the whole row, so specification, quantity and unit price have no
    // value, but their elements are still written.
    w.add("form", QString());
    w.add("count", QString());
    w.add("oneprice", QString());
    w.number("price", price, priceField);
    w.tax("tax_row", inv.exempt, inv.vat, QStringLiteral("세액"));
    w.add("etc", QString());
    w.number("sum", inv.total, QStringLiteral("합계"));
    w.close("service_account_array");
    kindAndNumber(w, inv, sendtype);
    w.add("issue_date", date);
    w.number("supplyprice", price, priceField);
    w.tax("tax", inv.exempt, inv.vat, QStringLiteral("세액"));
    w.add("remark", inv.memo.trimmed(), QStringLiteral("적요"));
    // The receipt is text here and is compared as it stands: only an exact 영수 or 청구 gives a
    // letter, and other text sends the element empty.
    w.add("p_type", inv.receipt == QStringLiteral("영수")   ? QStringLiteral("R")
                    : inv.receipt == QStringLiteral("청구") ? QStringLiteral("C")
                                                            : QString());
    w.add("total", QString());
    // An empty cell and a zero are kept apart: no value writes an empty element, while 0 is
    // written as a number.
    auto payment = [&](const char* name, const std::optional<double>& v, const QString& field) {
        if (v)
            w.number(name, *v, field);
        else
            w.add(name, QString());
    };
    payment("money", inv.cash, QStringLiteral("현금"));
    payment("moneycheck", inv.cheque, QStringLiteral("수표"));
    payment("bill", inv.note, QStringLiteral("어음"));
    payment("uncollect", inv.credit, QStringLiteral("외상미수금"));
    const Contact& c1 = inv.contacts[0];
    const Contact& c2 = inv.contacts[1];
    // Only the first contact falls back, and to the representative, where the single invoice falls
    // back to the company name. A second contact without a name is sent with an empty one.
    const QString name1 = c1.name.trimmed().isEmpty() ? inv.counter.ceo : c1.name;
    w.add("c_email", c1.email.trimmed(), QStringLiteral("메일1"));
    w.add("c_name", name1.trimmed(), QStringLiteral("이름1"));
    w.add("c_cell", c1.tel.trimmed(), QStringLiteral("전화번호1"));
    w.add("c_email2", c2.email.trimmed(), QStringLiteral("메일2"));
    w.add("c_name2", c2.name.trimmed(), QStringLiteral("이름2"));
    w.add("c_cell2", c2.tel.trimmed(), QStringLiteral("전화번호2"));
    return w.finish();
}

}  // namespace einvoice
