// The user save as the game reads it at start: any text gives a record or a clear error.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "state/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        UserData user;
        user.ReadJson(nlohmann::json::parse(AsText(data, size)));
        (void)user.ToJson().dump();
    } catch (const std::exception&) {
    }
    return 0;
}
