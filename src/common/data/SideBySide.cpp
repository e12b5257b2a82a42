/*
 * Spreads numbered parts of work over threads, each with a database attachment of its own, and
 * falls back to one attachment when the extra ones cannot be had. Reading gives every part its own
 * reader and snapshot, collects failures per reader and judges them after all threads are joined.
 * Writing instead lets a few attachments draw tasks from a shared counter, each task in its own
 * transaction. The work function is called from several threads at once, so whatever it shares
 * between parts needs its own protection.
 */
#include "common/data/SideBySide.h"

#include <algorithm>
#include <atomic>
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

// The transaction is declared after the database it points to, so it is destroyed first. Only the
// thread running the part writes failure; it is read after the join.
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
            r->database.noDatabaseTriggers = source.noDatabaseTriggers;
            r->database.connect();
            r->transaction.defaultDatabase = &r->database;
            r->transaction.params = db::Transaction::snapshotReadParams();
            readers.push_back(std::move(r));
        }
        for (auto& r : readers) r->transaction.startTransaction();
    } catch (const db::DbError&) {
        // All or none: readers already attached are dropped too, so the caller sees a count other
        // than parts.
        readers.clear();
    }
    return readers;
}

// Runs each part on a thread of its own and returns when all have ended. A thread that cannot be
// made leaves its part to the calling thread.
void runParts(std::vector<std::unique_ptr<PartReader>>& readers,
              const std::function<void(db::Transaction&, int)>& work) {
    // An exception leaving a thread's function would end the program, so each is kept in its
    // reader for the caller.
    const auto guarded = [&work](PartReader& r, int k) {
        try {
            work(r.transaction, k);
        } catch (...) {
            r.failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // With the room reserved, adding a thread never reallocates the vector, which could throw
    // while started threads are still unjoined.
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
    // hardware_concurrency() may return 0 when the count is unknown; that counts as one processor
    // here.
    return std::thread::hardware_concurrency() > 1 && source &&
           !dataaccount::hasHost(source->databaseName);
}

std::function<void(int)> afterPartRead;

bool readOnReadersOfTheirOwn(const db::Database& source, int parts,
                             const std::function<bool()>& sameMoment,
                             const std::function<void(db::Transaction&, int)>& work) {
    std::vector<std::unique_ptr<PartReader>> readers = openReaders(source, parts);
    if (int(readers.size()) != parts) return false;
    if (sameMoment && !sameMoment()) return false;
    runKeepingWindowsPainted([&] { runParts(readers, work); });
    // The lowest failed part decides: a DbError gives false, while any other exception passes on
    // to the caller.
    for (const auto& r : readers) {
        if (!r->failure) continue;
        try {
            std::rethrow_exception(r->failure);
        } catch (const db::DbError&) {
            return false;
        }
    }
    return true;
}

void readInParts(db::Transaction& tr, int parts, bool sideBySide,
                 const std::function<void(db::Transaction&, int)>& work) {
    if (sideBySide && parts > 1)
        if (const db::Database* source = tr.database())
            if (readOnReadersOfTheirOwn(*source, parts, {}, work)) return;
    for (int k = 0; k < parts; ++k) {
        work(tr, k);
        if (afterPartRead) afterPartRead(k);
    }
}

int writingAttachments() {
    // An unknown count of 0 becomes 1, and 16 processors give 4.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

void writeInParts(db::Database& database, int tasks, int attachments, const QByteArray& params,
                  const std::function<void(db::Transaction&, int)>& work) {
    // An attachment without a task would be idle: 4 attachments for 3 tasks become 3.
    attachments = std::min(attachments, tasks);
    std::vector<std::unique_ptr<db::Database>> writers;
    if (attachments > 1) {
        try {
            for (int i = 0; i < attachments; ++i) {
                auto d = std::make_unique<db::Database>();
                d->databaseName = database.databaseName;
                d->userName = database.userName;
                d->password = database.password;
                d->connectTimeout = database.connectTimeout;
                d->noDatabaseTriggers = database.noDatabaseTriggers;
                d->connect();
                writers.push_back(std::move(d));
            }
        } catch (const db::DbError&) {
            writers.clear();
        }
    }
    if (writers.empty()) {
        for (int k = 0; k < tasks; ++k)
            db::inOwnTransaction(database, params, [&](db::Transaction& tr) { work(tr, k); });
        return;
    }
    // Each draw hands out a number once. With 3 tasks and 2 writers, they start on 0 and 1,
    // whichever ends first takes 2, and the draws of 3 and 4 end both loops.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    // One slot per writer, so the threads store their failures without a lock.
    std::vector<std::exception_ptr> failures(writers.size());
    const auto writer = [&](size_t w) {
        try {
            for (int k = next++; k < tasks && !stop; k = next++)
                db::inOwnTransaction(*writers[w], params,
                                     [&](db::Transaction& tr) { work(tr, k); });
        } catch (...) {
            failures[w] = std::current_exception();
            // The flag is looked at only before a task begins, so tasks already running go on to
            // their own commit or failure.
            stop = true;
        }
    };
    runKeepingWindowsPainted([&] {
        std::vector<std::thread> threads;
        threads.reserve(writers.size());
        for (size_t w = 0; w < writers.size(); ++w) {
            try {
                threads.emplace_back(writer, w);
            } catch (const std::system_error&) {
                // A thread that cannot be made leaves its share to the others.
            }
        }
        // With no thread at all, the first attachment works through every task here.
        if (threads.empty()) writer(0);
        for (std::thread& t : threads) t.join();
    });
    for (auto& d : writers) d->close();
    // When several writers failed, the one with the lowest index is reported, not the earliest in
    // time.
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

}  // namespace datafile
