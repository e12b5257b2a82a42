/*
 * Prepares a typed search text and runs the search, turning failures into a message and a false
 * result. A text with a character outside the code page is refused before the search runs;
 * otherwise it is cut to the column's width and handed on inside guarded.
 */
#include "common/lookup/SearchBox.h"

#include <exception>

#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

namespace lookup {

QString searchText(const QString& typed, int columnBytes, QString* badChar) {
    const QString bad = text::firstUnencodable(typed);
    // An empty result alone is ambiguous, as an empty input gives one too; badChar tells a refused
    // text from an empty one.
    if (badChar) *badChar = bad;
    if (!bad.isEmpty()) return QString();
    return text::ansiCut(typed, columnBytes);
}

// Worded for a search: no stored text can hold the character, so nothing is looked for.
QString unsearchableMessage(const QString& character) {
    return QStringLiteral(
               "'%1' 글자는 한글 코드(CP949)에 없는 글자라 찾을 수 없습니다.\n"
               "이 글자를 지우거나 다른 글자로 바꾼 뒤 다시 찾으십시오.")
        .arg(character);
}

// True means run came back without throwing, not that it found something. The general handler
// stands last, so the two before it keep their own wording.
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
