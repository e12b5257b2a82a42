// The two invoice list windows driven through their controls on a real data file: what the grids
// and totals show, the choice that always is the focused row, delete with its question, the
// rights, the entry form opened on the chosen invoice, and the re-print of the chosen invoice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include "StoredInvoices.h"
#include "common/data/SettingsRow.h"
#include "common/deal/InvoiceOpenRequest.h"
#include "common/grid/GridLayout.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "invoices/InvoiceList.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/Tax.h"
#include "invoices/TaxE.h"
#include "invoices/TaxManagement.h"
#include "invoices/WindowList.h"
#include "platform/os/OpenUrl.h"
#include "platform/sheet/XlsxReader.h"
#include "platform/ui/GridView.h"
#include "platform/ui/NumberBox.h"
#include "shell/main/main.h"
#include "support/TestData.h"

namespace {

using invoices::InvoiceKind;
using invoices::InvoiceListWindow;

class InvoiceListWindowTest : public testsupport::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        programState().nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
        invoices::registerWindows();
        previous_ = invoices::setInvoicePrinter(&printer);
    }
    void TearDown() override {
        programState().permission_ins = programState().permission_edit =
            programState().permission_report = QStringLiteral("Y");
        invoices::setInvoicePrinter(previous_);
        DataTest::TearDown();
    }
    int store(InvoiceKind kind, const QString& date, bool purchase, qint64 supply,
              const QStringList& products = {QStringLiteral("볼펜")},
              const QString& name = QStringLiteral("가나상사")) {
        return invoicetest::storeInvoice(*dm, kind, date, purchase, supply, products, name);
    }
    std::unique_ptr<InvoiceListWindow> open(InvoiceKind kind) {
        std::unique_ptr<InvoiceListWindow> w;
        if (kind == InvoiceKind::Tax)
            w = std::make_unique<TTaxManagement_f>();
        else
            w = std::make_unique<TTaxEManagement_f>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->period->setPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
        w->btn_view->click();
        return w;
    }
    static QString cell(ui::GridView* grid, int record, const char* column) {
        const ui::GridData& g = grid->data();
        const int c = g.columnByName(QString::fromLatin1(column));
        return g.column(c).numeric ? g.displayText(record, c) : g.text(record, c);
    }
    static QStringList products(InvoiceListWindow& w) {
        QStringList out;
        for (int i = 0; i < w.taGrid2->data().recordCount(); ++i)
            out << cell(w.taGrid2, i, "taGrid2TV1product");
        return out;
    }
    static int rowOf(InvoiceListWindow& w, int key) {
        const ui::GridData& g = w.taGrid1->data();
        for (int i = 0; i < g.recordCount(); ++i)
            if (int(g.number(i, g.columnByName("taGrid1TV1NO"))) == key) return i;
        return -1;
    }
    invoices::RecordingInvoicePrinter printer;
    invoices::InvoicePrinter* previous_ = nullptr;
};

const InvoiceKind kWindowKinds[] = {InvoiceKind::Tax, InvoiceKind::Exempt};

// Both lists open from the menu as tabbed windows, the picker as a dialog; F1 opens the lists'
// one help page.
TEST_F(InvoiceListWindowTest, TheListsAreRegisteredAndShareTheirHelpPage) {
    for (const char* name : {"TTaxManagement_f", "TTaxEManagement_f"}) {
        const windows::Registration* r = windows::find(QString::fromLatin1(name));
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->kind, windows::Kind::Mdi);
    }
    ASSERT_NE(windows::find(QStringLiteral("Tmcfind_f")), nullptr);
    EXPECT_EQ(windows::find(QStringLiteral("Tmcfind_f"))->kind, windows::Kind::Modal);
    QList<QUrl> opened;
    const os::UrlOpener before = os::setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    for (const InvoiceKind kind : kWindowKinds) open(kind)->btn_help->click();
    os::setUrlOpener(before);
    ASSERT_EQ(opened.size(), 2);
    for (const QUrl& u : opened) {
        EXPECT_EQ(u.path(), "/sub/subFrame.php");
        EXPECT_EQ(u.query(), "menu_id=02070100");
    }
}

// The menu items open each list once as a tab of the main window; a second request brings the
// open list back with what it shows.
TEST_F(InvoiceListWindowTest, TheMenuOpensEachListOnce) {
    store(InvoiceKind::Tax, "2024-03-02", false, 1000);
    auto main = std::make_unique<Tmain_f>();
    main->nowdate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));  // the quarter from 2024-01-01
    main->show();
    main->runItem(QStringLiteral("MTaxManagement"));
    ASSERT_NE(TaxManagement_f, nullptr);
    EXPECT_EQ(TaxManagement_f->taGrid1->data().recordCount(), 1);
    TTaxManagement_f* first = TaxManagement_f;
    main->runItem(QStringLiteral("MTaxEManagement"));
    ASSERT_NE(TaxEManagement_f, nullptr);
    main->runItem(QStringLiteral("MTaxManagement"));
    EXPECT_EQ(TaxManagement_f, first);
    EXPECT_EQ(main->dxTabbedMDIManager1->subWindowList().size(), 2);
    EXPECT_EQ(TaxManagement_f->windowTitle(), QStringLiteral("세금계산서관리"));
    EXPECT_EQ(TaxEManagement_f->windowTitle(), QStringLiteral("계산서관리"));
    main->dxTabbedMDIManager1->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TaxManagement_f, nullptr);
}

// Each grid stores and forgets its layout in its own file, the exempt list's apart from the tax
// list's.
TEST_F(InvoiceListWindowTest, EachGridKeepsItsLayoutFile) {
    for (const InvoiceKind kind : kWindowKinds) {
        auto w = open(kind);
        const QString unit = kind == InvoiceKind::Tax ? "TaxManagement" : "TaxEManagement";
        for (const char* popup : {"Popup_grid1", "Popup_grid2"}) {
            const QString file = gridlayout::layoutPath(unit + QString::fromLatin1(popup).right(1));
            SCOPED_TRACE(file.toStdString());
            auto* menu = w->findChild<QMenu*>(QString::fromLatin1(popup));
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 2);
            EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("셋팅저장"));
            menu->actions()[0]->trigger();
            EXPECT_TRUE(QFile::exists(file));
            menu->actions()[1]->trigger();
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

// The header grid and the totals by 구분, the columns of each list, and the lines of the row
// that has the focus.
TEST_F(InvoiceListWindowTest, ThePeriodWithTotalsAndTheFocusedInvoicesLines) {
    for (const InvoiceKind kind : kWindowKinds) {
        const bool tax = kind == InvoiceKind::Tax;
        SCOPED_TRACE(tax ? "tax" : "exempt");
        const int sale = store(kind, "2024-03-02", false, 10000,
                               {QStringLiteral("다"), QStringLiteral("가"), QStringLiteral("나")});
        const int buy = store(kind, "2024-03-03", true, 3000);
        const int other = store(kind, "2024-03-04", false, 500, {QStringLiteral("라")});
        store(kind, "2025-01-01", false, 99000);
        exec({QStringLiteral("update %1 set %2gubun = '기타' where %2no = %3")
                  .arg(tax ? "tex" : "bil", tax ? "te_" : "bi_")
                  .arg(other)});
        auto w = open(kind);
        const ui::GridData& g = w->taGrid1->data();
        ASSERT_EQ(g.recordCount(), 3);
        EXPECT_EQ(g.columnByName("taGrid1TV1SALEGUM") >= 0, tax);
        EXPECT_EQ(g.column(g.columnByName("taGrid1TV1SALESUM")).caption,
                  tax ? QStringLiteral("합계") : QStringLiteral("공급가액"));
        EXPECT_FALSE(g.column(g.columnByName("taGrid1TV1NO")).customisable);
        EXPECT_EQ(cell(w->taGrid1, 0, "taGrid1TV1YC"), QStringLiteral("영수"));
        EXPECT_EQ(cell(w->taGrid1, 1, "taGrid1TV1YC"), QStringLiteral("청구"));
        EXPECT_EQ(cell(w->taGrid1, 0, "taGrid1TV1SALESUM"), tax ? "33,000" : "30,000");
        EXPECT_EQ(w->lab_maechul->text(), tax ? "33,000" : "30,000");
        EXPECT_EQ(w->lab_maeip->text(), tax ? "3,300" : "3,000");
        // The last row is focused and chosen, with its lines.
        EXPECT_EQ(w->SelectNO, other);
        EXPECT_EQ(products(*w), QStringList{"라"});
        // Moving the focus by keys or mouse chooses the row and shows its lines in order.
        w->taGrid1->focusRecord(rowOf(*w, sale));
        EXPECT_EQ(w->SelectNO, sale);
        EXPECT_EQ(products(*w), (QStringList{"다", "가", "나"}));
        EXPECT_EQ(cell(w->taGrid2, 0, "taGrid2TV1sum"), tax ? "11,000" : "10,000");
        w->chooseRecord(rowOf(*w, buy));
        EXPECT_EQ(w->SelectNO, buy);

        // An empty period: nothing listed, nothing chosen, totals 0.
        w->period->setPeriod(QDate(2023, 1, 1), QDate(2023, 12, 31));
        w->btn_view->click();
        EXPECT_EQ(g.recordCount(), 0);
        EXPECT_EQ(w->SelectNO, 0);
        EXPECT_EQ(w->taGrid2->data().recordCount(), 0);
        EXPECT_EQ(w->lab_maechul->text(), "0");
        EXPECT_EQ(w->lab_maeip->text(), "0");
        exec({tax ? "delete from tex" : "delete from bil"});
    }
}

// Scrolls the header grid to its end until nothing is left to read, as the clerk drags its bar.
// The list opens on its newest rows: the earlier ones come as it is scrolled to its top.
void scrollToTop(InvoiceListWindow& w) {
    QTreeView* t = w.taGrid1->treeView();
    for (int i = 0; i < 1000 && w.taGrid1->data().moreToCome(); ++i) {
        t->scrollToBottom();
        QApplication::processEvents();
        t->scrollToTop();
        QApplication::processEvents();
    }
}

// A year of more invoices than the list reads for its first screen, several to a date and
// stored out of date order. The first screen holds the newest invoices, the last one chosen; from
// it on the totals are the year's, each invoice counted at its amount rounded to the won as its
// row shows it; the focused row is the invoice whose lines are shown however the focus moves;
// scrolled to its top, sorted or exported, the list holds every invoice of the year in date order.
TEST_F(InvoiceListWindowTest, AYearOfManyInvoicesKeepsItsTotalsChoiceAndOrder) {
    for (const InvoiceKind kind : kWindowKinds) {
        const bool tax = kind == InvoiceKind::Tax;
        SCOPED_TRACE(tax ? "tax" : "exempt");
        const QString header = tax ? "tex" : "bil", p = tax ? "te_" : "bi_";
        struct Stored {
            QString date;
            int key;
        };
        std::vector<Stored> year;
        QHash<int, QString> productOf;
        qint64 sales = 0, purchases = 0;
        for (int i = 0; i < 11; ++i) {
            const QString date = QDate(2024, 1, 2).addDays(i % 3 * 40).toString(Qt::ISODate);
            const bool purchase = i % 4 == 1;
            const QString product = QStringLiteral("품목%1").arg(i);
            const int key = store(kind, date, purchase, 1000 * (i + 1), {product});
            year.push_back({date, key});
            productOf.insert(key, product);
            (purchase ? purchases : sales) += (tax ? 1100 : 1000) * (i + 1);
        }
        // Two half won amounts round up one by one; an invoice of another 구분 counts in neither
        // total; the years around are not listed.
        exec({QStringLiteral("update %1 set %2salesum = %2salesum + 0.5 where %2no in (%3, %4)")
                  .arg(header, p)
                  .arg(year[0].key)
                  .arg(year[2].key),
              QStringLiteral("update %1 set %2gubun = '기타' where %2no = %3")
                  .arg(header, p)
                  .arg(year[4].key)});
        sales += 2 - (tax ? 1100 : 1000) * 5;
        store(kind, "2023-12-31", false, 70000);
        store(kind, "2025-01-01", true, 90000);
        std::sort(year.begin(), year.end(), [](const Stored& a, const Stored& b) {
            return a.date != b.date ? a.date < b.date : a.key < b.key;
        });

        auto w = open(kind);
        // A first page of fewer rows than the year, beginning inside a date, and more than the
        // grid shows, so that only scrolling reads on.
        w->pageRows = 3;
        w->resize(800, 300);
        w->findChild<QSplitter*>("Splitter1")->setSizes({60, 200});
        w->show();
        w->btn_view->click();
        ui::GridData& g = w->taGrid1->data();
        const int keyColumn = g.columnByName("taGrid1TV1NO");
        EXPECT_EQ(g.recordCount(), 3);
        EXPECT_TRUE(w->listPartial());
        EXPECT_EQ(w->taGrid1->currentRecord(), 2);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(int(g.number(r, keyColumn)), year[year.size() - 3 + size_t(r)].key) << r;
        auto expectTotals = [&] {
            EXPECT_EQ(w->lab_maechul->value().value(), sales);
            EXPECT_EQ(w->lab_maeip->value().value(), purchases);
        };
        auto expectChoiceFocused = [&](const char* when) {
            SCOPED_TRACE(when);
            const int record = w->taGrid1->currentRecord();
            ASSERT_GE(record, 0);
            EXPECT_EQ(w->SelectNO, int(g.number(record, keyColumn)));
            EXPECT_EQ(products(*w), QStringList{productOf.value(w->SelectNO)});
        };
        expectTotals();
        expectChoiceFocused("first screen");
        const int chosen = w->SelectNO;
        EXPECT_EQ(chosen, year.back().key);

        scrollToTop(*w);
        EXPECT_FALSE(w->listPartial());
        ASSERT_EQ(g.recordCount(), int(year.size()));
        for (int r = 0; r < g.recordCount(); ++r) {
            EXPECT_EQ(int(g.number(r, keyColumn)), year[size_t(r)].key) << r;
            EXPECT_EQ(cell(w->taGrid1, r, "taGrid1TV1DATE"), year[size_t(r)].date) << r;
        }
        EXPECT_EQ(w->SelectNO, chosen);
        expectTotals();
        w->taGrid1->focusRecord(0);
        QTest::keyClick(w->taGrid1->treeView(), Qt::Key_Down);
        EXPECT_EQ(w->taGrid1->currentRecord(), 1);
        expectChoiceFocused("moved by a key");

        // Sorted anew, newest first: every invoice, the choice where it was.
        w->btn_view->click();
        const int sortedChoice = w->SelectNO;
        g.setSort({{g.columnByName("taGrid1TV1DATE"), Qt::DescendingOrder}});
        w->taGrid1->applyArrangement();
        ASSERT_EQ(g.shownRows().size(), year.size());
        EXPECT_EQ(g.text(g.shownRows().front(), g.columnByName("taGrid1TV1DATE")),
                  year.back().date);
        EXPECT_EQ(w->SelectNO, sortedChoice);
        expectChoiceFocused("sorted");
        g.setSort({});
        w->taGrid1->applyArrangement();

        // The workbook of a list just read holds every invoice of the year.
        w->btn_view->click();
        const QString target = home() + QStringLiteral("/list.xlsx");
        recorder.onModal = [&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd) return int(QDialog::Rejected);
            fd->selectFile(target);
            return int(QDialog::Accepted);
        };
        recorder.answers = {ui::Answer::No};
        w->btn_excel->click();
        recorder.onModal = nullptr;
        sheet::XlsxReader reader;
        ASSERT_TRUE(reader.open(target)) << reader.error().toStdString();
        const sheet::XlsxSheet sheet = reader.sheet(0);
        QStringList dates;
        for (int r = 0; r < sheet.rowCount(); ++r)
            for (const sheet::XlsxCell& c : sheet.rows[size_t(r)])
                if (QDate::fromString(c.value.toString(), Qt::ISODate).year() == 2024)
                    dates << c.value.toString();
        EXPECT_EQ(dates.size(), int(year.size()));
        QFile::remove(target);
        exec({"delete from " + header});
    }
}

// Names with quotes are stored, listed and found by the filter row as they are typed.
TEST_F(InvoiceListWindowTest, AFilterWithQuotesFindsTheLiteralName) {
    store(InvoiceKind::Tax, "2024-03-02", false, 1000, {"가"}, "O'Neil \"상사\"");
    store(InvoiceKind::Tax, "2024-03-03", false, 1000, {"나"}, "ONeil 상사");
    auto w = open(InvoiceKind::Tax);
    ui::GridData& g = w->taGrid1->data();
    const int name = g.columnByName("taGrid1TV1NAME");
    for (const char* typed : {"O'Neil", "\"상사\"", "'"}) {
        SCOPED_TRACE(typed);
        g.setFilter(name, QString::fromUtf8(typed));
        ASSERT_EQ(g.shownRows().size(), 1u);
        EXPECT_EQ(g.text(g.shownRows()[0], name), QStringLiteral("O'Neil \"상사\""));
    }
}

// A filter that hides the chosen invoice leaves nothing chosen: F4 never deletes, and F3 never
// opens, an invoice the clerk no longer sees. A filter that keeps it shown keeps it chosen.
TEST_F(InvoiceListWindowTest, AFilterThatHidesTheChoiceLeavesNothingToDelete) {
    for (const InvoiceKind kind : kWindowKinds) {
        const bool tax = kind == InvoiceKind::Tax;
        SCOPED_TRACE(tax ? "tax" : "exempt");
        const QString header = tax ? "tex" : "bil";
        const int a = store(kind, "2024-03-02", false, 1000, {"가"}, "가나상사");
        const int b = store(kind, "2024-03-03", false, 2000, {"나"}, "다라상사");
        auto w = open(kind);
        ui::GridData& g = w->taGrid1->data();
        const int name = g.columnByName("taGrid1TV1NAME");
        w->chooseRecord(rowOf(*w, b));

        g.setFilter(name, QStringLiteral("다라"));
        EXPECT_EQ(w->SelectNO, b);
        EXPECT_EQ(w->taGrid1->currentRecord(), rowOf(*w, b));

        g.setFilter(name, QStringLiteral("가나"));
        EXPECT_EQ(w->SelectNO, 0);
        EXPECT_EQ(w->taGrid2->data().recordCount(), 0);
        recorder.answers = {ui::Answer::Yes};
        recorder.messages.clear();
        w->btn_del->click();
        EXPECT_EQ(recorder.last(), tax ? QStringLiteral("목록에서 세금계산서를 먼저 선택하십시오.")
                                       : QStringLiteral("목록에서 계산서를 먼저 선택하십시오."));
        EXPECT_EQ(scalar("select count(*) from " + header), "2");

        // The row shown is chosen by a click, as always.
        w->chooseRecord(rowOf(*w, a));
        EXPECT_EQ(w->SelectNO, a);
        g.setFilter(name, QString());
        exec({"delete from " + header});
    }
}

// Delete acts on the focused invoice after its question, takes its lines with it and refills the
// totals; then nothing is chosen, so a second F4 deletes nothing more. No, and an invoice
// another user deleted meanwhile, change nothing.
TEST_F(InvoiceListWindowTest, DeleteTakesTheChosenInvoiceOnceWithItsLines) {
    for (const InvoiceKind kind : kWindowKinds) {
        const bool tax = kind == InvoiceKind::Tax;
        SCOPED_TRACE(tax ? "tax" : "exempt");
        const QString header = tax ? "tex" : "bil", lines = tax ? "texdetail" : "bildetail";
        const int a = store(kind, "2024-03-02", false, 1000, {"가", "나"});
        const int b = store(kind, "2024-03-03", false, 2000, {"다"});
        const int c = store(kind, "2024-03-04", false, 4000, {"라"});
        auto w = open(kind);
        w->chooseRecord(rowOf(*w, b));

        recorder.answers = {ui::Answer::No};
        recorder.messages.clear();
        w->btn_del->click();
        EXPECT_EQ(recorder.last(), invoices::InvoiceList::deleteQuestion());
        EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("정말로 삭제하시겠습까?")));
        EXPECT_EQ(scalar("select count(*) from " + header), "3");

        w->btn_del->click();  // Yes
        EXPECT_EQ(rowOf(*w, b), -1);
        EXPECT_EQ(scalar("select count(*) from " + header), "2");
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2dno = %3")
                             .arg(lines, tax ? "de_" : "bd_")
                             .arg(b)),
                  "0");
        EXPECT_EQ(scalar("select count(*) from " + lines), "3");
        EXPECT_EQ(w->lab_maechul->value().value(), tax ? 6600 : 6000);
        EXPECT_EQ(w->SelectNO, 0);
        EXPECT_EQ(w->taGrid2->data().recordCount(), 0);

        recorder.messages.clear();
        w->btn_del->click();
        EXPECT_EQ(recorder.last(), tax ? QStringLiteral("목록에서 세금계산서를 먼저 선택하십시오.")
                                       : QStringLiteral("목록에서 계산서를 먼저 선택하십시오."));
        EXPECT_EQ(scalar("select count(*) from " + header), "2");

        // Another user deleted the invoice shown: refused in Korean, the other one stays.
        w->chooseRecord(rowOf(*w, c));
        exec({QStringLiteral("delete from %1 where %2no = %3")
                  .arg(header, tax ? "te_" : "bi_")
                  .arg(c)});
        recorder.messages.clear();
        w->btn_del->click();
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
        EXPECT_TRUE(recorder.last().contains(QStringLiteral("삭제하지 못했습니다")))
            << recorder.last().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2no = %3")
                             .arg(header, tax ? "te_" : "bi_")
                             .arg(a)),
                  "1");
        exec({"delete from " + header});
    }
}

// Another clerk changes an invoice the list shows, before or after it is chosen here: a delete
// takes only the invoice as shown, so it is refused in Korean and the invoice stays, changed.
TEST_F(InvoiceListWindowTest, ADeleteOfAnInvoiceChangedSinceItWasShownIsRefused) {
    struct Case {
        const char* what;
        const char* column;  // without its te_ / bi_ prefix
        const char* value;
        bool chosenFirst;  // chosen (its lines shown) before the change, or after it
    };
    const Case cases[] = {
        {"memo, chosen after", "bigo", "'changed'", false},
        {"memo, chosen before", "bigo", "'changed'", true},
        {"supply, chosen after", "salesum", "99999", false},
        {"supply, chosen before", "salesum", "99999", true},
    };
    for (const InvoiceKind kind : kWindowKinds) {
        const bool tax = kind == InvoiceKind::Tax;
        const QString header = tax ? "tex" : "bil", p = tax ? "te_" : "bi_";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tax ? "tax, " : "exempt, ") + c.what);
            const int a = store(kind, "2024-03-02", false, 1000, {"가"});
            store(kind, "2024-03-03", false, 2000, {"나"});
            auto w = open(kind);
            const QString column = p + QString::fromLatin1(c.column);
            // The tax invoice's 공급가액 is its own column.
            const QString changed =
                tax && QLatin1String(c.column) == QLatin1String("salesum") ? "te_salegum" : column;
            if (c.chosenFirst) w->chooseRecord(rowOf(*w, a));
            exec({QStringLiteral("update %1 set %2 = %3 where %4no = %5")
                      .arg(header, changed, QString::fromLatin1(c.value), p)
                      .arg(a)});
            if (!c.chosenFirst) w->chooseRecord(rowOf(*w, a));
            ASSERT_EQ(w->SelectNO, a);
            recorder.messages.clear();
            w->btn_del->click();  // Yes
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2no = %3")
                                 .arg(header, p)
                                 .arg(a)),
                      "1");
            ASSERT_FALSE(recorder.messages.isEmpty());
            EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Error);
            EXPECT_TRUE(recorder.last().contains(QStringLiteral("수정하였습니다")))
                << recorder.last().toStdString();
            // Listed again as stored: chosen now, it is deleted.
            w->chooseRecord(rowOf(*w, a));
            w->btn_del->click();
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2no = %3")
                                 .arg(header, p)
                                 .arg(a)),
                      "0");
            exec({"delete from " + header});
        }
    }
}

// Each right with the action it guards, the box it answers with, and that nothing opens.
TEST_F(InvoiceListWindowTest, RightsAndMissingChoiceRefuse) {
    struct Case {
        const char* right;  // the right taken away, or "" with nothing chosen
        const char* button;
        const char* message;
        ui::MessageKind box;
    };
    const Case cases[] = {
        {"ins", "btn_new", "입력 권한이 없습니다.", ui::MessageKind::Information},
        {"ins", "btn_renew", "입력 권한이 없습니다.", ui::MessageKind::Information},
        {"edit", "btn_edt", "수정 권한이 없습니다.", ui::MessageKind::Information},
        {"edit", "btn_del", "삭제 권한이 없습니다.", ui::MessageKind::Information},
        {"report", "btn_print", "출력 권한이 없습니다.", ui::MessageKind::Error},
        {"report", "btn_excel", "출력 권한이 없습니다.", ui::MessageKind::Error},
        {"", "btn_edt", "목록에서 세금계산서를 먼저 선택하십시오.", ui::MessageKind::Information},
        {"", "btn_renew", "목록에서 세금계산서를 먼저 선택하십시오.", ui::MessageKind::Information},
        {"", "btn_repub", "목록에서 세금계산서를 먼저 선택하십시오.", ui::MessageKind::Information},
    };
    store(InvoiceKind::Tax, "2024-03-02", false, 1000);
    int modals = 0;
    recorder.onModal = [&](QDialog*) {
        ++modals;
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right) + " " + c.button);
        TProgramState& st = programState();
        st.permission_ins = st.permission_edit = st.permission_report = QStringLiteral("Y");
        const QString right = QString::fromLatin1(c.right);
        if (right == u"ins") st.permission_ins = QStringLiteral("N");
        if (right == u"edit") st.permission_edit = QStringLiteral("N");
        if (right == u"report") st.permission_report = QStringLiteral("N");
        auto w = open(InvoiceKind::Tax);
        if (right.isEmpty()) {
            exec({"delete from tex"});
            w->btn_view->click();
        }
        recorder.messages.clear();
        w->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(recorder.messages.last().kind, c.box);
        EXPECT_EQ(modals, 0);
        EXPECT_TRUE(printer.requests.isEmpty());
        if (right.isEmpty()) store(InvoiceKind::Tax, "2024-03-02", false, 1000);
    }
}

// 수정 opens the real entry form on the invoice whose lines are shown, also after a refill
// brought a new invoice in before it; 사업장넘김 a new invoice to its counterpart; 등록 a blank
// one. Every close refills the list; a second click while the form is open does nothing.
TEST_F(InvoiceListWindowTest, TheEntryFormOpensOnTheChosenInvoice) {
    const int a = store(InvoiceKind::Tax, "2024-03-02", false, 1000, {"가"}, "가나상사");
    auto w = open(InvoiceKind::Tax);
    ASSERT_EQ(w->SelectNO, a);
    // Another user's invoice sorts after it; the refill focuses and chooses it.
    const int b = store(InvoiceKind::Tax, "2024-03-04", false, 2000, {"나"}, "다라물산");
    w->btn_view->click();
    ASSERT_EQ(w->SelectNO, b);
    EXPECT_EQ(products(*w), QStringList{"나"});

    struct Seen {
        QString name, product, bun2;
        bool editing;
    };
    QList<Seen> seen;
    recorder.onModal = [&](QDialog* d) {
        auto* f = qobject_cast<TTax_f*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        seen << Seen{f->edt_name->text(), f->lines[0].product->text(), f->edt_bun2->text(),
                     f->model().editing};
        w->btn_edt->click();  // the second click of a double click
        return 0;
    };
    w->btn_edt->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, QStringLiteral("다라물산"));
    EXPECT_EQ(seen[0].product, QStringLiteral("나"));
    EXPECT_TRUE(seen[0].editing);

    w->chooseRecord(rowOf(*w, a));
    w->btn_renew->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1].name, QStringLiteral("가나상사"));
    EXPECT_EQ(seen[1].product, QString());
    EXPECT_FALSE(seen[1].editing);
    EXPECT_EQ(w->SelectNO, b);  // refilled after the form closed

    // The list is read again after the form closed, whatever happened in it.
    recorder.onModal = [&](QDialog*) {
        store(InvoiceKind::Tax, "2024-03-05", true, 700);
        return 0;
    };
    w->btn_new->click();
    EXPECT_EQ(w->taGrid1->data().recordCount(), 3);
    EXPECT_EQ(w->lab_maeip->text(), "770");
}

// 재발행 hands the chosen invoice, as stored, to the statutory print form; se_taxpreview chooses
// the printer or the preview.
TEST_F(InvoiceListWindowTest, RePrintHandsTheChosenInvoiceToThePrintForm) {
    struct Case {
        InvoiceKind kind;
        const char* taxpreview;
        bool preview;
        const char* frm;
    };
    const Case cases[] = {
        {InvoiceKind::Tax, "바로인쇄", false, "TaxManagement_Print"},
        {InvoiceKind::Tax, "미리보기", true, "TaxManagement_Preview"},
        {InvoiceKind::Exempt, "", true, "TaxEManagement_Preview"},
    };
    const int tax1 = store(InvoiceKind::Tax, "2024-03-02", false, 12345, {"가", "나"}, "첫째");
    store(InvoiceKind::Tax, "2024-03-03", false, 1000, {"다"}, "둘째");
    const int bil1 = store(InvoiceKind::Exempt, "2024-03-02", false, 12345, {"가"}, "첫째");
    store(InvoiceKind::Exempt, "2024-03-03", false, 1000, {"다"}, "둘째");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frm);
        exec({QStringLiteral("update myinfo set se_taxpreview = '%1'")
                  .arg(QString::fromUtf8(c.taxpreview))});
        settingsrow::reopen(dm);
        auto w = open(c.kind);
        w->chooseRecord(rowOf(*w, c.kind == InvoiceKind::Tax ? tax1 : bil1));
        printer.requests.clear();
        w->btn_repub->click();
        ASSERT_EQ(printer.requests.size(), 1);
        const invoices::InvoicePrintRequest& p = printer.requests[0];
        EXPECT_EQ(p.invoice.name, QStringLiteral("첫째"));
        EXPECT_EQ(p.invoice.lines.size(), c.kind == InvoiceKind::Tax ? 2 : 1);
        EXPECT_EQ(p.invoice.bun1, "2403");
        EXPECT_EQ(p.preview, c.preview);
        EXPECT_EQ(programState().frm, QString::fromLatin1(c.frm));
        // The digit cells of the stored amount: 24,690 supply in ten boxes.
        EXPECT_EQ(p.cells.blankCount, "5");
        EXPECT_EQ(p.cells.supply[0], c.kind == InvoiceKind::Tax ? "0" : "5");
    }
}

}  // namespace
