#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/services/JsonRecord.h"

namespace kavo {

// A message from the back end in each of the twelve languages, carried inside other texts.
struct SystemDBMessage {
    std::string en;
    std::string fr;
    std::string de;
    std::string it;
    std::string ja;
    std::string ko;
    std::string pt;
    std::string ru;
    std::string es;
    std::string th;
    std::string zhcn;
    std::string zhtw;

    static constexpr auto JsonFields() {
        using R = SystemDBMessage;
        using engine::JsonField;
        return std::tuple{
            JsonField("en", &R::en), JsonField("fr", &R::fr),     JsonField("de", &R::de),
            JsonField("it", &R::it), JsonField("ja", &R::ja),     JsonField("ko", &R::ko),
            JsonField("pt", &R::pt), JsonField("ru", &R::ru),     JsonField("es", &R::es),
            JsonField("th", &R::th), JsonField("zhcn", &R::zhcn), JsonField("zhtw", &R::zhtw)};
    }

    // The text for a language code of the localisation; English for "en" and any code
    // without a text of its own.
    const std::string& ForLanguage(std::string_view languageCode) const;
};

}  // namespace kavo
