/*
 * Builds the upgrade wizard's window and drives one run of the upgrade from it. Showing the window
 * reads the data location and settles target_; pressing 시작 checks target_.message, disables both
 * buttons and hands target_, settings and the window itself to an UpgradeRun. The run reports back
 * through overall() and step(), which set the gauges and let them paint, since the run works on
 * the window's own thread. Its outcome then decides the message and which buttons work again.
 * running_ spans the run, and busy() answers from it.
 */
#include "companions/upgrade/v70.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/program/UserIni.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/BackupSet.h"

Tv70_f* v70_f = nullptr;

namespace {

// Hands the widget back with its own type, so that creating, naming and assigning it to its member
// stay one expression.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace

QString v70ReleaseNotes() {
    return QStringLiteral(
        "- 공통\n"
        "1. 여러 작업창을 동시에 띄워 작업 가능.\n"
        "2. 정렬하고픈 열의 제목을 클릭하여 표의 내용을 정렬(프로그램내 모든 표).\n"
        "3. 다양한 검색 필터 기능(프로그램내 모든 표).\n"
        "4. 그룹을 지어 내용 확인과 집계 기능 추가(프로그램내 모든 보고서).\n"
        "5. 모든 표에서 열의 위치, 크기 변경, 추가, 제거를 사용자 임의대로 변경하여 저장할 수\n"
        "있도록 기능 추가\n"
        "\n"
        "- 기초정보\n"
        "6. 거래 내역이 있는 거래처 삭제.\n"
        "7. 거래 내역이 있는 품목 삭제.\n"
        "8. 한 화면에서 거래처 정보를 일괄 수정.\n"
        "9. 한 화면에서 품목 정보를 일괄 수정.\n"
        "\n"
        "- 거래장\n"
        "10. 거래장에서 거래명세서와 세금계산서의 발행 여부를 바로 확인.\n"
        "11. 거래장 출력 형식 개선.\n"
        "12. 품목 등록 없이 거래 입력 가능토록 개선.\n"
        "13. 거래 입력시 예전 거래 이력을 검색 후 입력 가능 하도록 기능 추가.\n"
        "14. 일괄 수금 입력 기능 개선.\n"
        "\n"
        "- 발행\n"
        "15. 전자계산서 발행 기능 추가.\n"
        "16. 일괄 [전자]세금계산서 발행 기능 추가.\n"
        "17. 거래명세서 선택 발행시 현잔액 표시 가능.\n"
        "\n"
        "- 금전출납\n"
        "18. 현금, 통장, 카드, 어음을 장부로 통합.\n"
        "19. 금전출납과 금전이동을 통합하여 기능 개선.\n"
        "\n"
        "- 보고서\n"
        "20. 전체 보고서 개편.\n"
        "21. 일계표를 업무 일보와 일별 업무 집계로 세분화.\n"
        "22. 현잔액 보고서에서 적정잔액과 과부족 잔액을 표시.\n"
        "23. 현재고 보고서에서 적정재고와 과부족 재고를 표시.\n"
        "24. 매출이익에서 이익률 계산을 이동평균법으로 변경.\n"
        "\n"
        "- 기타\n"
        "25. 한 화면세서 전체 재고 조정할 수 있도록 기능 개선.\n"
        "26. 데이터 초기화 기능 추가.");
}

Tv70_f::Tv70_f(QWidget* parent) : CompanionWindow(parent) {
    setObjectName(QStringLiteral("v70_f"));
    setWindowTitle(QStringLiteral("쿼르반 v7.0 업그레이드 마법사"));
    resize(517, 369);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 8);

    Panel1 = named(new QLabel(QStringLiteral("쿼르반 v7.0 업그레이드 마법사"), this), "Panel1");
    Panel1->setFixedHeight(41);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(
        QStringLiteral("background-color: white; font-weight: bold; font-size: 16px;"));
    root->addWidget(Panel1);

    // The banner runs edge to edge because the root layout has no side margins; everything below
    // it gets its 8 pixels from this inner layout.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    Memo1 = named(new QPlainTextEdit(v70ReleaseNotes(), this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body->addWidget(Memo1, 1);

    const QString navy = QStringLiteral(
        "QProgressBar { text-align: center; } QProgressBar::chunk { background-color: navy; }");
    Gauge2 = named(new QProgressBar(this), "Gauge2");
    Gauge1 = named(new QProgressBar(this), "Gauge1");
    // The order of this list is the order on screen: Gauge2, the whole upgrade, above Gauge1. The
    // range of 100 holds only until the first report, as overall() and step() set their own.
    for (QProgressBar* g : {Gauge2, Gauge1}) {
        g->setRange(0, 100);
        g->setValue(0);
        g->setStyleSheet(navy);
        body->addWidget(g);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = named(new QPushButton(QStringLiteral("시작"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("종료"), this), "BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        // In a dialog an auto-default button is pressed by Enter; neither the start nor the end of
        // the wizard should come from a stray key.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body->addLayout(buttons);
    root->addLayout(body, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &Tv70_f::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tv70_f::BitBtn2Click);
    // There may be no screen to ask. Otherwise the middle of the window is laid on the middle of
    // the usable area: for 1920 x 1040 at the origin that is (959, 519) less (258, 184), so the
    // window goes to (701, 335).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// The global is cleared only where it names this window, so destroying another instance leaves it
// valid.
Tv70_f::~Tv70_f() {
    if (v70_f == this) v70_f = nullptr;
}

void Tv70_f::FormShow() {
    const os::IniFile ini(userini::iniPath());
    const userini::DataLocation loc = userini::readDataLocation(ini);
    ITEM_protocol = loc.protocol;
    ITEM_hostname = loc.hostname;
    ITEM_datalocation = loc.datalocation;
    // A file that cannot be settled on is not reported here: the reason waits in target_.message
    // until 시작 is pressed.
    target_ = upgrade::locateFromIni(userini::iniPath(), backupset::computerName());
}

void Tv70_f::BitBtn1Click() {
    // One run at a time: a second click while it works, or after it succeeded, does nothing.
    if (running_ || !BitBtn1->isEnabled()) return;
    // Ahead of the look at target_, which FormShow() fills.
    showFirstTime();
    if (!target_.message.isEmpty()) {
        ui::error(target_.message);
        return;
    }
    // Set before the run starts, because the run lets events through from repaintNow(): busy()
    // must already answer true by then.
    running_ = true;
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    Gauge2->setValue(0);
    Gauge1->setValue(0);
    upgrade::RunResult r;
    {
        // The inner block destroys the run before any message is shown; only the copied result
        // outlives it.
        upgrade::UpgradeRun run(target_, settings, this);
        r = run.run();
    }
    running_ = false;
    BitBtn2->setEnabled(true);
    switch (r.outcome) {
        // 시작 is left disabled, and the test at the top then turns away further clicks.
        case upgrade::RunResult::Outcome::Upgraded:
        case upgrade::RunResult::Outcome::MadeWhole:
            ui::information(r.message);
            BitBtn2->setFocus();
            break;
        case upgrade::RunResult::Outcome::AlreadyUpgraded:
            // The file is left as it was; 시작 stays as it was before the run.
            Gauge2->setValue(0);
            Gauge1->setValue(0);
            BitBtn1->setEnabled(true);
            ui::information(r.message);
            break;
        // Nothing was upgraded, so the gauges go back to zero and 시작 can be pressed again for
        // another try.
        case upgrade::RunResult::Outcome::NotStarted:
        case upgrade::RunResult::Outcome::Failed:
            Gauge2->setValue(0);
            Gauge1->setValue(0);
            BitBtn1->setEnabled(true);
            ui::error(r.message, r.details);
            break;
    }
}

void Tv70_f::BitBtn2Click() {
    close();
}

void Tv70_f::repaintNow() {
    // The run works on this thread: the gauges are painted now, and no input is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// max is raised to at least 1 because a QProgressBar with the range 0 to 0 shows a busy bar
// instead of a value, and done is held to that maximum: (3, 0) gives 1 of 1, (5, 10) gives 5 of
// 10.
void Tv70_f::overall(int done, int max) {
    Gauge2->setRange(0, qMax(1, max));
    Gauge2->setValue(qMin(done, qMax(1, max)));
    repaintNow();
}

// Same bounds as overall(), for the lower gauge; each step may bring a maximum of its own.
void Tv70_f::step(int done, int max) {
    Gauge1->setRange(0, qMax(1, max));
    Gauge1->setValue(qMin(done, qMax(1, max)));
    repaintNow();
}
