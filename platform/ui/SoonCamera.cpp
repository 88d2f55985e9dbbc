/*
 * Moves a simple perspective camera and works out where flat layers appear through it. Snap and
 * Follow change the current pose, Settled compares it with a target, and Project reads it to give
 * a layer's offset and scale relative to the rest pose.
 */
#include "platform/ui/SoonCamera.h"

#include <algorithm>
#include <cmath>

namespace kavo {

SoonCamera::SoonCamera(Pose rest, float focal, float smoothVelocity, float smoothRotation)
    : _rest(rest),
      _now(rest),
      _focal(focal),
      _smoothVelocity(smoothVelocity),
      _smoothRotation(smoothRotation) {}

void SoonCamera::Snap(Pose pose) {
    _now = pose;
    // Leftover speed would carry the next Follow away from the new pose.
    _velocity = {};
}

void SoonCamera::Follow(const Pose& target, float dt) {
    if (dt <= 0.0f)
        return;
    _now.move = {
        engine::Mathf::SmoothDamp(_now.move.x, target.move.x, _velocity.x, _smoothVelocity, dt),
        engine::Mathf::SmoothDamp(_now.move.y, target.move.y, _velocity.y, _smoothVelocity, dt),
        engine::Mathf::SmoothDamp(_now.move.z, target.move.z, _velocity.z, _smoothVelocity, dt)};
    // At 2.5 per second a frame of 0.016 s turns 4% of the remaining way. The clamp keeps a long
    // frame, here over 0.4 s, from overshooting.
    const float share = std::clamp(_smoothRotation * dt, 0.0f, 1.0f);
    _now.look = _now.look + (target.look - _now.look) * share;
}

bool SoonCamera::Settled(const Pose& target, float tolerance) const {
    auto near = [tolerance](engine::Vector3 a, engine::Vector3 b) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
               std::abs(a.z - b.z) <= tolerance;
    };
    // The speed counts too, or a camera passing through the target would be taken as stopped.
    return near(_now.move, target.move) && near(_now.look, target.look) && near(_velocity, {});
}

SoonCamera::Projection SoonCamera::Project(float depth) const {
    // Distances from the eye to the layer, now and at rest; a layer the camera has reached
    // (or passed) is kept just in front of it rather than turned inside out.
    const float restDistance = std::max(1.0f, depth - _rest.move.z);
    const float distance = std::max(1.0f, depth - _now.move.z);
    const engine::Vector2 shiftNow{-_focal * _now.move.x / distance,
                                   -_focal * _now.move.y / distance};
    const engine::Vector2 shiftRest{-_focal * _rest.move.x / restDistance,
                                    -_focal * _rest.move.y / restDistance};
    // At rest the terms cancel and the scale is 1. With focal 900, a rest position of zero and
    // depth 1200, moving to x 50, z 150 leaves a distance of 1050: the move shifts the layer by
    // about -42.9 and scales it by about 1.14.
    return {shiftNow - shiftRest + TurnShift(_now) - TurnShift(_rest), restDistance / distance};
}

engine::Vector2 SoonCamera::TurnShift(const Pose& pose) const {
    const float ahead = std::max(1.0f, pose.look.z - pose.move.z);
    return {-_focal * (pose.look.x - pose.move.x) / ahead,
            -_focal * (pose.look.y - pose.move.y) / ahead};
}

}  // namespace kavo
