#pragma once
// The maker's web pages the program opens in the default browser or names in the status bar.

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
inline QUrl remoteSupport() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/remote/"));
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
inline QUrl hiworksSignUp() {
    return QUrl(QStringLiteral("https://www.quorvan.co.kr/hiworks/request/"));
}

}  // namespace makerpages
