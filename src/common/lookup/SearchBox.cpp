#include "common/lookup/SearchBox.h"

#include <exception>

#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace lookup {

QString searchText(const QString& typed, int columnBytes, QString* badChar) {
    const QString bad = text::firstUnencodable(typed);
    if (badChar) *badChar = bad;
    if (!bad.isEmpty()) return QString();
    return text::ansiCut(typed, columnBytes);
}

QString unsearchableMessage(const QString& character) {
    return text::UnencodableText(character).message();
}

bool guarded(const std::function<void()>& run) {
    try {
        run();
        return true;
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    } catch (const text::UnencodableText& e) {
        ui::error(unsearchableMessage(e.character()));
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("자료를 찾지 못했습니다."), QString::fromUtf8(e.what()));
    }
    return false;
}

bool search(const QString& typed, int columnBytes,
            const std::function<void(const QString& text)>& search) {
    QString bad;
    const QString text = searchText(typed, columnBytes, &bad);
    if (!bad.isEmpty()) {
        ui::error(unsearchableMessage(bad));
        return false;
    }
    return guarded([&] { search(text); });
}

}  // namespace lookup
