#pragma once
// 장부 가져오기: the books from a sheet of five columns (코드, 장부명, 기초잔액, 장부구분, 메모),
// inserted or updated by code in one transaction through the master import; and the list of
// books in the same layout (the register's "가져오기용"), so that an export imports back as it
// was.

#include <vector>

#include "books/BookStore.h"
#include "masterdata/MasterImport.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/sheet/CellSheet.h"

namespace books {

// The book layout: a type name compared exactly ("통장" 2 .. "지급어음" 6; any other text,
// 현금 among them, is 1); a new book's present balance starts at its opening balance, and an
// update leaves the present balance to the database.
masterimport::Profile bookProfile();

// The books in the import layout, header row first, in list order.
std::vector<sheet::CellRow> bookSheet(const std::vector<BookRow>& rows);
// The register's 가져오기용: the listed books handed to the user in that layout (refused without
// the report right). True when the workbook was handed over.
bool exportForImport(const std::vector<BookRow>& rows);

}  // namespace books

class TBooksImport_f : public TMasterImport_f {
    Q_OBJECT
  public:
    explicit TBooksImport_f(QWidget* parent = nullptr);
    ~TBooksImport_f() override;
};

extern TBooksImport_f* BooksImport_f;
