#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace engine {
class Button;
class ScrollRect;
class Text;
}  // namespace engine

namespace kavo {

class IDisplayCutout;
class Panel;
class PopUp;

// The platform's way of declaring a panel or a pop-up on the UI builder.
//
// The rules of the kit:
// 1. A panel is a full-screen object with its Panel component, a header and a body. The
//    header has back on the left, the title (a term) in the middle and room on the right;
//    the body is a column below it with the theme's margin at the sides. The panel's main
//    action goes at the bottom, within a thumb's reach (MainAction). Header and body sit in
//    a safe area that keeps clear of the display cutout; the backdrop runs under it.
// 2. Everything the panel, its handler and the automated test loop need is kept in the
//    panel's View struct, filled while the panel is declared; nothing is looked up by name
//    later and nothing is copied into three places. A panel or pop-up class that offers
//    `const View& GetView() const` has its View declared to Handles() here, which is how the
//    test loop finds every handle of every screen: declaring the View is all it takes.
// 3. Buttons are wired through Panel::Bind, so the blocking rule lives in the Panel base.
//    A back button only reports the tap (BackButton returns it); its handler binds it to
//    PanelPlatformEvents::ButtonPressedBack.
// 4. List-like panels are made from arrays of item specs (MenuList), not row by row.
// 5. Every word on screen is a term (rule 2 of the UI builder); run-time values go through
//    Value. A pop-up is a centred card over the dimmed screen; it is hidden once built.
// 6. The kit and its builder keep nothing: what they make belongs to the scene.
class PanelKit {
  public:
    // Borrows the builder and the root every panel and pop-up goes under (a canvas's
    // rectangle); both must outlive the kit. The cutout (null: none) must outlive the panels.
    PanelKit(engine::UIBuilder& ui, engine::RectTransform& root,
             const IDisplayCutout* cutout = nullptr)
        : _ui(ui), _root(root), _cutout(cutout) {}

    struct PanelSpec {
        std::string titleTerm{};
        bool header = true;
    };
    template <class P>
    struct PanelParts {
        P& panel;
        engine::RectTransform& body;
        engine::RectTransform& header;
    };
    struct PopUpSpec {
        std::string titleTerm{};  // empty: no title
        float width = 900;
    };
    template <class P>
    struct PopUpParts {
        P& popUp;
        engine::RectTransform& card;
    };
    // One row of a menu list: an icon glyph, a label term, and where its button goes.
    struct MenuItem {
        std::string icon;
        std::string term;
        engine::Button** out = nullptr;
    };

    engine::UIBuilder& ui() const { return _ui; }
    const engine::Theme& theme() const { return _ui.theme(); }

    // A panel object named `name` holding a new P (constructed from `args`), with its header
    // and body (rule 1).
    template <class P, class... Args>
    PanelParts<P> MakePanel(const std::string& name, const PanelSpec& spec, Args&&... args) {
        auto [rt, body, header] = PanelFrame(name, spec);
        P& panel = rt.gameObject().template AddComponent<P>(std::forward<Args>(args)...);
        if constexpr (requires { panel.GetView(); })
            panel.Handles().Declare(panel.GetView());
        return {panel, body, header};
    }
    // The header's back button (an icon).
    engine::Button& BackButton(engine::RectTransform& header);
    // The main action at the bottom of the body.
    engine::Button& MainAction(engine::RectTransform& body, const std::string& term);

    engine::RectTransform& Column(engine::RectTransform& parent,
                                  const engine::StackSpec& spec = {}) {
        return _ui.Column(parent, spec);
    }
    engine::Text& Heading(engine::RectTransform& parent, const std::string& term);
    engine::Text& Body(engine::RectTransform& parent, const std::string& term);
    engine::Text& Caption(engine::RectTransform& parent, const std::string& term);
    // A part of the body that scrolls vertically when its column is taller than the room
    // left: the scroll and the column its content goes in.
    struct Scrolling {
        engine::ScrollRect& scroll;
        engine::RectTransform& content;
    };
    Scrolling ScrollColumn(engine::RectTransform& parent);
    // A column of menu buttons, one per item, each kept where the item says (rule 4).
    engine::RectTransform& MenuList(engine::RectTransform& parent,
                                    std::initializer_list<MenuItem> items);

    // A pop-up object holding a new P over a backdrop, with its card (rule 5).
    template <class P, class... Args>
    PopUpParts<P> MakePopUp(const std::string& name, const PopUpSpec& spec, Args&&... args) {
        auto [rt, card] = PopUpFrame(name, spec);
        P& popUp = rt.gameObject().template AddComponent<P>(std::forward<Args>(args)...);
        if constexpr (requires { popUp.GetView(); })
            popUp.Handles().Declare(popUp.GetView());
        return {popUp, card};
    }
    // The pop-up's message: wraps, shrinks to the theme's floor, centred.
    engine::Text& Message(engine::RectTransform& card);
    // A row of buttons at the foot of a pop-up's card; their labels share one type size.
    engine::RectTransform& ButtonRow(engine::RectTransform& card);

    // The full-screen backdrop: the game's ground, dimmed.
    engine::RectTransform& Ground(const std::string& name);

  private:
    struct Frame {
        engine::RectTransform& rt;
        engine::RectTransform& body;
        engine::RectTransform& header;
    };
    struct PopUpFrameParts {
        engine::RectTransform& rt;
        engine::RectTransform& card;
    };
    Frame PanelFrame(const std::string& name, const PanelSpec& spec);
    PopUpFrameParts PopUpFrame(const std::string& name, const PopUpSpec& spec);

    engine::UIBuilder& _ui;
    engine::RectTransform& _root;
    const IDisplayCutout* _cutout;
};

}  // namespace kavo
