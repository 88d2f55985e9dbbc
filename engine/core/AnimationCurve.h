#pragma once

#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes on either side.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyframe curve evaluated like an animation curve: cubic Hermite between neighbouring keys,
// held at the first and last value outside them. Designers tune these in settings files.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: slow start, slow finish.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Flat at the start (quadratic ease-in).
    static AnimationCurve EaseIn(float t0, float v0, float t1, float v1);
    // Flat at the end (quadratic ease-out).
    static AnimationCurve EaseOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    // The time of the last key (0 for an empty curve).
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    const std::vector<Keyframe>& Keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace engine
