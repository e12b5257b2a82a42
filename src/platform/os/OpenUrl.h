#pragma once
// Opening a web page in the user's default browser. Tests put an opener of their own in place so
// that nothing starts a browser.

#include <QUrl>
#include <functional>

namespace os {

using UrlOpener = std::function<bool(const QUrl&)>;

// True when the page was handed to the browser. A web page that no browser takes is not dropped
// in silence: the user is told so, with the address to open by hand.
bool openUrl(const QUrl& url);

// Replaces the opener; an empty one restores the default browser. Returns the previous opener.
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace os
