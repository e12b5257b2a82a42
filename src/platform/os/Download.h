#pragma once
// Fetching one file over HTTP(S) into a local path, with progress reports that can stop it.
// The caller's event loop keeps running meanwhile, so its windows stay responsive.

#include <QString>
#include <QUrl>
#include <functional>

namespace os {

// Called with the bytes received so far and the total (-1 while unknown); returning false stops
// the transfer. Also called now and then while nothing arrives, so a stalled transfer can be
// stopped too.
using DownloadProgress = std::function<bool(qint64 received, qint64 total)>;

struct DownloadResult {
    bool ok = false;
    bool aborted = false;  // stopped by the progress callback
    int httpStatus = 0;    // 0 when no answer came
    QString error;         // why it failed, for a log or a detail line
};

// Downloads url into targetPath. Only http and https are fetched; redirects are followed only
// to the same scheme; an HTTP error status is a failure. The bytes go into a temporary file
// beside the target, which replaces the target only once complete: a failed or stopped
// transfer leaves no partial file and the previous file, if any, untouched. noCache asks every
// cache on the way (ours and any proxy's) to fetch from the server.
DownloadResult download(const QUrl& url, const QString& targetPath,
                        const DownloadProgress& progress, bool noCache);

}  // namespace os
