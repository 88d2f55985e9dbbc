/*
 * Keeps a per-thread chain of scopes linked through the scope objects themselves: construction
 * pushes, destruction pops, and Current reads the innermost. Scopes must end in reverse order of
 * creation, or the chain would point at a dead one.
 */
#include "engine/core/LogScope.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {

thread_local LogScope* t_innermost = nullptr;

}  // namespace

LogScope::LogScope(const char* hook, const Component* component, uint64_t routine)
    : _hook(hook), _component(component), _routine(routine), _outer(t_innermost) {
    t_innermost = this;
}

LogScope::~LogScope() {
    t_innermost = _outer;
}

LogContext LogScope::Current() {
    LogContext context;
    const LogScope* s = t_innermost;
    if (s == nullptr)
        return context;
    const char* hook = s->_hook;
    // Looks one level out: a routine scope without a hook, opened inside a "Start" scope, reports
    // "Start".
    if (hook == nullptr && s->_outer != nullptr)
        hook = s->_outer->_hook;
    if (hook != nullptr)
        context.hook = hook;
    context.routine = s->_routine;
    if (s->_component != nullptr) {
        context.component = ReadableTypeName(typeid(*s->_component));
        context.objectPath = s->_component->gameObject().Path();
    }
    return context;
}

}  // namespace engine
