// Pictures of the import windows for a person to look at. Written only when
// QUORVAN_IMPORT_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "masterdata/AccountTitle.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImportWindow.h"
#include "masterdata/ProductStore.h"
#include "platform/os/OpenFile.h"
#include "platform/sheet/CellSheet.h"
#include "platform/ui/GridView.h"
#include "support/TestData.h"
#include "support/TradeRows.h"

namespace {

// The test fills the database with a few rows, opens windows on them and saves a picture of each
// as a PNG in the named folder. The product sheet makes a round trip: the export writes it, the
// file opener catches its path, and the import window loads that same file. The customer window
// reads a sheet written cell by cell here, and the account title form shows rows inserted just
// before it opens.
class ImportShots : public testsupport::DataTest {};

TEST_F(ImportShots, ProductImportAfterLoadingAnExportedSheet) {
    const QString dir = qEnvironmentVariable("QUORVAN_IMPORT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_IMPORT_SHOTS names a folder";
    exec({"insert into pr_bunryu (pb_code, pb_name) values ('G01', '필기구')"});
    const char* names[] = {"모나미 볼펜 153", "연필 HB", "지우개 (대)", "똠양꿍 소스", "A4 복사지"};
    // The number is padded to six digits: i = 0 gives code 000001 with 1000 and 600, i = 4 gives
    // 000005 with 2000 and 1000.
    for (int i = 0; i < 5; ++i)
        testsupport::addProduct(dm, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                                QString::fromUtf8(names[i]), 1000 + 250 * i, 600 + 100 * i);
    // Codes of equal length compare as text in number order, so the first three products are
    // changed. The subselect works because pr_bunryu holds a single row; a second one would make
    // the statement fail.
    exec(
        {"update product set pr_pb_no = (select pb_no from pr_bunryu), pr_su = 12 "
         "where pr_code <= '000003'"});
    QString handed;
    // The lambda writes to handed by reference, so handed must be declared first, and the opener
    // must be in scope when the sheet is handed over.
    os::ScopedFileOpener opener([&](const QString& p) {
        handed = p;
        return true;
    });
    sheet::handToUser(QStringLiteral("품목관리"),
                      masterdata::productSheet(
                          masterdata::ProductStore(dm).list(masterdata::ProductView::All, {}),
                          {"소매가", "도매가", "C", "D", "E", "F"}));
    Tproduct_import_f w;
    w.show();
    w.AcCallExecute(handed);
    QApplication::processEvents();
    ASSERT_EQ(w.grid->data().recordCount(), 5);
    // Saving a picture does not create folders, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/product_import.png")));

    TAccountTitleImport_f items;
    items.show();
    QApplication::processEvents();
    EXPECT_TRUE(items.grab().save(dir + QStringLiteral("/account_title_import.png")));

    // The customer sheet, its columns fitted to what they hold.
    const QString customers = home() + QStringLiteral("/customers.xlsx");
    // The empty QString holds its column's place; without it the later values would shift one cell
    // left.
    sheet::writeCells(
        customers, QStringLiteral("s"),
        {{QStringLiteral("코드")},
         {QStringLiteral("000001"), QStringLiteral("(주)가나상사"), QStringLiteral("가나상사"),
          QStringLiteral("김대표"), QStringLiteral("123-45-67890"), QString(),
          QStringLiteral("06236"), QStringLiteral("서울특별시 강남구 테헤란로 152"),
          QStringLiteral("12층"), QStringLiteral("도소매"), QStringLiteral("문구"),
          QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("I"), 1500000.0, 0.0}});
    Tcustomer_import_f cw;
    cw.show();
    cw.AcCallExecute(customers);
    QApplication::processEvents();
    EXPECT_TRUE(cw.grab().save(dir + QStringLiteral("/customer_import.png")));

    exec({"insert into acount (ac_code, ac_gwamok, ac_won) values ('0010', '교통비', 150000)",
          "insert into acount (ac_code, ac_gwamok, ac_won) values ('0011', '사무용품비', 0)"});
    TAccountTitle_f form;
    form.show();
    form.acGrid1CellClick(4);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/account_title.png")));
}

}  // namespace
