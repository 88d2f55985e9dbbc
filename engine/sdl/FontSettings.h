#pragma once

#include <string>

namespace engine {

// Where the font files are. The defaults are the paths of Debian's Noto and Material Design
// icon font packages; each can be overridden (see FromEnvironment) for another system.
struct FontSettings {
    std::string latinRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::string latinBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    // One collection holds the Japanese, Korean, simplified and traditional Chinese faces.
    std::string cjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string cjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    int cjkIndexJapanese = 0;
    int cjkIndexKorean = 1;
    int cjkIndexSimplifiedChinese = 2;
    int cjkIndexTraditionalChinese = 3;
    std::string thaiRegular = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    std::string thaiBold = "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf";
    std::string icons =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

    // The defaults, with any of these environment variables taking a path's place:
    // NUMBRAWL_FONT_LATIN, NUMBRAWL_FONT_LATIN_BOLD, NUMBRAWL_FONT_CJK, NUMBRAWL_FONT_CJK_BOLD,
    // NUMBRAWL_FONT_THAI, NUMBRAWL_FONT_THAI_BOLD, NUMBRAWL_FONT_ICONS.
    static FontSettings FromEnvironment();
};

}  // namespace engine
