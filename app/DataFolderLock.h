#pragma once

#include <filesystem>
#include <string>

#include "engine/services/Result.h"

// Keeps one game at a time on a data folder. Two games on one folder would each write the
// preference store, the kept credits and the analytics files behind the other's back, so a
// second one must stop before it touches anything.
//
// The lock is an advisory lock (flock) on the file "numbrawl.lock" in the folder, holding the
// process id of the game that has it. The system lets it go when the process ends, however it
// ends, so a crashed game never leaves the folder locked. Owns the open file; moving hands
// the lock over.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "numbrawl.lock";

    // Takes the lock of `folder`, which must exist. Fails, without waiting, with a message for
    // the player when another process holds it (naming that process's id) or the file cannot
    // be opened.
    static engine::Result<DataFolderLock> Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    void Release();

    int fd_ = -1;
};
