#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace devserver {

// A message in the twelve languages of the client, written as the single-quoted dictionary
// text the client turns into JSON by plain substring replacement:
//   {'en': '...', 'fr': '...', ..., 'zhtw': '...'}
// Because the client does not parse it, the text is built from this fixed template only,
// and every language's text is checked so that the replacement cannot go wrong.
class MultilingualText {
  public:
    static constexpr std::array<const char*, 12> kLanguages = {
        "en", "fr", "de", "it", "ja", "ko", "pt", "ru", "es", "th", "zhcn", "zhtw"};

    // Builds the text from one entry per language. Throws std::invalid_argument when a
    // language is missing or empty, or a text holds a quote, a backslash or a control
    // character, or the map holds another key.
    static std::string Build(const std::map<std::string, std::string>& texts);
    // Why a single language's text cannot be used, or "" when it can.
    static std::string Problem(std::string_view text);
};

}  // namespace devserver
