/*
 * Hands a local path to the replaceable opener or, when none is set, to openUrl as a file URL;
 * nested ScopedFileOpener objects must end in reverse order of creation.
 */
#include "platform/os/OpenFile.h"

#include <QUrl>

#include "platform/os/OpenUrl.h"

namespace os {

namespace {
std::function<bool(const QString&)>& fileOpener() {
    static std::function<bool(const QString&)> f;
    return f;
}
}  // namespace

bool openFile(const QString& path) {
    if (fileOpener()) return fileOpener()(path);
    return openUrl(QUrl::fromLocalFile(path));
}

ScopedFileOpener::ScopedFileOpener(std::function<bool(const QString&)> f) : prev_(fileOpener()) {
    fileOpener() = std::move(f);
}

ScopedFileOpener::~ScopedFileOpener() {
    fileOpener() = std::move(prev_);
}

}  // namespace os
