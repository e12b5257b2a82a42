/*
 * Builds the window for address labels and carries its rows from the edit fields or the extraction
 * dialog to the print preview. The checkable list is the centre: rows enter it through appendRow,
 * the current row fills the edit fields, and the checked rows become labels. The margin boxes
 * limit the start position, and a print has to pass mayPrint before its labels are gathered and
 * shown. While it lives, the window is registered as a target for postal addresses. Closing it
 * writes the margins and the own-label count back to the settings.
 */
#include "masterdata/Dm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "masterdata/DmP.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

// Set by the constructor and cleared by the destructor, so it is null while no window exists.
Tdm_f* dm_f = nullptr;

namespace {

using ui::button;

QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range comes before the value, because a spin box clamps to the range it has at that
    // moment: with the default 0 to 99, a stored margin of 120 would become 99.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// A stored margin or count: its number, else the fallback (a text that is no number).
int storedNumber(const QString& column, int fallback) {
    // An empty text fails the conversion and a negative number is refused, so both give the
    // fallback; a fraction is cut, "12.7" giving 12.
    bool ok = false;
    const double v = settingsrow::text(dbmdl_f, column).trimmed().toDouble(&ok);
    return ok && v >= 0 ? int(v) : fallback;
}

// The order of the list's columns. The header labels, both callers of appendRow and the values in
// ac_edtExecute follow it by position, so a new column has to be added in all of them.
enum Column { Name, Daepyo, Cudamdang, Cpost, Cadd1, Cadd2 };

}  // namespace

Tdm_f::Tdm_f(QWidget* parent) : QWidget(parent) {
    dm_f = this;
    setObjectName(QStringLiteral("dm_f"));
    setWindowTitle(QStringLiteral("우편발송"));
    // The same key goes into programState().ch before the postcode dialog opens, and the
    // destructor unregisters with it; the three must stay equal.
    postal::registerTarget(QStringLiteral("7"), this);
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("우편 발송"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPixelSize(18);
    title->setFont(tf);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    ac_ext = button(this, "ac_ext", QStringLiteral("닫기"));
    top->addWidget(ac_ext);
    root->addLayout(top);

    auto* groups = new QHBoxLayout;
    auto* gAddr = new QGroupBox(QStringLiteral("주소 불러오기/추가/수정"), this);
    auto* ga = new QGridLayout(gAddr);
    edt_name = masterentry::lineEdit(gAddr, "edt_name", 40);
    edt_daepyo = masterentry::lineEdit(gAddr, "edt_daepyo", 20);
    edt_cudamdang = masterentry::lineEdit(gAddr, "edt_cudamdang", 20);
    edt_cpost = masterentry::lineEdit(gAddr, "edt_cpost", 7);
    edt_cadd1 = masterentry::lineEdit(gAddr, "edt_cadd1", 70);
    edt_cadd2 = masterentry::lineEdit(gAddr, "edt_cadd2", 70);
    btn_cpostfind = button(gAddr, "btn_cpostfind", QStringLiteral("찾기"));
    btn_find = button(gAddr, "btn_find", QStringLiteral("불러오기"));
    ac_edt = button(gAddr, "ac_edt", QStringLiteral("수정"));
    ac_ins = button(gAddr, "ac_ins", QStringLiteral("추가"));
    int r = 0;
    // Adds one line to the address grid and moves r on, so the order of the calls is the order on
    // screen; the optional extra widget goes into the third column.
    auto row = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        ga->addWidget(new QLabel(caption, gAddr), r, 0);
        ga->addWidget(w, r, 1);
        if (extra) ga->addWidget(extra, r, 2);
        ++r;
    };
    row(QStringLiteral("거래처명"), edt_name, btn_find);
    row(QStringLiteral("대표자명"), edt_daepyo, ac_edt);
    row(QStringLiteral("거래처담당자"), edt_cudamdang, ac_ins);
    row(QStringLiteral("주소"), edt_cpost, btn_cpostfind);
    row(QString(), edt_cadd1);
    row(QString(), edt_cadd2);
    groups->addWidget(gAddr, 3);

    auto* gPrint = new QGroupBox(QStringLiteral("출력 조건/출력"), this);
    auto* gp = new QGridLayout(gPrint);
    // The upper limit of 16 is provisional: marginsChanged, called at the end of the constructor,
    // replaces it with the number of labels that fit.
    spe_start = spin(gPrint, "spe_start", 1, 16, 1);
    spe_top = spin(gPrint, "spe_top", 0, 297,
                   storedNumber(QStringLiteral("dm_top"), int(labelsheet::kDesignTop)));
    spe_left = spin(gPrint, "spe_left", 0, 210,
                    storedNumber(QStringLiteral("dm_left"), int(labelsheet::kDesignLeft)));
    spe_my = spin(gPrint, "spe_my", 0, 9999, storedNumber(QStringLiteral("dm_my"), 0));
    cmb_name = new QComboBox(gPrint);
    cmb_name->setObjectName(QStringLiteral("cmb_name"));
    // Editable, so the addressee may also be a typed text; listLabels passes on whatever the box
    // shows.
    cmb_name->setEditable(true);
    cmb_name->addItems(labelsheet::addresseeModes());
    cmb_name->setCurrentIndex(0);
    edt_name2 = masterentry::lineEdit(gPrint, "edt_name2", 20);
    edt_name2->setText(QStringLiteral("귀하"));
    btn_myprt = button(gPrint, "btn_myprt", QStringLiteral("자사우편출력"));
    ac_print = button(gPrint, "ac_print", QStringLiteral("우편출력"));
    gp->addWidget(new QLabel(QStringLiteral("시작위치"), gPrint), 0, 0);
    gp->addWidget(spe_start, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("상단여백"), gPrint), 1, 0);
    gp->addWidget(spe_top, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("좌측여백"), gPrint), 2, 0);
    gp->addWidget(spe_left, 2, 1);
    gp->addWidget(new QLabel(QStringLiteral("수신"), gPrint), 0, 2);
    gp->addWidget(cmb_name, 0, 3);
    gp->addWidget(new QLabel(QStringLiteral("존칭"), gPrint), 1, 2);
    gp->addWidget(edt_name2, 1, 3);
    auto* own = new QHBoxLayout;
    own->addWidget(spe_my);
    own->addWidget(new QLabel(QStringLiteral("매"), gPrint));
    own->addWidget(btn_myprt);
    gp->addLayout(own, 2, 2, 1, 2);
    gp->addWidget(ac_print, 3, 0, 1, 4);
    groups->addWidget(gPrint, 2);

    auto* side = new QVBoxLayout;
    btn_allnone = button(this, "btn_allnone", QStringLiteral("모두해제"));
    btn_allcheck = button(this, "btn_allcheck", QStringLiteral("모두선택"));
    side->addWidget(btn_allnone);
    side->addWidget(btn_allcheck);
    side->addStretch();
    groups->addLayout(side);
    root->addLayout(groups);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setHeaderLabels({QStringLiteral("거래처"), QStringLiteral("대표자"),
                                QStringLiteral("거래처담당자"), QStringLiteral("우편번호"),
                                QStringLiteral("주소1"), QStringLiteral("주소2")});
    const int widths[] = {150, 100, 100, 90, 250, 250};
    for (int c = 0; c < 6; ++c) ListView1->setColumnWidth(c, widths[c]);
    ListView1->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                       "border-bottom: 1px solid #d0d0d0; }"));
    root->addWidget(ListView1, 1);

    connect(btn_find, &QPushButton::clicked, this, &Tdm_f::ac_viewExecute);
    connect(ac_ins, &QPushButton::clicked, this, &Tdm_f::ac_insExecute);
    connect(ac_edt, &QPushButton::clicked, this, &Tdm_f::ac_edtExecute);
    connect(ac_print, &QPushButton::clicked, this, &Tdm_f::ac_printExecute);
    connect(btn_myprt, &QPushButton::clicked, this, &Tdm_f::btn_myprtClick);
    connect(btn_allnone, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(btn_allcheck, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(btn_cpostfind, &QPushButton::clicked, this, [this] {
        programState().ch = QStringLiteral("7");
        auto dialog = std::make_unique<Tpost_f>(this);
        ui::runModal(dialog.get());
    });
    // Inside an MDI area the frame has to close, not just its content. The sub-window closes this
    // widget with it, so closeEvent runs and the settings are saved either way.
    auto close = [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            QWidget::close();
    };
    connect(ac_ext, &QPushButton::clicked, this, close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, close);
    // Moving to another row overwrites the edit fields, including texts not yet written back with
    // ac_edt. Without a current row they keep what they hold.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        edt_name->setText(item->text(Name));
        edt_daepyo->setText(item->text(Daepyo));
        edt_cudamdang->setText(item->text(Cudamdang));
        edt_cpost->setText(item->text(Cpost));
        edt_cadd1->setText(item->text(Cadd1));
        edt_cadd2->setText(item->text(Cadd2));
    });
    // Connected only after both boxes have their stored values, so the slot does not run during
    // construction; the direct call below sets the first limit.
    connect(spe_top, &QSpinBox::valueChanged, this, &Tdm_f::marginsChanged);
    connect(spe_left, &QSpinBox::valueChanged, this, &Tdm_f::marginsChanged);
    marginsChanged();
}

Tdm_f::~Tdm_f() {
    postal::unregisterTarget(QStringLiteral("7"), this);
    // A window created later may already have taken the pointer, and then it must stay.
    if (dm_f == this) dm_f = nullptr;
}

labelsheet::Margins Tdm_f::margins() const {
    return {double(spe_top->value()), double(spe_left->value())};
}

// The start position stays on the first sheet for the margins.
void Tdm_f::marginsChanged() {
    // Lowering the maximum also pulls the value down: with room for 10 labels a start of 14
    // becomes 10, and smaller margins later do not bring the 14 back. Margins that leave no sheet
    // give 1.
    const auto sheet = labelsheet::sheet(margins());
    spe_start->setMaximum(sheet ? sheet->perPage() : 1);
}

void Tdm_f::appendRow(const QStringList& values, bool checked) {
    // Constructing the item with the list as parent appends it at the end and makes the list its
    // owner.
    auto* item = new QTreeWidgetItem(ListView1, values);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void Tdm_f::ac_viewExecute() {
    programState().ch = QStringLiteral("dm");
    Tsms_condition_f dialog(this);
    // The target has to be set before the dialog runs, since the found rows come back through
    // addFound.
    dialog.target = this;
    ui::runModal(&dialog);
}

// Adds to the rows already listed, so extracting twice lists both results. The button's caption
// counts the last batch only: 30 rows and then 12 show 12.
void Tdm_f::addFound(const std::vector<mailextraction::Found>& rows) {
    for (const mailextraction::Found& f : rows)
        appendRow({f.cu_nick, f.cu_daepyo, f.cu_cudamdang, f.cu_cpost, f.cu_cadd1, f.cu_cadd2},
                  true);
    btn_find->setText(QStringLiteral("%1 개처 불러옴").arg(rows.size()));
}

void Tdm_f::ac_insExecute() {
    appendRow({edt_name->text(), edt_daepyo->text(), edt_cudamdang->text(), edt_cpost->text(),
               edt_cadd1->text(), edt_cadd2->text()},
              true);
}

void Tdm_f::ac_edtExecute() {
    QTreeWidgetItem* item = ListView1->currentItem();
    // A row can stay current after it was deselected, for instance with Ctrl and a click; such a
    // row is not changed.
    if (!item || !item->isSelected()) return;
    const QStringList values{edt_name->text(),  edt_daepyo->text(), edt_cudamdang->text(),
                             edt_cpost->text(), edt_cadd1->text(),  edt_cadd2->text()};
    // Only the texts change; the row keeps its check mark and its place.
    for (int c = 0; c < 6; ++c) item->setText(c, values[c]);
}

void Tdm_f::setAllChecked(bool on) {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void Tdm_f::setPostalAddress(const QString& postcode, const QString& address1) {
    edt_cpost->setText(postcode);
    edt_cadd1->setText(address1);
    // The lookup supplies the postcode and the first address line, so typing continues in the
    // second.
    edt_cadd2->setFocus();
}

std::vector<labelsheet::Label> Tdm_f::listLabels() {
    printBuffer.clear();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // Unchecked rows are left out before positions are given, so they leave no gap on the
        // sheet.
        if (item->checkState(0) != Qt::Checked) continue;
        printBuffer.push_back({item->text(Name), item->text(Daepyo), item->text(Cudamdang),
                               item->text(Cpost), item->text(Cadd1), item->text(Cadd2)});
    }
    return labelsheet::recipientLabels(spe_start->value(), printBuffer, cmb_name->currentText(),
                                       edt_name2->text());
}

std::vector<labelsheet::Label> Tdm_f::ownLabels() const {
    // Reopened first, so that an own address changed while this window was open is the one
    // printed.
    settingsrow::reopen(dbmdl_f);
    const labelsheet::OwnAddress own{settingsrow::text(dbmdl_f, QStringLiteral("my_post")),
                                     settingsrow::text(dbmdl_f, QStringLiteral("my_add1")),
                                     settingsrow::text(dbmdl_f, QStringLiteral("my_add2")),
                                     settingsrow::text(dbmdl_f, QStringLiteral("my_name"))};
    return labelsheet::ownLabels(spe_start->value(), spe_my->value(), own);
}

// Tests the report right first and the margins second. m is filled only once the right is given,
// and callers may use it only after a true result.
bool Tdm_f::mayPrint(labelsheet::Margins& m) const {
    if (!reportright::mayReport(reportright::Tell::Information)) return false;
    m = margins();
    if (!labelsheet::sheet(m)) {
        ui::information(labelsheet::noRoomMessage(m));
        return false;
    }
    return true;
}

// Expects margins that passed mayPrint. The tag tells the two prints apart in the program state:
// "ch" for the list, "my" for the own address. The form is local and lasts until preview returns.
void Tdm_f::showLabels(const std::vector<labelsheet::Label>& labels, const QString& tag) {
    programState().frm = tag;
    const Tdm_p_f form(margins(), labels);
    lastDocument = form.document();
    form.preview(this);
}

void Tdm_f::ac_printExecute() {
    labelsheet::Margins m;
    // Comes before listLabels, so a refused print leaves printBuffer as the last one filled it.
    if (!mayPrint(m)) return;
    showLabels(listLabels(), QStringLiteral("ch"));
}

void Tdm_f::btn_myprtClick() {
    labelsheet::Margins m;
    if (!mayPrint(m)) return;
    showLabels(ownLabels(), QStringLiteral("my"));
}

void Tdm_f::saveSettings() {
    if (saved_) return;
    // Set before the work, so a second close event neither writes again nor repeats the message,
    // even when the first attempt failed.
    saved_ = true;
    const labelsheet::Margins m = margins();
    if (!labelsheet::sheet(m)) {
        // Margins without room for a label would spoil the next opening: they are not kept.
        ui::information(labelsheet::noRoomMessage(m) +
                        QStringLiteral("\n이 여백은 저장하지 않았습니다."));
        // The own-label count is not kept either, because all three values go in one update.
        return;
    }
    // This runs inside closeEvent, and an exception must not leave a Qt event handler.
    try {
        settingsrow::update(dbmdl_f,
                            {{QStringLiteral("dm_my"), QString::number(spe_my->value())},
                             {QStringLiteral("dm_top"), QString::number(spe_top->value())},
                             {QStringLiteral("dm_left"), QString::number(spe_left->value())}});
    } catch (...) {
        // Rolled back; the window closes all the same.
    }
}

void Tdm_f::closeEvent(QCloseEvent* e) {
    saveSettings();
    QWidget::closeEvent(e);
}
