// The user save as the game reads it at start: any text gives a record or a clear error.
#include "engine/runtime/JsonLimits.h"

#include "FuzzSupport.h"
#include "state/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        UserData user;
        user.ReadJson(engine::ParseJson(AsText(data, size)));
        (void)user.ToJson().dump();
    } catch (const std::exception&) {
    }
    return 0;
}
