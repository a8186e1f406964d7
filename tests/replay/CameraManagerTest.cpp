/*
 * Checks how CameraManager switches the CameraBrain from updating itself during play to being
 * stepped by hand during replay. SetUp builds the rig from JSON text, so the manager gets its
 * brain through a content reference, and a callback counts brain updates for the tests to compare.
 * StartLevel comes first, Frame() then puts the brain on a camera, and after StartReplay it is
 * ManualLateUpdate that moves it. The last test uses the plain base fixture to make the same calls
 * with no brain set.
 */
#include <string>
#include <vector>

#include "ReplayCameraFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/camera/VirtualCamera.h"
#include "replay/CameraManager.h"

using Method = engine::CameraBrain::UpdateMethod;
using Style = engine::CameraBlendDefinition::Style;

#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
#include "engine/render/RenderTypes.h"
// The text starts with a comma because adjacent string literals are joined, and it continues a
// JSON list that already has an entry.
#define RENDER_CAMERA_COMPONENT ", {\"type\": \"Camera\"}"
#define RENDER_CAMERA_FIELD ", \"_mainCamera\": {\"ref\": \"Main Camera\", \"type\": \"Camera\"}"
#else
#define RENDER_CAMERA_COMPONENT ""
#define RENDER_CAMERA_FIELD ""
#endif

// The main scene's camera rig as content: the manager points at the brain on the main camera.
constexpr const char* kRig = R"({
  "name": "Main",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "CameraBrain", "fields": {"m_DefaultBlend": {"m_Style": 1, "m_Time": 1.0}}})" RENDER_CAMERA_COMPONENT
                             R"(]},
    {"name": "CameraManager",
     "components": [{"type": "CameraManager",
                     "fields": {"_brain": {"ref": "Main Camera", "type": "CameraBrain"})" RENDER_CAMERA_FIELD
                             R"(}}]}
  ]
})";

class CameraManagerTest : public ReplayCameraTest {
protected:
    void SetUp() override {
        ReplayCameraTest::SetUp();
#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
        // Registered before the load, because in this build the rig text names the Camera type.
        engine::RegisterRenderTypes();
#endif
        prefab = engine::LoadPrefabText(kRig, "Main.prefab.json");
        GameObject* rig = engine::Instantiate(prefab->root());
        manager = rig->transform()->Find("CameraManager")->gameObject()->GetComponent<CameraManager>();
        brain = manager->brain();
        brain->onCameraUpdated = [this](const engine::CameraBrain&) { ++brainUpdates; };
        first = AddCamera("Default", {0, 0, 0}, 10);
    }
    // A new camera at the same priority as the live one takes over from it, which the tests use to
    // provoke a cut or a blend.
    engine::VirtualCamera* AddCamera(const char* name, Vector3 position, int priority) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* camera = object->AddComponent<engine::VirtualCamera>();
        camera->m_Priority = priority;
        return camera;
    }

    std::shared_ptr<Prefab> prefab;
    CameraManager* manager = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::VirtualCamera* first = nullptr;
    int brainUpdates = 0;
};

TEST_F(CameraManagerTest, SceneDataConnectsTheBrain) {
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->gameObject()->GetName(), "Main Camera");
    EXPECT_EQ(brain->m_DefaultBlend.m_Time, 1.0f);
#if SLOWSTRIKE_GAME_HAS_RENDER_CAMERA
    ASSERT_NE(manager->mainCamera(), nullptr);
    EXPECT_EQ(manager->mainCamera()->gameObject(), brain->gameObject());
#endif
}

TEST_F(CameraManagerTest, DuringPlayTheBrainUpdatesItselfAndManualLateUpdateLeavesItAlone) {
    // Set to the other mode first, so the check below passes only if StartLevel changes it.
    brain->m_UpdateMethod = Method::ManualUpdate;
    manager->StartLevel(*data);
    EXPECT_EQ(brain->m_UpdateMethod, Method::SmartUpdate);
    Frame();
    EXPECT_EQ(brainUpdates, 1);
    manager->ManualLateUpdate(*data);
    EXPECT_EQ(brainUpdates, 1);
}

TEST_F(CameraManagerTest, DuringReplayTheBrainMovesOncePerManualLateUpdate) {
    manager->StartLevel(*data);
    Frame();
    manager->StartReplay(*data);
    EXPECT_EQ(brain->m_UpdateMethod, Method::ManualUpdate);
    // The live camera moves while the brain is in manual mode: two frames leave the count at 1 and
    // the brain at the origin, and the single manual call then brings it to z = 5.
    first->transform()->SetPosition({0, 0, 5});
    Frame();
    Frame();
    EXPECT_EQ(brainUpdates, 1);
    ExpectNear(brain->transform()->position(), {0, 0, 0});
    manager->ManualLateUpdate(*data);
    EXPECT_EQ(brainUpdates, 2);
    ExpectNear(brain->transform()->position(), {0, 0, 5});
}

TEST_F(CameraManagerTest, StartingTheReplayCutsToTheReplayCamera) {
    manager->StartLevel(*data);
    Frame();
    // The replay group becomes active just before the replay starts: no blend across the level.
    AddCamera("Replay", {20, 0, 0}, 10);
    // No frame runs between adding the camera and this call. With the rig's one-second default
    // blend, the brain would otherwise still be on its way to x = 20.
    manager->StartReplay(*data);
    manager->ManualLateUpdate(*data);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(brain->transform()->position(), {20, 0, 0});
}

TEST_F(CameraManagerTest, LevelCameraChangesDuringPlayBlend) {
    manager->StartLevel(*data);
    Frame();
    AddCamera("Failed", {10, 0, 0}, 10);
    Frame();
    EXPECT_TRUE(brain->IsBlending());
    // Thirty more frames bring the one-second blend to its middle, x = 5 between 0 and 10.
    for (int i = 0; i < 30; ++i)
        Frame();
    ExpectNear(brain->transform()->position(), {5, 0, 0}, 0.01f);
}

TEST_F(ReplayCameraTest, CameraManagerWithoutBrainNamesTheMissingFieldAndGoesOn) {
    auto* manager = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    std::vector<std::string> errors;
    int subscription = Log::Subscribe([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error)
            errors.push_back(text);
    });
    Log::SetEcho(false);
    manager->StartLevel(*data);
    manager->StartReplay(*data);
    manager->ManualLateUpdate(*data);  // no brain: nothing to update
    Log::SetEcho(true);
    // The callback holds a reference to the local errors list, so it must be removed before that
    // list goes out of scope.
    Log::Unsubscribe(subscription);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[CameraManager.StartLevel] \"CameraManager\": field \"_brain\" is not set",
                          "[CameraManager.StartReplay] \"CameraManager\": field \"_brain\" is not set"}));
}
