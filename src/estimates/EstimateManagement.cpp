/*
 * Lists the estimates or purchase orders of a period in an upper grid and the chosen document's
 * lines in a lower one, and starts entry, deletion, transfer to a deal, export and printing.
 * db_refresh fills the upper grid and clears the choice; chooseRow fills the lower grid and
 * records the number, customer and stamp that the actions use. Edit and delete refuse to run until
 * a row is chosen, and transfer needs a customer number. The kind given to the constructor selects
 * tables, column prefixes, captions and registration tag, and the two derived classes each fix one
 * kind.
 */
#include "estimates/EstimateManagement.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>

#include "common/data/AsLoaded.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/period/PeriodStrip.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/rights/WorkRights.h"
#include "common/window/ListRead.h"
#include "estimates/Estimate.h"
#include "estimates/EstimateStore.h"
#include "estimates/NumberColumns.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TEstimateManagement_f* EstimateManagement_f = nullptr;
TOrderManagement_f* OrderManagement_f = nullptr;

using estimates::DocKind;

namespace {

// Upper grid.
enum H {
    // These values are column indexes, so their order must equal the order in which buildGrids
    // adds the columns to Grid1. hMsg1 to hMsg4 must also stay adjacent, because db_refresh
    // reaches them as hMsg1 + m.
    hState,
    hDate,
    hDelivery,
    hGubun,
    hCucode,
    hSusin,
    hGum,
    hDacode,
    hDaname,
    hHandphon,
    hMail,
    hReference,
    hEnddate,
    hCondition,
    hMsg1,
    hMsg2,
    hMsg3,
    hMsg4,
    hNo,
    hCuno,
    hDano
};
// Lower grid.
enum D {
    // Indexes of the Grid2 columns, in the order buildGrids adds them. The cell style tests the
    // range dCode to dDanwi, so a column inserted between those two would be coloured along with
    // them.
    dChoice,
    dYesOrNo,
    dFinish,
    dCode,
    dName,
    dGukuk,
    dDanwi,
    dSu,
    dDan,
    dGum,
    dVat,
    dSum,
    dBigo,
    dPrno,
    dPrvat,
    dNo,
    dState
};

// Gives the main window's style when there is one, otherwise a local fallback. The fallback is
// static because the caller receives a pointer that must outlive this call.
const ui::CellStyle* zeroNo() {
    static const ui::CellStyle own{QStringLiteral("ZeroNo"), QColor(240, 240, 240)};
    return main_f ? &main_f->ZeroNo : &own;
}
const ui::CellStyle* checked() {
    static const ui::CellStyle own{QStringLiteral("GridStyleChecked"), QColor(224, 235, 248)};
    return main_f ? &main_f->GridStyleChecked : &own;
}

}  // namespace

namespace estimates {
// Turns a stored state letter into the word shown in the lists. Padding is trimmed first, so "Y "
// on an estimate gives 매출 and on an order 매입; a letter other than N, M or Y gives an empty string.
// The Grid1 cell style compares cell text with this result, so the words double as a test for a
// fully converted document.
QString stateWord(const QString& state, DocKind kind) {
    const QString s = state.trimmed();
    if (s == u"N") return QStringLiteral("안함");
    if (s == u"M") return QStringLiteral("일부");
    if (s == u"Y")
        return kind == DocKind::Estimate ? QStringLiteral("매출") : QStringLiteral("매입");
    return QString();
}
}  // namespace estimates

EstimateList::EstimateList(DocKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    const bool est = kind == DocKind::Estimate;
    // Closing the window deletes it, which runs the destructor and with it the unregistering of
    // the list. No code may use a pointer to this list after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(est ? QStringLiteral("견적/수주서관리") : QStringLiteral("발주서관리"));
    // The list registers itself twice under one tag, as opener and as source. The destructor has
    // to undo both with the same tag, or the registry would be left with a pointer to a deleted
    // widget.
    deal::registerOpener(tag(), this);
    deal::registerSource(tag(), this);

    auto* outer = new QHBoxLayout(this);
    auto* v = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    Label18 = ui::titleLabel(
        est ? QStringLiteral("견적/수주서 관리") : QStringLiteral("발주서 관리"), this);
    Label18->setObjectName(QStringLiteral("Label18"));
    title->addWidget(Label18);
    title->addStretch(1);
    btn_mae = ui::button(this, "btn_mae",
                         est ? QStringLiteral("매출로 보냄") : QStringLiteral("매입(입고)로 넘김"));
    btn_prt = ui::button(this, "btn_prt", QStringLiteral("출력"));
    btn_excel = ui::button(this, "btn_excel", QStringLiteral("엑셀"));
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    for (QPushButton* b : {btn_mae, btn_prt, btn_excel, btn_ext}) title->addWidget(b);
    v->addLayout(title);

    auto* strip = new QHBoxLayout;
    const PeriodStrip periodStrip = addPeriodStrip(this, strip);
    period = periodStrip.period;
    btn_view = periodStrip.view;
    v->addLayout(strip);

    Grid1 = new ui::GridView(this);
    // The object names differ by kind, and so do the column names built in buildGrids, so the two
    // lists never share a grid name.
    Grid1->setObjectName(est ? QStringLiteral("esGrid1") : QStringLiteral("orGrid1"));
    Grid2 = new ui::GridView(this);
    Grid2->setObjectName(est ? QStringLiteral("esGrid2") : QStringLiteral("orGrid2"));
    auto* lower = new QWidget(this);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    btn_selectall = ui::button(lower, "btn_selectall", QStringLiteral("모두선택"));
    btn_selectno = ui::button(lower, "btn_selectno", QStringLiteral("모두해제"));
    bar->addWidget(btn_selectall);
    bar->addWidget(btn_selectno);
    bar->addStretch(1);
    lv->addLayout(bar);
    lv->addWidget(Grid2, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    split->addWidget(Grid1);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);
    outer->addLayout(v, 1);

    const ui::RecordButtons buttons = ui::recordButtons(this, outer, "btn_ins");
    btn_ins = buttons.add;
    btn_edt = buttons.edit;
    btn_del = buttons.remove;
    btn_help = buttons.help;

    // The grids need their columns before the db_refresh at the end of the constructor, since that
    // writes cells by column index.
    buildGrids();

    const QDate today = workingDate();
    // The start is derived from the working date but the end is the calendar date of today, so the
    // two ends can rest on different days. The period has to be set before the first db_refresh,
    // which reads both date boxes.
    period->setPeriod(datetext::dateBeginOfQuarter(QDateTime(today, QTime())).date(),
                      QDate::currentDate());
    // Each shortcut reads the list again; the panel owns this binding.
    new ListPeriod(period, [this] { db_refresh(); });
    connect(btn_view, &QPushButton::clicked, this, &EstimateList::db_refresh);
    connect(btn_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_ins, &QPushButton::clicked, this, &EstimateList::ac_newExecute);
    connect(btn_edt, &QPushButton::clicked, this, &EstimateList::ac_edtExecute);
    connect(btn_del, &QPushButton::clicked, this, &EstimateList::ac_delExecute);
    connect(btn_mae, &QPushButton::clicked, this, &EstimateList::ac_maeExecute);
    connect(btn_excel, &QPushButton::clicked, this, &EstimateList::ac_excelExecute);
    connect(btn_prt, &QPushButton::clicked, this, &EstimateList::ac_printExecute);
    connect(btn_selectall, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(btn_selectno, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(btn_help, &QPushButton::clicked, this, [] {
        os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02080100"));
    });
    // A click is what chooses a document: it loads the lines and sets the fields the actions
    // check. Moving the focus without a click is not connected to chooseRow.
    connect(Grid1->treeView(), &QTreeView::clicked, this,
            [this] { chooseRow(Grid1->currentRecord()); });
    // The row is chosen before the edit starts, because ac_edtExecute refuses to open the form
    // while cl is not "yes".
    connect(Grid1->treeView(), &QTreeView::doubleClicked, this, [this] {
        chooseRow(Grid1->currentRecord());
        ac_edtExecute();
    });
    db_refresh();
}

EstimateList::~EstimateList() {
    // tag() depends only on kind_, which is fixed at construction, so the names match those used
    // to register.
    deal::unregisterOpener(tag(), this);
    deal::unregisterSource(tag(), this);
}

QString EstimateList::tag() const {
    return kind_ == DocKind::Estimate ? QStringLiteral("EstimateManagement")
                                      : QStringLiteral("OrderManagement");
}

QString EstimateList::word() const {
    return kind_ == DocKind::Estimate ? QStringLiteral("견적서") : QStringLiteral("발주서");
}

void EstimateList::buildGrids() {
    using namespace gridcolumns;
    const bool est = kind_ == DocKind::Estimate;
    const QByteArray p1 = est ? "esGrid1TV1" : "orGrid1TV1";
    const QByteArray p2 = est ? "esGrid2TV1" : "orGrid2TV1";
    // Joins the grid's prefix to a column's own name: "date" becomes esGrid1TV1date for estimates
    // and orGrid1TV1date for orders.
    auto n1 = [&](const char* s) { return QByteArray(p1 + s); };
    auto n2 = [&](const char* s) { return QByteArray(p2 + s); };
    {
        ui::GridData& g = Grid1->data();
        shown(g, n1("state").constData(), est ? QStringLiteral("매출") : QStringLiteral("매입"),
              45);
        shown(g, n1("date").constData(), QStringLiteral("작성일자"), 80);
        shown(g, n1("delivery").constData(),
              est ? QStringLiteral("출고예정일") : QStringLiteral("입고예정일"), 80);
        shown(g, n1("gubun").constData(), QStringLiteral("구분"), 80);
        shown(g, n1("cucode").constData(), QStringLiteral("코드"), 60);
        shown(g, n1("susin").constData(), est ? QStringLiteral("수신처") : QStringLiteral("발주처"),
              140);
        shown(g, n1("gum").constData(), QStringLiteral("금액"), 100);
        shown(g, n1("dacode").constData(), QStringLiteral("코드"), 60);
        shown(g, n1("daname").constData(), QStringLiteral("담당자"), 70);
        shown(g, n1("handphon").constData(), QStringLiteral("휴대폰"), 100);
        shown(g, n1("mail").constData(), QStringLiteral("이메일"), 120);
        shown(g, n1("reference").constData(), QStringLiteral("참조"), 100);
        shown(g, n1("enddate").constData(), QStringLiteral("유효기간"), 100);
        shown(g, n1("condition").constData(), QStringLiteral("결제조건"), 100);
        // Adds msg1 to msg4 in a row, as the enum and the loop in db_refresh expect.
        for (int i = 1; i <= 4; ++i)
            shown(g, QByteArray(p1 + "msg" + QByteArray::number(i)).constData(),
                  QStringLiteral("Message%1").arg(i), 120);
        hiddenKey(g, n1("no").constData());
        hiddenKey(g, n1("cuno").constData());
        hiddenKey(g, n1("dano").constData());
        // The three estimate-only columns are added for orders too and then hidden, so that one
        // enum of indexes fits both kinds. They are also taken out of customising, and db_refresh
        // leaves them unfilled for orders.
        if (!est)
            for (int c : {hGubun, hEnddate, hCondition}) {
                g.setColumnVisible(c, false);
                g.column(c).customisable = false;
            }
        estimates::numberColumn(g, hGum, 0);
        // The first matching rule wins. A fully converted document with customer number 0
        // therefore shows the ZeroNo style in its customer code and name cells and the checked
        // style in its other cells, provided its employee number is not 0.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            const ui::GridData& d = Grid1->data();
            if ((col == hCucode || col == hSusin) && d.number(row, hCuno) == 0) return zeroNo();
            if ((col == hDacode || col == hDaname) && d.number(row, hDano) == 0) return zeroNo();
            if (d.text(row, hState) == estimates::stateWord(QStringLiteral("Y"), kind_))
                return checked();
            return nullptr;
        };
        Grid1->setShowGroupByBox(false);
        Grid1->setShowIndicator(true);
        // The tag keeps the arrangements of the estimate and order lists apart, and the digit
        // separates the upper grid from the lower one. The same key must be used for the menu and
        // for the restore below.
        Grid1->setContextMenu(layoutMenu(this, Grid1, tag() + QStringLiteral("1")));
        Grid1->applyArrangement();
        static const ui::CellStyle plain;
        gridlayout::restoreAtShow(Grid1, tag() + QStringLiteral("1"),
                                  main_f ? main_f->EditedGrid : plain);
    }
    {
        ui::GridData& g = Grid2->data();
        ui::GridColumn choice;
        choice.name = QString::fromLatin1(n2("CHOICE").constData());
        choice.caption = QStringLiteral("선택");
        choice.width = 40;
        // The tick is kept as a number, 1 or 0, which is how selectAll, tickedLines and the edited
        // handler read and write it.
        choice.numeric = true;
        choice.editor = ui::CellEditor::Check;
        g.addColumn(choice);
        shown(g, n2("YESORNO").constData(), est ? QStringLiteral("매출") : QStringLiteral("매입"),
              45);
        shown(g, n2("FINISHDATE").constData(),
              est ? QStringLiteral("출고완료일") : QStringLiteral("입고완료일"), 80);
        shown(g, n2("CODE").constData(), QStringLiteral("코드"), 60);
        shown(g, n2("PUMMYUNG").constData(), QStringLiteral("품명"), 160);
        shown(g, n2("GUKUK").constData(), QStringLiteral("규격"), 90);
        shown(g, n2("DANWI").constData(), QStringLiteral("단위"), 45);
        shown(g, n2("SU").constData(), QStringLiteral("수량"), 70);
        shown(g, n2("DAN").constData(), QStringLiteral("단가"), 80);
        shown(g, n2("GUM").constData(), QStringLiteral("금액"), 90);
        shown(g, n2("VAT").constData(), QStringLiteral("세액"), 80);
        shown(g, n2("SUM").constData(), QStringLiteral("합계"), 90);
        shown(g, n2("BIGO").constData(), QStringLiteral("비고"), 120);
        hiddenKey(g, n2("PRNO").constData());
        hiddenText(g, n2("PRVAT").constData());
        hiddenKey(g, n2("NO").constData());
        hiddenText(g, n2("STATE").constData());
        // Quantity and price take their decimals from two separate settings, read once while the
        // grid is built. The three amount columns below are fixed at none.
        estimates::numberColumn(
            g, dSu,
            estimates::decimalsOf(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su"))));
        estimates::numberColumn(
            g, dDan,
            estimates::decimalsOf(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_dan"))));
        for (int c : {dGum, dVat, dSum}) estimates::numberColumn(g, c, 0);
        // Product number 0 marks an item that was typed freely, and only its code, name, size and
        // unit cells are coloured.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            if (col >= dCode && col <= dDanwi && Grid2->data().number(row, dPrno) == 0)
                return zeroNo();
            return nullptr;
        };
        // A line already taken into a deal is ticked again only when the user says so.
        g.edited = [this](int row) {
            ui::GridData& d = Grid2->data();
            if (d.number(row, dChoice) != 0 && d.text(row, dState) == u"Y" &&
                !ui::confirm(QStringLiteral("이미 ") +
                             text::withParticle(kind_ == DocKind::Estimate ? QStringLiteral("매출")
                                                                           : QStringLiteral("매입"),
                                                text::Particle::Toward) +
                             QStringLiteral(" 넘긴 품목입니다. 다시 넘기시겠습니까?")))
                d.setNumber(row, dChoice, 0);
        };
        Grid2->setShowGroupByBox(false);
        Grid2->setShowIndicator(true);
        Grid2->setContextMenu(layoutMenu(this, Grid2, tag() + QStringLiteral("2")));
        Grid2->applyArrangement();
        static const ui::CellStyle plain;
        gridlayout::restoreAtShow(Grid2, tag() + QStringLiteral("2"),
                                  main_f ? main_f->EditedGrid : plain);
    }
}

// Undoes everything chooseRow sets, lower grid included. Afterwards edit and delete stop at cl,
// and the transfer stops because cu_no is 0. All these fields must be reset together, or an action
// could use the number of one document with the stamp or customer of another.
void EstimateList::clearChoice() {
    cl = QStringLiteral("no");
    SelLine = -1;
    SelectNO = 0;
    shownStamp_.clear();
    cu_no = 0;
    ui::GridData& d = Grid2->data();
    d.beginUpdate();
    d.setRecordCount(0);
    d.endUpdate();
}

// Reads the documents of the period and rebuilds the upper grid. The rows are fetched completely
// before the grid is touched, so a failed read reports the error and leaves the old list and the
// current choice in place.
void EstimateList::db_refresh() {
    const bool est = kind_ == DocKind::Estimate;
    const QString start = period->startdate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = period->enddate->date().toString(QStringLiteral("yyyy-MM-dd"));
    std::optional<db::Rows> rows;
    try {
        // The %1 in the query is replaced by a version column for alias h, which the loop below
        // reads back as "listed". BETWEEN includes both end dates. Ordering by date and then
        // number puts the latest document last.
        rows = db::rows(*dbmdl_f->List_Transaction1,
                        (est ? QStringLiteral("select h.*, %1 from estimate h where (es_date "
                                              "between :startdate and :enddate) order by "
                                              "es_date, es_no")
                             : QStringLiteral("select h.*, %1 from balju h where (ba_date "
                                              "between :startdate and :enddate) order by "
                                              "ba_date, ba_no"))
                            .arg(data::listedVersionColumn(QStringLiteral("h"))),
                        {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}});
    } catch (const std::exception& e) {
        listread::tell(word() + QStringLiteral(" 목록"), e);
        return;
    }
    const QString p = est ? QStringLiteral("es_") : QStringLiteral("ba_");
    ui::GridData& g = Grid1->data();
    // The versions are replaced together with the rows, so each entry describes the document as
    // this reading of the list shows it.
    listed_.clear();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const db::Row& r : *rows) {
        // Keyed by document number, not by row. chooseRow looks the version up here to build the
        // stamp a later delete has to present.
        listed_.insert(int(r.integer(p + QStringLiteral("no"))), r.text("listed"));
        auto t = [&](const char* c) { return r.text(p + QLatin1String(c)); };
        const int i = g.appendRecord();
        g.setText(i, hState, estimates::stateWord(t("state"), kind_));
        g.setText(i, hDate, t("date").trimmed());
        g.setText(i, hDelivery, t("delivery").trimmed());
        // These three columns are read only for estimates, matching the columns that buildGrids
        // hides for orders.
        if (est) {
            g.setText(i, hGubun, t("kb_gubun"));
            g.setText(i, hEnddate, t("enddate"));
            g.setText(i, hCondition, t("condition"));
        }
        g.setText(i, hCucode, t("cucode"));
        g.setText(i, hSusin, t("susin"));
        g.setNumber(i, hGum, r.number(p + QStringLiteral("gum")));
        g.setText(i, hDacode, t("dacode"));
        g.setText(i, hDaname, t("damdang"));
        g.setText(i, hHandphon, t("handphon"));
        g.setText(i, hMail, t("mail"));
        g.setText(i, hReference, t("reference"));
        for (int m = 0; m < 4; ++m)
            g.setText(i, hMsg1 + m, r.text(p + QStringLiteral("msg%1").arg(m + 1)));
        g.setNumber(i, hNo, double(r.integer(p + QStringLiteral("no"))));
        g.setNumber(i, hCuno, double(r.integer(p + QStringLiteral("cu_no"))));
        g.setNumber(i, hDano, double(r.integer(p + QStringLiteral("da_no"))));
    }
    g.endUpdate();
    // Nothing is chosen after a reload: the focus may rest on a row, but only a click chooses it.
    clearChoice();
    // Rests on the last row, the latest by date and number, without loading its lines.
    if (g.recordCount() > 0) Grid1->focusRecord(g.recordCount() - 1);
}

void EstimateList::chooseRow(int record) {
    ui::GridData& h = Grid1->data();
    // With no current record or an index past the end, the previous choice stays as it was.
    if (record < 0 || record >= h.recordCount()) return;
    const bool est = kind_ == DocKind::Estimate;
    // The row chosen is the row shown focused, whoever chose it.
    if (Grid1->currentRecord() != record) Grid1->focusRecord(record);
    cl = QStringLiteral("yes");
    SelLine = record;
    // The number and customer come from the hidden columns of the row, not from a new read of the
    // header.
    SelectNO = int(h.number(record, hNo));
    cu_no = int(h.number(record, hCuno));
    std::optional<db::Rows> rows;
    try {
        // Read before the lines: a delete claims the document as shown.
        // The header as its list row shows it: one changed since the list was read is not the
        // document the clerk sees, and a delete of it is refused.
        shownStamp_ = data::stampAsShown(
            listed_.value(SelectNO), estimates::EstimateStore(dbmdl_f, kind_).stampNow(SelectNO));
        rows = db::rows(
            *dbmdl_f->List_Transaction1,
            est ? QStringLiteral("select * from es_detail where ed_dno = :dno order by ed_no + 0")
                : QStringLiteral(
                      "select * from ba_detail where bad_dno = :dno order by bad_no + 0"),
            {{QStringLiteral("dno"), SelectNO}});
    } catch (const std::exception& e) {
        ui::error(word() + QStringLiteral("의 품목을 읽지 못했습니다."), db::details(e));
        return;
    }
    const QString p = est ? QStringLiteral("ed_") : QStringLiteral("bad_");
    ui::GridData& g = Grid2->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const db::Row& r : *rows) {
        auto t = [&](const char* c) { return r.text(p + QLatin1String(c)); };
        const QString state = t("state").trimmed();
        const int i = g.appendRecord();
        // Lines still open start out ticked and taken ones unticked: N gives 1 and Y gives 0. For
        // a state other than these two the tick is not written at all, and the word column beside
        // it stays empty.
        if (state == u"N" || state == u"Y") g.setNumber(i, dChoice, state == u"N" ? 1 : 0);
        g.setText(i, dYesOrNo,
                  state == u"Y"   ? estimates::stateWord(state, kind_)
                  : state == u"N" ? QStringLiteral("안함")
                                  : QString());
        g.setText(i, dFinish, t("nab_date").trimmed());
        g.setText(i, dCode, t("prcode"));
        g.setText(i, dName, t("pummyung"));
        g.setText(i, dGukuk, t("gukuk"));
        g.setText(i, dDanwi, t("danwi"));
        // Pairs each source column, without its prefix, with its grid column. For an estimate
        // "salegum" is read from ed_salegum into dGum.
        for (auto [c, col] : {std::pair{"su", dSu},
                              {"dan", dDan},
                              {"salegum", dGum},
                              {"salevat", dVat},
                              {"salesum", dSum}})
            g.setNumber(i, col, r.number(p + QLatin1String(c)));
        g.setText(i, dBigo, t("message"));
        g.setNumber(i, dPrno, double(r.integer(p + QStringLiteral("pr_no"))));
        g.setText(i, dPrvat, t("vat").trimmed());
        // The line's own stored number. tickedLines passes it on as EDNO, which ties a line handed
        // to a deal to the row it came from.
        g.setNumber(i, dNo, double(r.integer(p + QStringLiteral("no"))));
        g.setText(i, dState, state);
    }
    g.endUpdate();
}

// Ticks every line not yet taken into a deal (a taken line would be taken twice), or none.
void EstimateList::selectAll(bool ticked) {
    // Overwrites every tick in the grid, including those set by hand. With three lines in states
    // N, Y and N, ticking all gives 1, 0 and 1.
    ui::GridData& g = Grid2->data();
    g.beginUpdate();
    for (int i = 0; i < g.recordCount(); ++i)
        g.setNumber(i, dChoice, ticked && g.text(i, dState) != u"Y" ? 1 : 0);
    g.endUpdate();
}

// Builds the transfer lines from the cells of the lower grid, in grid order, without reading the
// database again. The result therefore reflects the document as it was when chosen, and it is
// empty when nothing is ticked or no document is chosen.
QList<deal::DealSourceLine> EstimateList::tickedLines() {
    QList<deal::DealSourceLine> out;
    const ui::GridData& g = Grid2->data();
    for (int i = 0; i < g.recordCount(); ++i) {
        if (g.number(i, dChoice) == 0) continue;
        deal::DealSourceLine l;
        l.EDNO = int(g.number(i, dNo));
        l.pr_no = int(g.number(i, dPrno));
        l.pr_code = g.text(i, dCode);
        l.pummyung = g.text(i, dName);
        l.gukuk = g.text(i, dGukuk);
        l.danwi = g.text(i, dDanwi);
        l.su = g.number(i, dSu);
        l.dan = g.number(i, dDan);
        l.gum = g.number(i, dGum);
        l.vat = g.number(i, dVat);
        l.sum = g.number(i, dSum);
        l.vatKind = g.text(i, dPrvat);
        out << l;
    }
    return out;
}

// Runs the entry form modally for a new document or the chosen one, then reads the list again
// whether or not anything was stored. That reload also clears the choice, so a further edit needs
// a new click.
void EstimateList::openForm(bool edit) {
    programState().click = edit ? QStringLiteral("grid") : QStringLiteral("button");
    estimates::EstimateEditRequest r;
    r.edit = edit;
    // A new document is requested with number 0 even while a row is chosen, so the choice does not
    // leak into the form.
    r.SelectNO = edit ? SelectNO : 0;
    bool stored = false;
    if (kind_ == DocKind::Estimate) {
        TEstimate_f f(r, this);
        ui::runModal(&f);
        // Taken before the form goes out of scope, since the form is a local object of this block.
        stored = f.stored();
    } else {
        TOrder_f f(r, this);
        ui::runModal(&f);
        stored = f.stored();
    }
    // A list that cannot be read again after a stored document says that it is stored.
    std::optional<listread::AfterSave> saved;
    if (stored)
        saved.emplace(text::withParticle(word(), text::Particle::Object) +
                      QStringLiteral(" 저장했습니다."));
    db_refresh();
}

void EstimateList::ac_newExecute() {
    // The right is checked before the form is built, so a refused user never sees it open.
    if (!workrights::mayInsert()) return;
    openForm(false);
}

void EstimateList::ac_edtExecute() {
    if (!workrights::mayEdit()) return;
    // Without a choice SelectNO is 0, which names no stored document, so the user is asked to
    // click a row first.
    if (cl != u"yes") {
        ui::information(word() + QStringLiteral(" LIST에서 수정할 ") +
                        text::withParticle(word(), text::Particle::Object) +
                        QStringLiteral(" 먼저 클릭하시고 수정 작업을 진행하시오."));
        return;
    }
    openForm(true);
}

// Deletes the chosen document after three gates: the right, a choice and a confirmation. On
// success the row is taken out of the grid without reading the list again, so the other rows stay
// as they were listed.
void EstimateList::ac_delExecute() {
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return;
    if (cl != u"yes") {
        ui::information(word() + QStringLiteral(" LIST에서 삭제할 ") +
                        text::withParticle(word(), text::Particle::Object) +
                        QStringLiteral(" 먼저 클릭하시고 삭제 작업을 진행하시오."));
        return;
    }
    if (!ui::confirm(QStringLiteral("정말로 삭제하시겠습까?"))) return;
    try {
        // The stamp from chooseRow goes along with the number, so the store can refuse when the
        // document is no longer the one shown. That refusal arrives as StaleDelete and reloads the
        // list; other failures keep the list and the choice, so the user can try again.
        estimates::EstimateStore(dbmdl_f, kind_).remove(SelectNO, shownStamp_);
    } catch (const data::StaleDelete& e) {
        // Shown again as stored: the document another user changed, or the list without it.
        ui::error(text::withParticle(word(), text::Particle::Object) +
                  QStringLiteral(" 삭제하지 못했습니다.\n") + e.message());
        db_refresh();
        return;
    } catch (const std::exception& e) {
        ui::error(text::withParticle(word(), text::Particle::Object) +
                      QStringLiteral(" 삭제하지 못했습니다."),
                  db::details(e));
        return;
    }
    ui::GridData& g = Grid1->data();
    if (SelLine >= 0 && SelLine < g.recordCount()) {
        g.beginUpdate();
        g.removeRecord(SelLine);
        g.endUpdate();
    }
    // SelLine is an index, and the removal shifts the rows behind it: after record 2 goes, the
    // former record 3 is record 2. Clearing the choice keeps a second delete from reaching that
    // neighbour.
    clearChoice();
}

void EstimateList::ac_maeExecute() {
    // A customer number of 0 means the document names no registered customer. clearChoice also
    // sets it to 0, so this check stops the transfer when no row is chosen as well.
    if (cu_no == 0) {
        ui::information(
            QStringLiteral("등록되어 있지 않은 거래처 입니다.\n") +
            (kind_ == DocKind::Estimate
                 ? QStringLiteral("등록된 거래처로 수정한 뒤 매출 입력 작업을 진행하십시오.")
                 : QStringLiteral("등록된 거래처로 수정한 뒤 매입 입력 작업을 진행하십시오.")));
        return;
    }
    // Set before the deal form runs, with the same tag the constructor registered as opener and
    // source.
    programState().op_frm = tag();
    deal::DealRequest r;
    // The click word tells the two kinds of transfer apart: mae_new for an estimate, bal_new for
    // an order.
    r.click = kind_ == DocKind::Estimate ? QStringLiteral("mae_new") : QStringLiteral("bal_new");
    r.cu_no = cu_no;
    r.SelectNO = SelectNO;
    if (!deal::runDealForm(r, this))
        ui::information(QStringLiteral("거래 입력 창을 열 수 없습니다."));
}

void EstimateList::ac_excelExecute() {
    // mayReport is asked to tell the user itself, so a refusal needs no message here.
    if (!reportright::mayReport(reportright::Tell::Information)) return;
    gridexport::GridExcelExport(Grid1->data(), kind_ == DocKind::Estimate
                                                   ? QStringLiteral("견적수주서")
                                                   : QStringLiteral("발주서"));
}

void EstimateList::ac_printExecute() {
    // Prints the upper grid only; the lines of the chosen document are not part of it. The period
    // under the title is taken from the date boxes at the moment of printing.
    printpreview::GridPrint(
        Grid1->data(), landscapePrintStyle(),
        kind_ == DocKind::Estimate ? QStringLiteral("견적/수주서") : QStringLiteral("발주서"),
        settingsrow::text(dbmdl_f, QStringLiteral("my_name")),
        {QStringLiteral("조회 기간 : ") +
         period->startdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ~ ") +
         period->enddate->date().toString(QStringLiteral("yyyy-MM-dd"))},
        this);
}

TEstimateManagement_f::TEstimateManagement_f(QWidget* parent)
    : EstimateList(DocKind::Estimate, parent) {
    setObjectName(QStringLiteral("EstimateManagement_f"));
    // Set after the base constructor has finished, which includes the first db_refresh, so code
    // running in that phase cannot reach the list through this pointer.
    EstimateManagement_f = this;
}

TEstimateManagement_f::~TEstimateManagement_f() {
    // Only the instance the pointer names may clear it. If a second list has been created
    // meanwhile, the pointer belongs to that one and must survive the end of the first.
    if (EstimateManagement_f == this) EstimateManagement_f = nullptr;
}

TOrderManagement_f::TOrderManagement_f(QWidget* parent) : EstimateList(DocKind::Order, parent) {
    setObjectName(QStringLiteral("OrderManagement_f"));
    OrderManagement_f = this;
}

TOrderManagement_f::~TOrderManagement_f() {
    // The same ownership test as for the estimate list. The base destructor runs after this and
    // removes the registrations.
    if (OrderManagement_f == this) OrderManagement_f = nullptr;
}
