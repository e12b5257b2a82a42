#include "platform/einvoice/HiworksBillApi.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include "platform/text/CodePage.h"

namespace einvoice {

namespace {

// partyOk() drops the last entry for the short form, so "tnumber" has to stay at the end.
const QStringList kParty{"number", "name", "master", "address", "condition", "item", "tnumber"};
// All ten names are required in each account block; an empty value still needs its element.
const QStringList kAccount{"mm",       "dd",    "subject", "form", "count",
                           "oneprice", "price", "tax_row", "etc",  "sum"};
// The leaves that follow the party and account blocks, compared as a whole: one that is missing,
// doubled or moved refuses the document.
const QStringList kTail{"kind",        "d_type",  "sendtype",  "book_no",  "serial", "issue_date",
                        "supplyprice", "tax",     "remark",    "p_type",   "total",  "money",
                        "moneycheck",  "bill",    "uncollect", "c_email",  "c_name", "c_cell",
                        "c_email2",    "c_name2", "c_cell2",   "c_phone2", "memo"};

// The children of the element the reader stands on, each a leaf: their names.
bool leaves(QXmlStreamReader& r, QStringList* names) {
    // The loop ends on the parent's end tag, which leaves the caller's own loop ready for the next
    // sibling.
    while (r.readNextStartElement()) {
        if (!r.attributes().isEmpty()) return false;
        *names << r.name().toString();
        // A nested element raises a reader error here, which is how anything but a leaf is
        // refused.
        r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r.hasError()) return false;
    }
    // The loop also stops on malformed XML, so a normal end has to be told apart from an error.
    return !r.hasError();
}

// With prefix "s_" this accepts s_number to s_tnumber, or the same list ending at s_item.
bool partyOk(const QStringList& names, const QString& prefix) {
    // Every name once, in order; the sub-place number may be left out.
    QStringList want;
    for (const QString& n : kParty) want << prefix + n;
    if (names == want) return true;
    want.removeLast();
    return names == want;
}

}  // namespace

QString hiworksDocumentProblem(const QByteArray& document) {
    QString text;
    if (!text::tryFromAnsi(document, &text))
        return QStringLiteral("문서의 문자 코드가 올바르지 않습니다.");
    const QString decl = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>");
    // The comparison is literal: a declaration with double quotes or other spacing is refused,
    // though it would be valid XML.
    if (!text.startsWith(decl)) return QStringLiteral("XML 선언이 올바르지 않습니다.");
    // No blanks or line breaks between elements: after an end tag, or inside a container.
    static const QRegularExpression between(QStringLiteral(
        "(</[^>]+>|<(HiworksBillData|service_info_array|service_account_array)>)\\s+<"));
    // "</s_name> <s_master>" is caught, while a leaf holding only blanks, such as "<memo>
    // </memo>", passes because its start tag is not among the listed containers.
    if (text.contains(between)) return QStringLiteral("요소 사이에 공백이나 줄바꿈이 있습니다.");
    QXmlStreamReader r(QStringView(text).mid(decl.size()).toString());
    if (!r.readNextStartElement() || r.name() != u"HiworksBillData")
        return QStringLiteral("HiworksBillData 요소가 없습니다.");
    // Names outside the two kinds of block gather here; once there is one, any further block is
    // refused, which keeps the blocks in front.
    QStringList top;
    int parties = 0, accounts = 0;
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        if (!r.attributes().isEmpty()) return QStringLiteral("속성이 있는 요소가 있습니다.");
        if (name == u"service_info_array") {
            QStringList names;
            // leaves() has to run first, as it fills the names and moves the reader past the
            // block. The first block must carry "s_" names and the second "r_" names; a third is
            // refused by the count.
            if (!leaves(r, &names) || !partyOk(names, parties == 0 ? "s_" : "r_") || parties >= 2 ||
                accounts > 0 || !top.isEmpty())
                return QStringLiteral("service_info_array 요소가 올바르지 않습니다.");
            ++parties;
        } else if (name == u"service_account_array") {
            QStringList names;
            // The count rises only after the names and the two parties have been found right. No
            // account block at all is accepted, a fifth is not.
            if (!leaves(r, &names) || names != kAccount || parties != 2 || ++accounts > 4 ||
                !top.isEmpty())
                return QStringLiteral("service_account_array 요소가 올바르지 않습니다.");
        } else {
            // An unknown name is not refused here but by the comparison with kTail after the loop.
            top << name;
            r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        }
        // Leaving at once lets the parser's own message be returned instead of the one about the
        // order.
        if (r.hasError()) break;
    }
    if (r.hasError()) return QStringLiteral("XML 오류: ") + r.errorString();
    if (parties != 2 || top != kTail)
        return QStringLiteral("알 수 없는 요소가 있거나 요소의 순서가 올바르지 않습니다.");
    // The loop above stops at the root's end tag; reading on finds text or a second root behind
    // it.
    r.readNext();
    while (!r.atEnd() && !r.hasError()) r.readNext();
    if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("XML 오류: ") + r.errorString();
    return {};
}

// The layout is not checked here, so a document that hiworksDocumentProblem() refuses can still
// yield values.
QStringList hiworksElementTexts(const QByteArray& document, const QString& name) {
    QString text;
    if (!text::tryFromAnsi(document, &text)) return {};
    QXmlStreamReader r(text);
    QStringList out;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == name)
            out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // An error late in the document also discards the values already collected.
    if (r.hasError()) return {};
    return out;
}

HiworksStandIn::HiworksStandIn() {
    fallbackText = text::toAnsi(QStringLiteral("Hiworks 연동 모듈이 설치되어 있지 않습니다."));
}

QByteArray HiworksStandIn::HiworksBillAPI_LaunchOutV2(const QByteArray& document,
                                                      const QByteArray& domain,
                                                      const QByteArray& linkKey,
                                                      const QByteArray& userid,
                                                      const QByteArray& partnerNo) {
    // Logged before the check, so a refused document shows up in the calls too.
    record("HiworksBillAPI_LaunchOutV2", {document, domain, linkKey, userid, partnerNo});
    const QString problem = hiworksDocumentProblem(document);
    if (!problem.isEmpty()) {
        // A refusal never reads as the success code, whatever the parser's words hold.
        QString refusal = QStringLiteral("문서 오류: ") + problem;
        // One pass may not be enough: seven zeros become "0-0-0-0000", which holds the code again,
        // and the second pass gives "0-0-0-0-0-0-0".
        while (refusal.contains(QStringLiteral("0000")))
            refusal.replace(QStringLiteral("0000"), QStringLiteral("0-0-0-0"));
        return text::toAnsi(refusal);
    }
    return textReply("HiworksBillAPI_LaunchOutV2");
}

void HiworksStandIn::HiworksBillAPI_WebSearch(const QByteArray& linkKey, const QByteArray& userid,
                                              const QByteArray& domain) {
    record("HiworksBillAPI_WebSearch", {linkKey, userid, domain});
}

namespace {
using HiworksSlot = ServiceSlot<HiworksBillApi, HiworksStandIn>;
}  // namespace

HiworksBillApi& hiworksBill() {
    return HiworksSlot::get();
}

// Only the pointer is kept, so the caller owns the library and must put nullptr back before
// destroying it.
void setHiworksBill(HiworksBillApi* api) {
    HiworksSlot::set(api);
}

bool hiworksBillInstalled() {
    return HiworksSlot::isSet();
}

}  // namespace einvoice
