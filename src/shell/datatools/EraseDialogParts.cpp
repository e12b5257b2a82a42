/*
 * Creates the widgets that the data-removing dialogs have in common. The parent passed in owns
 * every widget, so the returned pointers are valid only as long as that parent lives.
 */
#include "shell/datatools/EraseDialogParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace erasedialog {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setChecked(false);
    return b;
}

HistoryBoxes addHistoryBoxes(QGroupBox* group) {
    auto* v = new QVBoxLayout(group);
    // The values are matched to the fields of HistoryBoxes by position: deal, expense, tax, order,
    // estimate. Swapping two lines here would make readHistory report one group as another, and
    // the wrong data would be removed.
    const HistoryBoxes b{
        checkBox(group, "chb_deal", QStringLiteral("거래 LIST (매입, 매출, 수금, 지불, 할인)")),
        checkBox(group, "chb_expense", QStringLiteral("금전출납 LIST (수입, 지출)")),
        checkBox(group, "chb_tax", QStringLiteral("[세금]계산서 발행 LIST (종이 발행 내역만)")),
        checkBox(group, "chb_order", QStringLiteral("발주서 발행 LIST")),
        checkBox(group, "chb_estimate", QStringLiteral("견적서 발행 LIST")),
    };
    for (QCheckBox* c : {b.deal, b.expense, b.tax, b.order, b.estimate}) v->addWidget(c);
    return b;
}

QWidget* notes(QWidget* parent, const QStringList& lines) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(4, 0, 4, 0);
    v->setSpacing(2);
    for (int i = 0; i < lines.size(); ++i) {
        auto* l = new QLabel(lines[i], w);
        // Only the first line is styled, so callers put the warning heading at index 0.
        if (i == 0) l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        v->addWidget(l);
    }
    return w;
}

}  // namespace erasedialog
