/*
 * Builds the font paths a run uses: the defaults of a fresh FontSettings, each replaced when its
 * environment variable holds text.
 */
#include "engine/sdl/FontSettings.h"

#include <cstdlib>

namespace engine {

FontSettings FontSettings::FromEnvironment() {
    FontSettings s;
    auto take = [](const char* name, std::string& field) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset, so it cannot blank a path.
        if (v != nullptr && *v != '\0')
            field = v;
    };
    take("NUMBRAWL_FONT_LATIN", s.latinRegular);
    take("NUMBRAWL_FONT_LATIN_BOLD", s.latinBold);
    take("NUMBRAWL_FONT_CJK", s.cjkRegular);
    take("NUMBRAWL_FONT_CJK_BOLD", s.cjkBold);
    take("NUMBRAWL_FONT_THAI", s.thaiRegular);
    take("NUMBRAWL_FONT_THAI_BOLD", s.thaiBold);
    take("NUMBRAWL_FONT_ICONS", s.icons);
    return s;
}

}  // namespace engine
