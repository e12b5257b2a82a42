#pragma once
// Every web page of the maker and of the services that the program opens in the desktop's
// browser or shows inside a window, in one place. The pages shown inside a window can be
// pointed elsewhere as a whole, which is how tests keep them on this machine.

#include <QString>
#include <QUrl>

namespace makerpages {

inline QString homeAddress() {
    return QStringLiteral("www.quorvan.co.kr");
}
inline QUrl home() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/"));
}
inline QUrl help() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/help/"));
}
inline QUrl remoteRequest() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/remote/request/"));
}
inline QUrl hiworksGuide() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/guide/hiworks/"));
}
inline QUrl smileEdiGuide() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/guide/smileedi/"));
}

// The pages windows show inside the program.
QUrl remoteSupport();
QUrl hiworksSignUp();
QUrl hiworksHome();

// Every page shown inside a window becomes this one (a local file, "about:blank"); an empty
// address brings the real pages back.
void pointShownPagesAt(const QUrl& page);

}  // namespace makerpages
