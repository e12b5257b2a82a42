/*
 * Asks before typed cells are lost, and holds a refused filter change in keeping_ until the event
 * loop runs again.
 */
#include "invoices/BatchListGuard.h"

#include <QTimer>

#include "platform/ui/MessageBox.h"

namespace invoices {

bool BatchListGuard::mayDropForFilter(QObject* context, bool typedOver) {
    if (keeping_) return false;
    if (!typedOver || ui::confirm(QStringLiteral("고쳐 입력한 내용이 있습니다. 조회 조건을 바꾸면 "
                                                 "목록과 함께 지워집니다. 바꾸시겠습니까?")))
        return true;
    keeping_ = true;
    // Destroying context cancels the timer. It must not outlive this guard, because the lambda
    // writes to the guard's keeping_.
    QTimer::singleShot(0, context, [this] { keeping_ = false; });
    return false;
}

bool BatchListGuard::mayReadAgain(bool typedOver) {
    return !typedOver ||
           ui::confirm(QStringLiteral("고쳐 입력한 내용이 있습니다. 목록을 다시 읽으면 "
                                      "지워집니다. 다시 읽으시겠습니까?"));
}

}  // namespace invoices
