#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace kavo {

// How the pop-ups put their texts on their labels. A null label takes nothing.
namespace popuptext {

// Shows the translation of `term`; the empty term shows nothing.
void SetTerm(engine::Text* label, std::string_view term);
// Fills "{0}", "{1}", ... of the shown message with the entries; an empty entry leaves its
// placeholder visible. Acts on the shown text only, so it follows a change of language.
void FillPlaceholders(engine::Text* label, const std::vector<std::string>& subStrings);
// Shows `text` as it is (no term).
void SetPlain(engine::Text* label, std::string text);

}  // namespace popuptext
}  // namespace kavo
