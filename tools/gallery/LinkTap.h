#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace gallery {

using namespace engine;  // the gallery shows the engine's widgets

// Turns clicks on a rich text into link clicks: calls `onLink` with the id of the link under
// the pointer, when there is one.
class LinkTap final : public Component, public IPointerClickHandler {
  public:
    LinkTap(Text& text, std::function<void(const std::string&)> onLink)
        : text_(text), onLink_(std::move(onLink)) {}

    void OnPointerClick(PointerEventData& e) override {
        std::string id = text_.FindLinkAt(e.position);
        if (!id.empty() && onLink_)
            onLink_(id);
    }

  private:
    Text& text_;
    std::function<void(const std::string&)> onLink_;
};

}  // namespace gallery
