// The cash item reports' rules apart from their windows.

#include "reports/CashItemRules.h"

#include "books/BookStore.h"
#include "reports/ReportTexts.h"

namespace reports {

CashColumns cashColumns(QChar kind, double won) {
    CashColumns c;
    c.filled = true;
    switch (kind.unicode()) {
        case u'E':
        case u'I':
            c.deposit = won;
            break;
        case u'F':
        case u'J':
            c.withdraw = won;
            break;
        case u'G':
            c.collectDiscount = won;
            break;
        case u'H':
            c.payDiscount = won;
            break;
        default:
            return {};
    }
    return c;
}

bool hasBook(QChar kind) {
    return kind != u'G' && kind != u'H';
}

QString cashKindWord(QChar kind) {
    switch (kind.unicode()) {
        case u'E':
            return QStringLiteral("수금");
        case u'F':
            return QStringLiteral("지불");
        case u'I':
            return QStringLiteral("수입");
        case u'J':
            return QStringLiteral("지출");
        case u'G':
            return QStringLiteral("수할");
        case u'H':
            return QStringLiteral("지할");
        default:
            return {};
    }
}

QString lineBookWord(QChar kind, const QString& bookType) {
    return hasBook(kind) ? books::typeName(bookType.trimmed()) : QString();
}

QStringList cashViewItems() {
    return {QStringLiteral("모두"), QStringLiteral("금전출납장 작성 내용"),
            QStringLiteral("거래장 작성 내용")};
}

std::optional<QString> cashViewCondition(int index, const QString& alias) {
    const char* kinds = nullptr;
    switch (index) {
        case 0:
            kinds = "'F', 'J', 'E', 'I', 'G', 'H'";
            break;
        case 1:
            kinds = "'J', 'I'";
            break;
        case 2:
            kinds = "'F', 'E', 'G', 'H'";
            break;
        default:
            return std::nullopt;
    }
    return QStringLiteral("and (%1su_gbcode_first in (%2))").arg(alias, QLatin1String(kinds));
}

QString cashViewPrintTitle(const QString& viewText, const QString& start, const QString& end) {
    return printTitle({QStringLiteral("보기 : ") + viewText}, start, end);
}

QString cashSubjectPrintTitle(const QString& label, const QString& code, const QString& name,
                              const QString& start, const QString& end) {
    return printTitle({label + QStringLiteral(" : [") + code + QStringLiteral("]") + name}, start,
                      end);
}

}  // namespace reports
