#pragma once

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderSystem.h"

// The engine facilities of one running game, hooked into its frame loop in the engine's order.
struct EngineSetup {
    std::unique_ptr<engine::RenderSystem> renderer;
};

// Adds resources, physics, timeline, animation, cameras and (when a context is given) rendering
// to the loop. A null context runs the game without drawing.
EngineSetup SetUpEngine(engine::FrameLoop& loop, std::shared_ptr<engine::GraphicsContext> context);
