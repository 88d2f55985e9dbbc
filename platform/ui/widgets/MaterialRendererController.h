#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace kavo {

// Chooses the material an image draws with for the render pipeline in use: at creation the
// image takes the built-in pipeline's material, when both are given. The image is on its
// object or below it.
class MaterialRendererController final : public engine::Component {
  public:
    MaterialRendererController(engine::Image* image, std::shared_ptr<engine::Material> urpMaterial,
                               std::shared_ptr<engine::Material> builtInMaterial);

  protected:
    void Awake() override;

  private:
    std::shared_ptr<engine::Material> _URPMaterial;
    std::shared_ptr<engine::Material> _builtInMaterial;
    engine::Image* _image;
};

}  // namespace kavo
