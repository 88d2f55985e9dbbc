/*
 * Opens or creates the lock file, takes a non-blocking exclusive flock on it and keeps the
 * descriptor open for as long as the lock is held. The process id is written only after the lock
 * is won, so a second process can read it for its failure message. A descriptor of -1 marks an
 * object that holds nothing, which is how a move leaves its source.
 */
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// The process id written by the holder; empty when it cannot be read.
std::string HolderOf(int fd) {
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0)
        return {};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

engine::Result<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Without O_CLOEXEC a program started by the game would inherit the descriptor and could keep
    // the lock after the game ends.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return engine::Failure{"cannot open " + file.string() + ": " + std::strerror(errno)};
    }
    // From here on the object owns the descriptor, so the failure returns below close it.
    DataFolderLock lock(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return engine::Failure{"cannot lock " + file.string() + ": " + std::strerror(errno)};
        const std::string holder = HolderOf(fd);
        return engine::Failure{"another Numbrawl is already running on the data folder " +
                               folder.string() +
                               (holder.empty() ? std::string() : " (process " + holder + ")") +
                               "; close it first, or give this one another folder with "
                               "--data-dir DIR"};
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first removes a longer earlier id: "123\n" written over "98765\n" would otherwise
    // leave "123\n5\n".
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message to a second game would lack the id; the lock itself holds.
    }
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    // Closing the descriptor gives up the flock; -1 makes a repeated call do nothing.
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}
