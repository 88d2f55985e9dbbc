#pragma once

#include <string>
#include <string_view>

namespace kavo {

// How the image cache names its files. An image name is the last path segment of its URL
// (query and fragment left out) with every ".jpg" removed; its file is the name followed by
// ".jpg". The names come from the back end, so a name is accepted only when its file can
// never leave the image folder: letters, digits, '-', '_' and '.' only (no separators, no
// control characters, nothing percent-encoded), not starting with '.', no "..", at most
// kMaxNameLength bytes, and mapping back to itself from its file name.
class ImageFileName {
  public:
    static constexpr const char* kExtension = ".jpg";
    static constexpr size_t kMaxNameLength = 96;

    // The image name of a URL; empty when the URL gives no acceptable name.
    static std::string FromUrl(std::string_view url);
    // The image name of a file in the folder; empty for a file that is not one of ours.
    static std::string FromFile(std::string_view fileName);
    // Whether `name` is an acceptable image name.
    static bool IsValid(std::string_view name);
    // The file of an acceptable image name.
    static std::string FileOf(std::string_view name) { return std::string(name) + kExtension; }

  private:
    static std::string WithoutExtension(std::string_view text);
};

}  // namespace kavo
