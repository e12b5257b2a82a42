#pragma once
// The SQL of the product groups (pr_bunryu): the list and its search, one group, the new group
// and the edit, and the delete that leaves the group's products without a group. No widgets:
// the group form and the group finder call it.

#include <QString>
#include <optional>
#include <vector>

class Tdbmdl_f;

namespace data {
struct MasterTable;
}

namespace masterdata {

struct ProductGroupRow {
    int no = 0;
    QString code, name;
};

enum class ProductGroupSearch { Name, Code };  // 분류명으로, 코드로

inline constexpr int kGroupCodeBytes = 20, kGroupNameBytes = 20;

// The product group table as the group window writes it, each column with its caption.
const data::MasterTable& productGroupTable();

class ProductGroupStore {
  public:
    explicit ProductGroupStore(Tdbmdl_f* dm) : dm_(dm) {}

    // Every group in the order of ki_orderby ("코드순" by code, "제품순" by name); with a search
    // text, those whose name (or code) contains it, case ignored, the text bound as typed.
    std::vector<ProductGroupRow> list(const QString& orderBy,
                                      const std::optional<QString>& find = std::nullopt,
                                      ProductGroupSearch field = ProductGroupSearch::Name) const;
    std::optional<ProductGroupRow> read(int no) const;

    // Inside dbmdl_f->write(): the statements on the write transaction.
    bool codeTaken(const QString& code) const;
    // Inserts the group with code and name cut to their widths; returns the new pb_no.
    int insert(const ProductGroupRow& row) const;
    void update(const ProductGroupRow& row) const;
    // Leaves every product of the group without a group (pr_pb_no 0) and deletes the group, in
    // one write transaction (joining the caller's).
    void deleteGroup(int no) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace masterdata
