// No figure, date or code is cut on a screen: every window the menu opens, with the widest values
// of a trade in the data file (a balance of -2,355,287, eight-digit totals, 15-character codes,
// 20-syllable names), writes each figure of its boxes, labels, grid cells and grid footers inside
// its rectangle, measured in the font it is written in. A name may be cut where the layout leaves
// no room; a figure read without its front ("8,5" for 8,500,000, a balance without its minus)
// tells the clerk another figure.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QTreeView>

#include "app/AllWindows.h"
#include "common/deal/DealContracts.h"
#include "common/deal/DealKind.h"
#include "common/window/WindowRegistry.h"
#include "deals/Deal.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/FigureFit.h"
#include "platform/ui/GridView.h"
#include "reports/ReportFixture.h"

namespace {

// The texts that must not be cut: figures and dates, and codes by the box or column holding them.
bool mustBeWhole(const QString& text, const QString& holder) {
    return ui::isFigureText(text.trimmed()) || ui::namesCodes(holder);
}

struct Cut {
    QString where;
    QString text;
    int need = 0;
    int room = 0;
};

// The component name of a widget, or of the nearest named widget it lies in.
QString nameOf(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

void checkLineEdit(const QLineEdit* e, const QWidget* window, QList<Cut>& cuts) {
    const QString t = e->displayText();
    if (t.isEmpty()) return;
    // A spin box's line edit is named by its spin box.
    const QWidget* named = e->objectName().isEmpty() && e->parentWidget() ? e->parentWidget() : e;
    if (!mustBeWhole(t, named->objectName())) return;
    const int need = e->fontMetrics().horizontalAdvance(t), room = ui::lineEditTextRoom(e);
    if (need > room) cuts.push_back({nameOf(named, window), t, need, room});
}

void checkLabel(const QLabel* l, const QWidget* window, QList<Cut>& cuts) {
    if (l->wordWrap() || l->text().isEmpty()) return;
    if (l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return;
    const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    for (const QString& line : l->text().split(u'\n')) {
        QString shown = line;
        shown.remove(u'&');  // a mnemonic marker is not drawn
        if (!mustBeWhole(shown, QString())) continue;
        const int need = l->fontMetrics().horizontalAdvance(shown);
        if (need > room) cuts.push_back({nameOf(l, window), shown, need, room});
    }
}

// The name of a grid column, or the header caption of another view's column.
QString columnName(const QAbstractItemView* v, int column) {
    for (const QObject* p = v; p; p = p->parent())
        if (auto* g = qobject_cast<const ui::GridView*>(p))
            return column < g->data().columnCount() ? g->data().column(column).name : QString();
    return v->model()->headerData(column, Qt::Horizontal).toString() == u"코드"
               ? QStringLiteral("code")
               : QString();
}

// The cells in sight: their text measured against the room the style leaves it in its cell.
void checkCells(QTreeView* v, const QWidget* window, QList<Cut>& cuts) {
    QAbstractItemModel* m = v->model();
    if (!m || !v->isVisible()) return;
    const QRect port = v->viewport()->rect();
    QHeaderView* h = v->header();
    const int textMargin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    for (QModelIndex row = v->indexAt(QPoint(1, 1)); row.isValid(); row = v->indexBelow(row)) {
        if (v->visualRect(row).top() > port.bottom()) break;
        for (int c = 0; c < m->columnCount(row.parent()); ++c) {
            if (h->isSectionHidden(c)) continue;
            const QModelIndex i = m->index(row.row(), c, row.parent());
            const QRect cell = v->visualRect(i);
            if (!cell.intersects(port)) continue;
            const QString t = i.data(Qt::DisplayRole).toString();
            if (t.isEmpty() || !mustBeWhole(t, columnName(v, c))) continue;
            QStyleOptionViewItem opt;
            opt.initFrom(v->viewport());
            opt.rect = cell;
            opt.text = t;
            opt.features = QStyleOptionViewItem::HasDisplay;
            const QVariant font = i.data(Qt::FontRole);
            opt.font = font.isValid() ? font.value<QFont>().resolve(v->font()) : v->font();
            opt.fontMetrics = QFontMetrics(opt.font);
            if (i.data(Qt::CheckStateRole).isValid())
                opt.features |= QStyleOptionViewItem::HasCheckIndicator;
            if (i.data(Qt::DecorationRole).isValid()) {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                opt.decorationSize = v->iconSize().isValid() ? v->iconSize() : QSize(16, 16);
            }
            const QVariant align = i.data(Qt::TextAlignmentRole);
            opt.displayAlignment =
                align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
            const QRect text = v->style()
                                   ->subElementRect(QStyle::SE_ItemViewItemText, &opt, v)
                                   .adjusted(textMargin, 0, -textMargin, 0);
            const int need = opt.fontMetrics.horizontalAdvance(t);
            const QString where = nameOf(v, window) + u'.' + columnName(v, c);
            if (need > text.width()) cuts.push_back({where, t, need, text.width()});
        }
    }
}

// A footer summary is written whole where it is written; one left unwritten (its column out of
// sight) is not cut.
void checkFooter(const ui::GridView* g, const QWidget* window, QList<Cut>& cuts) {
    for (const ui::GridView::ShownText& s : g->footerTexts()) {
        if (s.text.isEmpty() || s.written.isEmpty()) continue;
        const int need = QFontMetrics(s.font).horizontalAdvance(s.text);
        if (need > s.written.width() || !g->rect().contains(s.written))
            cuts.push_back(
                {nameOf(g, window) + QStringLiteral(".footer.") + g->data().column(s.column).name,
                 s.text, need, s.written.width()});
    }
}

// Every figure, date and code written too wide for its place in a shown window, after its search
// (조회) has listed what the period holds, where it has one.
QList<Cut> cutsIn(QWidget* window) {
    QList<Cut> cuts;
    if (auto* view = window->findChild<QAction*>(QStringLiteral("ac_view"));
        view && view->isEnabled())
        view->trigger();
    else if (auto* b = window->findChild<QAbstractButton*>(QStringLiteral("btn_view"));
             b && b->isVisibleTo(window) && b->isEnabled())
        b->click();
    QApplication::processEvents();
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->isVisibleTo(window)) checkLineEdit(e, window, cuts);
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisibleTo(window)) checkLabel(l, window, cuts);
    for (QTreeView* v : window->findChildren<QTreeView*>())
        if (v->isVisibleTo(window)) checkCells(v, window, cuts);
    for (const ui::GridView* g : window->findChildren<ui::GridView*>())
        if (g->isVisibleTo(window)) checkFooter(g, window, cuts);
    return cuts;
}

QString describe(const QList<Cut>& cuts) {
    QStringList out;
    for (const Cut& c : cuts)
        out << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                   .arg(c.where, c.text)
                   .arg(c.need)
                   .arg(c.room);
    return out.join(u'\n');
}

const QString kWideCode = QStringLiteral("WM-2026-1231-05");  // 15 characters
const QString kWideName =
    QStringLiteral("가나다라마바사아자차카타파하거너더러머버");  // 20 syllables

// A new sale for a customer, as the 매출 button asks for one.
deal::DealRequest newSale(int cuNo) {
    deal::DealRequest r;
    r.click = QStringLiteral("button");
    r.gkind = QStringLiteral("A");
    const deal::Triple t = deal::tripleOf(u'A');
    r.mae_gerae = t.goods;
    r.su_gerae = QString(t.settlement);
    r.hal_gerae = QString(t.discount);
    r.cu_no = cuNo;
    return r;
}

class ScreenFitTest : public reporttest::AllWindowsTest {
  protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        const QString c = kWideCode, n = kWideName;
        exec({
            QStringLiteral("insert into damdang (da_code, da_name) values ('%1', '%2')").arg(c, n),
            QStringLiteral("insert into customer (cu_code, cu_name, cu_nick, cu_daepyo, cu_tel1, "
                           "cu_gubun, cu_class, cu_won, cu_nowwon, cu_safewon, cu_inout) values "
                           "('%1', '%2', '%2', '%2', '0000-0000-0000', '1', '1', -2355287, "
                           "-2355287, 98765432, 'I')")
                .arg(c, n),
            QStringLiteral("insert into product (pr_code, pr_pummyung, pr_gukuk, pr_danwi, "
                           "pr_inprice, pr_outprice, pr_nowsu, pr_safesu) values ('%1', '%2', "
                           "'%2', '%2', 45678, 98765432, -2355287, 12345678)")
                .arg(c, n),
            QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                           "bo_prbalance) values ('%1', '%2', '1', 98765432, 98765432)")
                .arg(c, n),
            QStringLiteral("insert into books (bo_code, bo_name, bo_type, bo_bgbalance, "
                           "bo_prbalance) values ('B2', '광주은행 보통', '1', -2355287, -2355287)"),
        });
        const QString cu = scalar(
                          QStringLiteral("select cu_no from customer where cu_code = '%1'").arg(c)),
                      pr = scalar(
                          QStringLiteral("select pr_no from product where pr_code = '%1'").arg(c)),
                      da = scalar(
                          QStringLiteral("select da_no from damdang where da_code = '%1'").arg(c));
        // Eight-digit lines and totals on the days the windows open on.
        QStringList lines;
        for (const char* date : {"2026-12-10", "2026-12-12", "2026-12-31"})
            for (const char* kind : {"A", "B"})
                lines << QStringLiteral(
                             "insert into maechul (ch_date, ch_gbcode_first, ch_gbcode_last, "
                             "ch_cu_no, ch_cucode, ch_cunick, ch_da_no, ch_dacode, ch_daname, "
                             "ch_pr_no, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, "
                             "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum, ch_dno) "
                             "values ('%1', '%2', '%2', %3, '%4', '%5', %6, '%4', '%5', %7, '%4', "
                             "'%5', '%5', '%5', 1234, 45678, 56366652, 5636665, 62003317, 0)")
                             .arg(QLatin1String(date), QLatin1String(kind), cu, c, n, da, pr);
        exec(lines);
    }
};

TEST_F(ScreenFitTest, EveryWindowOfTheMenuWritesItsFiguresWhole) {
    const QStringList names = windows::classNames();
    ASSERT_GT(names.size(), 40);
    QStringList failed;
    for (const QString& className : names) {
        QList<Cut> cuts;
        bool shown = false;
        int depth = 0;
        recorder.onModal = [&](QDialog* d) {
            // A dialog the window opens in turn is closed unread.
            if (depth++ == 0) {
                d->show();
                QApplication::processEvents();
                cuts = cutsIn(d);
                shown = true;
            }
            d->done(QDialog::Rejected);
            --depth;
            return int(QDialog::Rejected);
        };
        try {
            QWidget* w = main->openWindow(className, QStringLiteral("창"));
            if (w && !shown) {
                QApplication::processEvents();
                cuts = cutsIn(w);
            }
        } catch (const std::exception&) {
            // Whether a window opens is the titles check's matter.
        }
        if (!cuts.isEmpty()) {
            failed << className;
            ADD_FAILURE() << className.toStdString() << ":\n" << describe(cuts).toStdString();
        }
        recorder.onModal = {};
        closeAll();
        QApplication::processEvents();
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u' ').toStdString();
}

// The deal form's balance boxes, with the balances a customer reaches and the widest the boxes
// take: the minus and the first digit stay in sight.
TEST_F(ScreenFitTest, TheDealFormShowsACustomersBalancesWhole) {
    const int cu = customerNo(kWideCode.toLatin1().constData());
    struct Case {
        double balance, proper;
    };
    for (const Case& k : {Case{-1500000, 0}, Case{-3183200, 1033980}, Case{1033980, -3183200},
                          Case{-9999999999.0, -9999999999.0}}) {
        SCOPED_TRACE(QString::number(k.balance, 'f', 0).toStdString());
        exec({QStringLiteral("update customer set cu_nowwon = %1, cu_safewon = %2 where cu_no = %3")
                  .arg(k.balance, 0, 'f', 0)
                  .arg(k.proper, 0, 'f', 0)
                  .arg(cu)});
        deal::setRequest(newSale(cu));
        TDeal_f form;
        form.show();
        QApplication::processEvents();
        // The boxes hold the customer's figures (the check below measures what they hold).
        ASSERT_EQ(form.edt_lastjan->text().remove(u',').toDouble(), k.balance);
        ASSERT_EQ(form.edt_safewon->text().remove(u',').toDouble(), k.proper);
        const QList<Cut> cuts = cutsIn(&form);
        EXPECT_TRUE(cuts.isEmpty()) << describe(cuts).toStdString();
    }
}

// Pictures of two windows with the wide values for a person to look at: written only when
// QUORVAN_FIT_SHOTS names a folder (run it on a display, e.g. under xvfb-run).
TEST_F(ScreenFitTest, Pictures) {
    const QString dir = qEnvironmentVariable("QUORVAN_FIT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_FIT_SHOTS names a folder";
    const int cu = customerNo(kWideCode.toLatin1().constData());
    exec({QStringLiteral("update customer set cu_nowwon = -3183200, cu_safewon = 1033980 "
                         "where cu_no = %1")
              .arg(cu)});
    deal::setRequest(newSale(cu));
    {
        TDeal_f form;
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(dir + QStringLiteral("/deal-balances.png")));
    }
    recorder.onModal = [&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/books.png")));
        d->done(QDialog::Rejected);
        return int(QDialog::Rejected);
    };
    main->openWindow(QStringLiteral("TBooks_f"), QStringLiteral("장부 관리"));
    recorder.onModal = {};
}

// 장부 관리 beside its panel: the present balance, which the list is read for, stands whole in
// the grid at the window's opening size, and so does its total under it.
TEST_F(ScreenFitTest, TheBookListShowsItsBalancesAndTheirTotalWhole) {
    bool shown = false;
    recorder.onModal = [&](QDialog* d) {
        if (shown) return int(QDialog::Rejected);  // a dialog it opens in turn
        shown = true;
        d->show();
        QApplication::processEvents();
        auto* grid = d->findChild<ui::GridView*>(QStringLiteral("boGrid1"));
        EXPECT_TRUE(grid);
        if (!grid) return int(QDialog::Rejected);
        const int c = grid->data().columnByName(QStringLiteral("boGrid1TV1PRBALANCE"));
        QHeaderView* h = grid->treeView()->header();
        EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c),
                  grid->treeView()->viewport()->width());
        bool total = false;
        for (const ui::GridView::ShownText& s : grid->footerTexts())
            if (s.column == c) {
                EXPECT_EQ(s.text, QStringLiteral("96,410,145"));
                EXPECT_FALSE(s.written.isEmpty());
                total = true;
            }
        EXPECT_TRUE(total);
        d->done(QDialog::Rejected);
        return int(QDialog::Rejected);
    };
    main->openWindow(QStringLiteral("TBooks_f"), QStringLiteral("장부 관리"));
    recorder.onModal = {};
    EXPECT_TRUE(shown);
}

}  // namespace
