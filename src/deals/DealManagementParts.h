#pragma once
// What the deal ledger's source files share: its pickers' tags and its grids' layout files.

#include <QString>

namespace dealmanagement {

inline const QString kTag = QStringLiteral("DealManagement");
inline const QString kPostalTag = QStringLiteral("5");

// The layout files of the five grids.
inline const QString kLayoutCu = QStringLiteral("DealManagementcu");
inline const QString kLayoutMae = QStringLiteral("DealManagementmae");
inline const QString kLayoutM = QStringLiteral("DealManagementm");
inline const QString kLayoutS = QStringLiteral("DealManagements");
inline const QString kLayoutH = QStringLiteral("DealManagementh");

}  // namespace dealmanagement
