/*
 * Reads spreadsheet rows into typed values and writes them into a master table, where the code
 * decides whether a row is inserted or updates an existing record. A Profile describes one table:
 * its columns, links to other tables, SQL built by buildStatements, and window texts. load turns
 * the sheet into rows according to the profile, and run takes such rows and writes them through
 * one retryingWrite call. A value that cannot be read or stored stops the work with LoadFailure or
 * ImportFailure, while run passes over certain rows and records a notice for each. The message
 * functions at the end turn these outcomes into text for the user.
 */
#include "masterdata/MasterImport.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "common/code/CodeKeys.h"
#include "common/data/NamedRows.h"
#include "common/data/dbmdl.h"
#include "masterdata/AccountTitleStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/money/Won.h"
#include "platform/sheet/SheetReader.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/text/Quoted.h"

namespace masterimport {

namespace {

// Control characters count as blank beside ordinary spaces, so a cell holding just a tab or a
// stray line break is treated as empty by the trim functions and by the blank code test in load.
bool isBlank(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Base builder for the other column kinds. cut is a width in bytes, and 0 means the value is not
// shortened. An empty param keeps the column out of the generated field lists, which is how link
// columns are marked.
Column text(const char* caption, const char* name, const char* param, int cut) {
    Column c;
    c.caption = QString::fromUtf8(caption);
    c.name = QString::fromLatin1(name);
    c.param = QString::fromLatin1(param);
    c.cutBytes = cut;
    return c;
}
// The cut is 0 because the value is bound as a double and never passes through storedText.
Column number(const char* caption, const char* name, const char* param,
              ValueKind kind = ValueKind::Number) {
    Column c = text(caption, name, param, 0);
    c.kind = kind;
    return c;
}
// insertOnly keeps the code out of the update statement, so a matched record keeps the code it was
// stored with. The default width of 20 bytes is the same width linkedCode cuts to, so a link is
// looked up in the form in which codes are stored.
Column code(const char* name, int cut = 20) {
    Column c = text("코드", name, "code", cut);
    c.insertOnly = true;
    return c;
}
// The cell holds another record's code, but the stored field takes that record's key. With no
// param of its own the column is skipped by the column loops, and the matching Link entry supplies
// the parameter instead.
Column linkColumn(const char* caption, const char* name) {
    return text(caption, name, "", 0);
}

}  // namespace

// The placeholders do not appear in numeric order: %4 comes before %3 in the text. codeWord is
// passed twice because Korean needs a different particle after it as object (%2) and as subject
// (%4).
QString instructionsText(const QString& file, const QString& codeWord, const QString& extra) {
    return QStringLiteral(
               "****** [ Excel 문서 작성시 유의 사항 ]******\n"
               "- 편집할 문서 -> c:\\Quorvan\\exceldata\\%1\n"
               "- %2 기준으로 동일 코드의 존재 여부에 따라 신규 등록 및 기존 데이터의 수정이 "
               "이루어집니다.\n"
               " Excel Data의 내용중 %4 쿼르반에 이미 등록된 코드라면 Excel Data의 내용으로 "
               "등록된 데이터가 수정되고, 등록되지 않은 코드라면 신규로 등록됩니다. %3\n"
               "- 편집할 Excel 문서의 제목에 표시된 조건에 무조건 맞춰야 합니다.\n"
               "  예) 제목에 '값이 없으면 0 입력'이라고 되어 있으면 값이 없는 숫자 칸에는 "
               "반드시 0을 입력하십시오.\n"
               "\n"
               "*************** [ 사용방법 ]***************\n"
               "1. 편집할 Excel 문서 열기.\n"
               "  - 버튼을 클릭하면 자동으로 편집 가능한 Excel 문서가 열립니다.\n"
               "  - Excel 문서 작성이 완료되면 저장후 문서를 닫습니다.\n"
               "2. Excel Data 불러오기.\n"
               "  - Excel문서에서 불러온 데이터중 오타가 났거나 수정할 내용은 직접 쎌을 선택하여 "
               "수정할 수 있습니다.\n"
               "  - 왼쪽 하단의 Navigator를 이용하여 추가 또는 삭제등이 가능합니다.\n"
               "3. 쿼르반으로 넣기.\n"
               "순으로 진행하시면 쿼르반에 등록및 수정됩니다.\n"
               "\n"
               " ***********[ Excel 문서의 위치 ]***********\n"
               "C:\\Quorvan\\exceldata 에 Excel 문서가 있으므로 편집하거나 불러오기 할 때 "
               "사용하십시오.")
        .arg(file, text::withParticle(codeWord, text::Particle::Object), extra,
             text::withParticle(codeWord, text::Particle::Subject));
}

namespace {

// The arguments are all plain strings, so a swapped pair compiles and shows up only in the
// messages. dup is appended directly after the code and therefore begins with the particle that
// follows it; nameLabel carries its own " = ".
void words(Profile& p, const char* list, const char* brk, const char* loadObject, const char* item,
           const char* dup, const char* nameLabel, const char* completion) {
    p.listWord = QString::fromUtf8(list);
    p.breakText = QString::fromUtf8(brk);
    p.loadObject = QString::fromUtf8(loadObject);
    p.item = QString::fromUtf8(item);
    p.duplicateText = QString::fromUtf8(dup);
    p.nameLabel = QString::fromUtf8(nameLabel);
    p.completion = QString::fromUtf8(completion);
}

}  // namespace

QString templateNote(const QString& file, bool changed) {
    return QStringLiteral("- 편집할 문서 -> c:\\Quorvan\\exceldata\\%1").arg(file) +
           (changed ? QStringLiteral(" - 구 버전과 편집할 문서가 변경 되었음.") : QString());
}

// Needs table, keyField, columns and links to be filled in beforehand, because it reads them all.
// For the product groups it gives "insert into pr_bunryu (pb_code, pb_name) values (:code, :name)
// returning pb_no" and "update pr_bunryu set pb_name = :name where pb_no = :no". The fixed values
// are put in as raw SQL, so they may be a literal or a parameter that a column already binds, such
// as :won.
void buildStatements(Profile& p, const QStringList& fixedInsertFields,
                     const QStringList& fixedInsertValues) {
    QStringList insF, insV, upd;
    for (int i = 0; i < int(p.columns.size()); ++i) {
        const Column& c = p.columns[i];
        if (c.param.isEmpty()) continue;
        // insF and insV are matched by position, so each column must add to both or to neither.
        insV << u':' + c.param;
        if (!c.insertOnly) upd << QStringLiteral("%1 = :%2").arg(c.name, c.param);
        insF << c.name;
    }
    // The field written is the one named by the link's column, while the parameter name comes from
    // the link, since the column's own param is empty.
    for (const Link& l : p.links) {
        insF << p.columns[l.column].name;
        insV << u':' + l.param;
        upd << QStringLiteral("%1 = :%2").arg(p.columns[l.column].name, l.param);
    }
    // The fixed fields go into the insert alone. An update therefore leaves fields such as the
    // present balance or present stock out of its set list.
    insF << fixedInsertFields;
    insV << fixedInsertValues;
    // The returned key is read back by run after each insert, so that a later row with the same
    // code finds the new record.
    p.insertSql = QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                      .arg(p.table, insF.join(QStringLiteral(", ")),
                           insV.join(QStringLiteral(", ")), p.keyField);
    p.updateSql = QStringLiteral("update %1 set %2 where %3 = :no")
                      .arg(p.table, upd.join(QStringLiteral(", ")), p.keyField);
}

// Text made up of blanks alone gives an empty string.
QString trimStart(const QString& s) {
    int i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return s.mid(i);
}

// The end is cut first and the rest handed to trimStart, so both ends follow the same idea of
// blank.
QString trimBoth(const QString& s) {
    int e = s.size();
    while (e > 0 && isBlank(s[e - 1])) --e;
    return trimStart(s.left(e));
}

// In each profile a column's `name` is the stored field it fills; the grid names its columns
// after the window's grid component ("cuGrid1TV1" + the field's short name).

Profile customerProfile() {
    Profile p;
    p.table = QStringLiteral("customer");
    p.keyField = QStringLiteral("cu_no");
    p.codeField = QStringLiteral("cu_code");
    p.columns = {
        code("cu_code"),
        text("거래처명", "cu_nick", "nick", 40),
        text("상호", "cu_name", "name", 40),
        text("대표명", "cu_daepyo", "daepyo", 30),
        text("사업자번호", "cu_saupcode", "saupcode", 15),
        text("종사업장번호", "cu_subcode", "subcode", 4),
        text("우편번호", "cu_cpost", "post", 7),
        text("주소1", "cu_cadd1", "add1", 70),
        text("주소2", "cu_cadd2", "add2", 70),
        text("업태", "cu_uptae", "uptae", 40),
        text("종목", "cu_jongmok", "jongmok", 40),
        text("거래처구분", "cu_gubun", "gubun", 1),
        text("출고가등급", "cu_class", "clas", 1),
        text("과세여부", "cu_tax", "tax", 1),
        number("기초잔액", "cu_won", "won", ValueKind::WholeNumber),
        number("적정잔액", "cu_safewon", "safewon", ValueKind::WholeNumber),
        text("전화1", "cu_tel1", "tel1", 30),
        text("전화2", "cu_tel2", "tel2", 30),
        text("Fax", "cu_fax", "fax", 30),
        text("거래처담당자1", "cu_cudamdang", "cudamdang", 30),
        text("휴대폰1", "cu_handphon", "handphon", 30),
        text("메일1", "cu_email", "email", 70),
        text("거래처담당자2", "cu_cudamdang2", "cudamdang2", 30),
        text("휴대폰2", "cu_handphon2", "handphon2", 30),
        text("메일2", "cu_email2", "email2", 70),
        text("메모", "cu_memo", "memo", 100),
        linkColumn("담당사원코드", "cu_da_no"),
        linkColumn("주결제장부코드", "cu_bo_no"),
    };
    // These indexes count from 0 with the code column included, so 11 is 거래처구분, 12 is 출고가등급 and 13
    // is 과세여부. A column added or moved above them shifts these numbers and also the link columns
    // 26 and 27.
    p.columns[11].letters = {QStringLiteral("O"), QStringLiteral("I"), QStringLiteral("M")};
    p.columns[12].letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                             QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    p.columns[13].letters = {QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("N"),
                             QStringLiteral("Z"), QStringLiteral("E")};
    // Each link gives the column index, the table looked up, its key field, its code field and the
    // parameter that receives the key. The code in column 26 is looked up in damdang.da_code, and
    // the da_no found is stored in cu_da_no.
    p.links = {{26, QStringLiteral("damdang"), QStringLiteral("da_no"), QStringLiteral("da_code"),
                QStringLiteral("dano")},
               {27, QStringLiteral("books"), QStringLiteral("bo_no"), QStringLiteral("bo_code"),
                QStringLiteral("bono")}};
    // The present balance starts at the opening balance; the database moves it afterwards.
    buildStatements(p, {QStringLiteral("cu_nowwon"), QStringLiteral("cu_inout")},
                    {QStringLiteral(":won"), QStringLiteral("'I'")});
    // Column 1 holds the trade name, which run and the messages show beside the code to identify a
    // row.
    p.nameColumn = 1;
    p.templateFile = QStringLiteral("거래처등록Ver7.0이상.xlsx");
    p.caption = QStringLiteral(" 엑셀 거래처 가져오기");
    p.title = QStringLiteral(" 엑셀 거래처 가져오기");
    p.note = templateNote(p.templateFile, true);
    words(p, "거래처", "\r\r", "거래처LIST", "거래처", "인 거래처가 2개 이상 등록되어 있습니다.",
          "거래처명 = ", "거래처 등록을 완료 하였습니다.");
    p.instructions = instructionsText(
        p.templateFile, QStringLiteral("거래처코드"),
        QStringLiteral("(기존 데이터의 기초잔액이 수정되면 현잔액도 기초잔액이 바뀐 만큼 "
                       "바뀝니다.) "));
    return p;
}

// These 17 columns stand in the same order as the first 17 that productSheet exports. An exported
// list can be read back because load takes cells by position and does not look past the profile's
// last column, so the group name and present stock that follow are ignored.
Profile productProfile() {
    Profile p;
    p.table = QStringLiteral("product");
    p.keyField = QStringLiteral("pr_no");
    p.codeField = QStringLiteral("pr_code");
    p.columns = {
        code("pr_code"),
        text("품명", "pr_pummyung", "pummyung", 40),
        text("규격", "pr_gukuk", "gukuk", 30),
        text("단위", "pr_danwi", "danwi", 30),
        number("입고가", "pr_inprice", "inprice"),
        number("출고가A", "pr_outprice", "outprice"),
        number("출고가B", "pr_outprice_b", "outprice_b"),
        number("출고가C", "pr_outprice_c", "outprice_c"),
        number("출고가D", "pr_outprice_d", "outprice_d"),
        number("출고가E", "pr_outprice_e", "outprice_e"),
        number("출고가F", "pr_outprice_f", "outprice_f"),
        number("기초재고", "pr_su", "su"),
        number("기초재고단가", "pr_baseprice", "baseprice"),
        number("적정재고", "pr_safesu", "safesu"),
        text("과세구분", "pr_tex", "tex", 0),
        text("메모", "pr_memo", "memo", 0),
        linkColumn("분류코드", "pr_pb_no"),
    };
    // Bound whole, as the form binds them: a longer value fails the row rather than being cut.
    p.columns[14].limitBytes = 1;
    // The template's heading names the VAT kinds, as the customer's does.
    p.columns[14].words = {QStringLiteral("I"), QStringLiteral("O"), QStringLiteral("N"),
                           QStringLiteral("Z"), QStringLiteral("E")};
    // A memo of more than 100 bytes makes storedText throw and stops the import, whereas the
    // customer memo is cut to 100 bytes.
    p.columns[15].limitBytes = 100;
    // Quantities and prices show the decimals the preferences ask for.
    for (Column& c : p.columns) {
        // The setting is chosen by field name rather than by index, so it still applies when
        // columns are moved.
        if (c.name == u"pr_su" || c.name == u"pr_safesu")
            c.decimalsSetting = QStringLiteral("ki_sosu_su");
        // The opening stock's unit price is a price as the product form shows it.
        if (c.name == u"pr_inprice" || c.name.startsWith(QStringLiteral("pr_outprice")) ||
            c.name == u"pr_baseprice")
            c.decimalsSetting = QStringLiteral("ki_sosu_dan");
    }
    // The group code in column 16 is turned into the group's pb_no, which is the value pr_pb_no
    // stores.
    p.links = {{16, QStringLiteral("pr_bunryu"), QStringLiteral("pb_no"), QStringLiteral("pb_code"),
                QStringLiteral("pbno")}};
    // On insert the present stock takes the same :su parameter as the opening stock, so a new
    // product starts with the two equal.
    buildStatements(p, {QStringLiteral("pr_nowsu"), QStringLiteral("pr_inout")},
                    {QStringLiteral(":su"), QStringLiteral("'I'")});
    p.templateFile = QStringLiteral("품목등록Ver7.0이상.xlsx");
    p.caption = QStringLiteral(" 엑셀 제품 가져오기");
    p.title = QStringLiteral("엑셀 품목 가져오기");
    p.note = templateNote(p.templateFile, true);
    words(p, "품목", "\r", "제품LIST", "품목", "인 품목이 2개 이상 등록되어 있습니다.",
          "품명 = ", "품목 등록을 완료 하였습니다.");
    p.instructions = instructionsText(
        p.templateFile, QStringLiteral("제품코드"),
        QStringLiteral("(기존 데이터의 기초재고가 수정되면 현재고도 기초재고가 바뀐 만큼 "
                       "바뀝니다.) "));
    return p;
}

// This profile has no links, so lockNamed returns at once for it and run binds nothing beyond the
// columns.
Profile productGroupProfile() {
    Profile p;
    p.table = QStringLiteral("pr_bunryu");
    p.keyField = QStringLiteral("pb_no");
    p.codeField = QStringLiteral("pb_code");
    p.columns = {code("pb_code"), text("분류명", "pb_name", "name", 20)};
    p.columns[0].editable = false;
    p.countColumn = 1;
    buildStatements(p, {}, {});
    p.templateFile = QStringLiteral("품목분류등록Ver7.0이상.xlsx");
    p.caption = QStringLiteral("품목분류 가져오기");
    p.title = QStringLiteral("품목 분류 가져오기");
    p.note = templateNote(p.templateFile, false);
    words(p, "품목 분류", "\r", "품목 분류 LIST", "품목분류",
          "인 품목분류가 2개 이상 등록되어 있습니다.",
          "품목분류 = ", "품목 분류 등록을 완료 하였습니다.");
    p.instructions = instructionsText(p.templateFile, QStringLiteral("품목 분류 코드"), QString());
    return p;
}

Profile accountTitleProfile() {
    Profile p;
    p.table = QStringLiteral("acount");
    p.keyField = QStringLiteral("ac_no");
    p.codeField = QStringLiteral("ac_code");
    p.columns = {code("ac_code"), text("항목", "ac_gwamok", "gwamok", 20),
                 number("기초금액", "ac_won", "won")};
    p.columns[0].editable = false;
    // Makes run test each row against the built-in cash-book items and pass over those that match,
    // leaving a notice instead of changing them.
    p.baseItems = true;
    p.countColumn = 1;
    p.sumColumn = 2;
    buildStatements(p, {}, {});
    p.templateFile = QStringLiteral("금전출납항목등록Ver7.0이상.xlsx");
    p.caption = QStringLiteral("금전출납 항목 가져오기");
    p.title = QStringLiteral("금전출납 항목 가져오기");
    p.note = templateNote(p.templateFile, true);
    words(p, "금전출납 항목", "\r", "금전출납 항목 LIST", "금전출납 항목",
          "인 금전출납 항목이 2개 이상 등록되어 있습니다.",
          "금전출납 항목 = ", "금전출납 항목 등록을 완료 하였습니다.");
    p.instructions =
        instructionsText(p.templateFile, QStringLiteral("금전출납 항목 코드"), QString());
    return p;
}

// ---- load

LoadFailure::LoadFailure(int row, const QString& why)
    : std::runtime_error(why.toStdString()), sheetRow(row), reason(why) {}

namespace {

bool parseNumber(QString s, double* out) {
    s = trimBoth(s);
    s.remove(u',');
    if (s.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    *out = s.toDouble(&ok);
    return ok && std::isfinite(*out);
}

// column counts from 0 as in the profile, while columnLetters is given a count from 1, hence the
// added 1.
QString cellName(int column, const Column& c) {
    return QStringLiteral("%1열(%2)").arg(sheet::columnLetters(column + 1), c.caption);
}

using text::quoted;

// The caller passes the start of the sentence with its particle already attached, as load and
// numberValue word it differently.
QString beyondRange(const QString& what) {
    return QStringLiteral("%1 값이 너무 큽니다. 금액과 수량은 %2까지 쓸 수 있습니다.")
        .arg(what, money::exactRangeText());
}

}  // namespace

// Row 0 is the heading and is not read. step, when given, is called once for each later sheet row
// that is finished, including those left out for a blank code, so a caller can count progress
// against the sheet's rows. A failed row throws before its step.
Loaded load(const Profile& p, const sheet::SheetTable& table, const std::function<void()>& step) {
    Loaded out;
    Row row;
    int sheetRow = 0;
    // The failure carries what was read so far: the rows before and the row at hand as far as
    // it got.
    const auto fail = [&](const QString& reason) {
        // out and row are moved into the exception, which is sound only because this lambda always
        // throws and nothing uses them afterwards. The partial row may have fewer cells than the
        // profile has columns, so code that reads it must check its size.
        LoadFailure f(sheetRow, reason);
        f.readBefore = std::move(out);
        f.readBefore.rows.push_back(std::move(row));
        f.readBefore.sheetRows.push_back(sheetRow);
        throw f;
    };
    for (int r = 1; r < table.rowCount(); ++r) {
        // The number the user sees in the spreadsheet, where the heading is row 1.
        sheetRow = r + 1;
        const sheet::SheetCell& codeCell = table.cell(r, 0);
        // A row without a code is left out, even if other cells are filled. An unreadable code
        // cell is let through on purpose so that the column loop reports it rather than dropping
        // the row silently.
        if (codeCell.kind != sheet::SheetCell::Kind::Unreadable &&
            trimBoth(sheet::cellText(codeCell)).isEmpty()) {
            if (step) step();
            continue;
        }
        // The previous row was moved into out, so a fresh one is started here.
        row = Row();
        row.reserve(p.columns.size());
        for (int c = 0; c < int(p.columns.size()); ++c) {
            const Column& col = p.columns[c];
            const sheet::SheetCell& cell = table.cell(r, c);
            if (cell.kind == sheet::SheetCell::Kind::Unreadable)
                fail(cell.text.isEmpty()
                         ? QStringLiteral("%1 칸은 수식이나 참/거짓 값이어서 읽을 수 "
                                          "없습니다. 값으로 바꾸어 저장하십시오.")
                               .arg(cellName(c, col))
                         : QStringLiteral("%1 칸을 읽을 수 없습니다. %2. 값으로 바꾸어 "
                                          "저장하십시오.")
                               .arg(cellName(c, col), quoted(cell.text)));
            if (col.kind == ValueKind::Text) {
                // Just the leading blanks are removed. Trailing ones stay in the row and are dealt
                // with later, by comparedCode for codes and by trimBoth for letters and linked
                // codes.
                row.emplace_back(trimStart(sheet::cellText(cell)));
                continue;
            }
            double v = 0;
            // For the other number kinds an empty cell or blank text becomes 0; a RequiredNumber
            // must not be guessed at, so it is refused here before that default can apply.
            if (col.kind == ValueKind::RequiredNumber &&
                cell.kind != sheet::SheetCell::Kind::Number && trimBoth(cell.text).isEmpty())
                fail(QStringLiteral("%1 칸이 비어 있습니다.").arg(cellName(c, col)));
            if (cell.kind == sheet::SheetCell::Kind::Number)
                v = cell.number;
            else if (cell.kind == sheet::SheetCell::Kind::Text && !parseNumber(cell.text, &v))
                fail(
                    QStringLiteral("%1 칸의 %2 숫자가 아닙니다.")
                        .arg(cellName(c, col), text::withParticle(u'\'' + quoted(cell.text) + u'\'',
                                                                  text::Particle::Topic)));
            // Checked after parsing, so typed text and true number cells meet the same limit.
            // Rounding of whole numbers is left to numberValue when the row is written.
            if (!money::inExactRange(v))
                fail(beyondRange(cellName(c, col) + QStringLiteral(" 칸의")));
            row.emplace_back(v);
        }
        out.rows.push_back(std::move(row));
        // rows and sheetRows stay parallel. With codes in sheet rows 2 and 4 and a blank row 3,
        // rows has two entries and sheetRows holds 2 and 4.
        out.sheetRows.push_back(sheetRow);
        if (step) step();
    }
    return out;
}

// ---- run

ImportFailure::ImportFailure(int r, const QString& c, const QString& n, const QString& why)
    : std::runtime_error(why.toStdString()), row(r), code(c), name(n), reason(why) {}

// A code as the database compares it: trailing blanks do not count, so "G1 " is the code "G1"
// (and its unique key refuses the one beside the other).
QString comparedCode(const QString& code) {
    // Only the space character is dropped, and only at the end: a leading space or a trailing tab
    // still makes a different code.
    qsizetype e = code.size();
    while (e > 0 && code[e - 1] == u' ') --e;
    return code.left(e);
}

// The codes of a table read once inside the write: code as compared -> keys, in key order.
QHash<QString, QList<int>> codeMap(Tdbmdl_f* dm, const QString& table, const QString& key,
                                   const QString& codeField) {
    // A list is kept for each code because stored codes can coincide once compared. run reads its
    // size as the decision: none means insert, one means update, more means the row is skipped.
    // Key order makes first() the lowest key when a link has several matches.
    QHash<QString, QList<int>> map;
    for (const db::Row& r :
         db::rows(*dm->Work_Transaction1,
                  QStringLiteral("select %1, %2 from %3 where %2 is not null order by %1")
                      .arg(key, codeField, table)))
        map[comparedCode(r.text(codeField))].append(int(r.integer(key)));
    return map;
}

namespace {

// Raised for a value that stops the whole import. run catches it and adds the row, code and name
// at hand, which the helpers that throw it do not know.
class RowError : public std::runtime_error {
  public:
    explicit RowError(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// A double is formatted through cellText, as load does for a number cell in a text column, so a
// code gives the same text whether it arrives as a number or as text. A null value gives an empty
// string.
QString textValue(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) {
        sheet::SheetCell c;
        c.kind = sheet::SheetCell::Kind::Number;
        c.number = v.toDouble();
        return sheet::cellText(c);
    }
    return v.toString();
}

// Values may be text as well as numbers, since rows can be corrected by hand after loading; text
// goes through the same parser as in load. Null counts as 0. Whole numbers are rounded last,
// halves away from zero, so 1234.5 is stored as 1235.
double numberValue(const QVariant& v, const Column& c) {
    double d = 0;
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
        v.typeId() == QMetaType::LongLong) {
        d = v.toDouble();
    } else if (!parseNumber(v.toString(), &d)) {
        throw RowError(QStringLiteral("%1의 %2 숫자가 아닙니다.")
                           .arg(c.caption, text::withParticle(u'\'' + quoted(v.toString()) + u'\'',
                                                              text::Particle::Topic)));
    }
    if (!money::inExactRange(d)) throw RowError(beyondRange(c.caption + u'의'));
    if (c.kind == ValueKind::WholeNumber) d = std::round(d);
    return d;
}

// The text as stored: whole characters cut to the width; refused when the code page cannot
// hold it, or when it must be bound whole and is too long.
QString storedText(const QString& s, const Column& c) {
    // The character check comes first, so a character the code page lacks is refused even where
    // the cut would have removed it.
    const QString bad = text::firstUnencodable(s);
    if (!bad.isEmpty())
        throw RowError(
            QStringLiteral("%1의 '%2' 글자는 저장할 수 없는 글자입니다.").arg(c.caption, bad));
    // Widths are counted in code page bytes, not characters. The message halves the limit for
    // Korean text at two bytes a character: 100 bytes are shown as 50.
    if (c.limitBytes > 0 && text::ansiLength(s) > c.limitBytes)
        throw RowError(QStringLiteral("%1 %2바이트(한글 %3자)까지 입력할 수 있습니다.")
                           .arg(text::withParticle(c.caption, text::Particle::Topic))
                           .arg(c.limitBytes)
                           .arg(c.limitBytes / 2));
    return c.cutBytes > 0 ? text::ansiCut(s, c.cutBytes) : s;
}

// The kind of master record a table holds, for the locks of the records a row names.
std::optional<data::Master> masterOf(const QString& table) {
    // A table not listed here gives no kind, and lockNamed then adds no lock for its records.
    if (table == u"customer") return data::Master::Customer;
    if (table == u"product") return data::Master::Product;
    if (table == u"books") return data::Master::Book;
    if (table == u"damdang") return data::Master::Employee;
    if (table == u"pr_bunryu") return data::Master::ProductGroup;
    return std::nullopt;
}

// Used by both lockNamed and run, so the record locked is the one whose key is bound. A row too
// short to have the column gives an empty code, the same as a blank cell.
QString linkedCode(const Link& link, const Row& row) {
    return link.column < int(row.size()) ? text::ansiCut(trimBoth(textValue(row[link.column])), 20)
                                         : QString();
}

// Inside the write, before any row is written: the records the rows name (read by their codes
// without locks) are locked in the order of every save, the rows' own records first, so that
// one another user deleted since refuses the import rather than be named by nobody.
void lockNamed(Tdbmdl_f* dm, const Profile& p, const std::vector<Row>& rows,
               const QHash<QString, QList<int>>& codes,
               const std::vector<QHash<QString, QList<int>>>& linkCodes) {
    // Profiles without links take no locks here, not even on the records they update.
    if (p.links.empty()) return;
    data::NamedRows named;
    const std::optional<data::Master> own = masterOf(p.table);
    for (const Row& row : rows) {
        if (own && !row.empty()) {
            // The same cut as in storedText but without its checks. A code that cannot be stored
            // is thus refused later in run's loop, where the failure can name the row.
            const int cut = p.columns[0].cutBytes;
            const QString code =
                cut > 0 ? text::ansiCut(textValue(row[0]), cut) : textValue(row[0]);
            // Only a single match is locked: with none the row will be inserted, and with several
            // it will be skipped.
            const QList<int> found = codes.value(comparedCode(code));
            if (found.size() == 1)
                named.add(
                    *own, found.first(),
                    textValue(int(row.size()) > p.nameColumn ? row[p.nameColumn] : QVariant()));
        }
        for (int l = 0; l < int(p.links.size()); ++l) {
            const QString linked = linkedCode(p.links[l], row);
            // linkCodes runs parallel to p.links, so l indexes both. A blank or unknown code adds
            // no lock, and run binds 0 for it.
            const QList<int> keys =
                linked.isEmpty() ? QList<int>() : linkCodes[l].value(comparedCode(linked));
            if (const auto kind = masterOf(p.links[l].table); kind && !keys.isEmpty())
                named.add(*kind, keys.first(), linked);
        }
    }
    data::lockNamedMasters(*dm, named);
}

QString skipLine(const Profile& p, const QString& code) {
    return QStringLiteral("%1 코드가 %2 인 데이터는 작업을 건너 뛰겠습니다.").arg(p.item, code);
}

}  // namespace

// Returns the counts of inserted and updated rows, with the indexes and notices of those skipped.
// Skipping lets the import go on, while an error in a value or in the database ends it as an
// ImportFailure. Column 0 of the profile must be the code.
Report run(Tdbmdl_f* dm, const Profile& p, const std::vector<Row>& rows,
           const std::function<void()>& step) {
    Report report;
    // Index of the row being written, for the failure report; -1 stands for no row at hand.
    int current = -1;
    QString curCode, curName;
    try {
        // A lock conflict with another user's save runs the whole import again, from the rows.
        dm->retryingWrite([&] {
            // A repeated attempt starts again from the first row, so the counts and notices of the
            // abandoned one must be cleared or they would be reported twice.
            report = Report{};
            codekeys::serialiseCheck(*dm->Work_Transaction1, p.table);
            // Kept local to the attempt, because keys added below for freshly inserted rows must
            // not outlive an attempt that is run again.
            QHash<QString, QList<int>> codes = codeMap(dm, p.table, p.keyField, p.codeField);
            std::vector<QHash<QString, QList<int>>> linkCodes;
            for (const Link& l : p.links)
                linkCodes.push_back(codeMap(dm, l.table, l.keyField, l.codeField));
            db::Query ins, upd;
            // Both statements use the transaction that codeMap reads through, so the lookups and
            // the writes belong to the same piece of work.
            for (db::Query* q : {&ins, &upd}) {
                q->database = dm->Sale_Database1;
                q->transaction = dm->Work_Transaction1;
            }
            ins.setSql(p.insertSql);
            upd.setSql(p.updateSql);
            lockNamed(dm, p, rows, codes, linkCodes);
            for (int i = 0; i < int(rows.size()); ++i) {
                const Row& row = rows[i];
                current = i;
                // Set before the checks that can throw, so that a failure names this row and not
                // the one before it.
                curCode = textValue(row.size() > 0 ? row[0] : QVariant());
                curName =
                    textValue(int(row.size()) > p.nameColumn ? row[p.nameColumn] : QVariant());
                // The code as it is stored, so that the lookup finds what an insert wrote.
                const QString code = storedText(curCode, p.columns[0]);
                // load leaves out rows without a code, but rows can be edited before they reach
                // this point. An empty code ends the import here rather than being skipped.
                if (code.isEmpty()) throw RowError(QStringLiteral("코드가 비어 있습니다."));
                const QList<int> found = codes.value(comparedCode(code));
                // The item is asked about twice, by its code and by the key of the record that
                // code finds, so either one is enough to protect it. This comes before the test
                // for duplicates, so a built-in code gets its own notice even when several records
                // share it.
                if (p.baseItems &&
                    (masterdata::isBaseItem(0, code) ||
                     (found.size() == 1 && masterdata::isBaseItem(found[0], QString())))) {
                    report.skipped.push_back(i);
                    report.notices << masterdata::baseItemImportNotice(code);
                    if (step) step();
                    continue;
                }
                // With several records under one code there is no telling which one is meant, so
                // none is changed and the user is told to sort them out.
                if (found.size() > 1) {
                    report.skipped.push_back(i);
                    report.notices << QStringLiteral("[오류]\r코드 = ") + code + p.duplicateText +
                                          u'\r' +
                                          QStringLiteral(
                                              "%1 코드가 %2 인 데이터를 확인하시고 "
                                              "수정하신 뒤 다시 작업을 진행하시오.")
                                              .arg(p.item, code) +
                                          u'\r' + skipLine(p, code);
                    if (step) step();
                    continue;
                }
                db::Query& q = found.isEmpty() ? ins : upd;
                QString refused;
                for (int c = 0; c < int(p.columns.size()); ++c) {
                    const Column& col = p.columns[c];
                    if (col.param.isEmpty()) continue;
                    // A row shorter than the profile still has its parameters bound: the null
                    // value becomes 0 for a number and empty text otherwise.
                    const QVariant v = c < int(row.size()) ? row[c] : QVariant();
                    if (c == 0) {
                        // The update statement has no :code parameter, so the code is bound for an
                        // insert alone.
                        if (found.isEmpty()) q.bind(col.param, code);
                        continue;
                    }
                    if (col.kind != ValueKind::Text) {
                        q.bind(col.param, numberValue(v, col));
                        continue;
                    }
                    if (!col.letters.isEmpty()) {
                        // Checked whole: a cut would turn a word into its first letter or less.
                        const QString letter = trimBoth(textValue(v));
                        // A blank cell is accepted and stored as empty. Just the first wrong
                        // letter is put into the notice, but the loop goes on, so a later column
                        // can still raise an error that stops the import.
                        if (!letter.isEmpty() && !col.letters.contains(letter) && refused.isEmpty())
                            refused =
                                QStringLiteral(
                                    "[오류]\r코드 = %1 인 %2의 %3 %4 "
                                    "쓸 수 없는 값입니다. (%5 중 하나)\r")
                                    .arg(code, p.item, col.caption,
                                         text::withParticle(u'\'' + quoted(textValue(v)) + u'\'',
                                                            text::Particle::Topic),
                                         col.letters.join(QStringLiteral(", "))) +
                                skipLine(p, code);
                        // A refused value may be bound here as empty text, but that row is skipped
                        // before the statement is executed.
                        q.bind(col.param, letter.size() == 1 ? letter : QString());
                        continue;
                    }
                    const QString s = storedText(textValue(v), col);
                    // convert, where a column has one, works on text already checked and cut, so
                    // what it returns is not measured again.
                    q.bind(col.param, col.convert ? col.convert(s) : s);
                }
                // A wrong letter costs only this row, which counts as neither inserted nor
                // updated. An unreadable number or text too long for its limit ends the whole
                // import instead.
                if (!refused.isEmpty()) {
                    report.skipped.push_back(i);
                    report.notices << refused;
                    if (step) step();
                    continue;
                }
                for (int l = 0; l < int(p.links.size()); ++l) {
                    const Link& link = p.links[l];
                    const QString linked = linkedCode(link, row);
                    const QList<int> keys =
                        linked.isEmpty() ? QList<int>() : linkCodes[l].value(comparedCode(linked));
                    // A blank or unknown code binds key 0 and adds no notice. On an update this
                    // replaces the link the record had before.
                    q.bind(link.param, keys.isEmpty() ? 0 : keys.first());
                }
                if (found.isEmpty()) {
                    q.execSql();
                    // Adding the new key lets a later row with the same code find it. Two rows
                    // with the new code A1 give one insert and then one update, so the later row's
                    // values win.
                    codes[comparedCode(code)].append(int(q.field(0).asInt64()));
                    ++report.inserted;
                } else {
                    // found holds exactly one key at this point, since rows with several matches
                    // were skipped above.
                    q.bind(QStringLiteral("no"), found.first());
                    q.execSql();
                    ++report.updated;
                }
                if (step) step();
            }
            // The rows are done, so an error raised after this, while the write is being finished,
            // is reported with row -1.
            current = -1;
        });
    } catch (const RowError& e) {
        // Caught ahead of std::exception, from which RowError derives; in the other order its
        // message would be passed through db::userText instead of being shown as written.
        throw ImportFailure(current, curCode, curName, e.message);
    } catch (const db::DbError& e) {
        // The unique code key refused a code another user stored while the import ran.
        if (e.kind() == db::DbError::Kind::UniqueViolation)
            throw ImportFailure(current, curCode, curName,
                                QStringLiteral("코드 중복입니다.\r코드를 확인하시고 새로운 코드로 "
                                               "등록하십시오."));
        throw ImportFailure(current, curCode, curName, e.userText());
    } catch (const std::exception& e) {
        throw ImportFailure(current, curCode, curName, db::userText(e));
    }
    return report;
}

// Gives indexes into rows, not spreadsheet row numbers. The column is found by the field name
// pr_su, so a profile without that field gives an empty list.
std::vector<int> minusOpeningStockRows(const Profile& p, const std::vector<Row>& rows) {
    std::vector<int> out;
    int column = -1;
    for (int c = 0; c < int(p.columns.size()); ++c)
        if (p.columns[size_t(c)].name == u"pr_su") column = c;
    if (column < 0) return out;
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row& row = rows[size_t(r)];
        // A row too short to reach the stock column is not counted.
        if (column < int(row.size()) && row[size_t(column)].toDouble() < 0) out.push_back(r);
    }
    return out;
}

// which must hold valid indexes into rows, as minusOpeningStockRows returns them. The line shown
// is the index plus 1, the position in the loaded list, which differs from the sheet row because
// the heading and blank rows are not in it.
QString minusOpeningStockQuestion(const Profile& p, const std::vector<Row>& rows,
                                  const std::vector<int>& which) {
    // A long list is named in part: the box must stay on the screen.
    constexpr int kNamed = 10;
    QStringList named;
    for (int i = 0; i < int(which.size()) && i < kNamed; ++i) {
        const Row& row = rows[size_t(which[size_t(i)])];
        const QString code = row.empty() ? QString() : textValue(row[0]);
        const QString name =
            int(row.size()) > p.nameColumn ? textValue(row[size_t(p.nameColumn)]) : QString();
        // The number is filled in first and the three texts together in one call, so a % sign
        // inside a code or name is not taken for a placeholder.
        named << QStringLiteral("%1번째 줄: 코드 = %2, %3%4")
                     .arg(which[size_t(i)] + 1)
                     .arg(quoted(code), p.nameLabel, quoted(name));
    }
    // With 13 rows, ten are listed and this line stands for the other 3.
    if (int(which.size()) > kNamed)
        named << QStringLiteral("외 %1건").arg(int(which.size()) - kNamed);
    return QStringLiteral(
               "다음 %1건의 기초재고가 마이너스(-) 값입니다. 현재고도 그만큼 "
               "줄어듭니다.\r\r")
               .arg(which.size()) +
           named.join(u'\r') + QStringLiteral("\r\r이대로 가져오시겠습니까?");
}

// ---- messages

QString loadCompleteMessage(const Profile& p) {
    // breakText sets the gap between the two sentences: two breaks for customers, one for the
    // other profiles here.
    return p.listWord + QStringLiteral(" LIST 불러오기 완료.") + p.breakText +
           QStringLiteral(
               "불러온 데이터 하단에 공백줄이 있다면 왼쪽 하단 Navigator의 [-]버튼을 "
               "이용하여 공백줄을 제거한 뒤 다음 작업을 진행하시오.");
}

// Shows the sheet row carried by the failure, which already counts the heading, so the user can go
// straight to it in the spreadsheet.
QString loadErrorMessage(const Profile& p, const LoadFailure& f) {
    const QString row = QString::number(f.sheetRow);
    QString m = QStringLiteral("[오류 위치]\r엑셀 문서 ") + row + QStringLiteral(" 열") +
                QStringLiteral("\r\r") +
                QStringLiteral("예기치 않은 오류가 발생하여 엑셀 문서의 ") + p.loadObject +
                QStringLiteral(" 가져오기를 완료하지 못했습니다.") + u'\r' +
                QStringLiteral("엑셀 문서 ") + row +
                QStringLiteral(" 열의 데이터를 확인하시고 수정하신 뒤 다시 작업을 진행하시오.");
    if (!f.reason.isEmpty()) m += QStringLiteral("\r\r") + f.reason;
    return m;
}

// For a failure that concerns the workbook as a whole: it names no row, and the reason is the
// caller's own text.
QString fileErrorMessage(const Profile& p, const QString& reason) {
    return QStringLiteral("[오류]\r엑셀 문서의 ") + p.loadObject +
           QStringLiteral(" 가져오기를 완료하지 못했습니다.") + QStringLiteral("\r\r") + reason;
}

// Identifies the row by code and name rather than by number. nameLabel already ends in its equals
// sign, so the name follows it directly.
QString importErrorMessage(const Profile& p, const ImportFailure& f) {
    const QString code = quoted(f.code);
    QString m = QStringLiteral("[오류 위치]\r코드 = ") + code + u'\r' + p.nameLabel +
                quoted(f.name) + QStringLiteral("\r\r") +
                QStringLiteral("예기치 않은 오류가 발생하여 ") + p.item +
                QStringLiteral(" 등록을 완료하지 못했습니다.") + u'\r' + p.item +
                QStringLiteral(" 코드가 ") + code +
                QStringLiteral(" 인 데이터를 확인하시고 수정하신 뒤 다시 작업을 진행하시오.");
    if (!f.reason.isEmpty()) m += QStringLiteral("\r\r") + f.reason;
    return m;
}

}  // namespace masterimport
