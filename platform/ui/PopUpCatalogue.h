#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/facade/POPUP_TYPE.h"

namespace kavo {

// One message kind of the one- and two-button pop-ups: what the plain one-button form shows
// (its button always reads "ok_btn") and the name analytics records it under.
struct PopUpKind {
    POPUP_TYPE type;
    // The member's own name: "NO_INTERNET".
    std::string_view name;
    // The message term of the plain form; empty for kinds that are never raised that way.
    std::string_view messageTerm;
    // The terms the other forms raise the kind with, beside the plain one (empty when none).
    std::string_view otherMessageTerm;
};

// The message catalogue: one row per POPUP_TYPE member, in value order.
class PopUpCatalogue {
  public:
    static std::span<const PopUpKind> All();
    // The row of a member; a value outside the enumeration reads as NONE.
    static const PopUpKind& Of(POPUP_TYPE type);
    // The member named `name` (exact, as in "NO_INTERNET"), if any.
    static std::optional<POPUP_TYPE> Parse(std::string_view name);
    // Every term any pop-up of the catalogue can show, buttons included, without repeats.
    static std::span<const std::string_view> Terms();
    // Whether the kind asks to confirm what cannot be undone (deleting the account): its
    // confirming button is the red one, never the green of a good main action.
    static bool IsDestructive(POPUP_TYPE type);
};

}  // namespace kavo
