/*
 * Registers a stage handler that runs the UI's layout, and removes it when the driver is
 * destroyed.
 */
#include "engine/ui/HeadlessUIDriver.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIRoot.h"

namespace engine {

HeadlessUIDriver::HeadlessUIDriver(Engine& engine, UIRoot& ui)
    : engine_(engine),
      token_(engine.AddStageHandler(FrameStage::LayoutAndDraw, [&ui] { ui.Layout(); })) {}

HeadlessUIDriver::~HeadlessUIDriver() {
    // The token identifies the handler added in the constructor.
    engine_.RemoveStageHandler(FrameStage::LayoutAndDraw, token_);
}

}  // namespace engine
