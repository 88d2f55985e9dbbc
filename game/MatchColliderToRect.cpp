/*
 * Each update compares the collider's size with the rectangle's and copies it over only when they
 * differ, so neither the setter nor the log line runs while the layout is stable.
 */
#include "game/MatchColliderToRect.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/BoxCollider2D.h"

namespace Numbrawl {

void MatchColliderToRect::Update() {
    if (_collider == nullptr || _rect == nullptr)
        return;
    const engine::Vector2 size = _rect->rect().size();
    const engine::Vector2 current = _collider->size();
    if (current.x != size.x || current.y != size.y) {
        _collider->SetSize(size);
        engine::Log::Info("MatchColliderToRect::Update");
    }
}

}  // namespace Numbrawl
