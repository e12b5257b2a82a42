#pragma once
// One electronic invoice as the issue forms hold it, apart from their widgets: the value the two
// service documents are built from. Texts are as typed (each document trims what it trims);
// amounts are the cells' values.

#include <QDate>
#include <QString>
#include <array>
#include <stdexcept>

namespace einvoice {

enum class RecipientKind {
    None,
    Company,
    Person,
    Foreigner
};                                          // 사업자등록번호, 주민등록번호, 외국인
enum class Trade { None, Sale, Purchase };  // cmb_gubun: 매출, 매입
enum class Receipt { None, Received, Claimed };  // 영수, 청구

struct Party {
    QString number;  // registration number as shown (own: the label; counterparty: the cell)
    QString subNumber, name, ceo, address, condition, item;
};

struct Contact {
    QString name, email, tel;
};

struct ItemLine {
    QString month, day, product, gukuk, bigo;
    double su = 0, dan = 0, won = 0, tax = 0;
};

struct ElectronicInvoice {
    static constexpr int kLines = 4;

    bool exempt = false;     // 계산서 (no VAT)
    bool zeroRated = false;  // 영세율 (tax invoice)
    bool kindChosen = true;  // one of 일반 / 영세율 is selected
    Trade trade = Trade::Sale;
    RecipientKind recipientKind = RecipientKind::Company;
    Receipt receipt = Receipt::None;
    QString bun1, bun2;  // volume "YYMM" and issue number "0001".."9999"
    QDate date;
    Party own;
    Contact ownContact;  // 담당자, 이메일, 연락처 of the own block
    Party counter;
    std::array<Contact, 2> contacts;
    std::array<bool, 2> contactTicked{false, false};  // the Hiworks forms' tick boxes
    QString memo;
    double supply = 0, vat = 0;  // 공급가액, 세액 totals
    double cash = 0, cheque = 0, note = 0, credit = 0;
    std::array<ItemLine, kLines> lines;
};

// A document that cannot be sent as it stands, with a Korean message naming the field.
class DocumentError : public std::runtime_error {
  public:
    explicit DocumentError(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// The number formats both services take; "." whatever the locale.
// Rounded to the nearest integer, an exact half to the even neighbour.
QString wholeText(double v);
// Up to 15 significant digits, no separators, no trailing zeros; 0 gives "0".
QString generalText(double v);

// Refuses what cannot be sent: text the code page cannot hold, amounts beyond what a double holds
// exactly (2^53) or that are no number. Throws DocumentError.
void requireSendable(const QString& field, const QString& value);
void requireSendable(const QString& field, double value);

// The item date check before an issue: the first line (0..3) that has a product or an amount but
// no day or no month, with the message to show; -1 when every line passes.
struct LineDateProblem {
    int line = -1;
    bool month = false;  // the month cell is the one to fill
    QString message;
};
LineDateProblem lineDateProblem(const ElectronicInvoice& inv);

}  // namespace einvoice
