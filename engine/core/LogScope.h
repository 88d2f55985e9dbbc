#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Component;

// Where a log line was written: the hook or routine the engine was running and the object it
// ran on. Stands in for a stack trace: the engine knows what it was calling, and that is what
// a reader of the log needs to find the code.
struct LogContext {
    std::string hook;        // "Update", "Start", ...; empty outside a hook
    uint64_t routine = 0;    // the routine's number; 0 outside a routine
    std::string component;   // the component's type; empty outside a hook or routine
    std::string objectPath;  // "Root/Child/Object"; empty outside a hook or routine

    bool Empty() const { return hook.empty() && routine == 0 && objectPath.empty(); }
    bool operator==(const LogContext&) const = default;
};

// Marks, for its lifetime, what the engine is running on this thread; log lines written
// meanwhile carry it. Scopes nest (a routine started inside a hook runs its first step inside
// the hook's scope); the innermost one describes the line. Cheap: it keeps pointers and
// builds no text unless a line is written. The component must outlive the scope.
class LogScope {
  public:
    LogScope(const char* hook, const Component* component, uint64_t routine = 0);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    // The context of the innermost scope of this thread (empty without one). A routine's
    // scope takes its hook from the scope it runs inside, if any.
    static LogContext Current();

  private:
    const char* _hook;
    const Component* _component;
    uint64_t _routine;
    LogScope* _outer;
};

}  // namespace engine
