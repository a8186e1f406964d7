#pragma once

namespace engine {

class FrameLoop;

// Ticks every enabled director of the loop's scene after the behaviours' Update, before the
// animators sample, by the clock its update mode names.
void RegisterTimeline(FrameLoop& loop);

// Registers the director with the type registry and the ".timeline.json" loader.
void RegisterTimelineTypes();

}  // namespace engine
