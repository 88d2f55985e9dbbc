/*
 * Derives image names from URLs and from cached files, and passes both through IsValid, so a
 * rejected input comes back as an empty string. FromUrl removes every extension while FromFile
 * removes just the last.
 */
#include "platform/imagecache/ImageFileName.h"

namespace kavo {

std::string ImageFileName::WithoutExtension(std::string_view text) {
    std::string out(text);
    const std::string_view ext = kExtension;
    // The search resumes at the cut and does not look back across it: "a.j.jpgpg" becomes "a.jpg",
    // which IsValid then refuses.
    for (size_t at = out.find(ext); at != std::string::npos; at = out.find(ext, at))
        out.erase(at, ext.size());
    return out;
}

bool ImageFileName::IsValid(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.')
        return false;
    if (name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!allowed)
            return false;
    }
    // A name that still holds the extension would map to another name from its own file.
    return name.find(kExtension) == std::string_view::npos;
}

std::string ImageFileName::FromUrl(std::string_view url) {
    // Cut first, so that a slash inside the query is not taken for a path separator:
    // "icons/coin.jpg?v=2" gives "coin".
    const size_t end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    const size_t slash = path.find_last_of('/');
    std::string name =
        WithoutExtension(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return IsValid(name) ? name : std::string();
}

std::string ImageFileName::FromFile(std::string_view fileName) {
    const std::string_view ext = kExtension;
    // The match is case-sensitive, and a file called just ".jpg" is refused.
    if (fileName.size() <= ext.size() || fileName.substr(fileName.size() - ext.size()) != ext)
        return {};
    std::string name(fileName.substr(0, fileName.size() - ext.size()));
    return IsValid(name) ? name : std::string();
}

}  // namespace kavo
