/*
 * Collects engine log lines from other threads in a locked inbox and moves them into the list once
 * a frame in LateUpdate. Kept lines have running sequence numbers, and the filtered view stores
 * those numbers instead of positions, so dropping old lines leaves the rest of the view valid.
 * After a change the scroll list gets the new row count, and it scrolls to the newest line only if
 * it was already at the end.
 */
#include "tools/console/Log.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "tools/console/LogTypeToggle.h"

namespace devtools {

void Log::Awake() {
    // A type without a toggle stays off: its lines are kept but not shown.
    _logTypesOn.fill(false);
    for (LogTypeToggle* toggle : _logTypeToggles) {
        if (toggle != nullptr)
            _logTypesOn[static_cast<size_t>(toggle->Type())] = toggle->IsOn();
    }
    Listen(true);
    engine::Log::Info("Console.Log.Awake()");
}

void Log::Start() {
    for (LogTypeToggle* toggle : _logTypeToggles) {
        if (toggle != nullptr)
            toggle->OnToggle = [this](LogType type, bool on) { OnToggle(type, on); };
    }
}

void Log::OnDestroy() {
    Listen(false);
}

void Log::LateUpdate() {
    Flush();
}

void Log::Listen(bool on) {
    // Turning on twice would add a second listener, doubling each line and losing the first token.
    // The check also lets both OnDestroy and the destructor turn listening off.
    if (on == Listening())
        return;
    if (on) {
        // Runs on the writing thread under the log's lock: it only queues the line.
        _listenToken = engine::Log::AddEntryListener([this](const engine::Log::Entry& e) {
            std::lock_guard lock(_inboxMutex);
            _inbox.push_back({std::string(e.message), e.context, LogTypeOf(e.level)});
        });
    } else {
        engine::Log::RemoveEntryListener(_listenToken);
        _listenToken = 0;
    }
}

void Log::TogglePressedListen(bool isOn) {
    // Written before the switch, so this line is caught when listening stops but not when it
    // starts.
    engine::Log::Info("Console.Log.TogglePressedListen()");
    Listen(isOn);
}

void Log::TogglePressedCollapse(bool isOn) {
    engine::Log::Info("Console.Log.TogglePressedCollapse()");
    _collapse = isOn;
}

void Log::Clear() {
    {
        std::lock_guard lock(_inboxMutex);
        _inbox.clear();
    }
    // Numbering carries on past the removed lines: with _firstSeq 5 and ten lines, the next line
    // gets 15.
    _firstSeq += _logMessages.size();
    _logMessages.clear();
    _shown.clear();
    UpdateView(true);
}

void Log::OnToggle(LogType logType, bool isOn) {
    _logTypesOn[static_cast<size_t>(logType)] = isOn;
    RebuildShown();
    UpdateView(ViewAtEnd());
}

void Log::RebuildShown() {
    _shown.clear();
    for (size_t i = 0; i < _logMessages.size(); ++i) {
        if (_logMessages[i].UpdateIsOn(_logTypesOn))
            _shown.push_back(_firstSeq + i);
    }
}

void Log::HandleLog(std::string logString, engine::LogContext stackTrace, LogType logType) {
    // Set even for an absorbed line, since its row must redraw the counter.
    _changed = true;
    bool absorbed = false;
    if (_collapse) {
        const size_t n = _logMessages.size();
        // k = 1 is the newest line. Looking two back lets alternating lines collapse: A, B, A, B
        // leaves A and B, each with a count of 1. The text is moved only after this search, which
        // still needs it.
        for (size_t k = 1; k <= COLLAPSE_SEARCH_COUNT && k <= n && !absorbed; ++k)
            absorbed = _logMessages[n - k].TryCollapse(logString, stackTrace, logType);
    }
    if (!absorbed) {
        _logMessages.emplace_back(std::move(logString), std::move(stackTrace), logType);
        // A new line is shown when its type is on; the filter applies to all at its next change.
        if (_logMessages.back().UpdateIsOn(_logTypesOn))
            _shown.push_back(_firstSeq + _logMessages.size() - 1);
    }
    while (_logMessages.size() > MAX_LOG_MESSAGES) {
        _logMessages.pop_front();
        // The dropped line heads _shown only if the filter showed it, and the test needs _firstSeq
        // before it moves on.
        if (!_shown.empty() && _shown.front() == _firstSeq)
            _shown.pop_front();
        ++_firstSeq;
    }
}

void Log::Flush() {
    std::vector<Pending> lines;
    {
        // Swapping keeps the lock short, so writing threads do not wait while the lines are sorted
        // into the list.
        std::lock_guard lock(_inboxMutex);
        lines.swap(_inbox);
    }
    // Asked before UpdateView makes the content taller, after which a view at the bottom would no
    // longer count as being there.
    const bool atEnd = ViewAtEnd();
    for (Pending& p : lines)
        HandleLog(std::move(p.text), std::move(p.context), p.type);
    if (_changed) {
        _changed = false;
        UpdateView(atEnd);
    }
}

const LogMessage& Log::Shown(size_t row) const {
    // A sequence number less _firstSeq is the position in the deque: number 12 with _firstSeq 5 is
    // element 7. Both at() calls throw when out of range.
    return _logMessages.at(_shown.at(row) - _firstSeq);
}

float Log::RowHeight(size_t row) const {
    if (row >= _shown.size())
        return kRowHeight;
    const LogMessage& m = Shown(row);
    return m.ShowStackTrace() ? kRowHeight + 3 * kContextLineHeight : kRowHeight;
}

void Log::ToggleContext(size_t row) {
    if (row >= _shown.size())
        return;
    _logMessages.at(_shown[row] - _firstSeq).ButtonPressed();
    if (_content != nullptr) {
        // The row grows or shrinks: the list places its rows again where they are.
        const float offset = _content->Content().anchoredPosition().y;
        _content->SetCount(_shown.size());
        _content->Content().SetAnchoredPosition({_content->Content().anchoredPosition().x, offset});
        _content->Refresh();
    }
}

bool Log::ViewAtEnd() const {
    if (_content == nullptr)
        return true;
    const float view = engine::RectTransform::Of(_content->gameObject()).rect().height;
    const float offset = _content->Content().anchoredPosition().y;
    // One unit of slack is allowed: with content 960 high and a view of 500, an offset of 459 is
    // still the end. Content shorter than the view also counts as at the end.
    return offset + view >= _content->ContentHeight() - 1.0f;
}

void Log::UpdateView(bool atEnd) {
    if (_content == nullptr)
        return;
    _content->SetCount(_shown.size());
    if (atEnd && !_shown.empty())
        _content->ScrollTo(_shown.size() - 1);
}

}  // namespace devtools
