#pragma once
// The right-hand button column both ledgers share: the eight new-deal buttons (F2 to F9), and
// beside 수금, 수할, 지불 and 지할 a drop-down arrow whose menu holds the button's own deal and the
// batch entry of its kind: "일괄수금", "일괄 수금할인", "일괄지불" and "일괄 지불할인".

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace deals {

// Makes the buttons in the order of newDealActions() into column. newDeal gets the index of the
// action; batch the kind letter of the batch entry chosen (E, G, F or H).
std::vector<QPushButton*> addNewDealButtons(QWidget* owner, QVBoxLayout* column,
                                            const std::function<void(int)>& newDeal,
                                            const std::function<void(QChar)>& batch);

// Opens the batch entry of the kind for the ledger registered under tag: without the entry
// right "입력 권한이 없습니다." and nothing else; otherwise op_frm names the ledger, the kind goes
// into su_gerae (E, F) or hal_gerae (G, H), and the batch form runs modally. False when refused.
bool runBatchEntry(QWidget* ledger, const QString& tag, QChar kind, QString& su_gerae,
                   QString& hal_gerae);

}  // namespace deals
