// A window whose link to the data breaks (a server restarted, a network cut) never ends the
// program: every window of the menu, opened after a break, and each of its searches, re-reads and
// the re-read after an entry dialog, pressed after a break, answers in Korean, and nothing it
// throws reaches the event loop. The next action attaches again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <iostream>

#include "common/data/dbmdl.h"
#include "common/deal/DealContracts.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/PrintPreview.h"
#include "common/window/RefreshableList.h"
#include "common/window/WindowRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/GridView.h"
#include "reports/ReportFixture.h"

namespace {

using BrokenLinkTest = reporttest::AllWindowsTest;

// The controls that read the data: searches (조회, 찾기, 모두), the period's own buttons, and the
// entries whose dialog the list reads again after.
bool reads(const QString& name) {
    static const QRegularExpression r(QStringLiteral(
        "^(ac|btn)_(view|find|search|all|alldate|refresh|new|edt|suip|jichul|mae|ba)$"));
    return r.match(name).hasMatch();
}

bool korean(const QString& s) {
    static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
    return s.contains(hangul);
}

class Walk {
  public:
    Walk(testsupport::MessageRecorder& recorder, QString dataFile)
        : recorder_(recorder), dataFile_(std::move(dataFile)) {}

    // Breaks the link, runs what a clerk does, and says what went wrong: an exception that
    // escaped, a message that is not Korean. The data stays out of reach while the clerk acts
    // (a server not back yet): a read that finds the link broken attaches again at once and
    // reads, so only a data file that cannot be reached makes every control answer. A window
    // opened after a break reads on the attachment made again.
    void press(const QString& where, const std::function<void()>& action, bool away = true) {
        testsupport::breakLink(dataFile_);
        db::Database* data = dbmdl_f->Sale_Database1;
        const QString name = data->databaseName;
        if (away) data->databaseName = dataFile_ + QStringLiteral(".away");
        const qsizetype before = recorder_.messages.size();
        try {
            action();
            QApplication::processEvents();
        } catch (const std::exception& e) {
            problems << where + QStringLiteral(": escaped: ") + QString::fromUtf8(e.what());
        } catch (...) {
            problems << where + QStringLiteral(": escaped: an unknown exception");
        }
        data->databaseName = name;
        bool told = false;
        for (qsizetype i = before; i < recorder_.messages.size(); ++i) {
            const auto& m = recorder_.messages[i];
            if (m.kind == ui::MessageKind::Error) told = true;
            if (!korean(m.text)) problems << where + QStringLiteral(": not Korean: ") + m.text;
        }
        if (told) ++answered;
        ++pressed;
    }

    QStringList problems;
    int pressed = 0, answered = 0;

  private:
    testsupport::MessageRecorder& recorder_;
    QString dataFile_;
};

// The reading controls of a shown window, pressed one by one after a break; the dialogs they
// open are closed as 취소 closes them, after the link breaks again under them.
void pressAll(Walk& walk, QWidget* window, const QString& className) {
    QList<QObject*> controls;
    for (QAction* a : window->findChildren<QAction*>())
        if (reads(a->objectName())) controls << a;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (reads(b->objectName())) controls << b;
    for (QObject* o : controls) {
        QPointer<QObject> alive(o);
        QPointer<QWidget> shown(window);
        if (!alive || !shown) return;
        const QString where = className + u'.' + o->objectName();
        walk.press(where, [&] {
            if (auto* a = qobject_cast<QAction*>(o)) {
                if (a->isEnabled()) a->trigger();
            } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                if (b->isEnabled() && b->isVisibleTo(window)) b->click();
            }
        });
    }
    if (!window) return;
    // The re-reads other windows ask for after their saves.
    if (auto* l = dynamic_cast<RefreshableList*>(window))
        walk.press(className + QStringLiteral(".refreshList"), [l] { l->refreshList(); });
    if (auto* o = dynamic_cast<deal::DealOpener*>(window))
        walk.press(className + QStringLiteral(".WriteContentsToGrid"),
                   [o] { o->WriteContentsToGrid(); });
}

TEST_F(BrokenLinkTest, EveryWindowAnswersABrokenLinkInKoreanAndNothingEscapes) {
    const QStringList names = windows::classNames();
    ASSERT_GT(names.size(), 40);
    Walk walk(recorder, dataFile());
    for (const QString& className : names) {
        int depth = 0;
        // A dialog is walked as it opens; a dialog it opens in turn is closed unread. Each is
        // closed after the link breaks under it, so that its opener reads again (as after a
        // save) on a broken link.
        recorder.onModal = [&](QDialog* d) {
            if (depth++ == 0) {
                d->show();
                QApplication::processEvents();
                pressAll(walk, d, className);
            }
            testsupport::breakLink(dataFile());
            d->done(QDialog::Rejected);
            --depth;
            return int(QDialog::Rejected);
        };
        QPointer<QWidget> w;
        walk.press(
            className + QStringLiteral(" (opened)"),
            [&] { w = main->openWindow(className, QStringLiteral("창")); }, false);
        if (w) pressAll(walk, w, className);
        recorder.onModal = {};
        closeAll();
        QApplication::processEvents();
    }
    std::cout << "[ figures ] presses after a break: " << walk.pressed
              << ", answered with an error: " << walk.answered << "\n";
    EXPECT_TRUE(walk.problems.isEmpty()) << walk.problems.join(u'\n').toStdString();
    EXPECT_GT(walk.answered, 40);
}

// The first 조회 of every report, and of the period ledger, after a break reads on the attachment
// made again, and says nothing of the break: the clerk never has to press it twice.
TEST_F(BrokenLinkTest, EveryReportsFirstSearchAfterABreakReads) {
    recorder.onModal = [](QDialog*) { return int(QDialog::Rejected); };
    QStringList problems;
    int searched = 0;
    for (const QString& className : windows::classNames()) {
        QPointer<QWidget> w = main->openWindow(className, QStringLiteral("창"));
        // The reports' 조회, and the period ledger's.
        auto* report = qobject_cast<reports::ReportForm*>(w.data());
        QAbstractButton* ledgerSearch =
            w && className == QStringLiteral("TPeriodManagement_f")
                ? w->findChild<QAbstractButton*>(QStringLiteral("btn_view"))
                : nullptr;
        if (!report && !ledgerSearch) {
            closeAll();
            continue;
        }
        QApplication::processEvents();
        testsupport::breakLink(dataFile());
        recorder.messages.clear();
        if (report)
            report->ac_view->trigger();
        else
            ledgerSearch->click();
        QApplication::processEvents();
        bool refused = false;  // a report of one card, none chosen: refused before reading
        for (const auto& m : recorder.messages) {
            if (m.text.contains(QStringLiteral("선택되어있지 않습니다"))) {
                refused = true;
                continue;
            }
            if (m.kind == ui::MessageKind::Error)
                problems << className + QStringLiteral(": ") + m.text;
        }
        if (!refused) ++searched;
        closeAll();
        QApplication::processEvents();
    }
    recorder.onModal = {};
    EXPECT_GT(searched, 20);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// Every list read a page at a time, whose next page a break cuts off, marks itself cut short
// over its footer (which sums the whole list) and refuses print, export and sort, both its
// window's own and the grid's, until it is searched again; searched again, it is whole. A list
// whose next page is a statement of its own reads it on the attachment made since, unmarked.
TEST_F(BrokenLinkTest, EveryPagedListCutByABreakIsMarkedAndRefusesOutputUntilSearchedAgain) {
    // More deal lines, money entries, deal headers of each kind and paper invoices of both kinds
    // than the first page of any list holds, on the working day, and more sales on the last day of the month (the sales
    // profit opens on today alone).
    const QString block =
        QStringLiteral(
            "execute block as declare i int = 0; declare k char(1); begin "
            "while (i < 1200) do begin "
            "for select k from (select 'A' k from rdb$database union all select 'B' from "
            "rdb$database union all select 'C' from rdb$database union all select 'D' from "
            "rdb$database) into :k do "
            "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, ch_cunick, "
            "ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, "
            "ch_salevat, ch_salesum, ch_dno) values ('2026-12-12', :k, %1, 'C1', '가나상사', "
            "%2, 'P1', '콜라', 1, 100, 100, 10, 110, 100000 + :i); "
            "for select k from (select 'E' k from rdb$database union all select 'F' from "
            "rdb$database union all select 'G' from rdb$database) into :k do "
            "insert into sugum (su_date, su_won, su_gbcode_first, su_gbcode_last, su_cu_no) "
            "values ('2026-12-12', 100, :k, :k, %1); "
            "insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, ch_cunick, "
            "ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_salesu, ch_saledan, ch_salegum, "
            "ch_salevat, ch_salesum, ch_dno) values ('2026-12-31', 'A', %1, 'C1', '가나상사', "
            "%2, 'P1', '콜라', 1, 100, 100, 10, 110, 200000 + :i); "
            "insert into maechul_sum (cs_date, cs_cu_no, cs_salesum, cs_gbcode_first) values "
            "('2026-12-12', %1, 110, 'A'); "
            "insert into tex (te_date, te_gubun, te_salegum, te_salevat, te_salesum, te_name) "
            "values ('2026-12-12', '매출', 100, 10, 110, '가나상사'); "
            "insert into bil (bi_date, bi_gubun, bi_salesum, bi_name) "
            "values ('2026-12-12', '매출', 100, '가나상사'); i = i + 1; end end")
            .arg(customerNo("C1"))
            .arg(productNo("P1"));
    dm->write([&] {
        dm->Ins_Query1->setRawSql(block);
        dm->Ins_Query1->execSql();
    });
    recorder.onModal = [](QDialog*) { return int(QDialog::Rejected); };
    static const QRegularExpression searches(QStringLiteral("^(ac|btn)_(view|search)$"));
    static const QRegularExpression outputs(QStringLiteral("^ac_(print|excel)(_?screen)?$"));
    const auto controls = [](QWidget* w, const QRegularExpression& r) {
        QList<QAction*> found;
        for (QAction* a : w->findChildren<QAction*>())
            if (r.match(a->objectName()).hasMatch()) found << a;
        return found;
    };
    const auto search = [&](QWidget* w) {
        for (QAction* a : controls(w, searches)) a->trigger();
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (searches.match(b->objectName()).hasMatch() && !qobject_cast<QToolButton*>(b))
                b->click();
        QApplication::processEvents();
    };
    const auto pagedGrids = [](QWidget* w) {
        QList<ui::GridView*> paged;
        for (ui::GridView* g : w->findChildren<ui::GridView*>())
            if (g->data().moreToCome()) paged << g;
        return paged;
    };
    TPrintStyle land = TPrintStyle::standard(QStringLiteral("dxPrintSM1StyleLand"),
                                             QPageLayout::Landscape, QStringLiteral("굴림"));
    QStringList problems, walked, readOn, unpaged;
    for (const QString& className : windows::classNames()) {
        QPointer<QWidget> w = main->openWindow(className, QStringLiteral("창"));
        if (!w) continue;
        QApplication::processEvents();
        if (pagedGrids(w).isEmpty()) search(w);
        for (ui::GridView* g : w->findChildren<ui::GridView*>())
            if (g->data().hasMore && !g->data().moreToCome()) unpaged << className;
        for (ui::GridView* g : pagedGrids(w)) {
            const QString where = className + u'.' + g->objectName();
            ui::GridData& d = g->data();
            const auto fail = [&](const QString& what) {
                problems << where + QStringLiteral(": ") + what;
            };
            // Scrolled on after the link broke. A list whose next page is a statement of its own
            // (read from the last key it showed) reads it on a new attachment, as any first read
            // after a break does; a list read through one cursor cannot go on with it.
            testsupport::breakLink(dataFile());
            recorder.messages.clear();
            const int before = d.recordCount();
            // A list read from its end has nothing more after its last row: its rest comes whole.
            d.fetchMore ? d.fetchMore() : d.fetchAll();
            QApplication::processEvents();
            if (recorder.messages.isEmpty() && !d.isCutShort() && d.recordCount() > before) {
                readOn << where;
                continue;
            }
            if (recorder.messages.isEmpty()) fail(QStringLiteral("the failed page was not told"));
            if (!d.isCutShort()) {
                fail(QStringLiteral("not marked cut short"));
                continue;
            }
            walked << where;
            if (g->cutShortMark()->isHidden() ||
                !g->cutShortMark()->text().contains(QStringLiteral("일부")))
                fail(QStringLiteral("no mark on screen"));
            // The window's own print and export, and the grid's.
            struct Output {
                QString name;
                std::function<void()> run;
            };
            std::vector<Output> tries;
            // The window's print and its export of the screen (a journal's ac_excel writes the
            // import layout, read anew from the file, and its screen export is ac_excelscreen).
            QList<QAction*> own = controls(w, outputs);
            const bool screenExport = std::any_of(own.begin(), own.end(), [](QAction* a) {
                return a->objectName().startsWith(QStringLiteral("ac_excel")) &&
                       a->objectName() != QStringLiteral("ac_excel");
            });
            for (QAction* a : own)
                if (!(screenExport && a->objectName() == QStringLiteral("ac_excel")))
                    tries.push_back({a->objectName(), [a] { a->trigger(); }});
            tries.push_back({QStringLiteral("grid print"), [&] {
                                 printpreview::GridPrint(d, land, QStringLiteral("t"), {}, {});
                             }});
            tries.push_back({QStringLiteral("grid export"),
                             [&] { gridexport::GridExcelExport(d, QStringLiteral("t")); }});
            tries.push_back({QStringLiteral("header click"), [&] {
                                 for (int c = 0; c < d.columnCount(); ++c)
                                     if (d.isShown(c)) {
                                         emit g->treeView()->header()->sectionClicked(c);
                                         break;
                                     }
                             }});
            for (const Output& o : tries) {
                recorder.messages.clear();
                int dialogs = 0;
                recorder.onModal = [&](QDialog*) {
                    ++dialogs;
                    return int(QDialog::Rejected);
                };
                o.run();
                QApplication::processEvents();
                if (dialogs > 0 || recorder.last() != ui::GridData::cutShortText())
                    fail(o.name + QStringLiteral(" went on: ") + recorder.last());
            }
            if (!d.sort().empty()) fail(QStringLiteral("sorted"));
            recorder.onModal = [](QDialog*) { return int(QDialog::Rejected); };
            // Searched again, on the attachment made since: whole, unmarked, paged as before.
            recorder.messages.clear();
            search(w);
            if (d.isCutShort() || !g->cutShortMark()->isHidden())
                fail(QStringLiteral("still marked after 조회"));
            if (!d.moreToCome()) fail(QStringLiteral("not paged after 조회"));
        }
        closeAll();
        QApplication::processEvents();
    }
    recorder.onModal = {};
    std::cout << "[ figures ] paged lists cut by a break: " << walked.join(u' ').toStdString()
              << "\n[ figures ] paged lists read on after a break: "
              << readOn.join(u' ').toStdString()
              << "\n[ figures ] paged lists with a single page here: "
              << unpaged.join(u' ').toStdString() << "\n";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(unpaged.isEmpty()) << unpaged.join(u' ').toStdString();
    // The deal lines' and money entries' journals, the line report, the sales profit, the
    // period ledger.
    EXPECT_GE(walked.size() + readOn.size(), 10) << walked.join(u' ').toStdString();
    EXPECT_TRUE((walked + readOn).join(u' ').contains(QStringLiteral("TPeriodManagement_f")));
}

}  // namespace
