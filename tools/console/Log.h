#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LogScope.h"
#include "tools/console/ConsoleSettings.h"
#include "tools/console/LogMessage.h"
#include "tools/console/LogType.h"

namespace engine {
class ScrollList;
}

namespace devtools {

class LogTypeToggle;

// The console's list of the engine's log lines, oldest first, each in its type's colour.
// Repeats can be collapsed into one line with a counter, and a filter shows the chosen types.
//
// The list keeps data, not objects: the ScrollList it is given has row objects only for the
// lines in view, so ten thousand lines cost what a screenful costs.
//
// Lines may be written on any thread; they wait in an inbox and join the list in LateUpdate,
// on the main thread, before the list's rows sync. It keeps the console's settings, which the
// console's other parts read; the list and the toggles belong to the same scene.
class Log final : public engine::Component {
  public:
    // The most lines kept; the oldest goes first.
    static constexpr size_t MAX_LOG_MESSAGES = 10000;
    // How many of the newest lines a repeat may be collapsed into.
    static constexpr size_t COLLAPSE_SEARCH_COUNT = 2;

    explicit Log(ConsoleSettings settings) : _settings(std::move(settings)) {}
    ~Log() override { Listen(false); }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The view of the list and the filter toggles (one per type at most).
    void SetContent(engine::ScrollList* content) { _content = content; }
    void SetLogTypeToggles(std::vector<LogTypeToggle*> toggles) {
        _logTypeToggles = std::move(toggles);
    }

    // Removes every line from the list and the screen.
    void Clear();
    // Listens to the engine's log when on, stops when off.
    void TogglePressedListen(bool isOn);
    // Collapses repeats from now on when on.
    void TogglePressedCollapse(bool isOn);
    // A filter toggle changed: every line is shown exactly when its type is on.
    void OnToggle(LogType logType, bool isOn);

    // Takes one line into the list (main thread): collapsed into one of the newest lines,
    // or appended; then the oldest goes when the list is over its cap.
    void HandleLog(std::string logString, engine::LogContext stackTrace, LogType logType);
    // Moves the lines written since the last frame into the list and updates the view.
    void Flush();

    // Shows or hides the context of the shown line at `row`.
    void ToggleContext(size_t row);

    const ConsoleSettings& Settings() const { return _settings; }
    bool Listening() const { return _listenToken != 0; }
    bool Collapse() const { return _collapse; }
    const LogMessage::Filter& LogTypesOn() const { return _logTypesOn; }
    // Every line kept, oldest first, and the lines the filter shows.
    const std::deque<LogMessage>& Messages() const { return _logMessages; }
    size_t ShownCount() const { return _shown.size(); }
    const LogMessage& Shown(size_t row) const;
    // The height of a shown line's row (taller while its context shows).
    float RowHeight(size_t row) const;

    static constexpr float kRowHeight = 96;
    static constexpr float kContextLineHeight = 48;

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Pending {
        std::string text;
        engine::LogContext context;
        LogType type;
    };
    void Listen(bool on);
    void RebuildShown();
    // Tells the view the lines changed; follows the newest line when the view was at the end.
    void UpdateView(bool atEnd);
    bool ViewAtEnd() const;

    const ConsoleSettings _settings;
    engine::ScrollList* _content = nullptr;
    std::vector<LogTypeToggle*> _logTypeToggles;
    std::deque<LogMessage> _logMessages;
    uint64_t _firstSeq = 0;       // the number of the oldest line kept
    std::deque<uint64_t> _shown;  // numbers of the lines the filter shows, in order
    LogMessage::Filter _logTypesOn{};
    bool _collapse = false;
    bool _changed = false;

    engine::EventToken _listenToken = 0;
    std::vector<engine::EventToken> _toggleTokens;
    std::mutex _inboxMutex;
    std::vector<Pending> _inbox;
};

}  // namespace devtools
