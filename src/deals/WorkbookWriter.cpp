#include "deals/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "common/deal/DealKind.h"

namespace deals {

QString listWordOf(QChar kind) {
    const deal::Kind* k = deal::kind(kind);
    return k ? k->listWord : QString();
}

WorkbookWriter::WorkbookWriter(const QString& path, lxw_workbook* wb) : path_(path), wb_(wb) {
    ws_ = workbook_add_worksheet(wb, "Sheet1");
    if (!ws_) fail(QStringLiteral("시트를 만들 수 없습니다."));
}

void WorkbookWriter::text(int row, int col, const QString& v, lxw_format* format) {
    if (v.isEmpty()) return;
    check(worksheet_write_string(ws_, lxw_row_t(row), lxw_col_t(col), v.toUtf8().constData(),
                                 format));
}

void WorkbookWriter::number(int row, int col, double v) {
    check(worksheet_write_number(ws_, lxw_row_t(row), lxw_col_t(col), v, nullptr));
}

void WorkbookWriter::titleRows(const QString& title, const QString& start, const QString& end) {
    lxw_format* bold = workbook_add_format(wb_);
    format_set_bold(bold);
    format_set_font_size(bold, 14);
    text(1, wbcol::A, title, bold);
    text(2, wbcol::A, QStringLiteral("조회일 : ") + start + QStringLiteral(" 부터 ") + end);
}

void WorkbookWriter::captions(int row, const QStringList& captions) {
    for (int c = 0; c < captions.size(); ++c) text(row, c, captions[c]);
}

void WorkbookWriter::subRow(int row, int col, const LedgerOutputRow& r) {
    switch (r.part) {
        case deal::Part::Goods:
            text(row, col, r.pb_code);
            text(row, col + 1, r.pb_name);
            text(row, col + 2, r.code);
            text(row, col + 3, r.name);
            text(row, col + 4, r.gukuk);
            text(row, col + 5, r.danwi);
            number(row, col + 6, r.su);
            number(row, col + 7, r.dan);
            number(row, col + 8, r.gum);
            number(row, col + 9, r.vat);
            break;
        case deal::Part::Settlement:
            text(row, col + 2, r.code);
            text(row, col + 3, r.name);
            break;
        case deal::Part::Discount:
            text(row, col + 3, r.word);
            break;
    }
    number(row, col + 10, r.sum);
}

void WorkbookWriter::check(int e) {
    if (e == LXW_NO_ERROR) return;
    // A long period of 상세 or 거래 rows can outgrow a sheet; the user shortens the period.
    if (e == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        fail(
            QStringLiteral("엑셀 시트 하나에 담을 수 있는 1,048,576행을 넘습니다. 기간을 줄여 다시 "
                           "내보내십시오."));
    fail(QString::fromUtf8(lxw_strerror(lxw_error(e))));
}

void WorkbookWriter::fail(const QString& why) {
    throw std::runtime_error(QStringLiteral("엑셀 파일 %1 을(를) 저장할 수 없습니다.\n%2")
                                 .arg(path_, why)
                                 .toStdString());
}

}  // namespace deals
