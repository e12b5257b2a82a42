#pragma once
// The unit-price rule of a goods line: which price a product brings to a line of a customer on
// one side of the trade. The grade price by the customer's letter, the previous price (the
// latest line of this customer, product and side, newest by date and then by line number, read
// as one row), the purchase price on the purchase side, and the VAT kind a registered product
// brings by ki_vat_order. The product search, the product choice and the invoice and estimate
// forms all ask here.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

class Tdbmdl_f;

namespace price {

enum class Side { Sale, Purchase };
// The deal kind a side looks for on the goods lines: "A" sale, "B" purchase. Returns are never
// looked at.
QString dealKind(Side side);

// The unit-price mode of a side: "등록단가", "이전단가", "검색단가".
enum class Mode { Registered, Previous, Search };
// The stored word of a mode; any other word reads as Registered.
Mode modeOf(const QString& word);
QString modeWord(Mode mode);

// The prices of one product as the product table holds them (an empty price is 0).
struct ProductPrices {
    money::Decimal3 in;                    // pr_inprice
    std::array<money::Decimal3, 6> out{};  // pr_outprice, pr_outprice_b .. pr_outprice_f
};

// The sale price of a grade: "B" .. "F" take their own price, "A" and every other value
// (empty, unknown, no customer) take grade A's.
money::Decimal3 gradePrice(const ProductPrices& prices, const QString& grade);
// The registered price of a side: the grade price on the sale side, the purchase price on the
// purchase side.
money::Decimal3 registeredPrice(const ProductPrices& prices, Side side, const QString& grade);

// The VAT box index (0 포함 .. 4 없음) of a VAT kind letter; every other value is 0.
int vatBoxIndex(const QString& letter);
// The VAT kind a registered product brings to a line: with ki_vat_order "거래처" the customer's
// own kind, else the product's.
QString lineVatKind(const QString& vatOrder, const QString& productVat, const QString& customerVat);

// One goods line of the history, with the copies the line keeps.
struct HistoryLine {
    QString date;
    int cuNo = 0;
    QString cuCode, cuNick;
    int prNo = 0;  // 0: a line typed without a registered product
    QString prCode, name, gukuk, danwi;
    money::Decimal3 quantity, price;
    money::Won supply, vat, total;
    QString vatKind;  // trimmed letter
};

class PriceService {
  public:
    explicit PriceService(Tdbmdl_f* dm) : dm_(dm) {}

    // The customer's grade letter (customer.cu_class); empty for no such customer.
    QString customerGrade(int cuNo) const;
    // The customer's VAT kind letter (customer.cu_tax); empty for no such customer.
    QString customerVat(int cuNo) const;

    // The latest line of this customer and product on this side, or nothing.
    std::optional<HistoryLine> previousLine(int cuNo, int prNo, Side side) const;
    // The twenty latest lines of a product on a side, of one customer when cuNo is given.
    std::vector<HistoryLine> productHistory(int prNo, Side side, std::optional<int> cuNo) const;
    // The twenty latest lines of a side whose name or size (규격) copy contains the text, of
    // one customer when cuNo is given.
    std::vector<HistoryLine> history(const QString& text, Side side, std::optional<int> cuNo) const;

    // The price the product search proposes for an invoice line: the previous price in mode
    // Previous when there is one, else (and in the other modes) the registered price of the
    // customer's grade, or the purchase price on the purchase side.
    money::Decimal3 proposedPrice(const ProductPrices& prices, int prNo, Side side, int cuNo,
                                  Mode mode) const;

    static constexpr int kHistoryLines = 20;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace price
