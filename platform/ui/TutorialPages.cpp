/*
 * Builds the tutorial's sliding pages inside a panel body: a clipping view, a content node filling
 * it, the pages side by side on that node, and a row of dots below. The lists of pages and dots
 * are gathered on the way and handed to the slide component at the end, which is returned together
 * with the picture holders.
 */
#include "platform/ui/TutorialPages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "platform/ui/PanelKit.h"
#include "platform/ui/widgets/SlideDrag.h"
#include "platform/ui/widgets/SlideHorizontal.h"

namespace kavo {

namespace {
constexpr float kPictureHeight = 620;
constexpr float kPageDot = 28;

// Out of its parent's layout, anchored by hand.
void Unlaid(engine::RectTransform& rt) {
    // An existing layout element is reused, so a node carries just one and the flag is set on the
    // one already there.
    auto* element = rt.gameObject().GetComponent<engine::LayoutElement>();
    if (element == nullptr)
        element = &rt.gameObject().AddComponent<engine::LayoutElement>();
    element->SetIgnoreLayout(true);
}
}  // namespace

TutorialPages::Parts TutorialPages::Build(PanelKit& k, engine::RectTransform& body,
                                          std::initializer_list<Page> pages) {
    engine::UIBuilder& ui = k.ui();
    auto& view = ui.Column(body, {.name = "PagesView", .flexible = 1});
    // Clips the pages that lie beside the view; without it the neighbours would show outside.
    view.gameObject().AddComponent<engine::RectMask>();
    auto& content = ui.Node("Pages", &view);
    // The view is a column that would otherwise place its child itself and override the stretch
    // below.
    Unlaid(content);
    content.Stretch();
    std::vector<engine::RectTransform*> pageRects;
    std::vector<engine::RectTransform*> pictures;
    float i = 0;
    for (const Page& p : pages) {
        // Page i lies i view widths to the right of the first.
        auto& page =
            ui.Column(content, {.name = "Page", .align = engine::TextAnchor::MiddleCenter});
        Unlaid(page);
        // Anchors are shares of the content, which is as wide as the view: the third page spans 2
        // to 3. With a zero size delta and position the page fills that span exactly and follows a
        // resize.
        page.SetAnchors({i, 0}, {i + 1, 1});
        page.SetSizeDelta({0, 0});
        page.SetAnchoredPosition({0, 0});
        // An invisible image over the whole page, there to receive pointer input, so a drag can
        // also start between the texts and the picture.
        ui.PictureOn(page, nullptr, engine::Color::Clear()).SetRaycastTarget(true);
        page.gameObject().AddComponent<SlideDrag>();
        auto& picture = ui.Column(page, {.name = "Picture", .size = {-1, kPictureHeight}});
        ui.Picture(picture,
                   {.sprite = ui.Art(p.art), .size = {-1, kPictureHeight}, .preserveAspect = true});
        k.Heading(page, p.heading);
        k.Body(page, p.body);
        pageRects.push_back(&page);
        // The holding column is kept, not the art inside it, and the order matches the pages.
        pictures.push_back(&picture);
        i += 1;
    }
    auto& dotsRow = ui.Row(
        body,
        {.name = "PageDots", .align = engine::TextAnchor::MiddleCenter, .expandChildren = false});
    std::vector<engine::Graphic*> dots;
    const auto sprite = engine::ProceduralSprites::Circle(static_cast<int>(kPageDot));
    // Made from the finished page list, so dot d stands for page d; the dots share one circle
    // sprite.
    for (size_t d = 0; d < pageRects.size(); ++d)
        dots.push_back(&ui.Picture(dotsRow, {.name = "PageDot",
                                             .sprite = sprite,
                                             .color = k.theme().colors.text,
                                             .size = {kPageDot, kPageDot}}));
    // Added only now because it takes both finished lists; an empty `pages` would give it two
    // empty ones.
    auto& slide = content.gameObject().AddComponent<SlideHorizontal>(pageRects, dots);
    // The view, not the wider run of pages, is passed as the panel's rectangle.
    slide.SetPanelRect(&view);
    return {slide, pictures};
}

}  // namespace kavo
