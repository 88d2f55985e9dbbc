#include "engine/sdl/DesktopServices.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

SdlDesktopServices::SdlDesktopServices(std::string organisation, std::string app)
    : organisation_(std::move(organisation)), app_(std::move(app)) {}

std::string SdlDesktopServices::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

bool SdlDesktopServices::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlDesktopServices::IsOpenableUrl(const std::string& url) {
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F)
            return false;  // spaces, controls
    }
    std::string scheme;
    for (char c : url) {
        if (c == ':')
            break;
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (scheme.size() == url.size())
        return false;
    const std::string rest = url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https")
        return rest.rfind("//", 0) == 0 && rest.size() > 2;
    if (scheme == "mailto" || scheme == "market")
        return !rest.empty();
    return false;
}

bool SdlDesktopServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open a link that is not a web, mail or store link");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlDesktopServices::DataFolder() const {
    char* path = SDL_GetPrefPath(organisation_.c_str(), app_.c_str());
    std::string out = path != nullptr ? path : "";
    SDL_free(path);
    return out;
}

std::vector<std::string> SdlDesktopServices::PreferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr)
        return out;
    for (SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string code = l->language;
        if (l->country != nullptr)
            code += std::string("-") + l->country;
        out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

void SdlDesktopServices::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine
