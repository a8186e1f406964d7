// Headless input scripts: any text parses or names its bad line.
#include "FuzzSupport.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)engine::InputScript::Parse(AsText(data, size), "fuzz.txt");
    } catch (const engine::InputScriptError&) {
    }
    return 0;
}
