#pragma once
// The groups the paper and the electronic invoice forms both show, made alike: 종류 (일반 or
// 영세율, confirmed by 선택) and 구분 (매출 or 매입), and what 구분's choice stands for.

#include <optional>

#include "common/price/UnitPrice.h"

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

}  // namespace invoices
