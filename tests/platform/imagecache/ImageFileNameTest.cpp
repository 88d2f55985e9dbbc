#include <gtest/gtest.h>

#include <string>

#include "platform/imagecache/ImageFileName.h"

namespace kavo::testing {
namespace {

struct UrlCase {
    const char* url;
    const char* name;  // "" when the URL gives no acceptable name
};

// The image name of a URL: what the cache keys it by and what its file is called. Anything
// that could put a file outside the image folder, or collide with another, gives no name.
TEST(ImageFileNameTest, UrlsMapToNamesThatStayInTheFolder) {
    const std::string longest(ImageFileName::kMaxNameLength, 'a');
    const UrlCase cases[] = {
        {"http://127.0.0.1:8787/static/icons/game_icon.jpg", "game_icon"},
        {"https://cdn.example/icons/game_icon", "game_icon"},
        {"https://cdn.example/icons/app-2.png", "app-2.png"},
        {"https://cdn.example/a.jpg.jpg", "a"},
        {"https://cdn.example/icons/icon.jpg?v=3#top", "icon"},
        {"icon.jpg", "icon"},
        // Nothing after the last separator, or only the extension.
        {"https://cdn.example/icons/", ""},
        {"https://cdn.example/.jpg", ""},
        {"", ""},
        // Parent folders, hidden files and separators of any kind.
        {"https://cdn.example/icons/..", ""},
        {"https://cdn.example/icons/...jpg", ""},
        {"https://cdn.example/icons/.hidden", ""},
        {"https://cdn.example/icons/a..b.jpg", ""},
        {"https://cdn.example/icons/..%2F..%2Fetc%2Fpasswd", ""},
        {"https://cdn.example/icons/..\\..\\evil.jpg", ""},
        {"https://cdn.example/icons/evil\\x.jpg", ""},
        // Control characters, spaces and other bytes a file name should not hold.
        {"https://cdn.example/icons/a\nb.jpg", ""},
        {"https://cdn.example/icons/a\tb.jpg", ""},
        {"https://cdn.example/icons/a b.jpg", ""},
        {"https://cdn.example/icons/\xC3\xA9t\xC3\xA9.jpg", ""},
        // A name that would read back as another name from its own file.
        {"https://cdn.example/icons/.jp.jpgg", ""},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(ImageFileName::FromUrl(c.url), c.name) << "url: " << c.url;
    }
    // The length cap, at the edge and beyond.
    EXPECT_EQ(ImageFileName::FromUrl("https://cdn.example/" + longest + ".jpg"), longest);
    EXPECT_EQ(ImageFileName::FromUrl("https://cdn.example/" + longest + "b.jpg"), "");
}

TEST(ImageFileNameTest, FilesMapBackToTheirNamesAndStrangersAreIgnored) {
    EXPECT_EQ(ImageFileName::FileOf("game_icon"), "game_icon.jpg");
    EXPECT_EQ(ImageFileName::FromFile("game_icon.jpg"), "game_icon");
    EXPECT_EQ(ImageFileName::FromFile(ImageFileName::FileOf("app-2.png")), "app-2.png");
    for (const char* stranger : {"notes.txt", ".jpg", "a.jpg.jpg", ".hidden.jpg", "a b.jpg",
                                 "game_icon.jpg.tmp", "game_icon"})
        EXPECT_EQ(ImageFileName::FromFile(stranger), "") << stranger;
}

}  // namespace
}  // namespace kavo::testing
