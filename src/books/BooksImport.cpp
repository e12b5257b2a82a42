/*
 * Describes to the master import how a sheet of books maps onto the books table, and writes books
 * out in the same layout. bookProfile() puts together the columns, the statements and the texts
 * shown to the user, and the window's constructor passes the result to its base class. bookSheet()
 * lays out the rows that exportForImport() hands over. The two column orders must stay the same,
 * or an exported sheet no longer matches the import.
 */
#include "books/BooksImport.h"

#include "masterdata/MasterExport.h"

TBooksImport_f* BooksImport_f = nullptr;

namespace books {

masterimport::Profile bookProfile() {
    using masterimport::Column;
    using masterimport::ValueKind;
    auto column = [](const char* caption, const char* field, const char* param, ValueKind kind,
                     int cut) {
        Column c;
        c.caption = QString::fromUtf8(caption);
        c.name = QString::fromLatin1(field);
        c.param = QString::fromLatin1(param);
        c.kind = kind;
        c.cutBytes = cut;
        return c;
    };
    masterimport::Profile p;
    p.table = QStringLiteral("books");
    p.keyField = QStringLiteral("bo_no");
    p.codeField = QStringLiteral("bo_code");
    p.columns = {column("코드", "bo_code", "code", ValueKind::Text, kCodeBytes),
                 column("장부명", "bo_name", "name", ValueKind::Text, kNameBytes),
                 column("기초잔액", "bo_bgbalance", "bgbalance", ValueKind::Number, 0),
                 column("장부구분", "bo_type", "botype", ValueKind::Text, 0),
                 column("메모", "bo_memo", "memo", ValueKind::Text, kMemoBytes)};
    // The numeric indexes from here on are positions in the list above (0 code, 1 name, 2 opening
    // balance, 3 type), so a column moved or inserted there shifts them too.
    p.columns[0].insertOnly = true;
    p.columns[0].editable = false;
    p.columns[3].convert = [](const QString& name) {
        return typeCode(name).value_or(QStringLiteral("1"));
    };
    p.countColumn = 1;
    p.sumColumn = 2;
    // The extra column reuses the opening balance's parameter, so a new book entered with 50000
    // gets 50000 in both balances. The columns and key fields must be set before this call, which
    // takes them from p.
    masterimport::buildStatements(p, {QStringLiteral("bo_prbalance")},
                                  {QStringLiteral(":bgbalance")});
    p.templateFile = QStringLiteral("장부등록Ver7.0이상.xlsx");
    p.caption = QStringLiteral("장부 가져오기");
    p.title = QStringLiteral("장부 가져오기");
    p.note = masterimport::templateNote(p.templateFile, false);
    p.listWord = QStringLiteral("장부");
    p.breakText = QStringLiteral("\r");
    p.loadObject = QStringLiteral("장부 LIST");
    p.item = QStringLiteral("장부");
    p.duplicateText = QStringLiteral("인 장부명이 2개 이상 등록되어 있습니다.");
    p.nameLabel = QStringLiteral("장부명 = ");
    p.completion = QStringLiteral("장부 등록을 완료 하였습니다.");
    p.instructions = masterimport::instructionsText(
        p.templateFile, QStringLiteral("장부 코드"),
        QStringLiteral("(기초잔액이 수정되면 현재잔액도 바뀐 만큼 바뀝니다.) "));
    return p;
}

std::vector<sheet::CellRow> bookSheet(const std::vector<BookRow>& rows) {
    std::vector<sheet::CellRow> out = {{QStringLiteral("코드"), QStringLiteral("장부명"),
                                        QStringLiteral("기초잔액"), QStringLiteral("장부구분"),
                                        QStringLiteral("메모")}};
    out.reserve(rows.size() + 1);
    for (const BookRow& r : rows)
        out.push_back({r.code, r.name, r.bgbalance, r.typeName(), r.memo});
    return out;
}

bool exportForImport(const std::vector<BookRow>& rows) {
    return masterdata::exportForImport(QStringLiteral("장부관리"), bookSheet(rows));
}

}  // namespace books

TBooksImport_f::TBooksImport_f(QWidget* parent)
    : TMasterImport_f(books::bookProfile(), QStringLiteral("biGrid1"), parent) {
    setObjectName(QStringLiteral("BooksImport_f"));
    BooksImport_f = this;
}

TBooksImport_f::~TBooksImport_f() {
    // A later window may have taken over the pointer; it is cleared only by the window it still
    // names.
    if (BooksImport_f == this) BooksImport_f = nullptr;
}
