#pragma once
// What the service-page windows show where the page itself opens in the default browser.

#include <QString>
#include <QUrl>

class QTextBrowser;

namespace servicepage {

// Opens the page in the default browser and tells the user so in the browser box, with the
// address to open again.
void open(QTextBrowser* box, const QString& title, const QUrl& page);

}  // namespace servicepage
