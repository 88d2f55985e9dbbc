#pragma once

namespace devserver {

class SqliteDatabase;

// Creates the devserver's tables in a new database and checks the version of an old one.
class DatabaseSchema {
  public:
    static constexpr int kVersion = 1;

    // Throws when the file was written by a newer devserver.
    static void Apply(SqliteDatabase& db);
};

}  // namespace devserver
