// The two service documents built from one invoice value: whole texts for sales and purchases,
// each kind of counterparty, tax and exempt, filled and empty lines and negative amounts; the
// number formats at their halves; and what is refused before anything is sent. Each text is also
// handed to the service stand-in's own check.

#include <gtest/gtest.h>

#include <QLocale>

#include "einvoice/HiworksDocument.h"
#include "einvoice/SmileEdiDocument.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/text/CodePage.h"
#include "support/TestData.h"

namespace {

using namespace einvoice;

using Pairs = QList<std::pair<const char*, QString>>;

// The tag text the pairs make: one element after another, CR LF after Pubtype and Doctype.
QString smileText(const Pairs& pairs) {
    // Values go in exactly as given, without escaping, because the tag text carries characters
    // such as "&" and "<" as typed.
    QString t = QStringLiteral("<TaxInvoice>\r\n");
    for (const auto& [name, value] : pairs) {
        const QString n = QString::fromLatin1(name);
        // The two-argument form of arg() fills both places in one pass, so a "%1" inside a value
        // would not be substituted again.
        t += QStringLiteral("<TaxInvoice.%1>%2</TaxInvoice.%1>").arg(n, value);
        if (n == u"Pubtype" || n == u"Doctype") t += QStringLiteral("\r\n");
    }
    return t + QStringLiteral("</TaxInvoice>");
}

// Gives the eight elements of item line n with empty values. A line without content still has to
// appear in the tag text, since each expected document holds four numbered lines.
Pairs emptyLine(int n) {
    Pairs p;
    for (const char* base : {"Itemdate", "Itemname", "Itemnorm", "Itemqnt", "Itemcost", "Itemprice",
                             "Itemtax", "Itemdesc"})
        p.append({qstrdup((QByteArray(base) + QByteArray::number(n)).constData()), QString()});
    return p;
}

// The import elements close every expected SmileEDI text and are empty in all of them.
Pairs tail() {
    return {{"Impo_num", ""}, {"Impo_cnt", ""}, {"Impo_Startdt", ""}, {"Impo_Enddt", ""}};
}

// The base invoice that the tests copy and alter. Its values are picked to hit edge cases: blanks
// around codes, dashes in business numbers, characters special to markup, amounts on a half and
// negative amounts. Changing one value here changes the expected texts of both services.
ElectronicInvoice sample() {
    ElectronicInvoice inv;
    inv.bun1 = QStringLiteral("2403");
    // The blanks must be trimmed: SmileEDI joins both parts to "24030007", while Hiworks writes
    // 2403 and 0007 in separate elements.
    inv.bun2 = QStringLiteral(" 0007 ");
    inv.date = QDate(2024, 3, 5);
    inv.receipt = Receipt::Received;
    inv.own = {QStringLiteral("111-22-33333"), QStringLiteral(" 0001 "),
               QStringLiteral("쿼르반상사"),   QStringLiteral("김대표"),
               QStringLiteral("서울 중구 1"),  QStringLiteral("도소매"),
               QStringLiteral("잡화")};
    inv.ownContact = {QStringLiteral("이담당"), QStringLiteral("me@q.kr"), QStringLiteral("02-1")};
    // The second field holds only blanks and must come out as an empty element. The dashes of the
    // number are dropped for SmileEDI and kept for Hiworks.
    inv.counter = {QStringLiteral("123-45-67890"),  QStringLiteral("  "),
                   QStringLiteral("뷁상회 & <주>"), QStringLiteral("박사장"),
                   QStringLiteral("부산 1"),        QStringLiteral("제조"),
                   QStringLiteral("부품")};
    inv.contacts[0] = {QStringLiteral("최과장"), QStringLiteral("c@x.kr"), QStringLiteral("010-1")};
    // The missing name separates the services: SmileEDI sends it empty, Hiworks puts the company
    // name in its place.
    inv.contacts[1] = {QString(), QStringLiteral("d@x.kr"), QStringLiteral("010-2")};
    inv.memo = QStringLiteral("3월분");
    // SmileEDI rounds this to the even neighbour, -9092, and Hiworks sends -9091.5. The tax of 2.5
    // likewise becomes 2 or stays 2.5.
    inv.supply = -9091.5;
    inv.vat = 2.5;
    inv.cash = 1234.5;
    inv.cheque = 0;
    inv.note = -0.25;
    // Here the services swap roles: SmileEDI writes 3.5 and Hiworks rounds to 4.
    inv.credit = 3.5;
    inv.lines[0] = {
        "03", "05", QStringLiteral("사과"), QStringLiteral("1kg"), QStringLiteral("첫"), 2.5, 1000,
        9091, 909};
    // A name and amounts but no month: written as an empty line.
    inv.lines[1] = {"", "07", QStringLiteral("배"), "", "", 1, 10, 10, 1};
    // The one-digit day is not padded, so SmileEDI's date becomes 2024 + 03 + 5 = "2024035". The
    // quantity -3.5 rounds to -4 and the unit cost 0.4 to 0.
    inv.lines[2] = {"03", "5", QStringLiteral("반품"), "", "", -3.5, 0.4, -3015, -302};
    return inv;
}

TEST(SmileEdiDocumentText, IsTheWholeTagTextForEachSideKindAndCounterparty) {
    // Shared by the sale cases, which patch it by position: index 1 is Doctype and index 17 is
    // R_compnum. Adding or moving a row here means adjusting those indexes.
    const Pairs saleHead{{"Pubtype", "N"},
                         {"Doctype", "0101"},
                         {"AmendmentStatusCode", ""},
                         {"Serialnum", "24030007"},
                         {"Publicdate", "20240305"},
                         {"S_compname", QStringLiteral("쿼르반상사")},
                         {"S_compnum", "1112233333"},
                         {"S_code", "0001"},
                         {"S_type", QStringLiteral("도소매")},
                         {"S_classification", QStringLiteral("잡화")},
                         {"S_ceo", QStringLiteral("김대표")},
                         {"S_address", QStringLiteral("서울 중구 1")},
                         {"S_a_name", QStringLiteral("이담당")},
                         {"S_a_id", "smileid"},
                         {"S_a_email", "me@q.kr"},
                         {"S_a_phone", "02-1"},
                         {"R_compname", QStringLiteral("뷁상회 & <주>")},
                         {"R_compnum", "1234567890"}};
    const Pairs saleContacts{{"R_code", ""},
                             {"R_address", QStringLiteral("부산 1")},
                             {"R_a_name", QStringLiteral("최과장")},
                             {"R_a_email", "c@x.kr"},
                             {"R_a_phone", "010-1"},
                             {"R_a_name2", ""},
                             {"R_a_email2", "d@x.kr"},
                             {"R_a_phone2", "010-2"}};
    // Price and Tax are whole numbers, while the four payment amounts keep their decimals.
    // Businesstype is present because the sample has a receipt choice.
    const Pairs money{{"Description", QStringLiteral("3월분")},
                      {"Businesstype", "01"},
                      {"Price", "-9092"},
                      {"Tax", "2"},
                      {"P_cash", "1234.5"},
                      {"P_check", "0"},
                      {"P_bill", "-0.25"},
                      {"P_credit", "3.5"}};
    const Pairs line1{{"Itemdate1", "20240305"}, {"Itemname1", QStringLiteral("사과")},
                      {"Itemnorm1", "1kg"},      {"Itemqnt1", "2"},
                      {"Itemcost1", "1000"},     {"Itemprice1", "9091"},
                      {"Itemtax1", "909"},       {"Itemdesc1", QStringLiteral("첫")}};
    const Pairs line3{{"Itemdate3", "2024035"}, {"Itemname3", QStringLiteral("반품")},
                      {"Itemnorm3", ""},        {"Itemqnt3", "-4"},
                      {"Itemcost3", "0"},       {"Itemprice3", "-3015"},
                      {"Itemtax3", "-302"},     {"Itemdesc3", ""}};
    // All four lines are written. The second is blank although the sample has a product and
    // amounts there, and the fourth because the sample never fills it.
    const Pairs lines = line1 + emptyLine(2) + line3 + emptyLine(4);

    ElectronicInvoice company = sample();
    Pairs companyDoc = saleHead;
    // The group describing the counterparty's kind stands between its number and its code. Order
    // matters, since the texts are compared whole.
    companyDoc << Pairs{{"BusinessTypeCode", "01"},
                        {"R_type", QStringLiteral("제조")},
                        {"R_classification", QStringLiteral("부품")},
                        {"R_ceo", QStringLiteral("박사장")}}
               << saleContacts << money << lines << tail();

    ElectronicInvoice person = sample();
    person.recipientKind = RecipientKind::Person;
    person.counter.number = QStringLiteral("900101-1234567");
    // Zero rating turns Doctype from 0101 into 0102, independently of the counterparty being a
    // person.
    person.zeroRated = true;
    Pairs personDoc = saleHead;
    personDoc[1].second = "0102";
    personDoc[17].second = "9001011234567";
    // For a person the type, classification and representative are sent as dots, even though the
    // sample has all three filled in.
    personDoc << Pairs{{"BusinessTypeCode", "02"},
                       {"R_type", "."},
                       {"R_classification", "."},
                       {"R_ceo", "."}}
              << saleContacts << money << lines << tail();

    // A purchase: the counterparty supplies, the own business receives with the user id, and no
    // contact of the form is sent. An exempt invoice from a foreigner with no receipt choice.
    ElectronicInvoice purchase = sample();
    purchase.trade = Trade::Purchase;
    purchase.exempt = true;
    purchase.recipientKind = RecipientKind::Foreigner;
    purchase.receipt = Receipt::None;
    // Written out in full because the layout differs from a sale, not just the prefixes: the kind
    // group now follows S_compnum, S_code comes after it, and R_a_id carries the user id. Both
    // recipient e-mail elements hold a fixed text. Without a receipt choice the Businesstype
    // element is missing altogether rather than empty.
    Pairs purchaseDoc{{"Pubtype", "R"},
                      {"Doctype", "0301"},
                      {"AmendmentStatusCode", ""},
                      {"Serialnum", "24030007"},
                      {"Publicdate", "20240305"},
                      {"S_compname", QStringLiteral("뷁상회 & <주>")},
                      {"S_compnum", "1234567890"},
                      {"BusinessTypeCode", "03"},
                      {"S_type", "."},
                      {"S_classification", "."},
                      {"S_ceo", "."},
                      {"S_code", ""},
                      {"S_address", QStringLiteral("부산 1")},
                      {"S_a_name", ""},
                      {"S_a_email", ""},
                      {"S_a_phone", ""},
                      {"R_compname", QStringLiteral("쿼르반상사")},
                      {"R_compnum", "1112233333"},
                      {"R_code", "0001"},
                      {"R_type", QStringLiteral("도소매")},
                      {"R_classification", QStringLiteral("잡화")},
                      {"R_ceo", QStringLiteral("김대표")},
                      {"R_address", QStringLiteral("서울 중구 1")},
                      {"R_a_name", ""},
                      {"R_a_id", "smileid"},
                      {"R_a_email", QStringLiteral("수기입력")},
                      {"R_a_phone", ""},
                      {"R_a_name2", ""},
                      {"R_a_email2", QStringLiteral("수기입력")},
                      {"R_a_phone2", ""},
                      {"Description", QStringLiteral("3월분")},
                      {"Price", "-9092"},
                      {"Tax", ""},
                      {"P_cash", "1234.5"},
                      {"P_check", "0"},
                      {"P_bill", "-0.25"},
                      {"P_credit", "3.5"}};
    // Exemption empties the tax of each line but keeps the elements. Quantities, costs and prices
    // stay as in the taxed case.
    Pairs exemptLines = lines;
    for (auto& [name, value] : exemptLines)
        if (QByteArray(name).startsWith("Itemtax")) value.clear();
    purchaseDoc << exemptLines << tail();

    // Neither kind nor counterparty kind chosen: Doctype and the kind group are left out.
    ElectronicInvoice unchosen = sample();
    unchosen.kindChosen = false;
    unchosen.recipientKind = RecipientKind::None;
    Pairs unchosenDoc = saleHead;
    // Removes Doctype from the copied head. The kind group is simply never appended, so R_code
    // follows R_compnum directly.
    unchosenDoc.removeAt(1);
    unchosenDoc << saleContacts << money << lines << tail();

    const struct {
        const char* name;
        ElectronicInvoice inv;
        Pairs expected;
        // The direction returned beside the text must agree with the Pubtype inside it.
        QByteArray direction;
    } cases[] = {{"sale to a company", company, companyDoc, "N"},
                 {"zero-rated sale to a person", person, personDoc, "N"},
                 {"exempt purchase from a foreigner", purchase, purchaseDoc, "R"},
                 {"nothing chosen", unchosen, unchosenDoc, "N"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmileEdiDocument d =
            smileEdiDocument(c.inv, QStringLiteral("1112233333"), QStringLiteral("smileid"));
        // Decoding the code page bytes first lets a mismatch show up as readable text.
        EXPECT_EQ(text::fromAnsi(d.text), smileText(c.expected));
        EXPECT_EQ(d.direction, c.direction);
        EXPECT_EQ(smileEdiTagProblem(d.text), QString());
    }
}

TEST(SmileEdiDocumentText, IsKoreanCodePageBytesWithDotsWhateverTheLocale) {
    const QLocale before;
    // German writes a decimal comma, so a number formatted through the default locale would give
    // "1234,5" and fail the P_cash check below.
    QLocale::setDefault(QLocale(QLocale::German));
    ElectronicInvoice inv = sample();
    const QByteArray t = smileEdiDocument(inv, "1", "u").text;
    // The default locale is process-wide, so it is put back before the checks and cannot affect
    // later tests.
    QLocale::setDefault(before);
    EXPECT_TRUE(t.startsWith("<TaxInvoice>\r\n<TaxInvoice.Pubtype>N</TaxInvoice.Pubtype>\r\n"));
    EXPECT_TRUE(t.contains("<TaxInvoice.P_cash>1234.5</TaxInvoice.P_cash>"));
    // '뷁' is two bytes of the code page's extension.
    EXPECT_TRUE(t.contains(text::toAnsi(QStringLiteral("뷁상회"))));
    EXPECT_EQ(text::toAnsi(QStringLiteral("뷁")).size(), 2);
}

// The whole form goes to the even neighbour on a half: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
// A value that rounds to zero loses its sign, so -0.4 gives "0". The general form cuts
// 100000000000000.25 to fifteen digits and turns 0.1 + 0.2 into 0.3, yet writes the sixteen digits
// of 2^53 in full instead of using an exponent.
TEST(NumberTexts, RoundHalvesToEvenAndKeepFifteenDigits) {
    const struct {
        double v;
        const char* whole;
        const char* general;
    } cases[] = {{2.5, "2", "2.5"},
                 {3.5, "4", "3.5"},
                 {-2.5, "-2", "-2.5"},
                 {0.4, "0", "0.4"},
                 {-0.4, "0", "-0.4"},
                 {0, "0", "0"},
                 {1e14 + 0.25, "100000000000000", "100000000000000"},
                 {123456789.125, "123456789", "123456789.125"},
                 {9007199254740992.0, "9007199254740992", "9007199254740992"},
                 {0.1 + 0.2, "0", "0.3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(wholeText(c.v), QString::fromLatin1(c.whole));
        EXPECT_EQ(generalText(c.v), QString::fromLatin1(c.general));
    }
}

// Builds the frame around the two halves of the document. The first parameter takes the party
// blocks as well as the item rows, and nothing separates the elements, not even a line break.
QString hiworksText(const QString& lines, const QString& body) {
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><HiworksBillData>") + lines +
           body + QStringLiteral("</HiworksBillData>");
}

TEST(HiworksDocumentText, IsTheWholeDocumentForEachSideAndKind) {
    // The supplier block of the sale. Only the name is wrapped in CDATA; the other fields are
    // plain element text.
    const QString own = QStringLiteral(
        "<s_number>111-22-33333</s_number><s_name><![CDATA[쿼르반상사]]></s_name>"
        "<s_master>김대표</s_master><s_address>서울 중구 1</s_address>"
        "<s_condition>도소매</s_condition><s_item>잡화</s_item>");
    const QString counter = QStringLiteral(
        "<r_number>123-45-67890</r_number><r_name><![CDATA[뷁상회 & <주>]]></r_name>"
        "<r_master>박사장</r_master><r_address>부산 1</r_address>"
        "<r_condition>제조</r_condition><r_item>부품</r_item>");
    // One block per filled line, numbers unrounded, with sum as price plus tax: 9091 + 909 = 10000
    // and -3015 - 302 = -3317. The line without a month, blank for SmileEDI, is sent here with an
    // empty mm, while the unused fourth line produces no block.
    const QString lines = QStringLiteral(
        "<service_account_array><mm>03</mm><dd>05</dd><subject><![CDATA[사과]]></subject>"
        "<form><![CDATA[1kg]]></form><count>2.5</count><oneprice>1000</oneprice>"
        "<price>9091</price><tax_row>909</tax_row><etc>첫</etc><sum>10000</sum>"
        "</service_account_array>"
        "<service_account_array><mm></mm><dd>07</dd><subject><![CDATA[배]]></subject>"
        "<form><![CDATA[]]></form><count>1</count><oneprice>10</oneprice><price>10</price>"
        "<tax_row>1</tax_row><etc></etc><sum>11</sum></service_account_array>"
        "<service_account_array><mm>03</mm><dd>5</dd><subject><![CDATA[반품]]></subject>"
        "<form><![CDATA[]]></form><count>-3.5</count><oneprice>0.4</oneprice>"
        "<price>-3015</price><tax_row>-302</tax_row><etc></etc><sum>-3317</sum>"
        "</service_account_array>");
    // %1 is the tax, empty when exempt, and %2 the contact elements; everything else is the same
    // for both sides. The uncollect value is the credit of 3.5 rounded to 4, while the other
    // payment amounts keep their decimals.
    const QString tailOf = QStringLiteral(
        "<book_no>2403</book_no><serial>0007</serial><issue_date>2024-03-05</issue_date>"
        "<supplyprice>-9091.5</supplyprice><tax>%1</tax><remark>3월분</remark><p_type>R</p_type>"
        "<total></total><money>1234.5</money><moneycheck>0</moneycheck><bill>-0.25</bill>"
        "<uncollect>4</uncollect>%2<c_phone2></c_phone2><memo></memo>");
    const QString bothContacts = QStringLiteral(
        "<c_email>c@x.kr</c_email><c_name>최과장</c_name><c_cell>010-1</c_cell>"
        "<c_email2>d@x.kr</c_email2><c_name2>뷁상회 &amp; &lt;주></c_name2>"
        "<c_cell2>010-2</c_cell2>");

    ElectronicInvoice sale = sample();
    // Ticking decides which contacts are sent and in which slot, so each case sets it explicitly.
    sale.contactTicked = {true, true};
    // In a sale each party block ends with a tnumber element, empty for the counterparty because
    // its code is blank. The purchase below has no such element in either block.
    const QString saleDoc =
        hiworksText(QStringLiteral("<service_info_array>") + own +
                        QStringLiteral("<s_tnumber>0001</s_tnumber>") +
                        QStringLiteral("</service_info_array><service_info_array>") + counter +
                        QStringLiteral("<r_tnumber></r_tnumber></service_info_array>") + lines,
                    QStringLiteral("<kind>A</kind><d_type>A</d_type><sendtype>S</sendtype>") +
                        tailOf.arg(QStringLiteral("2.5"), bothContacts));
    // The second contact's name falls back to the company name: "&" and "<" stay as typed in
    // the CDATA of r_name and are escaped in c_name2.
    const QString saleExpected = saleDoc;

    // A purchase from a person, exempt, with only the second contact ticked: it is sent first.
    ElectronicInvoice purchase = sample();
    purchase.trade = Trade::Purchase;
    purchase.exempt = true;
    purchase.recipientKind = RecipientKind::Person;
    purchase.contactTicked = {false, true};
    // The surrounding blanks must be gone from c_name.
    purchase.contacts[1].name = QStringLiteral(" 정대리 ");
    // A plain name keeps the expected text simple, because for a person it is written twice: in
    // CDATA as s_name and as ordinary text in s_master, where the representative of the sample is
    // not used.
    purchase.counter.name = QStringLiteral("뷁상회");
    const QString personCounter = QStringLiteral(
        "<s_number>123-45-67890</s_number><s_name><![CDATA[뷁상회]]></s_name>"
        "<s_master>뷁상회</s_master><s_address>부산 1</s_address>"
        "<s_condition>제조</s_condition><s_item>부품</s_item>");
    QString ownAsRecipient = own;
    // Renaming the prefix works on the whole string because "s_" occurs only at the start of the
    // tag names, not in the values.
    ownAsRecipient.replace(QStringLiteral("s_"), QStringLiteral("r_"));
    QString exemptLines = lines;
    // Without tax each sum falls back to the price alone, for example 9091 instead of 10000,
    // although the invoice still holds the tax amounts.
    exemptLines
        .replace(QStringLiteral("<tax_row>909</tax_row><etc>첫</etc><sum>10000</sum>"),
                 QStringLiteral("<tax_row></tax_row><etc>첫</etc><sum>9091</sum>"))
        .replace(QStringLiteral("<tax_row>1</tax_row><etc></etc><sum>11</sum>"),
                 QStringLiteral("<tax_row></tax_row><etc></etc><sum>10</sum>"))
        .replace(QStringLiteral("<tax_row>-302</tax_row><etc></etc><sum>-3317</sum>"),
                 QStringLiteral("<tax_row></tax_row><etc></etc><sum>-3015</sum>"));
    const QString purchaseDoc = hiworksText(
        QStringLiteral("<service_info_array>") + personCounter +
            QStringLiteral("</service_info_array><service_info_array>") + ownAsRecipient +
            QStringLiteral("</service_info_array>") + exemptLines,
        QStringLiteral("<kind>B</kind><d_type>B</d_type><sendtype>R</sendtype>") +
            tailOf.arg(QString(),
                       QStringLiteral("<c_email>d@x.kr</c_email><c_name>정대리</c_name>"
                                      "<c_cell>010-2</c_cell><c_email2></c_email2><c_name2>"
                                      "</c_name2><c_cell2></c_cell2>")));

    const struct {
        const char* name;
        ElectronicInvoice inv;
        QString expected;
    } cases[] = {{"sale, both contacts", sale, saleExpected},
                 {"exempt purchase from a person", purchase, purchaseDoc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray d = hiworksDocument(c.inv);
        // The document is decoded as Korean code page bytes, although its XML declaration reads
        // UTF-8.
        EXPECT_EQ(text::fromAnsi(d), c.expected);
        EXPECT_EQ(hiworksDocumentProblem(d), QString());
    }
}

// No legal name is refused for its characters: outside CDATA "&" and "<" are written as
// references, inside CDATA they stay as typed and a "]]>" splits the section; the service reads
// back exactly what was typed.
TEST(HiworksDocumentText, SendsNamesWithAmpersandsAndBracketsAsTyped) {
    // Each case changes one field of the sample and follows it twice: as raw text in the document
    // and as the value read back from the parsed element.
    const struct {
        const char* name;
        std::function<void(ElectronicInvoice&)> change;
        const char* element;
        QString written;  // in the document text
        QString read;     // what the service reads from the element
    } cases[] = {
        {"trade name in CDATA", [](ElectronicInvoice& i) { i.counter.name = "다라&상회"; },
         "r_name", "<r_name><![CDATA[다라&상회]]></r_name>", "다라&상회"},
        {"contact name falling back to the trade name",
         [](ElectronicInvoice& i) {
             i.counter.name = "다라&상회";
             // The contact's own name has to be empty for the trade name to take its place, and
             // there it is escaped because c_name is not a CDATA element.
             i.contacts[0].name.clear();
         },
         "c_name", "<c_name>다라&amp;상회</c_name>", "다라&상회"},
        {"address", [](ElectronicInvoice& i) { i.counter.address = "A&B<C>"; }, "r_address",
         "<r_address>A&amp;B&lt;C></r_address>", "A&B<C>"},
        {"CDATA end in a name", [](ElectronicInvoice& i) { i.counter.name = "a]]>b"; }, "r_name",
         "<r_name><![CDATA[a]]]]><![CDATA[>b]]></r_name>", "a]]>b"},
        {"CDATA end in a remark", [](ElectronicInvoice& i) { i.memo = "x]]>y&"; }, "remark",
         "<remark>x]]&gt;y&amp;</remark>", "x]]>y&"},
        {"product in CDATA", [](ElectronicInvoice& i) { i.lines[0].product = "R&D <신>"; },
         "subject", "<subject><![CDATA[R&D <신>]]></subject>", "R&D <신>"},
        {"line remark", [](ElectronicInvoice& i) { i.lines[0].bigo = "1&2<3"; }, "etc",
         "<etc>1&amp;2&lt;3</etc>", "1&2<3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElectronicInvoice inv = sample();
        c.change(inv);
        const QByteArray d = hiworksDocument(inv);
        // The expected fragment is converted to code page bytes, since the document is searched
        // before any decoding.
        EXPECT_TRUE(d.contains(text::toAnsi(c.written))) << text::fromAnsi(d).toStdString();
        EXPECT_EQ(hiworksDocumentProblem(d), QString());
        const QStringList read = hiworksElementTexts(d, QString::fromLatin1(c.element));
        // Stops the test if the element is absent, because first() must not be called on an empty
        // list.
        ASSERT_FALSE(read.isEmpty());
        // Elements such as subject and etc repeat for every item line; the first one belongs to
        // lines[0], which is the line the cases change.
        EXPECT_EQ(read.first(), c.read);
    }
}

TEST(ElectronicDocuments, RefuseWhatWouldBreakTheDocumentNamingTheField) {
    // These wrappers drop the results and give both builders one signature, so a single table can
    // drive either service.
    auto smile = [](const ElectronicInvoice& inv) { smileEdiDocument(inv, "1", "u"); };
    auto hiworks = [](const ElectronicInvoice& inv) { hiworksDocument(inv); };
    const struct {
        const char* name;
        std::function<void(ElectronicInvoice&)> change;
        std::function<void(const ElectronicInvoice&)> build;
        // Text that must occur somewhere in the error message, so the user can tell which field to
        // correct. For an item it is the line, counted from 1.
        QString field;
    } cases[] = {
        {"tag in a SmileEDI remark",
         [](ElectronicInvoice& i) { i.memo = QStringLiteral("a<TaxInvoice.Price>1"); }, smile,
         QStringLiteral("비고")},
        {"closing tag in a SmileEDI product",
         [](ElectronicInvoice& i) {
             // The lower-case tag shows that the search for tags ignores case. Ordinary angle
             // brackets, as in the sample's company name, remain allowed.
             i.lines[0].product = QStringLiteral("x</taxinvoice.Itemname1>");
         },
         smile, QStringLiteral("품목1")},
        {"character outside the code page",
         [](ElectronicInvoice& i) { i.lines[0].bigo = QStringLiteral("€"); }, smile,
         QStringLiteral("품목1")},
        {"character outside the code page, Hiworks",
         [](ElectronicInvoice& i) { i.own.name = QStringLiteral("😀"); }, hiworks,
         QStringLiteral("공급자 상호")},
        {"amount beyond 2^53", [](ElectronicInvoice& i) { i.supply = 2e16; }, smile,
         QStringLiteral("공급가액")},
        {"amount that is no number", [](ElectronicInvoice& i) { i.lines[0].won = std::nan(""); },
         hiworks, QStringLiteral("품목1")},
        {"no side chosen", [](ElectronicInvoice& i) { i.trade = Trade::None; }, smile,
         QStringLiteral("매출")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElectronicInvoice inv = sample();
        c.change(inv);
        // The builder has to throw a DocumentError. If it returns, ADD_FAILURE records that
        // without throwing, so the handler is not entered; an exception of another type leaves the
        // loop and fails the test.
        try {
            c.build(inv);
            ADD_FAILURE() << "not refused";
        } catch (const DocumentError& e) {
            EXPECT_TRUE(e.message().contains(c.field)) << e.message().toStdString();
        }
    }
}

TEST(ServiceStandIns, RefuseDocumentsTheServiceWouldNotTake) {
    // Both documents start out valid, so a refusal below can only come from the one change made to
    // each copy.
    const QByteArray goodSmile = smileEdiDocument(sample(), "1", "u").text;
    const QByteArray goodHiworks = hiworksDocument(sample());
    // Every case damages both documents in a comparable way. Renaming an element hits its opening
    // and closing tag together, so the markup stays balanced and only the name is wrong. If the
    // builders change so that a replace() finds nothing, the copy stays valid and the checks below
    // fail. In the last case 0x81 opens a two-byte character that 0x20 cannot complete.
    const struct {
        const char* name;
        QByteArray smile;
        QByteArray hiworks;
    } cases[] = {
        {"line break elsewhere",
         QByteArray(goodSmile).replace("</TaxInvoice.Serialnum>", "</TaxInvoice.Serialnum>\r\n"),
         QByteArray(goodHiworks).replace("<kind>", "\n<kind>")},
        {"unknown element", QByteArray(goodSmile).replace("TaxInvoice.Price>", "TaxInvoice.Prise>"),
         QByteArray(goodHiworks).replace("kind>", "kinds>")},
        {"elements out of order",
         QByteArray(goodSmile)
             .replace("<TaxInvoice.AmendmentStatusCode></TaxInvoice.AmendmentStatusCode>", "")
             .replace("<TaxInvoice.Impo_num></TaxInvoice.Impo_num>",
                      "<TaxInvoice.Impo_num></TaxInvoice.Impo_num><TaxInvoice.AmendmentStatusCode>"
                      "</TaxInvoice.AmendmentStatusCode>"),
         QByteArray(goodHiworks)
             .replace("<d_type>A</d_type><sendtype>S</sendtype>",
                      "<sendtype>S</sendtype><d_type>A</d_type>")},
        {"broken frame or markup", goodSmile.left(goodSmile.size() - 2),
         QByteArray(goodHiworks).replace("<remark>", "<remark>&")},
        {"bytes outside the code page", QByteArray(goodSmile).replace("1kg", "\x81\x20"),
         QByteArray(goodHiworks).replace("1kg", "\x81\x20")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check functions are asked directly first, then through the send calls, to show that
        // sending really applies them.
        EXPECT_NE(smileEdiTagProblem(c.smile), QString());
        EXPECT_NE(hiworksDocumentProblem(c.hiworks), QString());
        SmileEdiStandIn agent;
        // Success is scripted, so a false result must come from the document check and not from a
        // missing reply.
        agent.replies["SmSendTax"] = true;
        agent.SmInitTax(1);
        // The document is only handed over here; the refusal is expected from SmSendTax, with the
        // reason then read through SmGetMessage.
        agent.SmAddTax(c.smile, {}, {}, {});
        EXPECT_FALSE(agent.SmSendTax("N", 0));
        EXPECT_TRUE(text::fromAnsi(agent.SmGetMessage())
                        .startsWith(QStringLiteral("세금계산서 문서 오류")));
        HiworksStandIn api;
        // The same idea for Hiworks: "0000" is the scripted success, so its absence from the reply
        // shows that the document was stopped before the scripted answer was used.
        api.replies["HiworksBillAPI_LaunchOutV2"] = QByteArray("0000 OK");
        const QByteArray reply = api.HiworksBillAPI_LaunchOutV2(c.hiworks, "d", "k", "i", "p");
        EXPECT_FALSE(reply.contains("0000")) << reply.toStdString();
    }
}

}  // namespace
