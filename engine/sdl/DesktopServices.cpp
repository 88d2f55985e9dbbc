/*
 * Passes clipboard, link, folder, locale and quit requests to SDL and turns its C results into C++
 * values. What SDL allocates is copied and then released with SDL_free, and a null result becomes
 * an empty string or list. A link is first checked, then rewritten if it is a store link, and only
 * then opened.
 */
#include "engine/sdl/DesktopServices.h"

#include <SDL.h>

#include "engine/core/AsciiText.h"
#include "engine/core/Log.h"
#include "engine/services/Device.h"

namespace engine {

SdlDesktopServices::SdlDesktopServices(std::string organisation, std::string app)
    : organisation_(std::move(organisation)), app_(std::move(app)) {}

std::string SdlDesktopServices::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

bool SdlDesktopServices::SetClipboardText(std::string_view text) {
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

bool SdlDesktopServices::OpenUrl(std::string_view url) {
    if (!Device::IsOpenableUrl(url)) {
        Log::Warning("refused to open a link that is not a web, mail or store link");
        return false;
    }
    // The check above sees the link as given, before the rewrite, so a store link has to pass it
    // under its own scheme.
    if (SDL_OpenURL(DesktopAddressOf(url).c_str()) != 0) {
        Log::Warning(std::string("could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlDesktopServices::DesktopAddressOf(std::string_view url) {
    constexpr std::string_view kStoreScheme = "market://";
    constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/";
    // Only the nine characters of the scheme are compared without regard to case; what follows is
    // copied as it stands.
    if (url.size() < kStoreScheme.size() ||
        !EqualsIgnoringAsciiCase(url.substr(0, kStoreScheme.size()), kStoreScheme))
        return std::string(url);
    // "market://details?id=X" names the same page as ".../store/apps/details?id=X".
    return std::string(kStoreWebPage) + std::string(url.substr(kStoreScheme.size()));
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
    // SDL ends the array with an entry whose language is null. The country is optional: "en" with
    // "US" gives "en-US", "fr" alone stays "fr".
    for (SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string code = l->language;
        if (l->country != nullptr)
            code += std::string("-") + l->country;
        out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

void SdlDesktopServices::RequestQuit() {
    SDL_Event e{};
    // This only queues the event; the caller carries on until the queue is read.
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine
