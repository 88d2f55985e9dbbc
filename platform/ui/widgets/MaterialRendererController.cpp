/*
 * Hands the image its material once, in Awake, and leaves the image alone when it or the built-in
 * material is null. The shared pointers keep both materials alive with the controller.
 */
#include "platform/ui/widgets/MaterialRendererController.h"

#include "engine/ui/Image.h"
#include "engine/ui/Material.h"

namespace kavo {

MaterialRendererController::MaterialRendererController(
    engine::Image* image, std::shared_ptr<engine::Material> urpMaterial,
    std::shared_ptr<engine::Material> builtInMaterial)
    : _URPMaterial(std::move(urpMaterial)),
      _builtInMaterial(std::move(builtInMaterial)),
      _image(image) {}

void MaterialRendererController::Awake() {
    if (_image != nullptr && _builtInMaterial)
        _image->SetMaterial(_builtInMaterial);
}

}  // namespace kavo
