#include "platform/os/OpenFile.h"

#include <QUrl>

#include "platform/os/OpenUrl.h"

namespace os {

namespace {
std::function<bool(const QString&)>& opener() {
    static std::function<bool(const QString&)> f;
    return f;
}
}  // namespace

bool openFile(const QString& path) {
    if (opener()) return opener()(path);
    return openUrl(QUrl::fromLocalFile(path));
}

ScopedFileOpener::ScopedFileOpener(std::function<bool(const QString&)> f) : prev_(opener()) {
    opener() = std::move(f);
}

ScopedFileOpener::~ScopedFileOpener() {
    opener() = std::move(prev_);
}

}  // namespace os
