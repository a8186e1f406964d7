// Linked into every test program: without a display or a sound card, SDL uses its offscreen
// video and dummy audio drivers, unless the environment already chose others.
#include <cstdlib>

namespace {

const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
