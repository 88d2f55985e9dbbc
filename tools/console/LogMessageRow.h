#pragma once

#include <cstddef>

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class UIBuilder;
}  // namespace engine

namespace devtools {

class Log;
class LogMessage;
struct ConsoleSettings;

// The objects of one row of the console's list, reused for whichever line scrolls into it:
// a marker and the text in the type's colour, the repeat counter on the darkened colour, and
// the line's context (hook, routine, object) below while it is shown. A tap on the row shows
// or hides the context. Everything it points to lives on the row; the log and the settings
// outlive it.
class LogMessageRow final : public engine::Component {
  public:
    // Builds a row's objects on `row` (the list's makeRow).
    static LogMessageRow& Make(engine::UIBuilder& kit, engine::RectTransform& row, Log& log,
                               const ConsoleSettings& settings);

    // Shows the line at `index` of the shown lines.
    void Show(size_t index, const LogMessage& message);
    size_t Index() const { return _index; }

    engine::Text& TextLogString() const { return *_textLogString; }
    engine::Text& CountText() const { return *_countText; }
    engine::GameObject& CountObject() const { return *_countGo; }
    engine::GameObject& ContextObject() const { return *_contextGo; }
    // The three context lines: hook, routine, object.
    engine::Text& ContextLine(size_t i) const { return *_textLogStackTrace[i]; }

  private:
    Log* _log = nullptr;
    const ConsoleSettings* _settings = nullptr;
    engine::Text* _textLogString = nullptr;
    engine::Text* _textLogStackTrace[3] = {};
    engine::Image* _textMarker = nullptr;
    engine::GameObject* _countGo = nullptr;
    engine::Text* _countText = nullptr;
    engine::Image* _countBackground = nullptr;
    engine::GameObject* _contextGo = nullptr;
    engine::Image* _contextBackground = nullptr;
    size_t _index = 0;
};

}  // namespace devtools
