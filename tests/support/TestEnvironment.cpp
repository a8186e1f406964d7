// Linked into every test program: without a display or a sound card, SDL uses its offscreen
// video and dummy audio drivers, unless the environment already chose others. The software
// renderer starts one thread per core for every test program by default; CTest runs many rendering
// programs at once, so each keeps to two, which is all a picture this small can use.
#include <cstdlib>

namespace {

const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's exit check stops every thread, and a renderer worker caught mid-exit crashed
    // its tracer: under the sanitizers the renderer draws on the calling thread.
    setenv("LP_NUM_THREADS", "0", 0);
#else
    setenv("LP_NUM_THREADS", "2", 0);
#endif
    return true;
}();

}  // namespace
