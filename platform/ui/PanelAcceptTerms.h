#pragma once

#include <functional>
#include <string>

#include "engine/ui/EventHandlers.h"
#include "platform/ui/Panel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kavo {

class PanelKit;

// The agreement to the terms of use and the privacy policy. Its text holds two links,
// "terms" and "privacy", that open the reader on either document; confirming accepts both.
class PanelAcceptTerms : public Panel, public engine::IPointerClickHandler {
  public:
    // The handles the panel, its handler and the test loop share.
    struct View {
        engine::Text* textAgreement = nullptr;
        engine::Button* confirm = nullptr;
    };

    static PanelAcceptTerms& Build(PanelKit& k);
    PanelTypes PanelType() const override { return PanelTypes::AcceptTerms; }
    const View& GetView() const { return _view; }

    // Who hears a tap on a link, with the link's id (the handler).
    void SetOnLinkClicked(std::function<void(const std::string&)> onLink) {
        _onLink = std::move(onLink);
    }
    // A tap on the agreement: the link under it, if any, unless the panel is blocked.
    void OnPointerClick(engine::PointerEventData& e) override;

  private:
    View _view;
    std::function<void(const std::string&)> _onLink;
};

}  // namespace kavo
