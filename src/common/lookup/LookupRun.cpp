/*
 * Runs a registered window modally and owns it until the call returns. Both functions find the
 * window by class name, prepare it through an interface it may implement, and only then show it.
 */
#include "common/lookup/LookupRun.h"

#include <QDialog>
#include <memory>

#include "common/window/WindowRegistry.h"
#include "platform/ui/MessageBox.h"

namespace lookup {

bool run(const QString& className, QWidget* parent, const QString& searchText, SearchField field) {
    const windows::Registration* r = windows::find(className);
    if (!r) return false;
    std::unique_ptr<QWidget> w(r->create(parent));
    auto* dialog = qobject_cast<QDialog*>(w.get());
    if (!dialog) return false;
    // Declared after w and so destroyed before it: the registration lets go of the dialog while it
    // still exists, on return as on an exception.
    struct Instance {
        const windows::Registration* r;
        ~Instance() { r->setInstance(nullptr); }
    } instance{r};
    r->setInstance(dialog);
    if (auto* input = dynamic_cast<SearchTextInput*>(dialog)) {
        input->setSearchText(searchText);
        input->setSearchField(field);
    }
    ui::runModal(dialog);
    return true;
}

int runNewRecord(const QString& className, const QString& caption, QWidget* parent) {
    const windows::Registration* r = windows::find(className);
    std::unique_ptr<QWidget> w(r ? r->create(parent) : nullptr);
    auto* dialog = qobject_cast<QDialog*>(w.get());
    auto* entry = dynamic_cast<NewRecordEntry*>(w.get());
    if (!dialog || !entry) {
        ui::information(QStringLiteral("[%1] 창은 아직 사용할 수 없습니다.").arg(caption));
        return 0;
    }
    entry->startNewRecord();
    ui::runModal(dialog);
    // The window is closed but not yet freed, since w holds it to the end of the function, so it
    // can still be asked.
    return entry->savedNewRecord();
}

}  // namespace lookup
