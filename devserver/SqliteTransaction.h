#pragma once

namespace devserver {

class SqliteDatabase;

// An all-or-nothing unit of work: begins at construction (taking the write lock at once),
// and is rolled back when it goes without Commit() — by an exception or an early return.
class SqliteTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

  private:
    SqliteDatabase& db_;
    bool done_ = false;
};

}  // namespace devserver
