// Pictures of the deal import window for a person to look at: after a read, with the groups'
// alternating colours, and after a failed import, with the focus on the failing group. Written
// only when QUORVAN_IMPORT_SHOTS names a folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "DealImportFixture.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"
#include "statements/DealImportWindow.h"

namespace {

using namespace importtest;

class DealImportShots : public dealtest::DealTest {};

TEST_F(DealImportShots, DealImportAfterAReadAndAfterAFailedImport) {
    const QString dir = qEnvironmentVariable("QUORVAN_IMPORT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_IMPORT_SHOTS names a folder";
    Tmain_f main;
    std::vector<SheetRow> rows = {goodsHeading()};
    const char* names[] = {"모나미 볼펜 153", "연필 HB",    "지우개 (대)", "똠양꿍 소스",
                           "A4 복사지",       "스테이플러", "형광펜 세트"};
    const char* kinds[] = {"매출", "매출", "매입", "반입", "반출", "매출", "매입"};
    const double groups[] = {1, 1, 2, 3, 3, 4, 5};
    for (int i = 0; i < 7; ++i)
        rows.push_back(goods(groups[i], QDate(2024, 5, 1 + i), QString::fromUtf8(kinds[i]),
                             i % 2 ? QStringLiteral("C2") : QStringLiteral("C1"),
                             i % 2 ? QStringLiteral("P2") : QStringLiteral("P1"),
                             QString::fromUtf8(names[i]), 2.0 + i, 1500.0, (2.0 + i) * 1500,
                             (2.0 + i) * 150, (2.0 + i) * 1650, QStringLiteral("별도"),
                             QStringLiteral("5월 정기 납품")));
    rows[4][dealimport::cCuCode] = QStringLiteral("C9");  // group 3 names no customer
    const QString path = home() + QStringLiteral("/shots.xlsx");
    writeXlsx(path, rows);
    Tsale_import_f w;
    w.show();
    w.AcCallExecute(path);
    QApplication::processEvents();
    ASSERT_EQ(w.grid->data().recordCount(), 7);
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/deal_import_read.png")));
    w.grid->focusRecord(0);
    w.AcImportExecute();
    QApplication::processEvents();
    EXPECT_EQ(w.grid->currentRecord(), 3);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/deal_import_failed.png")));

    Tcollection_import_f money;
    money.show();
    QApplication::processEvents();
    EXPECT_TRUE(money.grab().save(dir + QStringLiteral("/collection_import.png")));
}

}  // namespace
