#include <fstream>
#include <stdexcept>

#include "RecorderFixture.h"
#include "engine/render/ParticleSystem.h"
#include "level/EffectManager.h"

namespace {

// The effects as small particle bursts of their own, in a content folder of the test.
class EffectManagerTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        const auto content = testDir / "content";
        std::filesystem::create_directories(content / "Effects");
        WriteBurst(content / "Effects/SparksHit.prefab.json", "SparksHit", 12);
        WriteBurst(content / "Effects/Bloods_Red.prefab.json", "Bloods_Red", 20);
        Resources::SetContentRoot(content);
        // The struck body part: moved, turned and scaled, as a hips bone of a character would be.
        part = GameObject::Create("Hips")->transform();
        part->SetPosition({1, 2, 3});
        part->SetRotation(Quaternion::Euler(0, 90, 0));
        part->SetLocalScale({2, 2, 2});
    }
    void TearDown() override {
        Resources::UnloadAll();
        RecorderTest::TearDown();
    }
    static void WriteBurst(const std::filesystem::path& file, const char* name, int burstCount) {
        std::ofstream(file)
            << R"({"name": ")" << name
            << R"(", "position": [0, 5, 0], "components": [{"type": "ParticleSystem", "fields": {"burstCount": )"
            << burstCount << "}}]}";
    }

    Transform* part = nullptr;
};

TEST_F(EffectManagerTest, SparksBurstAtTheHitUnderTheirParentAtAUniformScale) {
    GameObject* sparks = EffectManager::Sparks(part, {4, 0, -1}, EffectManager::kShieldSparksScale);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform()->parent(), part);
    ExpectNear(sparks->transform()->position(), {4, 0, -1}, 1e-5f);
    ExpectNear(sparks->transform()->localScale(), {0.25f, 0.25f, 0.25f}, 0.0f);
    auto* burst = sparks->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isPlaying());
    burst->Simulate(0.0f);  // the frame's render step
    ASSERT_EQ(burst->particleCount(), 12);
    // The burst leaves from the hit, not from where the template put it, and flies small.
    for (const auto& particle : burst->particles()) {
        ExpectNear(particle.position, {4, 0, -1}, 1e-5f);
        EXPECT_FLOAT_EQ(particle.scale, 0.25f * 2.0f);  // under the parent's scale of 2
    }
}

TEST_F(EffectManagerTest, BloodBurstsAtTheHitAndKeepsItsTemplateScale) {
    GameObject* blood = EffectManager::Blood(part, {1, 2.5f, 3});
    EXPECT_EQ(blood->transform()->parent(), part);
    ExpectNear(blood->transform()->position(), {1, 2.5f, 3}, 1e-5f);
    ExpectNear(blood->transform()->localScale(), {1, 1, 1}, 0.0f);
    auto* burst = blood->GetComponent<engine::ParticleSystem>();
    burst->Simulate(0.0f);
    ASSERT_EQ(burst->particleCount(), 20);
    ExpectNear(burst->particles()[0].position, {1, 2.5f, 3}, 1e-5f);
}

TEST_F(EffectManagerTest, AMissingEffectNamesItsPath) {
    std::filesystem::remove(testDir / "content/Effects/SparksHit.prefab.json");
    try {
        EffectManager::Sparks(part, {}, 1.0f);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Effects/SparksHit"), std::string::npos) << error.what();
    }
}

}  // namespace
