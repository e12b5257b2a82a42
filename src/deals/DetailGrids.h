#pragma once
// What both ledgers' grids share: the three detail grids under the list, the main window's cell
// styles by name, and the whole-won money columns.

#include <QChar>
#include <QString>
#include <initializer_list>
#include <utility>

#include "deals/CustomerLedger.h"
#include "platform/ui/NumberFormat.h"

class QStackedWidget;
class QWidget;

namespace ui {
class GridData;
class GridView;
struct CellStyle;
}  // namespace ui

namespace deals {

// The three detail grids of a ledger, one shown at a time: the goods lines of a goods header,
// the settlement rows of a settlement header, the discount rows of a discount header. Each
// keeps its rows until the next header is shown.
struct DetailGrids {
    ui::GridView *mGrid1 = nullptr, *sGrid1 = nullptr, *hGrid1 = nullptr;
    int mPbname, mCode, mPummyung, mGukuk, mDanwi, mSu, mDan, mGum, mVat, mSum, mPrvat, mPrno;
    int sBookscode, sBooks, sSum;
    int hJong, hSum;
    // The header last shown and its stamp as shown: the header's version as its list row read
    // it with its rows' part read just before they were shown. What a delete of the chosen
    // header claims, so that one another user changed since the list was read is refused.
    int shownNo = 0;
    QString shownStamp;
    // The stamp of header cs_no as it was shown; empty when another is shown.
    QString stampShown(int cs_no) const { return cs_no == shownNo ? shownStamp : QString(); }

    // Makes the grids in the stack with their columns and layout menus; prefix names the layout
    // files ("<prefix>m", "<prefix>s", "<prefix>h").
    void build(QWidget* owner, QStackedWidget* stack, const QString& prefix);
    // The quantity and unit-price formats of the preferences ki_sosu_su and ki_sosu_dan.
    void applyDecimals();
    // Fills and shows the grid of the header's kind; returns the rows it holds, or -1 and
    // changes nothing for a letter that is no deal kind. listed: the header's version as its
    // list row read it (LedgerHeader::listed).
    int show(const CustomerLedger& book, QStackedWidget* stack, QChar kind, int cs_no,
             qint64 listed);
    void clear();
};

// The main window's shared cell style of the name, or nullptr without a main window.
const ui::CellStyle* sharedStyle(const QString& name);

// The main window's whole-won format (",0;-,0" before there is a main window).
ui::NumberFormat wonFormat();
// The main window's format of a decimals preference (ki_sosu_su, ki_sosu_dan); the whole-won
// format before there is a main window.
ui::NumberFormat preferenceFormat(const char* setting);
// A right-aligned number column in the format, empty where the value is null.
int moneyColumn(ui::GridData& g, const char* name, const QString& caption, int width,
                const ui::NumberFormat& format);
// Each grid takes its saved layout of the name as the window is shown, its edited cells in the
// main window's style.
void restoreLayouts(std::initializer_list<std::pair<ui::GridView*, QString>> grids);
// A grid named as its component.
ui::GridView* gridView(QWidget* parent, const char* name);

}  // namespace deals
