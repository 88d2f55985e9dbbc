/*
 * Picks a text by comparing the whole code, case included: "de-DE" finds the German one, "de"
 * falls through to English.
 */
#include "platform/core/SystemDBMessage.h"

namespace kavo {

// The reference is to a member, so it must not outlive this message.
const std::string& SystemDBMessage::ForLanguage(std::string_view languageCode) const {
    if (languageCode == "zh-CN")
        return zhcn;
    if (languageCode == "zh-TW")
        return zhtw;
    if (languageCode == "fr")
        return fr;
    if (languageCode == "de-DE")
        return de;
    if (languageCode == "it-IT")
        return it;
    if (languageCode == "ja")
        return ja;
    if (languageCode == "ko")
        return ko;
    if (languageCode == "pt")
        return pt;
    if (languageCode == "ru")
        return ru;
    if (languageCode == "es")
        return es;
    if (languageCode == "th")
        return th;
    return en;
}

}  // namespace kavo
