#pragma once
// The title bar both ledgers open with: the caption in bold on white, then 거래명세서,
// 세금계산서 and 출력, which stay disabled until their forms exist, and the 엑셀 and 닫기
// (Esc) buttons, which each ledger places itself, since their menus differ.

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace deals {

struct LedgerTitleBar {
    QFrame* frame = nullptr;
    QHBoxLayout* layout = nullptr;
    QLabel* title = nullptr;
    QPushButton *myung = nullptr, *tax = nullptr, *print = nullptr;
    QPushButton *excel = nullptr, *close = nullptr;  // made, not yet placed
};

LedgerTitleBar makeLedgerTitleBar(QWidget* parent, const QString& caption);

}  // namespace deals
