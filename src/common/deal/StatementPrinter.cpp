/*
 * Routes statement requests to one registered printer, whose pointer starts null and is shared by
 * the functions here.
 */
#include "common/deal/StatementPrinter.h"

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"

namespace statement {

namespace {
StatementPrinter*& current() {
    static StatementPrinter* p = nullptr;
    return p;
}
}  // namespace

void setPrinter(StatementPrinter* p) {
    // Only the pointer is kept, so the printer must outlive its registration.
    current() = p;
}

StatementPrinter* printer() {
    return current();
}

bool previewSetting(const QString& gaPreview) {
    return gaPreview != QStringLiteral("바로인쇄");
}

bool previewPreferred() {
    return previewSetting(settingsrow::text(dbmdl_f, QStringLiteral("ga_preview")));
}

StatementResult printStatement(const StatementRequest& request, QWidget* parent) {
    // Set before the printer check, so op_frm2 changes even when the result is Failed; "Deal"
    // without preview gives "Deal_Print".
    programState().op_frm2 =
        request.caller + (request.preview ? QStringLiteral("_Preview") : QStringLiteral("_Print"));
    if (!current())
        return {StatementResult::Status::Failed,
                QStringLiteral("[거래명세서] 창은 아직 사용할 수 없습니다."), QString()};
    return current()->print(request, parent);
}

}  // namespace statement
