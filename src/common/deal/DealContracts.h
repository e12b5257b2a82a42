#pragma once
// How other windows open the deal entry form without knowing its class: the opener fills a
// DealRequest, sets op_frm to its own tag ("DealManagement", "PeriodManagement", or the estimate
// and order lists), registers itself as the DealOpener of that tag while it exists, and runs the
// form by its class name. The form takes the request when it is made and, after "완료닫기",
// asks the opener of op_frm to re-read its rows. A sale from an estimate or a purchase from an
// order ("mae_new", "bal_new") takes its lines from the DealSourceLines of the opener's tag.

#include <QList>
#include <QString>

#include "common/lookup/LookupTargets.h"

class QWidget;

namespace deal {

// The class name the deal entry form registers under.
inline const QString kDealForm = QStringLiteral("TDeal_f");

struct DealRequest {
    // "button" a new deal, "grid" edit the saved header SelectNO, "mae_new" a sale from the
    // estimate SelectNO, "bal_new" a purchase from the order SelectNO.
    QString click;
    QString gkind;  // the tab a new deal opens on: A or B goods, E or F settlement, G or H discount
    QString mae_gerae, su_gerae, hal_gerae;  // (A, E, G), (B, F, H), (D, "", "") or (C, "", "")
    int cu_no = 0;                           // the customer to load; 0 for none
    int SelectNO = 0;
};

// Hands the request to the next deal form that is made; the form takes it once.
void setRequest(const DealRequest& request);
DealRequest takeRequest();

// Opens the deal form modally with the request. False when no form is registered.
bool runDealForm(const DealRequest& request, QWidget* parent);

// A window that shows deals and re-reads them when a deal it opened was saved.
class DealOpener {
  public:
    virtual ~DealOpener() = default;
    virtual void WriteContentsToGrid() = 0;
};

// One ticked line of an estimate or a purchase order, taken over as a goods line.
struct DealSourceLine {
    int EDNO = 0;  // the estimate or order line it came from
    int pr_no = 0;
    QString pr_code, pummyung, gukuk, danwi;
    double su = 0, dan = 0, gum = 0, vat = 0, sum = 0;
    QString vatKind;  // I, O, N, Z, E
};

class DealSourceLines {
  public:
    virtual ~DealSourceLines() = default;
    virtual QList<DealSourceLine> tickedLines() = 0;
};

inline void registerOpener(const QString& tag, DealOpener* o) {
    lookup::Targets<DealOpener>::add(tag, o);
}
inline void unregisterOpener(const QString& tag, DealOpener* o) {
    lookup::Targets<DealOpener>::remove(tag, o);
}
inline DealOpener* opener(const QString& tag) {
    return lookup::Targets<DealOpener>::find(tag);
}

inline void registerSource(const QString& tag, DealSourceLines* s) {
    lookup::Targets<DealSourceLines>::add(tag, s);
}
inline void unregisterSource(const QString& tag, DealSourceLines* s) {
    lookup::Targets<DealSourceLines>::remove(tag, s);
}
inline DealSourceLines* source(const QString& tag) {
    return lookup::Targets<DealSourceLines>::find(tag);
}

}  // namespace deal
