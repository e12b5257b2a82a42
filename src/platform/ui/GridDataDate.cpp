// Date cells: the cell holds the date as "yyyy-mm-dd" text, or nothing.

#include <QDate>

#include "platform/ui/DateBox.h"
#include "platform/ui/GridData.h"

namespace ui {

EditResult GridData::editDate(int row, int column, const QVariant& input) {
    QString t;
    // An invalid QDate leaves t empty and so clears the cell, whereas text that parseDate() cannot
    // read is refused.
    if (input.typeId() == QMetaType::QDate) {
        const QDate d = input.toDate();
        if (d.isValid()) t = d.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        t = input.toString().trimmed();
        if (!t.isEmpty()) {
            const std::optional<QDate> d = parseDate(t);
            if (!d) {
                EditResult r;
                r.accepted = false;
                r.message = QStringLiteral(
                                "[%1]의 날짜가 올바르지 않습니다. 날짜를 yyyy-mm-dd "
                                "형식으로 입력하십시오.\n입력한 값: %2")
                                .arg(columns_[column].caption, t);
                return r;
            }
            // Storing one spelling matters because holds() compares a text column by its text: the
            // same date typed another way then counts as no change. In Qt's pattern MM is the
            // month and mm the minutes.
            t = d->toString(QStringLiteral("yyyy-MM-dd"));
        }
    }
    return applyEdit(row, {{column, t}});
}

}  // namespace ui
