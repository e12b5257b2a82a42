#include "shell/main/ServicePage.h"

#include <QTextBrowser>

#include "platform/os/OpenUrl.h"

namespace servicepage {

void open(QTextBrowser* box, const QString& title, const QUrl& page) {
    const bool opened = os::openUrl(page);
    const QString link = page.toString().toHtmlEscaped();
    box->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p><p><a href=\"%3\">%3</a></p>")
                     .arg(title.toHtmlEscaped(),
                          opened ? QStringLiteral("기본 웹 브라우저에서 페이지를 열었습니다.")
                                 : QStringLiteral("웹 브라우저를 열 수 없습니다. 아래 주소를 "
                                                  "웹 브라우저에 입력하십시오."),
                          link));
}

}  // namespace servicepage
