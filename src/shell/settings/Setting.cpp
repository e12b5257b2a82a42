/*
 * Builds the settings dialog and carries its values between the controls and the program's
 * settings row. The constructor makes eight tab pages whose controls are found again by object
 * name; the first show fills them through setValues() and keeps a copy in stored_. Closing
 * compares values() with that copy, and saving checks the input, writes it, re-reads the row and
 * renews the copy. Stamp pictures take another path: choosing or clearing one writes it at once,
 * without waiting for the save button. The pages must exist before their build methods run, and
 * the controls before event filters are installed or values are read.
 */
#include "shell/settings/Setting.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/MakerPages.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteScope.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TSetting_f* Setting_f = nullptr;

namespace {

// Captions pass through here because they hold Korean text in UTF-8. Object names go through
// QLatin1String instead, so they have to stay plain Latin characters.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// A save that went through, told apart from the re-reading of the settings row after it.
QString rereadFailed(const QString& saved, const QString& why) {
    // Joins three parts: what was saved, the advice that the content appears after a restart, and
    // the reason. The saved part comes in as an unfinished clause ending in "but", so a new caller
    // must pass one that reads on into this sentence.
    return saved +
           QStringLiteral(
               " 저장한 설정을 다시 읽지 못했습니다. 저장한 내용은 프로그램을 다시 시작하면 "
               "보입니다.\n\n") +
           why;
}

QGroupBox* group(QWidget* parent, const QString& title) {
    auto* g = new QGroupBox(title, parent);
    return g;
}

// The margin and size boxes: whole numbers, and empty allowed (an empty stamp size is what the
// save checks for).
QLineEdit* spinEdit(QWidget* parent, const char* name, int lowest) {
    QLineEdit* e = ui::lineEdit(parent, name);
    // The validator limits what can be typed: margins pass -999 as the lowest value, stamp sizes
    // pass 0, so a minus sign is refused there. It does not check text put in by setText(). The
    // edit box owns the validator and deletes it with itself.
    e->setValidator(new QIntValidator(lowest, 999, e));
    e->setMaximumWidth(70);
    return e;
}

// The order of the items matters more than their wording, because values() reads the chosen index
// and setValues() sets it. Inserting an item in the middle shifts the meaning of the indexes after
// it. The object name is the key by which both methods find the box.
QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const char* i : items) c->addItem(u8(i));
    return c;
}

// The object name must match the control name in settingsmap::entries(). When it does not,
// values() and setValues() pass over the box without a message, and the setting is neither shown
// nor collected.
QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* c = new QCheckBox(u8(caption), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// A group of the page holding one choice at its left.
void choiceGroup(QWidget* page, QVBoxLayout* v, const QString& title, const char* name,
                 std::initializer_list<const char*> items) {
    QGroupBox* g = group(page, title);
    auto* row = new QHBoxLayout(g);
    row->addWidget(combo(g, name, items));
    row->addStretch();
    v->addWidget(g);
}

// A push button in a QDialog is auto-default unless told otherwise, and Enter in an edit box could
// then press it. Switching that off keeps Enter from starting a search or opening a file dialog by
// accident.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(u8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* hint(QWidget* parent, const QString& text) {
    QString t = text;
    // The texts carry carriage return and line feed pairs; the label gets single line feeds, so
    // that no stray carriage return is left in the shown text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* l = new QLabel(t, parent);
    l->setStyleSheet(QStringLiteral("color: #1f4e9c"));
    return l;
}

// The boxes where Enter moves on to the next control rather than pressing a button.
const char* const kEnterMovesOn[] = {"edt_name",
                                     "edt_saup",
                                     "edt_subcode",
                                     "edt_uptae",
                                     "edt_jongmok",
                                     "edt_daepyo",
                                     "edt_add1",
                                     "edt_add2",
                                     "edt_tel",
                                     "edt_fax",
                                     "edt_damdang",
                                     "edt_email",
                                     "edt_a",
                                     "edt_b",
                                     "edt_c",
                                     "edt_d",
                                     "edt_e",
                                     "edt_f",
                                     "edt_msg1",
                                     "edt_msg2",
                                     "edt_msg3",
                                     "edt_msg4",
                                     "edt_gerae_message"};

}  // namespace

// Takes the data module as it stands at creation; it may be null, which FormShow() and
// showProvider() check for. The global Setting_f points to the newest window of this class.
TSetting_f::TSetting_f(QWidget* parent) : QDialog(parent), dm_(dbmdl_f) {
    setObjectName(QStringLiteral("Setting_f"));
    Setting_f = this;
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QHBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1, 1);

    // Takes the page pointer by reference, so that the member is set before the build methods put
    // a layout on it. The order of the calls below fixes the tab indexes that tabForCaller()
    // returns and that ac_helpExecute() looks up; moving a tab means changing both.
    auto tab = [this](QWidget*& page, const char* name, const char* caption) {
        page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(name));
        PageControl1->addTab(page, u8(caption));
    };
    tab(TabSheet_my, "TabSheet_my", "사업장");
    tab(TabSheet_ki1, "TabSheet_ki1", "종합1");
    tab(TabSheet_ki2, "TabSheet_ki2", "종합2");
    tab(TabSheet_myung, "TabSheet_myung", "거래명세서");
    tab(TabSheet_edi, "TabSheet_edi", "전자세금계산서");
    tab(TabSheet_tax, "TabSheet_tax", "세금계산서");
    tab(TabSheet_est, "TabSheet_est", "견적/청구서");
    tab(TabSheet_stamp, "TabSheet_stamp", "도장");
    buildMy();
    buildKi1();
    buildKi2();
    buildMyung();
    buildEdi();
    buildTax();
    buildEst();
    buildStamps();

    // Side buttons.
    auto* side = new QVBoxLayout;
    // Makes the action and a tool button that triggers it. The action is assigned through the
    // reference, so the connections to ac_sav, ac_help and ac_ext have to come after these calls.
    auto action = [this, side](QAction*& a, const char* name, const char* caption) {
        a = new QAction(u8(caption), this);
        a->setObjectName(QLatin1String(name));
        auto* b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setMinimumSize(72, 32);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        side->addWidget(b);
    };
    action(ac_sav, "ac_sav", "저장");
    action(ac_help, "ac_help", "도움말");
    action(ac_ext, "ac_ext", "닫기");
    side->addStretch();
    outer->addLayout(side);
    connect(ac_sav, &QAction::triggered, this, &TSetting_f::ac_savExecute);
    connect(ac_help, &QAction::triggered, this, &TSetting_f::ac_helpExecute);
    // Closing goes through reject(), which this class overrides, so the close button asks about
    // unsaved input just as Escape does.
    connect(ac_ext, &QAction::triggered, this, &QDialog::reject);

    // Runs after the build methods, because findChild() can only find edit boxes that already
    // exist. A name without a matching box is skipped, so a renamed box quietly loses its Enter
    // behaviour.
    for (const char* name : kEnterMovesOn)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(name))) e->installEventFilter(this);
    // The postcode box is filtered too but is kept out of the list: there Enter opens the postcode
    // search instead of moving the focus.
    edt_post->installEventFilter(this);

    // Registers this window as a receiver of postal addresses under the key "3". btn_findClick()
    // sets the same key in the program state before it opens the search, so the two must stay
    // equal.
    postal::registerTarget(QStringLiteral("3"), this);
}

// Clears the global pointer only when it still refers to this window: if a second one was created
// meanwhile, its pointer must survive. The postal registration is withdrawn so that no address is
// sent to a destroyed window.
TSetting_f::~TSetting_f() {
    if (Setting_f == this) Setting_f = nullptr;
    postal::unregisterTarget(QStringLiteral("3"), this);
}

// Turns the caller's name into a tab index in the order the constructor adds the tabs: "edi" gives
// 4, the electronic invoice page, and "taxsetting" gives 5. An empty or unknown name falls to 1,
// the first general page.
int TSetting_f::tabForCaller(const QString& opFrm3) {
    if (opFrm3 == QLatin1String("my")) return 0;
    if (opFrm3 == QLatin1String("edi")) return 4;
    if (opFrm3 == QLatin1String("myungsetting")) return 3;
    if (opFrm3 == QLatin1String("taxsetting")) return 5;
    return 1;
}

void TSetting_f::buildMy() {
    auto* v = new QVBoxLayout(TabSheet_my);
    QGroupBox* g1 = group(TabSheet_my, QStringLiteral("1. 사업장정보"));
    auto* f1 = new QGridLayout(g1);
    // Puts the label in column c and the control in column c + 1. With c = 2 the label stands in
    // column 2 and its box in column 3; the business name passes a span of 3 and so fills columns
    // 1 to 3. The label gets its parent from the layout.
    auto row = [](QGridLayout* grid, int r, int c, const char* caption, QWidget* w, int span = 1) {
        grid->addWidget(new QLabel(u8(caption)), r, c);
        grid->addWidget(w, r, c + 1, 1, span);
    };
    row(f1, 0, 0, "상호", ui::lineEdit(g1, "edt_name"), 3);
    row(f1, 1, 0, "사업자번호", ui::lineEdit(g1, "edt_saup"));
    row(f1, 1, 2, "종사업장번호", ui::lineEdit(g1, "edt_subcode"));
    row(f1, 2, 0, "업태", ui::lineEdit(g1, "edt_uptae"));
    row(f1, 2, 2, "종목", ui::lineEdit(g1, "edt_jongmok"));
    row(f1, 3, 0, "대표자", ui::lineEdit(g1, "edt_daepyo"));
    // The postcode and the two address boxes are kept in members because setPostalAddress() fills
    // or focuses them directly; the other boxes of this page are reached by object name.
    edt_post = ui::lineEdit(g1, "edt_post");
    edt_post->setMaximumWidth(90);
    QPushButton* find = pushButton(g1, "btn_find", "우편번호 찾기");
    connect(find, &QPushButton::clicked, this, &TSetting_f::btn_findClick);
    auto* postRow = new QHBoxLayout;
    postRow->addWidget(edt_post);
    postRow->addWidget(find);
    postRow->addStretch();
    f1->addWidget(new QLabel(QStringLiteral("사업장주소")), 4, 0);
    f1->addLayout(postRow, 4, 1, 1, 3);
    edt_add1 = ui::lineEdit(g1, "edt_add1");
    edt_add2 = ui::lineEdit(g1, "edt_add2");
    f1->addWidget(edt_add1, 5, 1, 1, 3);
    f1->addWidget(edt_add2, 6, 1, 1, 3);
    v->addWidget(g1);
    v->addWidget(hint(
        TabSheet_my, u8("거래명세서, 세금계산서, 전자세금계산서, 견적서 발행\r\n에 사용되므로 모든 "
                        "항목을 빠짐없이 사업자 등록증과 \r\n동일하게 작성하십시오.")));

    QGroupBox* g2 = group(TabSheet_my, QStringLiteral("2. 연락처"));
    auto* f2 = new QGridLayout(g2);
    row(f2, 0, 0, "전화번호", ui::lineEdit(g2, "edt_tel"));
    row(f2, 0, 2, "FAX", ui::lineEdit(g2, "edt_fax"));
    row(f2, 1, 0, "공급자담당자", ui::lineEdit(g2, "edt_damdang"));
    row(f2, 1, 2, "E-mail", ui::lineEdit(g2, "edt_email"));
    v->addWidget(g2);
    v->addWidget(hint(TabSheet_my,
                      u8("전자세금계산서, 견적서 발행에 사용되므로 \r\n가급적 모든 항목을 빠짐없이 "
                         "작성하시고, \r\n아래 [전자세금계산서 환경설정]을 클릭하여\r\n"
                         "전자세금계산서 부분도 설정하십시오.")));
    QPushButton* edi = pushButton(TabSheet_my, "btn_edi", "전자세금계산서 환경설정");
    // Only changes the tab. Nothing is saved here, and what was typed stays in the controls, since
    // one save covers the values of every page.
    connect(edi, &QPushButton::clicked, this,
            [this] { PageControl1->setCurrentWidget(TabSheet_edi); });
    v->addWidget(edi, 0, Qt::AlignLeft);
    v->addStretch();
}

void TSetting_f::buildKi1() {
    auto* grid = new QGridLayout(TabSheet_ki1);
    int r = 0;
    // Places the groups two to a row by the counter r: r = 5 goes to row 2, column 1. The combo
    // boxes are created with the dialog as parent and moved into their group here. A null second
    // control leaves its line out, and its caption is then unused.
    auto pair = [&](const char* title, const char* cap1, QWidget* w1, const char* cap2,
                    QWidget* w2) {
        QGroupBox* g = group(TabSheet_ki1, u8(title));
        auto* f = new QFormLayout(g);
        w1->setParent(g);
        f->addRow(u8(cap1), w1);
        if (w2) {
            w2->setParent(g);
            f->addRow(u8(cap2), w2);
        }
        grid->addWidget(g, r / 2, r % 2);
        ++r;
    };
    // The index equals the number of decimals, from 0 for none to 3, so this order must not
    // change. The named lists stay alive until the method ends, which lets two boxes share one
    // list.
    const auto decimals = {"소숫점 없음", "1 자리", "2 자리", "3 자리"};
    const auto price = {"등록단가", "이전단가", "검색단가"};
    const auto language = {"한국어", "영어"};
    pair("1. 소숫점 자리수", "수량", combo(this, "cmb_sosu_su", decimals), "단가",
         combo(this, "cmb_sosu_dan", decimals));
    pair("2. 단가 적용", "매출단가", combo(this, "cmb_maechuldan", price), "매입단가",
         combo(this, "cmb_maeipdan", price));
    pair("3. 검색 언어", "거래처", combo(this, "cmb_cu_language", language), "품목",
         combo(this, "cmb_pr_language", language));
    pair("4. 검색", "거래처", combo(this, "cmb_cu_where", {"코드 ", "거래처명"}), "품목",
         combo(this, "cmb_pr_where", {"코드 ", "제품명"}));
    pair("5. 정렬", "", combo(this, "cmb_orderby", {"코드 순서", "이름 순서 (권장하지 않음)"}), "",
         nullptr);
    pair("6. 매출 입력시 적정 잔액/재고 알림", "잔액",
         combo(this, "cmb_customer_alarm", {"알리지 않음", "적정잔액 초과시"}), "재고",
         combo(this, "cmb_product_alarm", {"알리지 않음", "적정재고 부족시"}));
    pair("7. 과세 적용 기준", "", combo(this, "cmb_vat", {"품목 기준", "거래처 기준"}), "",
         nullptr);

    QGroupBox* g = group(TabSheet_ki1, QStringLiteral("8. 백업 위치"));
    auto* v = new QVBoxLayout(g);
    auto* h = new QHBoxLayout;
    edt_backup = ui::lineEdit(g, "edt_backup");
    QPushButton* dots = pushButton(g, "btn_backup", "...");
    dots->setMaximumWidth(32);
    connect(dots, &QPushButton::clicked, this, &TSetting_f::btn_backupClick);
    h->addWidget(edt_backup, 1);
    h->addWidget(dots);
    v->addLayout(h);
    v->addWidget(hint(g, u8("[주의]  백업 위치를 지정하기 전에\n 먼저 백업할 폴더를 생성해 두어야 "
                            "합니다.")));
    // After seven pairs r is 7, so the backup group takes row 3, column 1. The stretch goes to row
    // 4, below the last group, and keeps the groups at the top when the dialog grows.
    grid->addWidget(g, r / 2, r % 2);
    grid->setRowStretch(r / 2 + 1, 1);
}

void TSetting_f::buildKi2() {
    auto* v = new QVBoxLayout(TabSheet_ki2);
    QGroupBox* g9 = group(TabSheet_ki2, QStringLiteral("9. 출고가 등급 명칭 "));
    auto* f9 = new QGridLayout(g9);
    const char* names[] = {"edt_a", "edt_b", "edt_c", "edt_d", "edt_e", "edt_f"};
    const char* letters = "ABCDEF";
    // Three grades to a row, each taking a label column and a box column: i = 4, grade E, goes to
    // row 1 with its label in column 2 and its box in column 3. The arrays of names and letters
    // must keep the same order.
    for (int i = 0; i < 6; ++i) {
        f9->addWidget(new QLabel(QStringLiteral("출고가_") + QChar(letters[i]), g9), i / 3,
                      (i % 3) * 2);
        f9->addWidget(ui::lineEdit(g9, names[i]), i / 3, (i % 3) * 2 + 1);
    }
    v->addWidget(g9);
    choiceGroup(TabSheet_ki2, v, QStringLiteral("10. 거래장 거래표시량"), "cmb_viewdate",
                {"모두", "올해", "최근6개월", "이번분기", "이번달"});
    QGroupBox* g11 = group(TabSheet_ki2, QStringLiteral("11. 출력물 여백"));
    auto* f11 = new QHBoxLayout(g11);
    f11->addWidget(new QLabel(QStringLiteral("상단"), g11));
    // The digit at the end of the name tells the margin pairs apart: 1 is the statement page, 2
    // the tax invoice page and 3 this general one. Object names have to be unique in the dialog,
    // because findChild() searches all of its pages.
    f11->addWidget(spinEdit(g11, "spedt_top3", -999));
    f11->addWidget(new QLabel(QStringLiteral("좌측"), g11));
    f11->addWidget(spinEdit(g11, "spedt_left3", -999));
    f11->addStretch();
    v->addWidget(g11);
    v->addStretch();
}

namespace {

// A radio group whose buttons exclude one another only among themselves.
void radios(QWidget* parent, QVBoxLayout* into,
            std::initializer_list<std::pair<const char*, const char*>> buttons) {
    // Radio buttons under one parent exclude one another by default. A button group of their own
    // makes the exclusion explicit, and setValues() relies on it: it reaches the group through
    // b->group() when it has to clear the whole choice.
    auto* g = new QButtonGroup(parent);
    for (const auto& [name, caption] : buttons) {
        auto* b = new QRadioButton(u8(caption), parent);
        b->setObjectName(QLatin1String(name));
        g->addButton(b);
        into->addWidget(b);
    }
}

// Returns the layout of a new group box that is already placed on the page, so the caller only
// adds controls. The box owns the layout.
QVBoxLayout* groupColumn(QWidget* page, QVBoxLayout* v, const char* title) {
    QGroupBox* g = group(page, u8(title));
    v->addWidget(g);
    return new QVBoxLayout(g);
}

// The paper choice of statements and tax invoices: the same three buttons under each prefix.
void paperChoice(QWidget* page, QVBoxLayout* v, const char* prefix) {
    // The suffixes do not follow the letters in the captions: _na is the "가" paper, _da the "나"
    // paper and _ga the "다" paper. Go by the caption when mapping a button to a setting. The byte
    // arrays are named variables because radios() gets bare pointers into them, which must stay
    // valid until it returns.
    const QByteArray na = QByteArray(prefix) + "_na", da = QByteArray(prefix) + "_da",
                     ga = QByteArray(prefix) + "_ga";
    radios(page, groupColumn(page, v, "1. 용지 선택"),
           {{na.constData(), "\"가\"용지 [폼지에 공급자와 공급받는자를 출력합니다.]"},
            {da.constData(), "\"나\"용지 [폼지에 공급받는자만 출력합니다.]"},
            {ga.constData(), "\"다\"용지 [순백(A4)용지에 모두 출력합니다.]"}});
}

// Builds one margin group from the object names of its top and left boxes. The note is optional:
// with a null pointer no label is added after the boxes.
void margins(QWidget* page, QVBoxLayout* v, const char* title, const char* top, const char* left,
             const char* note) {
    QGroupBox* g = group(page, u8(title));
    auto* h = new QHBoxLayout(g);
    h->addWidget(new QLabel(QStringLiteral("상단"), g));
    h->addWidget(spinEdit(g, top, -999));
    h->addWidget(new QLabel(QStringLiteral("좌측"), g));
    h->addWidget(spinEdit(g, left, -999));
    if (note) h->addWidget(new QLabel(u8(note), g));
    h->addStretch();
    v->addWidget(g);
}

}  // namespace

void TSetting_f::buildMyung() {
    auto* v = new QVBoxLayout(TabSheet_myung);
    QWidget* p = TabSheet_myung;
    paperChoice(p, v, "rdo_paper");
    QGroupBox* g2 = group(p, QStringLiteral("2. 인쇄 선택"));
    auto* f2 = new QGridLayout(g2);
    const std::pair<const char*, const char*> checks[] = {{"cb_pr_code", "품목코드 인쇄"},
                                                          {"cb_pr_dan", "단가 인쇄"},
                                                          {"cb_pr_gong", "공급가액/세액 인쇄"},
                                                          {"cb_ipgum", "입금액 인쇄"},
                                                          {"cb_misu", "미수금 인쇄"},
                                                          {"cb_hyun", "현잔액 인쇄"},
                                                          {"cb_pr_date", "선택발행 거래일자 인쇄"}};
    int i = 0;
    for (const auto& [name, caption] : checks) {
        // Three checks to a row: the seventh, with i = 6, starts row 2 at column 0.
        f2->addWidget(checkBox(g2, name, caption), i / 3, i % 3);
        ++i;
    }
    v->addWidget(g2);
    QGroupBox* g3 = group(p, QStringLiteral("3. 용지 구분"));
    auto* f3 = new QHBoxLayout(g3);
    f3->addWidget(combo(g3, "cmb_myunggubun", {"15줄 인쇄", "45줄 인쇄"}));
    f3->addWidget(checkBox(g3, "cbx_sum", "공급가액을 합계액으로"));
    f3->addStretch();
    v->addWidget(g3);
    choiceGroup(p, v, QStringLiteral("4. 인쇄 방법"), "cmb_preview", {"미리보기", "바로인쇄"});
    margins(p, v, "5. 전용 용지 여백 조정", "spedt_top1", "spedt_left1",
            "1 변경 => 실제 인쇄는 1㎜");
    QGroupBox* g6 = group(p, QStringLiteral("6. Message"));
    auto* f6 = new QVBoxLayout(g6);
    f6->addWidget(ui::lineEdit(g6, "edt_gerae_message"));
    f6->addWidget(ui::lineEdit(g6, "edt_gerae_message2"));
    v->addWidget(g6);
    v->addStretch();
}

void TSetting_f::buildEdi() {
    auto* v = new QVBoxLayout(TabSheet_edi);
    // Both labels stay empty here; showProvider() writes them when the dialog is first shown and
    // again after a provider's settings dialog closes.
    lab_edi1 = new QLabel(TabSheet_edi);
    lab_edi1->setObjectName(QStringLiteral("lab_edi1"));
    lab_edi1->setStyleSheet(QStringLiteral("font-weight: bold; color: #b00000"));
    lab_edi2 = new QLabel(TabSheet_edi);
    lab_edi2->setObjectName(QStringLiteral("lab_edi2"));
    v->addWidget(lab_edi1);
    v->addWidget(lab_edi2);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Hiworks")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("SmileEDI")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("서비스 회사명")), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("(주) 가비아")), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("노틸러스 효성")), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("발행 비용")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("무제한 무료 발행(최초 가입비 5,000원)")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("월 10,000원 50건, 초과 건당 200원(vat별도) ")), 2,
                    2);
    QWidget* p = TabSheet_edi;
    QPushButton* hiHow = pushButton(p, "btn_hiworks_how", "Hiworks 가입 방법");
    QPushButton* smHow = pushButton(p, "btn_smileedi_how", "SmileEDI 가입 방법");
    QPushButton* hiJoin = pushButton(p, "btn_hiworks_join", "1. Hiworks 회원 가입 및 서비스 신청");
    QPushButton* smJoin = pushButton(p, "btn_smileedi_join", "SmileEDI 회원 가입");
    QPushButton* hiSet = pushButton(p, "btn_hiworks_setting", "2. Hiworks 연동 설정");
    QPushButton* smSet = pushButton(p, "btn_smileedi_setting", "SmileEDI 연동 설정");
    grid->addWidget(hiHow, 3, 1);
    grid->addWidget(smHow, 3, 2);
    grid->addWidget(hiJoin, 4, 1);
    grid->addWidget(smJoin, 4, 2);
    grid->addWidget(hiSet, 5, 1);
    grid->addWidget(smSet, 5, 2);
    v->addLayout(grid);
    v->addStretch();
    connect(hiHow, &QPushButton::clicked, this, [] { os::openUrl(makerpages::hiworksGuide()); });
    connect(smHow, &QPushButton::clicked, this, [] { os::openUrl(makerpages::smileEdiGuide()); });
    connect(smJoin, &QPushButton::clicked, this,
            [] { os::openUrl(QUrl(QStringLiteral("https://www.smileedi.com/"))); });
    connect(hiJoin, &QPushButton::clicked, this, [this] {
        openRegistered(QStringLiteral("Tauto_request_call_f"),
                       QStringLiteral("[Hiworks] 회원 가입 및 서비스 신청"));
    });
    connect(hiSet, &QPushButton::clicked, this, [this] {
        openRegistered(QStringLiteral("Thiworks_setting_f"), QStringLiteral("[Hiworks] 연동 설정"));
        // The dialog above runs modally, so this line is reached after it has closed. The labels
        // are then read again from the settings row, in case the connected provider is another one
        // now.
        showProvider();
    });
    connect(smSet, &QPushButton::clicked, this, [this] {
        openRegistered(QStringLiteral("Tsmileedi_setting_f"),
                       QStringLiteral("[SmileEDI] 사용 설정"));
        showProvider();
    });
}

void TSetting_f::buildTax() {
    auto* v = new QVBoxLayout(TabSheet_tax);
    QWidget* p = TabSheet_tax;
    paperChoice(p, v, "rdo_texpaper");
    QGroupBox* g2 = group(p, QStringLiteral("2. 인쇄 선택"));
    auto* f2 = new QHBoxLayout(g2);
    f2->addWidget(checkBox(g2, "cb_date", "작성일자 인쇄"));
    f2->addWidget(checkBox(g2, "cb_bun", "일련번호 인쇄"));
    f2->addStretch();
    v->addWidget(g2);
    // Passes no note, unlike the statement page, which explains the unit after its boxes.
    margins(p, v, "3. 전용 용지 여백 조정", "spedt_top2", "spedt_left2", nullptr);
    choiceGroup(p, v, QStringLiteral("4. 인쇄 방법"), "cmb_taxpreview", {"미리보기", "바로인쇄"});
    choiceGroup(p, v, QStringLiteral("5. 거래 가져오기"), "cmb_etc",
                {"일괄 \".. 외\"로  ", "List를 그대로 "});
    QGroupBox* g6 = group(p, QStringLiteral("6. 영수/청구"));
    auto* f6 = new QVBoxLayout(g6);
    auto* h6 = new QHBoxLayout;
    f6->addLayout(h6);
    // These two buttons stand side by side, whereas radios() adds its buttons one below the other,
    // so the group is built by hand. The button group is still needed for the exclusive choice and
    // for clearing it in setValues().
    auto* bg = new QButtonGroup(g6);
    const std::pair<const char*, const char*> receipt[] = {{"rdo_youngsu", "영수"},
                                                           {"rdo_chounggu", "청구"}};
    for (const auto& [name, caption] : receipt) {
        auto* b = new QRadioButton(u8(caption), g6);
        b->setObjectName(QLatin1String(name));
        bg->addButton(b);
        h6->addWidget(b);
    }
    h6->addStretch();
    v->addWidget(g6);
    v->addStretch();
}

void TSetting_f::buildEst() {
    auto* v = new QVBoxLayout(TabSheet_est);
    QWidget* p = TabSheet_est;
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("1. 결제조건"), ui::lineEdit(p, "edt_condition"));
    f->addRow(QStringLiteral("2. 유효기간"), ui::lineEdit(p, "edt_enddate"));
    f->addRow(QStringLiteral("3. Message"), ui::lineEdit(p, "edt_msg1"));
    f->addRow(QString(), ui::lineEdit(p, "edt_msg2"));
    f->addRow(QString(), ui::lineEdit(p, "edt_msg3"));
    f->addRow(QString(), ui::lineEdit(p, "edt_msg4"));
    v->addLayout(f);
    v->addWidget(hint(p, u8("[참고]\r\n\r\n견적/청구서 발행시 기본적으로 입력되는 조건입니다. \r\n"
                            "견적/청구서 발행시 항상 입력하는 내용을 여기에 등\r\n록해 놓으시면 "
                            "똑같은 내용을 매번 적지 않아도 되므로 \r\n편리합니다.")));
    v->addStretch();
}

void TSetting_f::buildStamps() {
    auto* h = new QHBoxLayout(TabSheet_stamp);
    // Makes one column for each entry of the stamp table. The names of the use, width and height
    // boxes are the group name with a fixed ending; ac_savExecute() and useBox() put the same
    // names together, so an ending has to be changed in all of these places.
    for (const settingsmap::Stamp& st : settingsmap::stamps()) {
        QGroupBox* g = group(TabSheet_stamp, st.title);
        auto* v = new QVBoxLayout(g);
        auto* pic = new QLabel(g);
        pic->setObjectName(st.picture);
        pic->setFixedSize(150, 150);
        pic->setAlignment(Qt::AlignCenter);
        pic->setFrameShape(QFrame::Box);
        v->addWidget(pic, 0, Qt::AlignHCenter);
        auto* buttons = new QHBoxLayout;
        auto* find = new QPushButton(QStringLiteral("찾기"), g);
        find->setObjectName(QStringLiteral("btn_%1_find").arg(st.group));
        find->setAutoDefault(false);
        auto* clear = new QPushButton(QStringLiteral("지우기"), g);
        clear->setObjectName(QStringLiteral("btn_%1_clear").arg(st.group));
        clear->setAutoDefault(false);
        buttons->addWidget(find);
        buttons->addWidget(clear);
        v->addLayout(buttons);
        auto* f = new QFormLayout;
        auto* use = new QComboBox(g);
        use->setObjectName(st.group + QStringLiteral("_yes_no"));
        // The order is relied on elsewhere: index 0 means the stamp is used and index 1 that it is
        // not. ac_savExecute() demands a size at 0, storeStampFile() selects 0 and clearStamp()
        // selects 1.
        use->addItems({QStringLiteral("사용함"), QStringLiteral("사용안함")});
        f->addRow(QStringLiteral("사용여부"), use);
        // spinEdit() takes a bare character pointer, so the converted name is held in a variable
        // that outlives the call.
        const QByteArray w = (st.group + QStringLiteral("_width")).toLatin1();
        const QByteArray ht = (st.group + QStringLiteral("_height")).toLatin1();
        f->addRow(QStringLiteral("넓이"), spinEdit(g, w.constData(), 0));
        f->addRow(QStringLiteral("높이"), spinEdit(g, ht.constData(), 0));
        v->addLayout(f);
        v->addWidget(hint(g, u8("(도장의 크기를 꼭 지정하시오. \r\n 실제 단위는 mm입니다.)")));
        v->addStretch();
        h->addWidget(g);

        // The handlers run long after this loop has ended, so they capture a copy of the group
        // name rather than a reference to the loop's entry.
        const QString groupName = st.group;
        connect(find, &QPushButton::clicked, this, [this, groupName] {
            const settingsmap::Stamp* s = nullptr;
            for (const settingsmap::Stamp& x : settingsmap::stamps())
                if (x.group == groupName) s = &x;
            const QString dialogName = groupName + QStringLiteral("_OpenPictureDialog");
            // The dialog has a parent but is also owned by the smart pointer, so it is deleted
            // when the handler ends. Otherwise one hidden dialog would be left behind for each
            // click until the settings window goes.
            auto dialog = std::make_unique<QFileDialog>(this);
            dialog->setObjectName(dialogName);
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setNameFilters({QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp)"),
                                    QStringLiteral("CompuServe GIF Image (*.gif)"),
                                    QStringLiteral("JPEG Image File (*.jpg)"),
                                    QStringLiteral("JPEG Image File (*.jpeg)"),
                                    QStringLiteral("Bitmaps (*.bmp)")});
            if (ui::runModal(dialog.get()) != QDialog::Accepted || !s) return;
            const QStringList files = dialog->selectedFiles();
            if (!files.isEmpty()) storeStampFile(groupName, files.first());
        });
        connect(clear, &QPushButton::clicked, this, [this, groupName] { clearStamp(groupName); });
    }
}

// Gives null when the group has no such box; both callers test for that before they set the index.
QComboBox* TSetting_f::useBox(const QString& group) const {
    return findChild<QComboBox*>(group + QStringLiteral("_yes_no"));
}

// Collects the controls into a map keyed by control name. A text, choice or check control that is
// not found leaves its key out. Nothing is validated here, and the stamp pictures are not part of
// the result. The copy in stored_ also comes from this method, so the two sides of the comparison
// in unsaved() have the same keys and value types.
settingsmap::Values TSetting_f::values() const {
    settingsmap::Values v;
    for (const settingsmap::Entry& e : settingsmap::entries()) {
        switch (e.kind) {
            case settingsmap::Kind::Text:
                if (auto* w = findChild<QLineEdit*>(e.control)) v.insert(e.control, w->text());
                break;
            case settingsmap::Kind::Choice:
                if (auto* w = findChild<QComboBox*>(e.control))
                    v.insert(e.control, w->currentIndex());
                break;
            case settingsmap::Kind::Check:
                if (auto* w = findChild<QCheckBox*>(e.control)) v.insert(e.control, w->isChecked());
                break;
            case settingsmap::Kind::Radio: {
                // A radio entry is stored as the position of the checked button in the entry's
                // list: the third one gives 2. With none checked the value is -1, which
                // setValues() turns back into an empty choice.
                int chosen = -1;
                for (int i = 0; i < e.radios.size(); ++i)
                    if (auto* b = findChild<QRadioButton*>(e.radios.at(i)); b && b->isChecked())
                        chosen = i;
                v.insert(e.control, chosen);
                break;
            }
        }
    }
    return v;
}

// The counterpart of values(). A missing key resets its control rather than leaving it alone: text
// becomes empty, a choice goes to -1 with nothing selected, a check is cleared and a radio group
// ends with no button chosen.
void TSetting_f::setValues(const settingsmap::Values& v) {
    for (const settingsmap::Entry& e : settingsmap::entries()) {
        const QVariant value = v.value(e.control);
        switch (e.kind) {
            case settingsmap::Kind::Text:
                if (auto* w = findChild<QLineEdit*>(e.control)) w->setText(value.toString());
                break;
            case settingsmap::Kind::Choice:
                if (auto* w = findChild<QComboBox*>(e.control))
                    w->setCurrentIndex(value.isValid() ? value.toInt() : -1);
                break;
            case settingsmap::Kind::Check:
                if (auto* w = findChild<QCheckBox*>(e.control)) w->setChecked(value.toBool());
                break;
            case settingsmap::Kind::Radio: {
                const int chosen = value.isValid() ? value.toInt() : -1;
                for (int i = 0; i < e.radios.size(); ++i) {
                    auto* b = findChild<QRadioButton*>(e.radios.at(i));
                    if (!b) continue;
                    // An exclusive group will not let its last checked button go by itself.
                    QButtonGroup* g = b->group();
                    // Exclusion is lifted only when no button is to be chosen, then restored for
                    // the same button. With chosen = 1 it stays on, and checking the second button
                    // releases the others by itself.
                    if (g && chosen < 0) g->setExclusive(false);
                    b->setChecked(i == chosen);
                    if (g && chosen < 0) g->setExclusive(true);
                }
                break;
            }
        }
    }
}

// A window can be shown more than once in its life. The flag limits the loading to the first time,
// so showing it again does not overwrite what the user has typed.
void TSetting_f::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TSetting_f::FormShow() {
    // Set before the loading starts, so that a show event arriving while an error message is open
    // does not start the loading again.
    shown_ = true;
    setWindowTitle(QStringLiteral("환경설정"));
    PageControl1->setCurrentIndex(tabForCaller(programState().op_frm3));
    if (!dm_) return;
    try {
        showProvider();
        setValues(settingsmap::loadFromRow(dm_));
    } catch (const std::exception& e) {
        // Even after a failed load the present state of the controls becomes the reference, so
        // closing the window does not ask about changes the user never made. The stamps are not
        // loaded in this case.
        stored_ = values();
        ui::error(db::userText(e), db::details(e));
        return;
    }
    // Reads the values back from the controls instead of keeping the loaded map. A control may
    // alter what it is given, such as a combo box refusing an index it does not have, and that
    // must not count as a change by the user.
    stored_ = values();
    loadStamps();
}

// Before the first show there is no reference to compare with, so nothing counts as unsaved. A
// value that is changed and then changed back counts as saved, because contents are compared and
// not edits.
bool TSetting_f::unsaved() const {
    return shown_ && values() != stored_;
}

// QDialog calls this for Escape and for the window's close box too, so this one question covers
// those ways out. If the user chooses to stay, the base method is not called and the window
// remains open.
void TSetting_f::reject() {
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

// Chooses the two texts by the exact content of ki_connected. An empty or different value leads to
// the last branch, which says that no provider is selected.
void TSetting_f::showProvider() {
    if (!dm_) return;
    const QString connected = settingsrow::text(dm_, QStringLiteral("ki_connected"));
    const QString again = QStringLiteral(
        "아래 조건에 맞는 사업자 설정을 다시 하시면 바뀐 연계 사업자로 "
        "전자세금계산서를 사용하실 수 있습니다.");
    if (connected == QLatin1String("Hiworks")) {
        lab_edi1->setText(
            QStringLiteral("Hiworks를 이용하여 전자세금계산서가 발행되도록 설정되어 있습니다."));
        lab_edi2->setText(again);
    } else if (connected == QLatin1String("SmileEDI")) {
        lab_edi1->setText(
            QStringLiteral("SmileEDI를 이용하여 전자세금계산서가 발행되도록 설정되어 있습니다."));
        lab_edi2->setText(again);
    } else {
        lab_edi1->setText(
            QStringLiteral("현재 전자세금계산서 연계 사업자가 선택되어 있지 않습니다."));
        lab_edi2->setText(
            QStringLiteral("아래 조건에 맞는 사업자 설정을 완료하시면 "
                           "전자세금계산서를 사용하실 수 있습니다."));
    }
}

// Only updates the window and the copy in stampJpeg_; storing is left to the callers. Empty bytes
// mean no stamp and remove both the picture and the copy.
void TSetting_f::showStamp(const settingsmap::Stamp& stamp, const QByteArray& jpeg) {
    auto* pic = findChild<QLabel*>(stamp.picture);
    if (jpeg.isEmpty()) {
        stampJpeg_.remove(stamp.group);
        if (pic) pic->clear();
        return;
    }
    const QImage image = QImage::fromData(jpeg, "JPEG");
    // The bytes are kept as they came, while the label shows a scaled copy. The label is 150 by
    // 150 and leaves 4 for its frame, so a picture of 300 by 200 is shown at 146 by 97.
    stampJpeg_.insert(stamp.group, jpeg);
    if (pic)
        pic->setPixmap(QPixmap::fromImage(image).scaled(
            pic->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Tells two cases apart: no bytes is a normal state and clears the picture silently, while bytes
// that do not decode as JPEG clear it and show that stamp's own message. Either way the loop goes
// on, so one bad picture does not keep the others from loading.
void TSetting_f::loadStamps() {
    for (const settingsmap::Stamp& st : settingsmap::stamps()) {
        const QByteArray bytes = settingsrow::picture(dm_, st.column);
        if (bytes.isEmpty()) {
            showStamp(st, {});
            continue;
        }
        if (QImage::fromData(bytes, "JPEG").isNull()) {
            showStamp(st, {});
            ui::information(st.loadError);
            continue;
        }
        showStamp(st, bytes);
    }
}

// Converts the chosen file, writes it to the database and only then shows it, so the window does
// not show a stamp whose write failed. An unknown group name matches no entry and does nothing.
void TSetting_f::storeStampFile(const QString& group, const QString& file) {
    for (const settingsmap::Stamp& st : settingsmap::stamps()) {
        if (st.group != group) continue;
        QString problem;
        const QByteArray jpeg = settingsmap::stampJpeg(file, &problem);
        if (jpeg.isEmpty()) {
            ui::information(problem);  // the stamp shown and stored stays as it was
            return;
        }
        try {
            // Two failures are told apart. AfterCommitError means that the stamp was written and
            // only the re-reading failed, so after its message the code carries on and shows the
            // new stamp. The general handler means it was not stored, and returns with the old
            // picture in place.
            settingsmap::storeStamp(dm_, st, jpeg);
        } catch (const db::AfterCommitError& e) {
            ui::information(rereadFailed(QStringLiteral("도장은 저장되었으나"), e.message()),
                            e.details());
        } catch (const std::exception&) {
            ui::information(QStringLiteral("도장을 저장하지 못했습니다. 다시 한번 지정하십시오."));
            return;
        }
        showStamp(st, jpeg);
        // Storing a stamp also switches it to used. ac_savExecute() will then insist on a width
        // and a height for it.
        if (QComboBox* use = useBox(group)) use->setCurrentIndex(0);
    }
}

void TSetting_f::clearStamp(const QString& group) {
    for (const settingsmap::Stamp& st : settingsmap::stamps()) {
        if (st.group != group) continue;
        try {
            // Clearing is a store with empty bytes. As in storeStampFile(), a failure after the
            // commit still goes on to update the window, while any other failure leaves the
            // picture shown.
            settingsmap::storeStamp(dm_, st, {});
        } catch (const db::AfterCommitError& e) {
            ui::information(rereadFailed(QStringLiteral("도장은 지워졌으나"), e.message()),
                            e.details());
        } catch (const std::exception&) {
            ui::information(QStringLiteral("도장을 지우지 못했습니다. 다시 한번 지우십시오."));
            return;
        }
        showStamp(st, {});
        // Switches the stamp to not used, so that a later save does not ask for the size of a
        // stamp that is gone.
        if (QComboBox* use = useBox(group)) use->setCurrentIndex(1);
    }
}

// Takes one snapshot of the controls and uses it for the checks, the write and the new reference,
// so all three work on the same values. The checks come first and return before anything is
// written.
void TSetting_f::ac_savExecute() {
    const settingsmap::Values v = values();
    for (const settingsmap::Stamp& st : settingsmap::stamps()) {
        // Only a stamp whose use box stands at 0 needs its size. With width "20" and an empty
        // height the stamp's message appears, the stamp page comes forward and the save stops. A
        // box with nothing selected gives -1 and is passed over, but a key missing from the map
        // converts to 0 and counts as used.
        if (v.value(st.group + QStringLiteral("_yes_no")).toInt() != 0) continue;
        if (v.value(st.group + QStringLiteral("_width")).toString().isEmpty() ||
            v.value(st.group + QStringLiteral("_height")).toString().isEmpty()) {
            ui::information(st.missingSize);
            PageControl1->setCurrentWidget(TabSheet_stamp);
            return;
        }
    }
    // Text the code page cannot hold would be stored as a substitute: refused before anything
    // is written.
    const QString unencodable = settingsmap::unencodableMessage(v);
    if (!unencodable.isEmpty()) {
        ui::information(unencodable);
        return;
    }
    // A failed write is only noted here. The message waits until the row has been re-read, because
    // its wording depends on the results of both steps.
    bool saved = false;
    try {
        settingsmap::save(dm_, v);
        saved = true;
    } catch (const std::exception&) {
    }
    QString reread, rereadDetails;
    try {
        // Runs after a failed save as well, and has its own handler so that a re-reading error is
        // not mistaken for a failed write.
        settingsrow::reopen(dm_);
    } catch (const std::exception& e) {
        reread = db::userText(e);
        rereadDetails = db::details(e);
    }
    // Depends on the write alone: once it went through, the snapshot is the new reference even if
    // the re-reading failed, so closing does not ask about values already stored.
    if (saved) stored_ = v;
    // Must follow the re-reading, since the label takes the business name from the settings row.
    // The main window may not exist, hence the test.
    if (saved && main_f) main_f->showCompany();
    if (saved && reread.isEmpty())
        ui::information(QStringLiteral("저장 완료 하였습니다."));
    else if (saved)
        ui::information(rereadFailed(QStringLiteral("설정은 저장되었으나"), reread), rereadDetails);
    else
        ui::information(
            QStringLiteral("예기치 않은 오류!!\r변경 내용을 저장하지 못했습니다.\r"
                           "입력하신 정보를 다시 한번 확인 후  저장하십시오."));
}

void TSetting_f::ac_helpExecute() {
    // One entry for each tab, in tab order; a null entry opens no page. Tab 5 gives "tax" and so
    // opens setting/tax/ under the help address. Tab 1 is null here because the branch below
    // handles it with a path of its own.
    static const char* const pages[] = {"my",    nullptr, nullptr, "myung",
                                        nullptr, "tax",   "est",   "stamp"};
    const int i = PageControl1->currentIndex();
    if (i == 1) {
        os::openUrl(makerpages::help().resolved(QUrl(QStringLiteral("setting/ki/"))));
        return;
    }
    // The range test also covers -1, which QTabWidget returns when it has no current page. The
    // bound of 8 has to grow together with the array.
    if (i < 0 || i >= 8 || !pages[i]) return;
    os::openUrl(makerpages::help().resolved(
        QUrl(QStringLiteral("setting/%1/").arg(QLatin1String(pages[i])))));
}

void TSetting_f::btn_findClick() {
    // Sets the key before the search window is created. It is the one this window registered
    // under, and setPostalAddress() is where a chosen address arrives.
    programState().ch = QStringLiteral("3");
    auto dialog = std::make_unique<Tpost_f>(this);
    ui::runModal(dialog.get());
}

void TSetting_f::btn_backupClick() {
    auto dialog =
        std::make_unique<QFileDialog>(this, QStringLiteral("백업파일이 저장될 폴더를 선택하시오."));
    dialog->setObjectName(QStringLiteral("BackupFolderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (ui::runModal(dialog.get()) != QDialog::Accepted) return;
    const QStringList chosen = dialog->selectedFiles();
    // The folder only goes into the edit box. It becomes a setting with the next save, and until
    // then it counts as an unsaved change.
    if (!chosen.isEmpty()) edt_backup->setText(chosen.first());
}

void TSetting_f::setPostalAddress(const QString& postcode, const QString& address1) {
    edt_post->setText(postcode);
    edt_add1->setText(address1);
    // Brings the business page forward before moving the focus, so that the second address line is
    // visible when the cursor lands in it. That line is left unchanged here, for the user to
    // complete.
    PageControl1->setCurrentWidget(TabSheet_my);
    edt_add2->setFocus();
}

// Looks the window up by class name instead of including its header. A name that is not
// registered, or is registered as something other than a modal dialog, gets the message that the
// window is not available yet.
void TSetting_f::openRegistered(const QString& className, const QString& caption) {
    const windows::Registration* reg = windows::find(className);
    if (!reg || reg->kind != windows::Kind::Modal) {
        ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
        return;
    }
    // The smart pointer owns the window, so it is deleted on every way out, including the early
    // return when it is not a QDialog.
    std::unique_ptr<QWidget> w(reg->create(this));
    auto* dialog = qobject_cast<QDialog*>(w.get());
    if (!dialog) return;
    reg->setInstance(dialog);
    // Resets the registered instance pointer when the method ends, also if running the dialog
    // throws. It is declared after the owner w and is therefore destroyed first, so the pointer is
    // cleared before the dialog it refers to is deleted.
    struct Clear {
        std::function<void(QWidget*)> set;
        ~Clear() { set(nullptr); }
    } clear{reg->setInstance};
    ui::runModal(dialog);
}

bool TSetting_f::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad; both have to be
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edt_post)
                btn_findClick();
            else
                focusNextChild();
            // Reports the key as handled. Otherwise it would go on to the edit box and from there
            // to the dialog, which has its own treatment of Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
