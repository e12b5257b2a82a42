/*
 * Asks how to delete a customer that has history and carries out the choice. The fields no and
 * remove have to be set before a button is pressed, because the click handlers pass remove a store
 * call for that number and keep its result in deleted. Cancelling leaves deleted at false.
 */
#include "masterdata/CustomerDeleteMSG.h"

#include <QPushButton>

#include "common/data/dbmdl.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/DeleteChoice.h"

TCustomerDeleteMSG_f* CustomerDeleteMSG_f = nullptr;

TCustomerDeleteMSG_f::TCustomerDeleteMSG_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CustomerDeleteMSG_f"));
    CustomerDeleteMSG_f = this;
    setWindowTitle(QStringLiteral("거래처 삭제"));
    setFixedSize(481, 195);
    masterdata::layDeleteChoice(
        this, QStringLiteral("선택한 거래처의 거래 내역이 있습니다."),
        {QStringLiteral("해당 거래처와 함께 거래 내역(매입, 매출, 수금, "
                        "지불...)까지 모두 삭제하겠습니까?")},
        true,
        {{QString(), QStringLiteral("모두"), QStringLiteral("거래처만")},
         {QStringLiteral("거래처"), QStringLiteral("삭제"), QStringLiteral("삭제")},
         {QStringLiteral("거래 내역"), QStringLiteral("삭제"),
          QStringLiteral("코드 없는 거래로 남음")},
         {QStringLiteral("품목 재고"), QStringLiteral("변경 됨"), QStringLiteral("변경 안됨")}},
        {{btn_all, "btn_all", QStringLiteral("모두(권장하지 않음)")},
         {btn_customer, "btn_customer", QStringLiteral("거래처만")},
         {btn_cancel, "btn_cancel", QStringLiteral("취소")}});
    // The focus starts on the cancel button, so a key pressed by reflex does not delete anything.
    btn_cancel->setFocus();
    connect(btn_all, &QPushButton::clicked, this, &TCustomerDeleteMSG_f::btn_allClick);
    connect(btn_customer, &QPushButton::clicked, this, &TCustomerDeleteMSG_f::btn_customerClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCustomerDeleteMSG_f::~TCustomerDeleteMSG_f() {
    // Cleared only while it still points here: a newer dialog may have taken the pointer over.
    if (CustomerDeleteMSG_f == this) CustomerDeleteMSG_f = nullptr;
}

void TCustomerDeleteMSG_f::btn_allClick() {
    const masterdata::CustomerStore store(dbmdl_f);
    // A refused or failed choice is rolled back as a whole, has said why, and the customer stays.
    deleted = remove && remove([&] { store.deleteWithHistory(no); });
    // The dialog closes as accepted even if nothing was deleted, so the opener has to read deleted
    // and not the dialog's result.
    accept();
}

void TCustomerDeleteMSG_f::btn_customerClick() {
    const masterdata::CustomerStore store(dbmdl_f);
    deleted = remove && remove([&] { store.deleteKeepHistory(no); });
    accept();
}
