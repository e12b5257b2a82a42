#pragma once
// The signed-in user's rights to enter data and to change or delete it. A check that fails says
// so as information, naming the work refused, and the caller does nothing.

#include <QString>

namespace workrights {

// The right to enter new records: "입력 권한이 없습니다." without it.
bool mayInsert();
// The right to change or delete records: "<work> 권한이 없습니다." without it (work: 수정, 삭제).
bool mayEdit(const QString& work = QStringLiteral("수정"));

}  // namespace workrights
