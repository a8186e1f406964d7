// The service settings as the game reads them at start: one file is tried as the simulated
// network's settings ("ad_network.json"), as the game's ad keys ("ad_keys.json") and as the remote
// configuration's values ("remote_config.json"). The network and remote files give settings or the
// one error the start-up reports and goes on after; the keys give keys or none.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/runtime/Log.h"
#include "engine/sdk/AdNetworkSettings.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/RemoteConfig.h"
#include "services/ads/AdKeysSlowstrike.h"

namespace {

std::filesystem::path Write(const char* name, const uint8_t* data, size_t size) {
    std::filesystem::path path = ScratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only this error is caught at start-up: anything else thrown would end the game.
    try {
        engine::sdk::MaxSdk::Configure(
            engine::sdk::AdNetworkSettings::Load(Write("ad_network.json", data, size)));
    } catch (const engine::sdk::AdNetworkSettingsError&) {
    }
    try {
        engine::sdk::RemoteConfigSettings::Load(Write("remote_config.json", data, size));
    } catch (const engine::sdk::RemoteConfigSettingsError&) {
    }
    AdKeysSlowstrike::settingsFile = Write("ad_keys.json", data, size).string();
    AdKeysSlowstrike keys;
    (void)keys.MaxSdkKey();
    (void)keys.MaxInterstitialAdUnitId();
    (void)keys.AdjustAppToken();
    return 0;
}
