#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/ui/ViewFields.h"

namespace kavo {

// The handles of one panel's or pop-up's View struct, by field name, for tools that walk
// every screen of the build (the automated test loop). The panel kit declares the View of
// every panel and pop-up it makes whose class has `const View& GetView() const`; a screen
// needs nothing more to be found (see ViewFields.h for what a View may hold).
//
// The View is borrowed: it is the screen's own member and lives as long as the screen.
class ViewHandles {
  public:
    // field: the declared name; index: -1 for a single handle, else the position in a list;
    // handle: the pointer as declared (may be null: a handle the screen did not fill), with
    // the declared pointer type, so that a reader turns it back into the types it knows
    // (the View's types may be incomplete where the View is declared).
    using Sink = std::function<void(std::string_view field, int index, void* handle,
                                    const std::type_info& type)>;

    template <class V>
    void Declare(const V& view) {
        _visit = [&view](const Sink& sink) {
            viewfields::ForEach(view, [&](std::string_view name, int index, auto* pointer) {
                using T = std::remove_cv_t<std::remove_pointer_t<decltype(pointer)>>;
                sink(name, index, const_cast<T*>(pointer), typeid(T*));
            });
        };
    }
    bool Declared() const { return static_cast<bool>(_visit); }
    void Visit(const Sink& sink) const {
        if (_visit)
            _visit(sink);
    }

    // The handle `field` (at `index` in a list) as a T, when it is declared with that
    // pointer type; null otherwise. T must be complete where this is used.
    template <class T>
    T* Get(std::string_view field, int index = -1) const {
        T* found = nullptr;
        Visit([&](std::string_view name, int i, void* handle, const std::type_info& type) {
            if (found == nullptr && name == field && i == index && type == typeid(T*))
                found = static_cast<T*>(handle);
        });
        return found;
    }

  private:
    std::function<void(const Sink&)> _visit;
};

}  // namespace kavo
