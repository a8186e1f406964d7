#include "engine/runtime/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
    // The page's script (web/storage.js) owns the mount and the write-back queue.
    EM_ASM({
        if (Module.persistDataFolder)
            Module.persistDataFolder();
    });
#endif
}

}  // namespace engine
