#pragma once
// The groups the paper and the electronic invoice forms both show, made alike: 종류 (일반 or
// 영세율, confirmed by 선택) and 구분 (매출 or 매입), what 구분's choice stands for, and the
// decimals of the item lines' quantity and unit price.

#include <optional>

#include "common/price/UnitPrice.h"
#include "platform/ui/NumberBox.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace invoices {

struct KindGroup {
    QGroupBox* box;
    QRadioButton* general;    // rdo_kind_a, checked
    QRadioButton* zeroRated;  // rdo_kind_b
    QPushButton* choice;      // btn_kind_choice
};
KindGroup kindGroup(QWidget* parent);

// "구분" holding cmb_gubun, set to 매출.
QGroupBox* tradeGroup(QWidget* parent, QComboBox*& box);

// The price side of 구분's choice; none while nothing is chosen.
std::optional<price::Side> tradeSide(const QComboBox* box);

// The decimals of quantities and unit prices the settings ask for (ki_sosu_su, ki_sosu_dan),
// -1 where they ask for none.
struct LineDecimals {
    int su, dan;
};
LineDecimals lineDecimals();

// Sets every line's quantity (su) and unit price (dan) boxes to lineDecimals().
template <class Lines>
void applyLineDecimals(Lines& lines) {
    const LineDecimals d = lineDecimals();
    for (auto& l : lines) {
        if (d.su >= 0) l.su->setDecimals(d.su);
        if (d.dan >= 0) l.dan->setDecimals(d.dan);
    }
}

}  // namespace invoices
