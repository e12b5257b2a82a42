/*
 * Fills a bare dialog from top to bottom and hands back its two buttons. Closing is connected
 * here, while the caller must connect urlOpen itself and can append more below, since the vertical
 * layout is installed on the notice.
 */
#include "einvoice/NoticeLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Widgets.h"

namespace einvoice {

NoticeButtons buildNotice(QDialog* notice, const QString& head, const QStringList& lines) {
    auto* v = new QVBoxLayout(notice);
    auto* first = new QLabel(head, notice);
    QFont f = first->font();
    f.setBold(true);
    // Scales the font the label already has, so 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    first->setFont(f);
    v->addWidget(first);
    for (const QString& line : lines) v->addWidget(new QLabel(line, notice));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    NoticeButtons b{ui::button(notice, "btn_urlOpen", QStringLiteral("전자세금계산서 관리")),
                    ui::button(notice, "btn_ext", QStringLiteral("닫기"))};
    for (QPushButton* x : {b.urlOpen, b.ext}) {
        // Without this, Enter in the dialog could press one of the buttons.
        x->setAutoDefault(false);
        buttons->addWidget(x);
    }
    v->addLayout(buttons);
    // 닫기 and Esc close the notice.
    QObject::connect(b.ext, &QPushButton::clicked, notice, &QDialog::reject);
    return b;
}

}  // namespace einvoice
