/*
 * Turns a list of customers into a sheet: a header row, then one row per customer in the order
 * given, written to the path in one call at the end. Headers and values are two separate lists
 * matched by position alone, so a column added, moved or dropped in one has to change in the other
 * too.
 */
#include "masterdata/CustomerExport.h"

#include "platform/sheet/CellSheet.h"

namespace masterdata {

QStringList importLayoutHeaders() {
    // The kind and tax headers spell out their letters because the cells below carry the stored
    // letters and not the words.
    return {QStringLiteral("코드"),
            QStringLiteral("거래처명"),
            QStringLiteral("상호"),
            QStringLiteral("대표명"),
            QStringLiteral("사업자번호"),
            QStringLiteral("종사업장번호"),
            QStringLiteral("우편번호"),
            QStringLiteral("주소1"),
            QStringLiteral("주소2"),
            QStringLiteral("업태"),
            QStringLiteral("종목"),
            QStringLiteral("거래처구분 매입처:I, 매출처:O, 혼합처:M"),
            QStringLiteral("출고가등급"),
            QStringLiteral("과세여부 포함 : I, 별도 : O, 영세 :Z, 면세 : N, 없음 : E"),
            QStringLiteral("기초잔액"),
            QStringLiteral("적정잔액"),
            QStringLiteral("전화번호1"),
            QStringLiteral("전화번호2"),
            QStringLiteral("FAX"),
            QStringLiteral("거래처담당자1"),
            QStringLiteral("휴대폰1"),
            QStringLiteral("E-mail1"),
            QStringLiteral("거래처담당자2"),
            QStringLiteral("휴대폰2"),
            QStringLiteral("E-mail2"),
            QStringLiteral("메모"),
            QStringLiteral("담당사원코드"),
            QStringLiteral("주결제장부코드"),
            QStringLiteral("담당사원명"),
            QStringLiteral("주결제장부명"),
            QStringLiteral("현잔액")};
}

void exportImportLayout(const std::vector<customerlookup::Row>& rows, const QString& path) {
    std::vector<sheet::CellRow> cells;
    // One more than the customers, for the header. An empty list still writes a sheet, with the
    // header alone.
    cells.reserve(rows.size() + 1);
    sheet::CellRow header;
    for (const QString& h : importLayoutHeaders()) header.push_back(h);
    cells.push_back(std::move(header));
    for (const customerlookup::Row& r : rows) {
        // 31 values in header order: cu_gubun is the twelfth and falls under 거래처구분, cu_nowwon is
        // the last and falls under 현잔액.
        cells.push_back({r.cu_code,     r.cu_nick,  r.cu_name,       r.cu_daepyo,    r.cu_saupcode,
                         r.cu_subcode,  r.cu_cpost, r.cu_cadd1,      r.cu_cadd2,     r.cu_uptae,
                         r.cu_jongmok,  r.cu_gubun, r.cu_class,      r.cu_tax,       r.cu_won,
                         r.cu_safewon,  r.cu_tel1,  r.cu_tel2,       r.cu_fax,       r.cu_cudamdang,
                         r.cu_handphon, r.cu_email, r.cu_cudamdang2, r.cu_handphon2, r.cu_email2,
                         r.cu_memo,     r.da_code,  r.bo_code,       r.da_name,      r.bo_name,
                         r.cu_nowwon});
    }
    sheet::writeCells(path, QStringLiteral("거래처LIST"), cells);
}

}  // namespace masterdata
