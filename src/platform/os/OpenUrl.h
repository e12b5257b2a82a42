#pragma once
// Opening a web page in the user's default browser. Tests put an opener of their own in place so
// that nothing starts a browser.

#include <QUrl>
#include <functional>

namespace os {

using UrlOpener = std::function<bool(const QUrl&)>;

// True when the page was handed to the browser. A web page that no browser takes is not dropped
// in silence: the user is told so, with the address to open by hand. The desktop's opener of a
// page may say only when it ends that it found no browser: that is told then, from the event
// loop (its process, while it runs, is a child of the application named kPageOpenerName).
bool openUrl(const QUrl& url);

inline constexpr char kPageOpenerName[] = "quorvan-page-opener";

// Replaces the opener; an empty one restores the default browser. Returns the previous opener.
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace os
