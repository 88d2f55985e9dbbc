/*
 * Creates a canvas object, attaches it to the given parent if there is one, and passes it to
 * CrossPromoUI::Build as the area for both windows. The context's ui, theme, slideCurve and
 * inventory must be non-null, as each is dereferenced here.
 */
#include "platform/crosspromo/CrossPromoPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "platform/crosspromo/CrossPromoUI.h"

namespace kavo {

CrossPromoUI& BuildCrossPromo(engine::Scene& scene, engine::GameObject* parent,
                              const CrossPromoContext& c) {
    auto& canvasRt = engine::RectTransform::Create(scene, "CrossPromoCanvas");
    if (parent != nullptr)
        canvasRt.gameObject().SetParent(parent);
    auto& canvas = canvasRt.gameObject().AddComponent<engine::Canvas>(*c.ui);
    canvas.SetSortingOrder(c.sortingOrder);
    canvasRt.gameObject().AddComponent<engine::GraphicRaycaster>();
    engine::UIBuilder kit(scene, *c.theme, c.assetFolder);
    return CrossPromoUI::Build(kit, canvasRt, *c.inventory, *c.slideCurve, c.links);
}

}  // namespace kavo
