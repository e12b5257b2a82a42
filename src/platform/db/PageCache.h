#pragma once
// The page cache the embedded engine keeps for a data file. Its own default is 2,048 pages
// (32 MB of 16 KB pages) whatever the file: a large file then reads and writes the same pages
// again and again, most of all while a large deletion's old row versions are cleaned up. A
// Firebird server is configured on its own machine and keeps its own cache.

#include <QString>
#include <QtGlobal>

namespace db {

// The engine's own cache, in pages, where nothing else is said.
inline constexpr int kEnginePageBuffers = 2048;
// The most a file is given: the cache is memory the program holds for as long as it runs.
inline constexpr qint64 kMaxPageCacheBytes = qint64(256) << 20;
// Room above the file's size, for what a session adds to the file.
inline constexpr qint64 kPageCacheGrowthBytes = qint64(32) << 20;

// Pages of the cache for a file of fileBytes in pages of pageSize on a machine with memoryBytes:
// the whole file and room to grow, at most kMaxPageCacheBytes and a quarter of the memory. 0
// (leave the engine's own) where that is no more than the engine's own cache or a figure is
// unknown (<= 0).
int fittedPageBuffers(qint64 fileBytes, int pageSize, qint64 memoryBytes);

// The same for a data file of this machine, from its size, the page size in its header page
// and the machine's memory. 0 where the file cannot be read.
int fittedPageBuffers(const QString& localFile);

// The machine's memory in bytes, 0 where it is unknown.
qint64 physicalMemoryBytes();

}  // namespace db
