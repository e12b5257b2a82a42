/*
 * Fetches one address with a Qt network request and writes what arrives through a QSaveFile,
 * turning a local event loop until the reply finishes. The handlers share the counters, the flags
 * and the result by reference; on trouble they note the reason and abort the reply, which ends the
 * loop. What the transfer came to is decided after the loop, in one chain whose last step is the
 * commit.
 */
#include "platform/os/Download.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace os {

namespace {

bool fetchableScheme(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// How often the progress callback is asked while no data arrives.
constexpr int kIdleAskMs = 200;

}  // namespace

DownloadResult download(const QUrl& url, const QString& targetPath,
                        const DownloadProgress& progress, bool noCache) {
    DownloadResult r;
    // Checked before a folder or a file is made, so a refused address leaves the disk as it was.
    if (!url.isValid() || !fetchableScheme(url) || url.host().isEmpty()) {
        r.error = QStringLiteral("http 또는 https 주소가 아닙니다: %1").arg(url.toString());
        return r;
    }
    const QFileInfo target(targetPath);
    if (!QDir().mkpath(target.absolutePath())) {
        r.error = QStringLiteral("폴더를 만들 수 없습니다: %1").arg(target.absolutePath());
        return r;
    }
    QSaveFile out(target.absoluteFilePath());
    // Never write into the target itself: a half-written installer must not take its place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        r.error = out.errorString();
        return r;
    }

    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    // Under this policy the reply waits at each redirect until redirectAllowed is emitted, so the
    // handler below must be connected before the loop runs.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);
    if (noCache) {
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
        req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        req.setRawHeader("Cache-Control", "no-cache");
        req.setRawHeader("Pragma", "no-cache");
    }
    QNetworkReply* reply = nam.get(req);

    qint64 received = 0, total = -1;
    bool writeFailed = false;
    QString refused;
    // Does nothing once the transfer was stopped or has finished, or when no callback was given:
    // the callback is not asked again after it returned false.
    auto ask = [&] {
        if (r.aborted || reply->isFinished() || !progress) return;
        if (!progress(received, total)) {
            r.aborted = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& to) {
        // An https address handed on to plain http (or anything else) is not followed.
        const QUrl next = reply->url().resolved(to);
        // The scheme must equal that of the first address, so http handed on to https is refused
        // as well.
        if (next.scheme().compare(url.scheme(), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
        } else {
            refused = QStringLiteral("다른 방식의 주소로 넘겨져 받지 않았습니다: %1")
                          .arg(next.toString());
            reply->abort();
        }
    });
    // Progress is reported per arriving piece: the reply's own progress signal is throttled and
    // says nothing at all for a transfer shorter than its interval.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        if (writeFailed) return;
        // A short write counts as a failure, as on a full disk; pieces that still arrive after it
        // are read and dropped.
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        received += chunk.size();
        // A missing length reads as 0 and is reported as -1, unknown.
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        total = length > 0 ? length : -1;
        ask();
    });
    QTimer idle;
    idle.setInterval(kIdleAskMs);
    QObject::connect(&idle, &QTimer::timeout, &loop, ask);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    // A reply already finished has sent its signal, and a loop entered after that would wait for a
    // quit that does not come.
    if (!reply->isFinished()) loop.exec();
    idle.stop();
    // The loop also ends when the whole program is told to end: nothing half-received is kept.
    const bool cutShort = !reply->isFinished();
    if (cutShort) reply->abort();

    r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes that came after the last readyRead are written here; they are not reported to the
    // callback.
    const QByteArray rest = reply->readAll();
    if (!rest.isEmpty() && !writeFailed && out.write(rest) != rest.size()) writeFailed = true;
    const bool statusOk = r.httpStatus >= 200 && r.httpStatus < 300;
    // The order matters: abort() gives the reply an error of its own, so the reasons noted here
    // are tested before reply->error(). commit() stands last because it replaces the target, and
    // is reached only when nothing else failed.
    if (r.aborted) {
        r.error = QStringLiteral("사용자가 전송을 중지하였습니다.");
    } else if (cutShort) {
        r.error = QStringLiteral("프로그램이 끝나 전송을 그만두었습니다.");
    } else if (!refused.isEmpty()) {
        r.error = refused;
    } else if (writeFailed) {
        r.error = out.errorString();
    } else if (reply->error() != QNetworkReply::NoError) {
        r.error = reply->errorString();
    } else if (!statusOk) {
        r.error = QStringLiteral("서버가 HTTP %1 로 답하였습니다.").arg(r.httpStatus);
    } else if (!out.commit()) {
        r.error = out.errorString();
    } else {
        r.ok = true;
    }
    if (!r.ok) out.cancelWriting();
    delete reply;
    return r;
}

}  // namespace os
