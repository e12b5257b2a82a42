/*
 * Builds the choice groups the invoice forms share and turns the trade choice and the decimals
 * settings into values; the item order set in tradeGroup is what tradeSide reads back.
 */
#include "invoices/InvoiceFormParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include "common/data/SettingValue.h"
#include "platform/ui/Widgets.h"

namespace invoices {

// Both radio buttons have k.box as their parent, which makes them exclusive in Qt: checking 영세율
// unchecks 일반. The returned struct holds plain pointers that end with the box.
KindGroup kindGroup(QWidget* parent) {
    KindGroup k;
    k.box = new QGroupBox(QStringLiteral("종류"), parent);
    auto* row = new QHBoxLayout(k.box);
    k.general = new QRadioButton(QStringLiteral("일반"), k.box);
    k.general->setObjectName(QStringLiteral("rdo_kind_a"));
    k.general->setChecked(true);
    k.zeroRated = new QRadioButton(QStringLiteral("영세율"), k.box);
    k.zeroRated->setObjectName(QStringLiteral("rdo_kind_b"));
    k.choice = ui::button(k.box, "btn_kind_choice", QStringLiteral("선택"));
    row->addWidget(k.general);
    row->addWidget(k.zeroRated);
    row->addWidget(k.choice);
    return k;
}

QGroupBox* tradeGroup(QWidget* parent, QComboBox*& box) {
    auto* group = new QGroupBox(QStringLiteral("구분"), parent);
    auto* row = new QHBoxLayout(group);
    box = new QComboBox(group);
    box->setObjectName(QStringLiteral("cmb_gubun"));
    box->addItems({QStringLiteral("매출"), QStringLiteral("매입")});
    row->addWidget(box);
    return group;
}

// Goes by position, so the items in tradeGroup must keep their order. With nothing selected Qt
// gives -1, which falls through to nullopt.
std::optional<price::Side> tradeSide(const QComboBox* box) {
    if (box->currentIndex() == 0) return price::Side::Sale;
    if (box->currentIndex() == 1) return price::Side::Purchase;
    return std::nullopt;
}

LineDecimals lineDecimals() {
    return {decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_su"))),
            decimalsSetting(settingOrEmpty(QStringLiteral("ki_sosu_dan")))};
}

}  // namespace invoices
