#include "common/data/SideBySide.h"

#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "common/data/DataAccount.h"
#include "common/progress/gauge.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace datafile {

namespace {

struct PartReader {
    db::Database database;
    db::Transaction transaction;
    std::exception_ptr failure;
};

// Readers on the database `source`, or none when an attachment cannot be made (the file moved,
// the engine refused).
std::vector<std::unique_ptr<PartReader>> openReaders(const db::Database& source, int count) {
    std::vector<std::unique_ptr<PartReader>> readers;
    try {
        for (int i = 0; i < count; ++i) {
            auto r = std::make_unique<PartReader>();
            r->database.databaseName = source.databaseName;
            r->database.userName = source.userName;
            r->database.password = source.password;
            r->database.connectTimeout = source.connectTimeout;
            r->database.connect();
            r->transaction.defaultDatabase = &r->database;
            r->transaction.params = db::Transaction::snapshotReadParams();
            readers.push_back(std::move(r));
        }
        for (auto& r : readers) r->transaction.startTransaction();
    } catch (const db::DbError&) {
        readers.clear();
    }
    return readers;
}

// Runs each part on a thread of its own and returns when all have ended. A thread that cannot be
// made leaves its part to the calling thread.
void runParts(std::vector<std::unique_ptr<PartReader>>& readers,
              const std::function<void(db::Transaction&, int)>& work) {
    const auto guarded = [&work](PartReader& r, int k) {
        try {
            work(r.transaction, k);
        } catch (...) {
            r.failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(readers.size());
    for (size_t k = 0; k < readers.size(); ++k) {
        try {
            threads.emplace_back(guarded, std::ref(*readers[k]), int(k));
        } catch (const std::system_error&) {
            guarded(*readers[k], int(k));
        }
    }
    for (std::thread& t : threads) t.join();
}

}  // namespace

bool canReadSideBySide(db::Transaction& tr) {
    const db::Database* source = tr.database();
    return std::thread::hardware_concurrency() > 1 && source &&
           !dataaccount::hasHost(source->databaseName);
}

void readInParts(db::Transaction& tr, int parts, bool sideBySide,
                 const std::function<void(db::Transaction&, int)>& work) {
    if (sideBySide && parts > 1) {
        std::vector<std::unique_ptr<PartReader>> readers;
        if (const db::Database* source = tr.database()) readers = openReaders(*source, parts);
        if (int(readers.size()) == parts) {
            runKeepingWindowsPainted([&] { runParts(readers, work); });
            bool failed = false;
            for (const auto& r : readers) {
                if (!r->failure) continue;
                try {
                    std::rethrow_exception(r->failure);
                } catch (const db::DbError&) {
                    failed = true;
                }
            }
            if (!failed) return;
        }
    }
    for (int k = 0; k < parts; ++k) work(tr, k);
}

}  // namespace datafile
