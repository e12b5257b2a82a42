#pragma once
// The small rules every report window shares, apart from any widget: the words of the deal
// kinds, the kinds of each side, weekday names, the print title, the number formats of the
// decimals preferences and the order line of the list-order preference.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ui/NumberFormat.h"

namespace reports {

// The two vocabularies of the returns: "반입"/"반출", or "반품입고"/"반품출고".
enum class KindWords { InOut, Returns };

// The word of a goods-line kind (A sale, B purchase, C return out, D return in); empty for any
// other kind.
QString kindWord(const QString& kind, KindWords words);

// The side box: 출고 lists sales and returns in, 입고 purchases and returns out.
enum class Side { Out = 0, In = 1 };
QString sideText(Side side);
// The kinds of a side as the query's list: "('A', 'D')" or "('B', 'C')".
QString sideKinds(Side side);
// True when the kind belongs to the side.
bool onSide(const QString& kind, Side side);

// The Korean name of the date's weekday ("일요일" to "토요일"), whatever the machine's language.
QString weekdayName(const QDate& date);

// The report title above a printed grid: the window's lines and last "기간 : start ~ end",
// joined by a carriage return.
QString printTitle(const QStringList& lines, const QString& start, const QString& end);

// The display format of quantity or unit-price cells for a decimals preference ("0" to "3");
// none for any other value, so the column keeps its own display.
std::optional<ui::NumberFormat> decimalsFormat(const QString& setting);
// The format of the footer sum of such a column ("#,##0" to "#,##0.000"); none likewise.
std::optional<ui::NumberFormat> decimalsSumFormat(const QString& setting);

// The order line of the list-order preference: "코드순" orders by byCode, "제품순" by byName, any
// other value gives no order line (an empty text).
QString orderLine(const QString& setting, const QString& byCode, const QString& byName);

}  // namespace reports
