/*
 * Gives a sound manager test its scene, a content root in a temporary folder and a manager whose
 * time the test moves by hand. Time, Resources, the active scene and the log are shared by the
 * whole process, so SetUp brings them to a known state and TearDown undoes its hooks. Clips are
 * written first, then CreateManager stores the manager that Frame, Advance and Preload work on.
 */
#include "SoundManagerFixture.h"

#include <fstream>

#include "SoundFiles.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

// This runs once for each suite built on the fixture, so the registrations must tolerate being
// repeated in one process.
void SoundManagerFixture::SetUpTestSuite() {
    engine::RegisterAssetLoaders();
    engine::RegisterAudioTypes();
}

void SoundManagerFixture::SetUp() {
    engine::Time::Reset();
    engine::Resources::SetContentRoot(content.path());
    // Tests reuse clip names such as "a", and a cached clip of an earlier test would answer for
    // the new file.
    engine::Resources::UnloadAll();
    engine::Scene::SetActive(&scene);
    std::filesystem::create_directories(content / "Sounds");
    engine::Log::SetEcho(false);
    // The callback captures `this`, so it must be unsubscribed before the fixture is gone.
    logSubscription =
        engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Exception) {
                exceptions.push_back(text);
            }
        });
}

void SoundManagerFixture::TearDown() {
    scene.Clear();
    engine::Log::Unsubscribe(logSubscription);
    engine::Log::SetEcho(true);
    engine::Scene::SetActive(nullptr);
    engine::Resources::UnloadAll();
}

void SoundManagerFixture::WriteClip(const std::string& name, double seconds) {
    soundfiles::WriteSine(content / "Sounds" / (name + ".wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                          seconds, 220.0);
}

void SoundManagerFixture::WriteText(const std::string& name, const std::string& text) {
    std::ofstream(content / "Sounds" / (name + ".txt")) << text;
}

Pelto::SoundManager* SoundManagerFixture::CreateManager(int seChannelCount) {
    // Fields are set before Awake, as the scene would: on an inactive object, woken afterwards.
    engine::GameObject* object = engine::GameObject::Create("SoundManager", &scene);
    object->SetActive(false);
    manager = object->AddComponent<Pelto::SoundManager>();
    manager->seChannelCount = seChannelCount;
    manager->assetRootPath = "Sounds";
    manager->autoUpdate = false;
    // Awake runs here, so the fields above have to be set by now.
    object->SetActive(true);
    return manager;
}

void SoundManagerFixture::Frame(float deltaTime) {
    // Waiting first lets the update below already see the finished loads; with a step of 0 it
    // takes them up without moving sound time.
    engine::Resources::WaitForPendingLoads();
    manager->ManualUpdate(deltaTime);
}

void SoundManagerFixture::Advance(float seconds, float step) {
    // The margin absorbs rounding in the sum, so 0.5 s in steps of 0.05 takes ten updates and not
    // eleven. A remainder costs a full step: 0.12 s runs three.
    for (float done = 0.0f; done < seconds - 1e-4f; done += step) {
        Frame(step);
    }
}

void SoundManagerFixture::Preload(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        manager->clipManager->Load(name);
    }
    Frame();
}

std::vector<std::optional<std::string>> SoundManagerFixture::SeClipNames() const {
    std::vector<std::optional<std::string>> names;
    for (const auto& channel : manager->seChannels) {
        names.push_back(channel.ClipName());
    }
    return names;
}
