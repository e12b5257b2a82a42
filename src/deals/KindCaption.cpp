/*
 * Builds the caption label as a child of the given widget, which then deletes it.
 */
#include "deals/KindCaption.h"

#include <QLabel>

namespace deals {

QLabel* kindCaption(const QString& text, QWidget* parent) {
    auto* lab = new QLabel(text, parent);
    lab->setObjectName(QStringLiteral("lab_gerae"));
    // A minimum, not a fixed width, lets a longer text take more room.
    lab->setMinimumWidth(140);
    lab->setAlignment(Qt::AlignCenter);
    lab->setStyleSheet(QStringLiteral(
        "QLabel { background: #2F5597; color: white; font-weight: bold; font-size: 15px; "
        "padding: 4px 16px; border-right: 8px solid #F4B183; }"));
    return lab;
}

}  // namespace deals
