/*
 * Checks the size chosen for the database page cache, first by arithmetic on given sizes, then on
 * the data file opened by the fixture. The engine's own monitoring table is asked what is really
 * in use. A result of 0 means that no size is asked for and the engine keeps its own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "common/data/dbmdl.h"
#include "platform/db/PageCache.h"
#include "support/TestData.h"

namespace {

using namespace testsupport;

constexpr qint64 MB = qint64(1) << 20;
constexpr qint64 GB = qint64(1) << 30;

// The 5 MB file gets 32 MB more, 37 MB / 16384 = 2368 pages. A quarter of 512 MB is 128 MB, or
// 8192 pages; a quarter of 100 MB is only 1600, below the engine's 2048, hence 0.
TEST(PageCacheTest, TheCacheCoversTheFileWithinTheMachinesMemory) {
    const struct {
        const char* what;
        qint64 fileBytes;
        int pageSize;
        qint64 memory;
        int pages;
    } cases[] = {
        {"a new file: the file and room to grow", 5 * MB, 16384, 16 * GB, (37 * MB) / 16384},
        {"the ten-year file: at most 256 MB", 782 * MB, 16384, 16 * GB, 16384},
        {"small pages count as many", 782 * MB, 4096, 16 * GB, 65536},
        {"a small machine: a quarter of its memory", 782 * MB, 16384, 512 * MB, 8192},
        {"less than the engine's own: left to the engine", 782 * MB, 16384, 100 * MB, 0},
        {"memory unknown", 782 * MB, 16384, 0, 0},
        {"page size unknown", 782 * MB, 0, 16 * GB, 0},
        {"empty file", 0, 16384, 16 * GB, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::fittedPageBuffers(c.fileBytes, c.pageSize, c.memory), c.pages) << c.what;
    EXPECT_EQ(db::fittedPageBuffers(QStringLiteral("/no/such/file.idb")), 0);
}

class PageCacheDataTest : public DataTest {};

// The embedded engine keeps its configured 2,048 pages whatever an attachment asks in the usual
// way; what it really uses is what the monitoring table says.
TEST_F(PageCacheDataTest, TheMainDataFileOpensWithTheFittedCache) {
    const int fitted = db::fittedPageBuffers(dataFile());
    EXPECT_EQ(fitted,
              db::fittedPageBuffers(QFileInfo(dataFile()).size(), 16384, db::physicalMemoryBytes()))
        << "the page size is read from the file's header";
    // Were the two equal, the check of the monitoring table could not tell a fitted cache from the
    // engine's own.
    ASSERT_GT(fitted, db::kEnginePageBuffers);
    EXPECT_EQ(scalar(QStringLiteral("select mon$page_buffers from mon$database")).toInt(), fitted);

    // Another file opened by the same engine keeps the engine's own.
    const QString other = home() + QStringLiteral("/data/other.idb");
    ASSERT_TRUE(QFile::copy(dataFile(), other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.databaseName = other;
    d.password = Tdbmdl_f::adminPassword();
    d.connect();
    EXPECT_EQ(firstRow(&d, QStringLiteral("select mon$page_buffers from mon$database")).value(0),
              QString::number(db::kEnginePageBuffers));
}

}  // namespace
