#pragma once
// The user's rights to enter and to change records, asked before a window's 등록, 수정 and 삭제:
// without the right the command is refused in an information box with one sentence.

#include <QString>

namespace entryright {

// True with the right to enter records; otherwise false, after "입력 권한이 없습니다." is told.
bool mayEnter();

// True with the right to change stored records; otherwise false, after "<work> 권한이 없습니다."
// is told (work: 수정, 삭제).
bool mayChange(const QString& work);

}  // namespace entryright
