#include "platform/einvoice/SmileEdiAgent.h"

#include "platform/text/CodePage.h"

namespace einvoice {

namespace {

// Builds the full list of names in their order. The two sides differ in where the code,
// BusinessTypeCode and the "_a_id" name stand: a sale has S_a_id and puts BusinessTypeCode among
// the R_ names, a purchase has R_a_id and puts it among the S_ names.
QStringList sideOrder(bool sale) {
    QStringList names{"Pubtype", "Doctype", "AmendmentStatusCode", "Serialnum", "Publicdate"};
    if (sale)
        names << QStringList{"S_compname",
                             "S_compnum",
                             "S_code",
                             "S_type",
                             "S_classification",
                             "S_ceo",
                             "S_address",
                             "S_a_name",
                             "S_a_id",
                             "S_a_email",
                             "S_a_phone",
                             "R_compname",
                             "R_compnum",
                             "BusinessTypeCode",
                             "R_type",
                             "R_classification",
                             "R_ceo",
                             "R_code",
                             "R_address",
                             "R_a_name",
                             "R_a_email",
                             "R_a_phone",
                             "R_a_name2",
                             "R_a_email2",
                             "R_a_phone2"};
    else
        names << QStringList{"S_compname",
                             "S_compnum",
                             "BusinessTypeCode",
                             "S_type",
                             "S_classification",
                             "S_ceo",
                             "S_code",
                             "S_address",
                             "S_a_name",
                             "S_a_email",
                             "S_a_phone",
                             "R_compname",
                             "R_compnum",
                             "R_code",
                             "R_type",
                             "R_classification",
                             "R_ceo",
                             "R_address",
                             "R_a_name",
                             "R_a_id",
                             "R_a_email",
                             "R_a_phone",
                             "R_a_name2",
                             "R_a_email2",
                             "R_a_phone2"};
    names << QStringList{"Description", "Businesstype", "Price",  "Tax",
                         "P_cash",      "P_check",      "P_bill", "P_credit"};
    // The number changes slowest: Itemdate1 to Itemdesc1 come first, then Itemdate2, up to
    // Itemdesc4. A document that groups all the dates together is therefore out of order.
    for (int n = 1; n <= 4; ++n)
        for (const char* base : {"Itemdate", "Itemname", "Itemnorm", "Itemqnt", "Itemcost",
                                 "Itemprice", "Itemtax", "Itemdesc"})
            names << QString::fromLatin1(base) + QString::number(n);
    names << QStringList{"Impo_num", "Impo_cnt", "Impo_Startdt", "Impo_Enddt"};
    return names;
}

// Tests that names is a subsequence of order: entries may be left out, but none may be swapped,
// repeated or unknown. For the order A, B, C the names A, C pass and C, A fail.
bool inOrder(const QStringList& names, const QStringList& order) {
    int at = 0;
    for (const QString& n : names) {
        while (at < order.size() && order[at] != n) ++at;
        // The search ran off the end, so the name is unknown or its place has already been passed.
        if (at == order.size()) return false;
        // Stepping past the match is what makes a second element of the same name fail.
        ++at;
    }
    return true;
}

}  // namespace

// The first problem found is the one returned, so a text with several gives only one message.
QString smileEdiTagProblem(const QByteArray& tags) {
    QString text;
    if (!text::tryFromAnsi(tags, &text))
        return QStringLiteral("문서의 문자 코드가 올바르지 않습니다.");
    const QString head = QStringLiteral("<TaxInvoice>\r\n");
    const QString tail = QStringLiteral("</TaxInvoice>");
    if (!text.startsWith(head) || !text.endsWith(tail))
        return QStringLiteral("문서의 시작이나 끝이 올바르지 않습니다.");
    // The frame's two parts cannot overlap, since the head ends in a line break and the tail holds
    // none; the length is therefore never negative.
    QStringView rest = QStringView(text).mid(head.size(), text.size() - head.size() - tail.size());
    QStringList names;
    while (!rest.isEmpty()) {
        // Each round has to start right at an element; a blank, a stray character or a second line
        // break ends the scan here.
        if (!rest.startsWith(u"<TaxInvoice."))
            return QStringLiteral("요소 사이에 알 수 없는 글자가 있습니다.");
        const qsizetype gt = rest.indexOf(u'>');
        if (gt < 0) return QStringLiteral("요소가 닫히지 않았습니다.");
        // 12 is the length of "<TaxInvoice.". In "<TaxInvoice.Price>100</TaxInvoice.Price>" the
        // bracket is at 17, so the name is the 5 characters "Price"; the end tag is found at 21,
        // the value is "100", and the rest starts at 40.
        const QString name = rest.mid(12, gt - 12).toString();
        const QString close = QStringLiteral("</TaxInvoice.") + name + u'>';
        const qsizetype end = rest.indexOf(close, gt + 1);
        if (end < 0) return QStringLiteral("%1 요소가 닫히지 않았습니다.").arg(name);
        const QStringView value = rest.mid(gt + 1, end - gt - 1);
        // When an end tag is missing, the search can run on to a later element of the same name;
        // the tags swallowed on the way give that away. Other uses of "<" in a value are not
        // refused.
        if (value.contains(u"<TaxInvoice.") || value.contains(u"</TaxInvoice."))
            return QStringLiteral("%1 요소 안에 다른 요소가 있습니다.").arg(name);
        names << name;
        rest = rest.mid(end + close.size());
        // Takes at most one line break, and only after the two names tested below; without one the
        // next element may follow directly.
        if (rest.startsWith(u"\r\n")) {
            if (name != u"Pubtype" && name != u"Doctype")
                return QStringLiteral("%1 요소 뒤에 줄바꿈이 있습니다.").arg(name);
            rest = rest.mid(2);
        }
    }
    // Since inOrder() accepts omissions, Pubtype is the one element whose absence needs a test of
    // its own. An empty frame ends up here as well.
    if (names.isEmpty() || names.first() != u"Pubtype")
        return QStringLiteral("Pubtype 요소가 없습니다.");
    // Only a Pubtype of exactly "N" selects the sale's order; any other value is judged as a
    // purchase. Searching the whole text is enough, because the loop has refused values that
    // contain such a tag.
    const bool sale = text.contains(QStringLiteral("<TaxInvoice.Pubtype>N<"));
    if (!inOrder(names, sideOrder(sale)))
        return QStringLiteral("알 수 없는 요소가 있거나 요소의 순서가 올바르지 않습니다.");
    return {};
}

// The text is encoded once here, so that it reads like an answer of the agent, which is in the
// Korean code page.
SmileEdiStandIn::SmileEdiStandIn() {
    fallbackText = text::toAnsi(QStringLiteral("SmileEDI 연동 모듈이 설치되어 있지 않습니다."));
}

bool SmileEdiStandIn::SmSetUserInfo(const QByteArray& channel, const QByteArray& compnum,
                                    const QByteArray& userid, const QByteArray& passwd) {
    record("SmSetUserInfo", {channel, compnum, userid, passwd});
    return boolReply("SmSetUserInfo");
}

bool SmileEdiStandIn::SmInitTax(int mode) {
    record("SmInitTax", {QByteArray::number(mode)});
    // A refusal belongs to one sending; without this a bad document would block all later ones. It
    // is cleared even when the configured answer is false.
    refusal_.clear();
    return boolReply("SmInitTax");
}

// Nothing is returned to the caller here, so the problem is kept for SmSendTax. A good document
// added after a bad one does not lift the refusal, while a later bad one replaces its text.
void SmileEdiStandIn::SmAddTax(const QByteArray& tags, const QByteArray& extra1,
                               const QByteArray& extra2, const QByteArray& extra3) {
    record("SmAddTax", {tags, extra1, extra2, extra3});
    const QString problem = smileEdiTagProblem(tags);
    if (!problem.isEmpty())
        refusal_ = text::toAnsi(QStringLiteral("세금계산서 문서 오류: ") + problem);
}

bool SmileEdiStandIn::SmSendTax(const QByteArray& direction, int flag) {
    record("SmSendTax", {direction, QByteArray::number(flag)});
    // A stored refusal wins over a configured true, and sending does not clear it, so a repeated
    // send fails as well.
    return refusal_.isEmpty() && boolReply("SmSendTax");
}

// Without a reply this is empty and not the fallback text, because a caller would take that
// message for a state.
QByteArray SmileEdiStandIn::SmTaxState(const QByteArray& serial, const QByteArray& supplier,
                                       const QByteArray& recipient) {
    record("SmTaxState", {serial, supplier, recipient});
    return replies.value(QStringLiteral("SmTaxState")).toByteArray();
}

// Here the fallback is wanted, unlike in SmTaxState: the text is a message and not a code.
QByteArray SmileEdiStandIn::SmTaxStateMsg(const QByteArray& serial, const QByteArray& supplier,
                                          const QByteArray& recipient) {
    record("SmTaxStateMsg", {serial, supplier, recipient});
    return textReply("SmTaxStateMsg");
}

// The count comes from the replies alone; a refused document does not raise it, so a test that
// needs both has to set both.
int SmileEdiStandIn::SmGetErrCount() {
    record("SmGetErrCount");
    return intReply("SmGetErrCount");
}

int SmileEdiStandIn::SmGetOkCount() {
    record("SmGetOkCount");
    return intReply("SmGetOkCount");
}

QByteArray SmileEdiStandIn::SmGetMessage() {
    record("SmGetMessage");
    // The refusal goes before any configured message and stays after being read, so asking twice
    // gives the same text.
    return refusal_.isEmpty() ? textReply("SmGetMessage") : refusal_;
}

// The refusal is left in place, so SmGetMessage can still explain a failed sending after the
// close.
void SmileEdiStandIn::SmCloseTax() {
    record("SmCloseTax");
}

bool SmileEdiStandIn::SmViewCert(const QByteArray& compnum) {
    record("SmViewCert", {compnum});
    return boolReply("SmViewCert");
}

// No page is shown; the log entry is the whole effect.
void SmileEdiStandIn::SmEdiSiteOpen(const QByteArray& channel, const QByteArray& compnum,
                                    const QByteArray& userid, const QByteArray& passwd,
                                    const QByteArray& pageCode) {
    record("SmEdiSiteOpen", {channel, compnum, userid, passwd, pageCode});
}

bool SmileEdiStandIn::SmIsMember(const QByteArray& channel, const QByteArray& compnum) {
    record("SmIsMember", {channel, compnum});
    return boolReply("SmIsMember");
}

bool SmileEdiStandIn::SmIsUser(const QByteArray& channel, const QByteArray& compnum,
                               const QByteArray& userid, const QByteArray& passwd) {
    record("SmIsUser", {channel, compnum, userid, passwd});
    return boolReply("SmIsUser");
}

QByteArray SmileEdiStandIn::SmGetCertExpirationDate(const QByteArray& compnum) {
    record("SmGetCertExpirationDate", {compnum});
    // Without the module there is no certificate to read: the date's place says why.
    return textReply("SmGetCertExpirationDate");
}

bool SmileEdiStandIn::SmAutoUpdate(const QByteArray& channel, const QByteArray& compnum) {
    record("SmAutoUpdate", {channel, compnum});
    return boolReply("SmAutoUpdate");
}

bool SmileEdiStandIn::SmAutoUpdateH(const QByteArray& channel, const QByteArray& compnum) {
    record("SmAutoUpdateH", {channel, compnum});
    return boolReply("SmAutoUpdateH");
}

// The key document is logged as it is, with no check like the one in SmAddTax, and the later calls
// on added keys do not look at it.
void SmileEdiStandIn::SmAddRow(const QByteArray& keyDocument) {
    record("SmAddRow", {keyDocument});
}

bool SmileEdiStandIn::SmGetTaxStateAll(const QByteArray& direction) {
    record("SmGetTaxStateAll", {direction});
    return boolReply("SmGetTaxStateAll");
}

bool SmileEdiStandIn::SmSendMail(const QByteArray& direction) {
    record("SmSendMail", {direction});
    return boolReply("SmSendMail");
}

bool SmileEdiStandIn::SmTaxCancel(const QByteArray& direction) {
    record("SmTaxCancel", {direction});
    return boolReply("SmTaxCancel");
}

bool SmileEdiStandIn::SmTaxNtsSend(const QByteArray& direction) {
    record("SmTaxNtsSend", {direction});
    return boolReply("SmTaxNtsSend");
}

// Not derived from the rows added with SmAddRow: it is 0 until a reply is set.
int SmileEdiStandIn::SmGetTotCount() {
    record("SmGetTotCount");
    return intReply("SmGetTotCount");
}

QByteArray SmileEdiStandIn::SmTaxText(const char* function, const QByteArray& serial,
                                      const QByteArray& supplier, const QByteArray& recipient) {
    // Logged under the name passed in, so the log and the replies tell the single fields apart.
    // Asking "SmTaxNtsCode" for serial "A1" with no reply set gives "SmTaxNtsCode:A1".
    record(function, {serial, supplier, recipient});
    return textReply(function, QByteArray(function) + ':' + serial);
}

// A configured reply is the same for every row; only the default, such as "SmTaxSerialnumIdx:3",
// differs by row. The row is not checked against SmGetTotCount.
QByteArray SmileEdiStandIn::SmTaxTextIdx(const char* function, int row) {
    record(function, {QByteArray::number(row)});
    return textReply(function, QByteArray(function) + ':' + QByteArray::number(row));
}

bool SmileEdiStandIn::SmGetTaxSearch(const QByteArray& direction, const QByteArray& first,
                                     const QByteArray& last, int flag) {
    // The flag is stored as decimal text, since the log holds byte arrays only.
    record("SmGetTaxSearch", {direction, first, last, QByteArray::number(flag)});
    return boolReply("SmGetTaxSearch");
}

// The replies are not consulted, so setting one for this function has no effect; field "Price" of
// row 2 always reads "Price:2".
QByteArray SmileEdiStandIn::SmGetTaxValueIdx(int row, const QByteArray& field) {
    record("SmGetTaxValueIdx", {QByteArray::number(row), field});
    return field + ':' + QByteArray::number(row);
}

int SmileEdiStandIn::SmGetDelayAmt(const QByteArray& channel, const QByteArray& compnum) {
    record("SmGetDelayAmt", {channel, compnum});
    return intReply("SmGetDelayAmt");
}

// Empty without a reply, as in SmTaxState, so the message about the missing module is not mistaken
// for a mode.
QByteArray SmileEdiStandIn::SmGetNtsSendMode(const QByteArray& channel, const QByteArray& compnum) {
    record("SmGetNtsSendMode", {channel, compnum});
    return replies.value(QStringLiteral("SmGetNtsSendMode")).toByteArray();
}

namespace {
using SmileEdiSlot = ServiceSlot<SmileEdiAgent, SmileEdiStandIn>;
}  // namespace

// Look the agent up at each use instead of keeping the reference, or a later setSmileEdi() goes
// unnoticed.
SmileEdiAgent& smileEdi() {
    return SmileEdiSlot::get();
}

void setSmileEdi(SmileEdiAgent* agent) {
    SmileEdiSlot::set(agent);
}

bool smileEdiInstalled() {
    return SmileEdiSlot::isSet();
}

}  // namespace einvoice
