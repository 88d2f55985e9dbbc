#pragma once

#include <mutex>
#include <utility>

#include "devserver/SqliteDatabase.h"

namespace devserver {

// The one database of the devserver behind the one lock that serialises every use of it.
// At development scale a single lock around each request's work is plenty, and it makes
// every request one clean all-or-nothing step. Owns the database.
class SharedDatabase {
  public:
    template <class... Args>
    explicit SharedDatabase(Args&&... args) : db_(std::forward<Args>(args)...) {}

    // Runs f(db) with the lock held and returns what it returns.
    template <class F>
    decltype(auto) Locked(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(db_);
    }

    // For code that holds the lock through Lock() already.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
    SqliteDatabase& Unguarded() { return db_; }

  private:
    std::mutex mutex_;
    SqliteDatabase db_;
};

}  // namespace devserver
