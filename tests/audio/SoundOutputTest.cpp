// Listens to what the sound manager makes OpenAL mix: "se_kick" at 0 dB, then at a master volume of -20 dB.
#include <gtest/gtest.h>

#include "MixedOutput.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/sound/SoundManager.h"

namespace {

TEST(SoundOutputTest, KickAtMinusTwentyDecibelsPeaksAtATenth) {
    TempFolder folder;
    const auto wave = folder / "mixed.wav";
    // Routing comes before any asset or sound work, so it is in place when the audio device is
    // first used.
    mixed::RouteOutputToFile(folder, wave);
    engine::RegisterAssetLoaders();
    engine::RegisterAudioTypes();
    engine::Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    size_t kickFrames = 0;
    {
        engine::Scene scene("sound");
        engine::GameObject* object = engine::GameObject::Create("SoundManager", &scene);
        // The object sleeps while its fields are filled, so the manager wakes with its asset root
        // and update mode already set.
        object->SetActive(false);
        auto* manager = object->AddComponent<Pelto::SoundManager>();
        manager->assetRootPath = "Sounds";
        manager->autoUpdate = false;
        object->SetActive(true);
        auto update = [&] {
            engine::Resources::Pump();
            manager->ManualUpdate(0.005f);
        };
        // -20 dB is an amplitude factor of 10^(-20/20) = 0.1, the ratio handed to ExpectTwoKicks.
        for (float master : {0.0f, -20.0f}) {
            manager->SetMasterVolume(master);
            manager->PlaySe("se_kick");
            update();
            // Each kick has to end before the next starts, or the two would overlap in the mix.
            mixed::WhilePlaying([&] { return manager->seChannels[0].Busy(); }, update);
        }
        // Read while the manager still holds the clip; the scene and the resources are emptied
        // right after.
        kickFrames = static_cast<size_t>(manager->clipManager->clips.at("se_kick")->sound->samples());
        scene.Clear();
    }
    engine::Resources::UnloadAll();
    engine::AudioDevice::Release();
    mixed::ExpectTwoKicks(wave, kickFrames, 0.1f);
}

}  // namespace
