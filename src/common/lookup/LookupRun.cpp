#include "common/lookup/LookupRun.h"

#include <QDialog>
#include <memory>

#include "common/window/WindowRegistry.h"
#include "platform/ui/MessageBox.h"

namespace lookup {

bool run(const QString& className, QWidget* parent, const QString& searchText) {
    const windows::Registration* r = windows::find(className);
    if (!r) return false;
    std::unique_ptr<QWidget> w(r->create(parent));
    auto* dialog = qobject_cast<QDialog*>(w.get());
    if (!dialog) return false;
    struct Instance {
        const windows::Registration* r;
        ~Instance() { r->setInstance(nullptr); }
    } instance{r};
    r->setInstance(dialog);
    if (auto* input = dynamic_cast<SearchTextInput*>(dialog)) input->setSearchText(searchText);
    ui::runModal(dialog);
    return true;
}

}  // namespace lookup
