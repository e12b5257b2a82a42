#include "masterdata/MasterExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/program/UserIni.h"
#include "platform/db/DbError.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/MessageBox.h"

namespace masterdata {

QString exceldataFolder() {
    return userini::home() + QStringLiteral("/exceldata");
}

QStringList templateHeaders(const masterimport::Profile& profile) {
    QStringList out;
    for (const masterimport::Column& c : profile.columns) {
        QString h = c.caption;
        if (c.kind == masterimport::ValueKind::Number ||
            c.kind == masterimport::ValueKind::WholeNumber)
            h += QStringLiteral(" (값이 없으면 0 입력)");
        if (!c.letters.isEmpty()) h += QStringLiteral(" (%1)").arg(c.letters.join(u','));
        if (!c.words.isEmpty())
            h += QStringLiteral(" (%1)").arg(c.words.join(QStringLiteral(", ")));
        out << h;
    }
    return out;
}

bool isTextColumn(const masterimport::Profile& profile, int column) {
    if (column < 0 || column >= int(profile.columns.size())) return false;
    for (const masterimport::Link& l : profile.links)
        if (l.column == column) return true;
    const masterimport::Column& c = profile.columns[size_t(column)];
    // A date typed into a date cell is read as one; as text it would have to be typed exactly.
    return c.kind == masterimport::ValueKind::Text && c.caption != u"날짜";
}

namespace {

// Whether the template at path may be written anew: it holds its header row alone and the
// spreadsheet program does not have it open (its lock file beside it).
bool untouchedTemplate(const QString& path) {
    const QFileInfo info(path);
    const QDir dir = info.dir();
    for (const QString& lock : {QStringLiteral(".~lock.%1#"), QStringLiteral("~$%1")})
        if (QFileInfo::exists(dir.filePath(lock.arg(info.fileName())))) return false;
    try {
        return sheet::readSheet(path).rowCount() <= 1;
    } catch (...) {
        return false;  // what cannot be read is not written over
    }
}

// Whether the kept template at path has rows typed into general columns where text belongs: no
// cell below the heading in a text column carries the text format (the spreadsheet program gives
// a cell typed into a text column that format).
bool typedWithoutTextColumns(const QString& path, const masterimport::Profile& profile) {
    sheet::XlsxReader reader;
    if (!reader.open(path)) return false;
    bool typed = false, asText = false;
    const bool read = reader.readCells(0, [&](int row, int column, const sheet::XlsxCell& cell) {
        if (row == 0 || cell.type == sheet::XlsxCell::Type::Empty || !isTextColumn(profile, column))
            return;
        typed = true;
        if (cell.numberFormat == QLatin1String("@")) asText = true;
    });
    return read && typed && !asText;
}

}  // namespace

QString ensureTemplate(const masterimport::Profile& profile, QString* keptNote) {
    const QString path = exceldataFolder() + u'/' + profile.templateFile;
    if (keptNote) keptNote->clear();
    if (QFileInfo::exists(path) && !untouchedTemplate(path)) {
        if (keptNote && typedWithoutTextColumns(path, profile))
            *keptNote =
                QStringLiteral(
                    "엑셀 양식 %1에는 입력한 자료가 있어 그대로 열었습니다.\n이 양식은 이전 "
                    "버전에서 만든 것이라 코드, 번호, 전화번호 칸이 일반 서식이어서 0으로 "
                    "시작하는 값(0001, 04524, 010...)의 앞자리 0이 없어질 수 있습니다.\n\n"
                    "입력한 자료를 옮긴 뒤 %2 파일의 이름을 바꾸거나 다른 폴더로 옮기고 다시 "
                    "[1. 편집할 Excel 문서 열기]를 누르면, 글자 서식 칸으로 된 새 양식을 "
                    "만듭니다.")
                    .arg(profile.templateFile, path);
        return path;
    }
    {
        QDir().mkpath(exceldataFolder());
        const QStringList headers = templateHeaders(profile);
        sheet::writeWorkbook(path, [&](lxw_workbook* wb) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, profile.loadObject.toUtf8().constData());
            if (!ws) throw std::runtime_error("엑셀 시트를 만들지 못했습니다.");
            // The text columns hold text: a code typed as 0002 stays 0002 rather than becoming
            // the number 2 and then linking to nothing; a sub number 0001, a postcode 04524 and a
            // phone 01012345678 keep their zeros.
            lxw_format* text = workbook_add_format(wb);
            format_set_num_format(text, "@");
            for (int c = 0; c < int(headers.size()); ++c) {
                const double width = std::clamp(sheet::textWidth(headers[c]) + 2, 8, 60);
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width,
                                     isTextColumn(profile, c) ? text : nullptr);
                worksheet_write_string(ws, 0, lxw_col_t(c), headers[c].toUtf8().constData(),
                                       nullptr);
            }
        });
    }
    return path;
}

std::vector<sheet::CellRow> productSheet(const std::vector<ProductRow>& rows,
                                         const QStringList& priceCaptions) {
    std::vector<sheet::CellRow> out;
    out.reserve(rows.size() + 1);
    sheet::CellRow h = {QStringLiteral("코드"), QStringLiteral("품명"), QStringLiteral("규격"),
                        QStringLiteral("단위"), QStringLiteral("입고가")};
    for (int i = 0; i < 6; ++i) h.push_back(priceCaptions.value(i));
    for (const char* t :
         {"기초재고", "기초재고단가", "적정재고", "과세구분 포함:I, 별도:O, 계산안함:N", "메모",
          "분류코드", "분류명", "현재고"})
        h.push_back(QString::fromUtf8(t));
    out.push_back(std::move(h));
    for (const ProductRow& r : rows) {
        sheet::CellRow line = {r.code, r.name, r.gukuk, r.danwi, r.prices.in.toDouble()};
        for (const auto& p : r.prices.out) line.push_back(p.toDouble());
        line.push_back(r.su.toDouble());
        line.push_back(r.baseprice.toDouble());
        line.push_back(r.safesu.toDouble());
        line.push_back(r.tex);
        line.push_back(r.memo);
        line.push_back(r.pbCode);  // an empty text cell for a product without a group
        line.push_back(r.pbName);
        line.push_back(r.nowsu.toDouble());
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<sheet::CellRow> productGroupSheet(const std::vector<ProductGroupRow>& rows) {
    std::vector<sheet::CellRow> out = {{QStringLiteral("코드"), QStringLiteral("분류명")}};
    for (const ProductGroupRow& r : rows) out.push_back({r.code, r.name});
    return out;
}

std::vector<sheet::CellRow> accountTitleSheet(const std::vector<AccountTitleRow>& rows) {
    std::vector<sheet::CellRow> out = {
        {QStringLiteral("코드"), QStringLiteral("항목"), QStringLiteral("기초금액")}};
    for (const AccountTitleRow& r : rows) out.push_back({r.code, r.gwamok, r.won});
    return out;
}

bool exportForImport(const QString& title, const std::vector<sheet::CellRow>& rows) {
    if (!reportright::mayReport(reportright::Tell::Error)) return false;
    try {
        sheet::handToUser(title, rows);
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
        return false;
    }
    return true;
}

}  // namespace masterdata
