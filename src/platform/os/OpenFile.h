#pragma once
// Opens a file with the program the desktop associates with it. Tests replace the opener so that
// nothing is started.

#include <QString>
#include <functional>

namespace os {

// True when the desktop accepted the request.
bool openFile(const QString& path);

// Replaces the opener for its lifetime (the previous one comes back afterwards).
class ScopedFileOpener {
  public:
    explicit ScopedFileOpener(std::function<bool(const QString&)> opener);
    ~ScopedFileOpener();
    ScopedFileOpener(const ScopedFileOpener&) = delete;
    ScopedFileOpener& operator=(const ScopedFileOpener&) = delete;

  private:
    std::function<bool(const QString&)> prev_;
};

}  // namespace os
