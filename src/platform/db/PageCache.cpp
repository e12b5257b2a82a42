#include "platform/db/PageCache.h"

#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cstring>

namespace db {

int fittedPageBuffers(qint64 fileBytes, int pageSize, qint64 memoryBytes) {
    if (fileBytes <= 0 || pageSize <= 0 || memoryBytes <= 0) return 0;
    const qint64 bytes =
        std::min({fileBytes + kPageCacheGrowthBytes, kMaxPageCacheBytes, memoryBytes / 4});
    const qint64 pages = bytes / pageSize;
    return pages > kEnginePageBuffers ? int(pages) : 0;
}

namespace {

// The page size stands in the header page (page 0) as a 16-bit number after the 16 bytes every
// page begins with, in the byte order of the machine that made the file.
int headerPageSize(QFile& f) {
    char head[18];
    if (f.read(head, sizeof head) != qint64(sizeof head)) return 0;
    quint16 size = 0;
    memcpy(&size, head + 16, sizeof size);
    // Firebird's page sizes are powers of two from 1 KB to 32 KB.
    if (size < 1024 || (size & (size - 1)) != 0) return 0;
    return size;
}

}  // namespace

int fittedPageBuffers(const QString& localFile) {
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return fittedPageBuffers(f.size(), headerPageSize(f), physicalMemoryBytes());
}

qint64 physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return qint64(pages) * size;
}

}  // namespace db
