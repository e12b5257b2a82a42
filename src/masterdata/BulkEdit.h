#pragma once
// The rules of the two bulk-edit grids, apart from the widgets: what they load, what a flagged row
// must hold before anything is written, and the one write that updates every flagged row.
//
// Codes, opening and present balances and stocks and the active/closed state are never written
// here; nothing is inserted or deleted.

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "common/data/RowAsLoaded.h"

class Tdbmdl_f;

namespace bulkedit {

// One active customer as the grid holds it. The one-letter codes are kept as letters; empty where
// the stored letter is outside its set (the cell then shows no value).
struct CustomerRow {
    int cu_no = 0;
    QString cu_code, cu_nick;
    int da_no = 0;  // 0: no employee, also when the stored one no longer exists
    QString da_code, da_name;
    int bo_no = 0;  // 0: no book, likewise
    QString bo_code, bo_name;
    QString cu_saupcode, cu_subcode, cu_name, cu_daepyo, cu_cpost, cu_cadd1, cu_cadd2, cu_uptae,
        cu_jongmok;
    QString cu_cudamdang, cu_handphon, cu_email, cu_cudamdang2, cu_handphon2, cu_email2, cu_tel1,
        cu_tel2, cu_fax;
    QString gubun;        // "O", "I", "M" or empty
    QString gradeLetter;  // "A".."F" or empty
    QString tax;          // "I", "O", "N", "Z", "E" or empty
    double cu_safewon = 0;
    QString cu_memo;
};

// One active product. The seven prices are pr_inprice, pr_outprice, pr_outprice_b .. _f.
struct ProductRow {
    int pr_no = 0;
    QString pr_code, pr_pummyung, pr_gukuk, pr_danwi;
    int pb_no = 0;
    QString pb_code, pb_name;
    QString tax;  // "I", "O", "N", "Z", "E" or empty
    double pr_inprice = 0;
    std::array<double, 6> outprices{};  // grades A .. F
    double pr_safesu = 0;
    QString pr_memo;
};

// The written columns of the loaded rows as stored, by key: a row is written only while they
// stand so (see RowAsLoaded.h).
using AsLoaded = std::map<int, data::RowAsLoaded>;
// The tables as the grids write them (fewer columns than the master windows).
const data::MasterTable& customerTable();
const data::MasterTable& productTable();

// The active rows with their linked employee and book (group), ordered by ki_orderby: "코드순" by
// code, "제품순" by name (products: name and size), any other value as stored. asLoaded, when
// given, receives the rows' written columns, read before the rows.
std::vector<CustomerRow> loadCustomers(Tdbmdl_f* dm, const QString& orderBy,
                                       AsLoaded* asLoaded = nullptr);
std::vector<ProductRow> loadProducts(Tdbmdl_f* dm, const QString& orderBy,
                                     AsLoaded* asLoaded = nullptr);

// What stops the save: the row (index into the rows checked) and the notice for the user.
struct Problem {
    int row = -1;
    QString message;
};

// The flagged rows are checked in record order; in each row 거래처명, 구분, 출고등급, 과세구분
// (products: 품명, 과세구분), then every text for a character the code page cannot hold. The
// first gap wins.
std::optional<Problem> checkCustomers(const std::vector<CustomerRow>& rows);
std::optional<Problem> checkProducts(const std::vector<ProductRow>& rows);

// The notices of the check.
inline const QString kNoNick =
    QStringLiteral("거래처명을 입력하지 않은 데이터가 있습니다. 거래처명을 입력하시오.");
inline const QString kNoGubun =
    QStringLiteral("거래구분을 선택하지 않은 데이터가 있습니다. 거래구분을 선택 하십시오.");
inline const QString kNoGrade =
    QStringLiteral("출고등급을 선택하지 않은 데이터가 있습니다. 출고등급을 선택 하십시오.");
inline const QString kNoName =
    QStringLiteral("품명을 입력하지 않은 데이터가 있습니다. 품명을 입력하시오.");
inline const QString kNoTax =
    QStringLiteral("과세구분을 선택하지 않은 데이터가 있습니다. 과세구분을 선택 하십시오.");

// One write for all the rows: the update is prepared once and run per row, texts cut to their
// column widths in code-page bytes. Throws on failure with everything rolled back. With
// asLoaded, every row is first claimed as it was loaded, in ascending key order, and a row that
// another user changed or deleted since throws data::StaleRecord, nothing written; a lock
// conflict runs the whole write again.
void saveCustomers(Tdbmdl_f* dm, const std::vector<CustomerRow>& rows,
                   const AsLoaded* asLoaded = nullptr);
void saveProducts(Tdbmdl_f* dm, const std::vector<ProductRow>& rows,
                  const AsLoaded* asLoaded = nullptr);

// The Korean sentence for a failed save: the edits stay in the window.
QString saveFailedMessage(const QString& reason);

}  // namespace bulkedit
