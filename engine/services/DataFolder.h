#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Result.h"

namespace engine {

// The app's data folder (SDL's pref path on the desktop) and plain file operations under it.
// Every path is relative to the folder, written with "/", and checked: absolute paths, empty
// segments, "." and "..", backslashes and NUL bytes are refused, so nothing can reach outside.
class DataFolder {
  public:
    // The folder is created, with its parents, when missing.
    static Result<DataFolder> Open(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root_; }

    // The full path of `relative` under the folder ("" is the folder itself).
    Result<std::filesystem::path> Resolve(std::string_view relative) const;

    Result<std::string> ReadFile(std::string_view relative) const;
    // Replaces the whole file at once: the bytes go to a temporary file beside it, which is
    // flushed to disk and then renamed over the old one. A reader (or a crash) sees either the
    // old content or the new, never a mix. Missing parent folders are created.
    Status WriteFileAtomic(std::string_view relative, std::string_view bytes) const;
    Status CreateFolder(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    // Deletes a file; a file that is not there is not an error.
    Status DeleteFile(std::string_view relative) const;
    // The names of the plain files directly in a folder, sorted, leaving out temporary files
    // that an interrupted write left behind; a missing folder has none.
    Result<std::vector<std::string>> ListFiles(std::string_view folder) const;

  private:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
};

}  // namespace engine
