#pragma once
// What the deal form's source files share: the names of the deal's parts, the pickers' tags, the
// grids' column order and the grids' number columns.

#include <QString>
#include <QStringList>

#include "deals/DealDraft.h"
#include "deals/GoodsEntry.h"
#include "platform/ui/GridView.h"

namespace dealform {

using deals::DiscountRow;
using deals::GoodsLine;
using deals::SettlementRow;
using money::Decimal3;
using money::Won;

inline const QString kTag = QStringLiteral("Deal");
inline const QStringList kGoodsTags = {QStringLiteral("DealSale"), QStringLiteral("DealSaleComp"),
                                       QStringLiteral("DealBuy"), QStringLiteral("DealBuyComp")};

// Goods grid columns, in their order.
enum { gCode, gName, gGukuk, gDanwi, gSu, gDan, gGum, gVat, gSum, gId, gPrvat, gPrno, gEdno };
enum { sCode, sBooks, sSum, sBono };
enum { hJong, hSum, hId, hCode };

inline bool isReturn(const QString& kind) {
    return kind == u"C" || kind == u"D";
}

using deals::numberColumn;

}  // namespace dealform
