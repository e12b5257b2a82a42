/*
 * Checks a proposed computer name and supplies the hostnamectl program and arguments that set it;
 * running them is left to the caller.
 */
#include "companions/serversetup/ComputerName.h"

#include <QStandardPaths>

namespace serversetup {

QString computerNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("새 컴퓨터 이름을 입력하십시오.");
    const auto latin = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-';
    };
    bool digitsOnly = true;
    for (QChar c : name) {
        // Checked first, so the length below counts plain ASCII characters, one unit each.
        if (!latin(c))
            return QStringLiteral(
                "컴퓨터 이름에는 영문자, 숫자와 '-' 만 쓸 수 있습니다. 한글, 빈칸과 다른 기호는 "
                "쓸 수 없습니다.\n다른 컴퓨터에서는 이 이름을 입력하여 서버를 찾습니다.");
        if (!c.isDigit()) digitsOnly = false;
    }
    if (name.size() > 63) return QStringLiteral("컴퓨터 이름은 63자까지 쓸 수 있습니다.");
    if (name.startsWith(u'-') || name.endsWith(u'-'))
        return QStringLiteral("컴퓨터 이름은 '-' 로 시작하거나 끝날 수 없습니다.");
    // "2024" is refused here, while "pos2024" passes because its letters clear digitsOnly.
    if (digitsOnly) return QStringLiteral("컴퓨터 이름에는 영문자가 하나 이상 있어야 합니다.");
    return QString();
}

QString renameProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("hostnamectl"));
}

QStringList renameArguments(const QString& name) {
    // The name is an argument of its own, so no quoting is added.
    return {QStringLiteral("set-hostname"), name};
}

}  // namespace serversetup
