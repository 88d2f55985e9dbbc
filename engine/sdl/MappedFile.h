#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A file mapped read-only into memory for the life of this object: its pages are read when
// first touched, with no copy and no read call of its own. Used for font files, whose faces
// read tables and glyphs all over the file: through a file stream each of those is a seek and
// a read of a few kilobytes, thousands of calls for a start that draws a few screens of text.
class MappedFile {
  public:
    // The mapping of `path`, or null when the file cannot be opened or mapped (or is empty).
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

  private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    const uint8_t* data_;
    size_t size_;
};

}  // namespace engine
