/*
 * Lets the user pick groups of history and a day, then deletes those rows up to and including that
 * day. The start button checks the groups and the day, asks for confirmation, and only then passes
 * both to dataerase::deleteHistory under a progress gauge. No SQL is run here: the transaction and
 * the carried balances belong to deleteHistory. The outcome comes back as a text, empty on
 * success, and the dialog stays open after showing it.
 */
#include "shell/datatools/DataDelete.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/data/IndexStatistics.h"
#include "common/data/dbmdl.h"
#include "common/progress/gauge.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "shell/datatools/DataErase.h"
#include "shell/datatools/EraseDialogParts.h"
#include "shell/dialog/DialogParts.h"

TDataDelete_f* DataDelete_f = nullptr;

TDataDelete_f::TDataDelete_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DataDelete_f"));
    DataDelete_f = this;
    setWindowTitle(QStringLiteral("데이터 삭제"));
    auto* v = new QVBoxLayout(this);

    auto* items = new QGroupBox(QStringLiteral("1. 삭제할 항목"), this);
    // The boxes are created once here; the chb_ members point to the same widgets that readHistory
    // reads at the start.
    history_ = erasedialog::addHistoryBoxes(items);
    chb_deal = history_.deal;
    chb_expense = history_.expense;
    chb_tax = history_.tax;
    chb_order = history_.order;
    chb_estimate = history_.estimate;
    v->addWidget(items);

    auto* day = new QGroupBox(QStringLiteral("2. 날짜 선택"), this);
    auto* dh = new QHBoxLayout(day);
    dte_date = new ui::DateEdit(QDate::currentDate(), day);
    dte_date->setObjectName(QStringLiteral("dte_date"));
    dte_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dte_date->setCalendarPopup(true);
    dh->addWidget(dte_date);
    auto* text =
        new QLabel(QStringLiteral("선택한 날짜를 포함한\n이전 데이터는 모두\n삭제됩니다."), day);
    dh->addWidget(text, 1);
    v->addWidget(day);

    v->addWidget(erasedialog::notes(
        this, {QStringLiteral("[주의]"),
               QStringLiteral("- 선택한 날짜를 포함한 이전 데이터는 모두 삭제됩니다."),
               QStringLiteral("- 삭제 작업을 시작한 후에는 예전 데이터로 되돌릴 수 없으니 "
                              "작업전 데이터를"),
               QStringLiteral("백업해 두십시오.")}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ac_start = dialogparts::button(this, "ac_start", QStringLiteral("시작"));
    ac_ext = dialogparts::button(this, "ac_ext", QStringLiteral("닫기"));
    buttons->addWidget(ac_start);
    buttons->addWidget(ac_ext);
    v->addLayout(buttons);

    connect(ac_start, &QPushButton::clicked, this, &TDataDelete_f::ac_startClick);
    connect(ac_ext, &QPushButton::clicked, this, &QDialog::reject);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TDataDelete_f::~TDataDelete_f() {
    // A newer dialog may have taken over the global pointer, so it is cleared only while it still
    // names this one.
    if (DataDelete_f == this) DataDelete_f = nullptr;
}

void TDataDelete_f::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key without calling QDialog keeps its reject() from running; other keys
        // take the usual path.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDataDelete_f::ac_startClick() {
    dataerase::DeleteGroups g;
    erasedialog::readHistory(history_, g);
    if (!g.any()) {
        ui::information(
            QStringLiteral("삭제할 항목이 선택되지 않았습니다. 삭제할 항목을 선택하십시오."));
        return;
    }
    const QString cutOff = dte_date->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Read once, so that the check here and the one repeated in deleteHistory use the same day
    // even when midnight passes during the confirmation.
    const QDate today = QDate::currentDate();
    const QString bad = dataerase::checkCutOff(cutOff, today);
    if (!bad.isEmpty()) {
        ui::information(bad);
        return;
    }
    if (!ui::confirm(QStringLiteral(
            "정말로 선택한 날짜 이전의 데이터를 모두 삭제하시겠습니까?만약의 사태에 대비하여 "
            "삭제 작업전 데이터 백업을 먼저 해두시기를 권장합니다.")))
        return;

    // Declared outside the block so that the gauge is gone before the closing message appears.
    QString failure;
    {
        // The total must match the ticks of deleteHistory: deals and tax together give 10 + 2 = 12
        // steps.
        TGaugeScope progress(dataerase::deleteSteps(g));
        try {
            progress.runInBackground([&] {
                dataerase::deleteHistory(dbmdl_f, g, cutOff, today, [&] { progress.step(); });
                // Years of rows are gone: the optimiser is told how many are left.
                datafile::refreshIndexStatistics(dbmdl_f);
            });
        } catch (const dataerase::Refused& r) {
            // A refusal carries its own text for the user, such as a stop because the system is
            // ending the program; other exceptions get the general message.
            failure = r.text;
        } catch (...) {
            failure = QStringLiteral("오류!!!   데이터 삭제에 실패하였습니다.");
        }
    }
    ui::information(failure.isEmpty()
                        ? QStringLiteral("작업 완료!!!   데이터 삭제를 성공적으로 완료 하였습니다.")
                        : failure);
}
