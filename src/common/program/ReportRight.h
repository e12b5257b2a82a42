#pragma once
// The user's report right, asked before every print and export: without it the print or export
// is refused with one sentence, told in an information box or an error box as the window does.

#include <QString>

namespace reportright {

enum class Tell { Information, Error };

// "출력 권한이 없습니다."
QString refusal();

// True with the right; otherwise false, after the refusal is told.
bool mayReport(Tell how);

}  // namespace reportright
