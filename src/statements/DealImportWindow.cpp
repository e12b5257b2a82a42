/*
 * Shows a deal sheet in the master import grid, colours its rows and hands them to dealimport to
 * be written. The three subclasses at the end differ in their profile and their global pointer. An
 * import whose commit reply was lost stays in importDoubt_, which ties the steps together: reading
 * another sheet settles and drops it, writing passes it to dealimport::run, and closing looks it
 * up before the rows are given up.
 */
#include "statements/DealImportWindow.h"

#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "common/window/WindowRegistry.h"
#include "deals/DetailGrids.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

// Each is set by its window's constructor and cleared by the destructor only while it still points
// at that window, so a late destructor cannot wipe a newer window's pointer.
Tsale_import_f* sale_import_f = nullptr;
Tcollection_import_f* collection_import_f = nullptr;
TDiscountImport_f* DiscountImport_f = nullptr;

namespace {

QString earlierImportStored() {
    return QStringLiteral(
        "연결이 끊어졌던 앞의 가져오기를 다시 연결하여 확인한 결과, 저장되었습니다.");
}

// The 구분 cell's colour by its word; null keeps the row's.
const ui::CellStyle* kindStyle(dealimport::Layout layout, const QString& word) {
    // The discount layout matches the short 지할 and 수할, the other two the long 지불할인 and 수금할인. In a
    // discount sheet 지할 gives BlueGrid, while 지불할인 matches nothing and yields null.
    const bool discount = layout == dealimport::Layout::Discount;
    const char* style = nullptr;
    if (word == u"매출" || word == u"지불")
        style = "BlueText";
    else if (word == u"반출" || word == (discount ? u"지할" : u"지불할인"))
        style = "BlueGrid";
    else if (word == u"매입" || word == u"수금")
        style = "RedText";
    else if (word == u"반입" || word == (discount ? u"수할" : u"수금할인"))
        style = "RedGrid";
    return style ? deals::sharedStyle(QString::fromLatin1(style)) : nullptr;
}

}  // namespace

// The base is initialised before deal_, so it reads profile.sheet while profile is still whole;
// the move comes after.
TDealImport_f::TDealImport_f(dealimport::Profile profile, QWidget* parent)
    : TMasterImport_f(profile.sheet, QStringLiteral("CGrid1"), parent), deal_(std::move(profile)) {
    ui::GridData& g = grid->data();
    const dealimport::Layout layout = deal_.layout;
    // Runs of consecutive group numbers alternate grey (even) and white (odd); a group that is
    // no whole number keeps the grid's own look.
    g.cellStyle = [&g, layout](int row, int column) -> const ui::CellStyle* {
        // In this column the kind's colour wins over the group's shade; an unlisted word falls
        // through to the shade.
        if (column == dealimport::cKind)
            if (const ui::CellStyle* s = kindStyle(layout, g.text(row, column))) return s;
        if (!main_f) return nullptr;
        bool whole = false;
        // The shade follows the number's parity, not the run's place in the sheet: 12 is grey, 13
        // white, and a 14 straight after 12 is grey again. Text such as 3-1 or an empty cell fails
        // the conversion.
        const qlonglong n = g.text(row, dealimport::cGroup).trimmed().toLongLong(&whole);
        if (!whole) return nullptr;
        return n % 2 == 0 ? &main_f->GridStyle_I : &main_f->GridStyle_O;
    };
}

TDealImport_f::~TDealImport_f() = default;

masterimport::Loaded TDealImport_f::loadRows(const sheet::SheetTable& table,
                                             const std::function<void()>& step) {
    // Another sheet: the import still in doubt is looked up now and let go, so that the next
    // 저장 imports this sheet rather than answer with the earlier one's report.
    if (importDoubt_.pending()) {
        // A lookup that throws leaves Unknown in place, so the clerk still hears that the import
        // may be stored.
        data::Landed earlier = data::Landed::Unknown;
        try {
            earlier = importDoubt_.settle(*dbmdl_f);
        } catch (const std::exception&) {
        }
        importDoubt_.clear();
        if (earlier == data::Landed::Yes)
            ui::information(earlierImportStored());
        else if (earlier == data::Landed::Unknown)
            ui::information(data::mayBeStoredAfterLostReply());
    }
    return dealimport::load(deal_, table, step);
}

void TDealImport_f::reject() {
    if (importDoubt_.pending()) {
        const data::EntryLookUp l = data::lookUpEntry(
            *dbmdl_f, importDoubt_, [](const dealimport::Report&) { return true; },
            [](const dealimport::Report&, bool) {});
        if (l.stored()) {
            ui::information(earlierImportStored());
        } else {
            if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
            // A refusal returns before the base reject runs, so the window stays open with its
            // rows.
            if (!ui::mayDiscard(true)) return;
        }
    }
    TMasterImport_f::reject();
}

QString TDealImport_f::loadCompleteText() const {
    return dealimport::loadCompleteMessage(deal_);
}

TMasterImport_f::Written TDealImport_f::writeRows(const std::vector<masterimport::Row>& rows,
                                                  const std::function<void()>& step) {
    Written w;
    try {
        // Only dealimport::Failure becomes a message for the clerk; another exception type passes
        // on to the caller. ok is set after run() has returned, so a failed import never reports
        // success.
        const dealimport::Report report =
            dealimport::run(dbmdl_f, deal_, rows, step, &importDoubt_);
        w.ok = true;
        w.message = dealimport::completionMessage(deal_, report);
        if (report.afterLostReply)
            w.message = data::savedAfterLostReply() + QStringLiteral("\n\n") + w.message;
        // Many new rows change what the indexes select; the optimiser is told.
        if (report.records >= datafile::kStatisticsAfterRows)
            datafile::refreshIndexStatistics(dbmdl_f);
    } catch (const dealimport::Failure& f) {
        w.message = dealimport::importErrorMessage(deal_, f);
        // A failure of the whole import (a lock conflict) names no group.
        w.focusText = f.group;
    }
    return w;
}

Tsale_import_f::Tsale_import_f(QWidget* parent)
    : TDealImport_f(dealimport::goodsProfile(), parent) {
    setObjectName(QStringLiteral("sale_import_f"));
    sale_import_f = this;
}
Tsale_import_f::~Tsale_import_f() {
    if (sale_import_f == this) sale_import_f = nullptr;
}

Tcollection_import_f::Tcollection_import_f(QWidget* parent)
    : TDealImport_f(dealimport::settlementProfile(), parent) {
    setObjectName(QStringLiteral("collection_import_f"));
    collection_import_f = this;
}
Tcollection_import_f::~Tcollection_import_f() {
    if (collection_import_f == this) collection_import_f = nullptr;
}

TDiscountImport_f::TDiscountImport_f(QWidget* parent)
    : TDealImport_f(dealimport::discountProfile(), parent) {
    setObjectName(QStringLiteral("DiscountImport_f"));
    DiscountImport_f = this;
}
TDiscountImport_f::~TDiscountImport_f() {
    if (DiscountImport_f == this) DiscountImport_f = nullptr;
}

namespace statements {

void registerImportWindows() {
    // The flag makes the second and later calls return before anything is registered again.
    static bool done = false;
    if (done) return;
    done = true;
    windows::registerModal<Tsale_import_f>(sale_import_f);
    windows::registerModal<Tcollection_import_f>(collection_import_f);
    windows::registerModal<TDiscountImport_f>(DiscountImport_f);
}

}  // namespace statements
