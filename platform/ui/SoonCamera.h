#pragma once

#include "engine/core/Math.h"

namespace kavo {

// The perspective camera of the coming-soon scene. The scene is flat layers (stars, moon,
// hills) standing at different depths in front of the camera; the camera follows a move
// target (smoothly damped) and turns toward a look target, and each layer is drawn where the
// camera sees it. Near layers shift and grow more than far ones when the camera moves, which
// gives the flat scene its depth. At the rest pose every layer shows as laid out.
//
// Units: x to the right, y up, z into the scene, in scene units; depths are distances in
// front of the rest pose.
class SoonCamera {
  public:
    struct Pose {
        engine::Vector3 move;  // where the camera stands
        engine::Vector3 look;  // the point it looks at
    };
    // Where a layer shows, relative to where it is laid out, and its size factor.
    struct Projection {
        engine::Vector2 offset;
        float scale = 1.0f;
    };

    // `focal`: scene units from the eye to the picture; `smoothVelocity`: seconds the
    // position takes to catch up; `smoothRotation`: share per second of the way the view
    // turns toward its look target.
    SoonCamera(Pose rest, float focal, float smoothVelocity, float smoothRotation);

    // Stands at `pose` at once, with no speed left.
    void Snap(Pose pose);
    // One frame of `dt` seconds toward `target`.
    void Follow(const Pose& target, float dt);
    // Whether it is within `tolerance` of `target` (position and look) and has stopped.
    bool Settled(const Pose& target, float tolerance) const;
    Projection Project(float depth) const;
    const Pose& Now() const { return _now; }

  private:
    // The screen shift of turning from straight ahead toward the look point.
    engine::Vector2 TurnShift(const Pose& pose) const;

    Pose _rest;
    Pose _now;
    engine::Vector3 _velocity{};
    float _focal;
    float _smoothVelocity;
    float _smoothRotation;
};

}  // namespace kavo
