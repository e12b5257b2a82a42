#pragma once
// The SQL of the product table: the list and its searches by view, one product's row with its
// group, the new row and the edit, the on-sale toggle, and whether goods lines use a product.
// No widgets: the product form, the product search and the product choice call it.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "common/data/RowAsLoaded.h"
#include "common/price/UnitPrice.h"
#include "platform/money/Decimal3.h"

class Tdbmdl_f;

namespace db {
class Row;
}

namespace masterdata {

struct ProductRow {
    int no = 0;
    QString code, name, gukuk, danwi;
    price::ProductPrices prices;
    money::Decimal3 su, baseprice, nowsu, safesu;
    QString tex;  // trimmed VAT kind letter; empty when stored NULL
    QString memo;
    QString inout;  // "I" on sale, "O" discontinued
    int pbNo = 0;
    QString pbCode, pbName;  // of the group, empty without one
    // Stored values beyond the exact range (|v| > 2^53, left by another program), by column
    // ("pr_su"): their Decimal3 above reads 0; windows show these as stored and keep them from
    // being edited.
    QHash<QString, double> beyondRange;
    // The stored double of a column: the value beyond the range, or d.
    double stored(const char* column, money::Decimal3 d) const {
        return beyondRange.value(QLatin1String(column), d.toDouble());
    }
    // A purchase or sale price beyond the range: such a product cannot price a goods line.
    bool priceBeyondRange() const;
};

// The number of a column as a ProductRow holds it: a value beyond the exact range reads 0 and is
// kept in p.beyondRange.
money::Decimal3 storedDecimal(const db::Row& r, const char* column, ProductRow& p);

// Why a product whose price is beyond the range is not put on a goods line, in Korean.
QString priceBeyondRangeMessage(const ProductRow& p);

enum class ProductView { In, Out, All };  // 판매, 중단, 모두
enum class ProductSearch { Name, Code };  // 품목으로 (name, size, unit), 코드로

// Column widths in code-page bytes.
inline constexpr int kProductCodeBytes = 20, kProductNameBytes = 40, kProductGukukBytes = 30,
                     kProductDanwiBytes = 30, kProductMemoBytes = 100;

// The order line of ki_orderby for a product list: "코드순" by code, "제품순" by name and
// size (규격), any other value as stored. alias: the table alias with its dot, or empty.
QString productOrderLine(const QString& orderBy, const QString& alias);

// The product table as the product window writes it (never the present stock, which deals
// move), each column with its caption.
const data::MasterTable& productTable();

class ProductStore {
  public:
    explicit ProductStore(Tdbmdl_f* dm) : dm_(dm) {}

    // The list of a view; with a search text, the rows whose searched columns contain it (case
    // ignored, the text bound as it was typed). A code search under 중단 or 모두 also finds a
    // product by its group's code.
    std::vector<ProductRow> list(ProductView view, const QString& orderBy,
                                 const std::optional<QString>& find = std::nullopt,
                                 ProductSearch field = ProductSearch::Name) const;
    std::optional<ProductRow> read(int no) const;
    // True when a goods line names the product.
    bool hasGoodsLines(int no) const;

    // Inside dbmdl_f->write(): the statements on the write transaction.
    // True when any product, on sale or not, has the code.
    bool codeTaken(const QString& code) const;
    // Inserts the product on sale with its present stock equal to its opening stock; texts cut
    // to their widths. Returns the new pr_no.
    int insert(const ProductRow& row) const;
    // Writes every column but the present stock (the database keeps it) and pr_inout.
    void update(const ProductRow& row) const;
    void setInout(int no, const QString& inout) const;
    void deleteRow(int no) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata
