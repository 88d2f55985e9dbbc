#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/JsonRecordReader.h"
#include "platform/core/DataHelper.h"
#include "platform/core/PlatformDebugConsole.h"
#include "platform/facade/POPUP_TYPE.h"

namespace kavo {

// A pop-up the money flows ask for: its kind, and when the flow gives them, the message
// (a localisation term, or the back end's message already in the user's language), the
// values put into the message, and the button's term.
struct MoneyPopUp {
    POPUP_TYPE type = POPUP_TYPE::NONE;
    std::string messageTerm;
    // The back end's own message in the user's language; shown instead of the standard text.
    std::string translatedMessage;
    std::vector<std::string> substitutions;
    std::string buttonTerm;

    // A pop-up with its standard text.
    static MoneyPopUp Of(POPUP_TYPE type) { return {type, {}, {}, {}, {}}; }

    // A refusal's own message (`Refusal` is the back end's error record: error.code and
    // error.message) translated into `language`, as a pop-up of `type`; none when the body is
    // not such a record or its message is not one the system translates. `what` names the
    // request in the log line of an unreadable body.
    template <class Refusal>
    static std::optional<MoneyPopUp> OfRefusal(std::string_view body, std::string_view language,
                                               POPUP_TYPE type, std::string_view what) {
        Refusal failed;
        if (engine::Status s = engine::JsonRecordReader::Read(body, failed); !s) {
            PlatformDebugConsole::PrintError(std::string(what) + ":Error = " + s.Error());
            return std::nullopt;
        }
        if (failed.error.code.empty() || failed.error.message.empty())
            return std::nullopt;
        std::string text;
        if (!DataHelper::ValidateAndTranslateSystemMessage(failed.error.message, text, language) ||
            text.empty())
            return std::nullopt;
        return MoneyPopUp{type, {}, std::move(text), {}, "ok_btn"};
    }
};

}  // namespace kavo
