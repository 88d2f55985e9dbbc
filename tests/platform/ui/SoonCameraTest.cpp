/*
 * Checks how a camera pose turns a layer's depth into a screen offset and a scale, both measured
 * against the rest pose. A pose is a position followed by the point looked at. Snap places the
 * camera at once, while Follow moves it step by step until Settled reports it close enough.
 */
#include "platform/ui/SoonCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavo::testing {
namespace {

TEST(SoonCamera, NearLayersMoveAndGrowMoreThanFarOnesAndTheRestPoseShowsTheLayout) {
    const SoonCamera::Pose rest{{0, 0, 0}, {0, 0, 4000}};
    SoonCamera camera(rest, 900.0f, 0.8f, 2.5f);
    for (float depth : {1200.0f, 5000.0f}) {
        const auto seen = camera.Project(depth);
        EXPECT_FLOAT_EQ(seen.offset.x, 0.0f);
        EXPECT_FLOAT_EQ(seen.offset.y, 0.0f);
        EXPECT_FLOAT_EQ(seen.scale, 1.0f);
    }
    // Stepped right, up and forward, still looking straight ahead.
    camera.Snap({{50, 50, 150}, {50, 50, 4150}});
    const auto nearLayer = camera.Project(1200.0f);
    const auto farLayer = camera.Project(5000.0f);
    EXPECT_LT(nearLayer.offset.x, farLayer.offset.x) << "the scene slides the other way";
    EXPECT_LT(farLayer.offset.x, 0.0f);
    EXPECT_LT(nearLayer.offset.y, farLayer.offset.y);
    EXPECT_GT(nearLayer.scale, farLayer.scale);
    EXPECT_GT(farLayer.scale, 1.0f);
    // Turning alone shifts every layer alike and grows none.
    camera.Snap({{0, 0, 0}, {200, 0, 4000}});
    EXPECT_FLOAT_EQ(camera.Project(1200.0f).offset.x, camera.Project(5000.0f).offset.x);
    EXPECT_LT(camera.Project(1200.0f).offset.x, 0.0f);
    EXPECT_FLOAT_EQ(camera.Project(1200.0f).scale, 1.0f);
}

TEST(SoonCamera, FollowingATargetSettlesOnItAndALayerItReachesStaysInFront) {
    const SoonCamera::Pose rest{{0, 0, 0}, {0, 0, 4000}};
    SoonCamera camera(rest, 900.0f, 0.8f, 2.5f);
    camera.Snap({{50, 50, 150}, {200, 50, 4000}});
    EXPECT_FALSE(camera.Settled(rest, 0.01f));
    int frames = 0;
    // The cap of 1200 steps, 20 seconds, ends the loop for a camera that does not settle.
    for (; frames < 60 * 20 && !camera.Settled(rest, 0.01f); ++frames)
        camera.Follow(rest, 1.0f / 60.0f);
    EXPECT_TRUE(camera.Settled(rest, 0.01f));
    EXPECT_LT(frames, 60 * 10) << "it comes to rest within seconds";
    // A camera past a layer keeps it just in front: a finite, positive size.
    camera.Snap({{0, 0, 1500}, {0, 0, 4000}});
    const float scale = camera.Project(1200.0f).scale;
    EXPECT_TRUE(std::isfinite(scale));
    EXPECT_GT(scale, 0.0f);
}

}  // namespace
}  // namespace kavo::testing
