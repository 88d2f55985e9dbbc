/*
 * Keeps file access under one root folder, and reports failures as Result or Status values with a
 * readable text. Methods that take a relative name first pass it through Resolve, which refuses
 * names that would step outside the root. Writing goes through a temporary file beside the target
 * that is renamed over it, so a reader finds either the old content or the new; ListFiles hides
 * such temporary files when a crash leaves one behind.
 */
#include "engine/services/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

// Reads the thread's errno, so it belongs right after the failed call, before another call can
// overwrite it.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Closes a file descriptor when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and does not close the descriptor a second
    // time.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest:
// of 10 bytes with 4 taken, the next call gets 6. Empty input succeeds without a write.
Status WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failure{ErrnoText()};
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

// The temporary files of WriteFileAtomic ("<name>.tmp-XXXXXX"), which a crash can leave.
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    // The mark must sit just before the last six characters: "save.json.tmp-Ab12Cd" has 20, so the
    // five at position 9 are compared. The strict > also demands a name in front of the mark.
    return name.size() > kMark.size() + 6 &&
           name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark;
}

// Best effort: a folder that cannot be opened or synced is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

}  // namespace

Result<DataFolder> DataFolder::Open(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec || !std::filesystem::is_directory(root)) {
        return Failure{"cannot use " + root.string() +
                       " as the data folder: " + (ec ? ec.message() : "not a folder")};
    }
    return DataFolder(root);
}

Result<std::filesystem::path> DataFolder::Resolve(std::string_view relative) const {
    std::filesystem::path path = root_;
    if (relative.empty())
        return path;
    if (relative.front() == '/')
        return Failure{"\"" + std::string(relative) + "\" is absolute"};
    size_t start = 0;
    // The <= lets a trailing slash count: for "a/" the last round starts at 2, finds an empty
    // segment and refuses the path.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        // The length 2 is given because the set contains a NUL, which would otherwise end the
        // literal after the backslash.
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
            return Failure{"\"" + std::string(relative) +
                           "\" is not a path inside the data folder"};
        }
        path /= std::string(segment);
        start = end + 1;
    }
    return path;
}

Result<std::string> DataFolder::ReadFile(std::string_view relative) const {
    Result<std::filesystem::path> path = Resolve(relative);
    if (!path)
        return Failure{path.Error()};
    std::ifstream in(path.Value(), std::ios::binary);
    if (!in)
        return Failure{"cannot read " + path.Value().string() + ": " + ErrnoText()};
    std::ostringstream content;
    // An empty file sets the fail state on content, not on in, so it reads as an empty string.
    content << in.rdbuf();
    if (in.bad())
        return Failure{"cannot read " + path.Value().string()};
    return std::move(content).str();
}

Status DataFolder::WriteFileAtomic(std::string_view relative, std::string_view bytes) const {
    Result<std::filesystem::path> resolved = Resolve(relative);
    if (!resolved)
        return Failure{resolved.Error()};
    if (relative.empty())
        return Failure{"no file name given"};
    const std::filesystem::path& path = resolved.Value();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return Failure{"cannot create " + path.parent_path().string() + ": " + ec.message()};

    // The same folder means the same file system, which rename needs to replace the target in one
    // step. mkostemp writes the real suffix into temp, so later calls use the actual name.
    std::string temp = path.string() + ".tmp-XXXXXX";
    Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return Failure{"cannot write " + path.string() + ": " + ErrnoText()};
    Status written = WriteAll(fd.Get(), bytes);
    // Data reaches the disk before the rename; otherwise a crash could leave the final name on an
    // incomplete file.
    if (written && ::fsync(fd.Get()) != 0)
        written = Failure{ErrnoText()};
    // Closed by hand because close can report a late write error, which the destructor would drop.
    if (written && ::close(fd.Release()) != 0)
        written = Failure{ErrnoText()};
    if (written && ::rename(temp.c_str(), path.c_str()) != 0)
        written = Failure{ErrnoText()};
    if (!written) {
        ::unlink(temp.c_str());
        return Failure{"cannot write " + path.string() + ": " + written.Error()};
    }
    SyncFolder(path.parent_path());  // makes the rename itself durable
    return {};
}

Status DataFolder::CreateFolder(std::string_view relative) const {
    Result<std::filesystem::path> path = Resolve(relative);
    if (!path)
        return Failure{path.Error()};
    std::error_code ec;
    std::filesystem::create_directories(path.Value(), ec);
    if (ec)
        return Failure{"cannot create " + path.Value().string() + ": " + ec.message()};
    return {};
}

// A refused path counts as not existing, and so does one whose state cannot be read.
bool DataFolder::Exists(std::string_view relative) const {
    Result<std::filesystem::path> path = Resolve(relative);
    std::error_code ec;
    return path && std::filesystem::exists(path.Value(), ec);
}

Status DataFolder::DeleteFile(std::string_view relative) const {
    Result<std::filesystem::path> path = Resolve(relative);
    if (!path)
        return Failure{path.Error()};
    if (relative.empty())
        return Failure{"no file name given"};
    std::error_code ec;
    // remove would also delete an empty folder, so folders are turned away first.
    if (std::filesystem::is_directory(path.Value(), ec)) {
        return Failure{path.Value().string() + " is a folder"};
    }
    // A file that is already gone sets no error, so deleting it again succeeds.
    std::filesystem::remove(path.Value(), ec);
    if (ec)
        return Failure{"cannot delete " + path.Value().string() + ": " + ec.message()};
    return {};
}

Result<std::vector<std::string>> DataFolder::ListFiles(std::string_view folder) const {
    Result<std::filesystem::path> path = Resolve(folder);
    if (!path)
        return Failure{path.Error()};
    std::vector<std::string> names;
    std::error_code ec;
    // A folder not yet created lists as empty rather than as a failure.
    if (!std::filesystem::exists(path.Value(), ec))
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(path.Value(), ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !IsTemporaryName(name))
            names.push_back(std::move(name));
    }
    if (ec)
        return Failure{"cannot list " + path.Value().string() + ": " + ec.message()};
    // Directory iteration has no set order; sorting by bytes makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
