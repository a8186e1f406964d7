/*
 * Gives each asset test its own temporary content folder, an active scene and two registered types
 * that content can name. A test puts files there with Write and loads them through Resources,
 * whose content root SetUp points at that folder. TearDown lets pending loads finish before it
 * deletes the folder.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/TypeRegistry.h"

// A component with one field of each kind the loader handles.
class Holder : public engine::Behaviour {
public:
    float speed = 1.0f;
    engine::Vector3 offset;
    std::vector<std::string> names;
    engine::Ref<engine::GameObject> other;
    // In a prefab a reference is an object holding a "ref" path; one to a component of this kind
    // also carries its "type", as in {"ref": "Enemies/Grunt", "type": "Holder"}.
    engine::Ref<Holder> peer;
    engine::Ref<engine::Transform> bone;
    std::shared_ptr<engine::TextAsset> note;

    // Content knows a field by the string given here, and a key that is not registered fails as an
    // unknown field. A new member needs its line here before a prefab can set it.
    static void DescribeType(engine::TypeBuilder<Holder>& t) {
        t.Field("speed", &Holder::speed)
            .Field("offset", &Holder::offset)
            .Field("names", &Holder::names)
            .Field("other", &Holder::other)
            .Field("peer", &Holder::peer)
            .Field("bone", &Holder::bone)
            .Field("note", &Holder::note);
    }
};

class NameList : public engine::DataAsset {
public:
    std::vector<std::string> names;
    static void DescribeType(engine::TypeBuilder<NameList>& t) { t.Field("names", &NameList::names); }
};

// A private content folder per test.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name
        // separates tests within one process.
        root = std::filesystem::temp_directory_path() /
               ("slowstrike-content-" +
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid())));
        // Clears what an interrupted run with the same name and process id may have left.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::RegisterAssetLoaders();
        auto& registry = engine::TypeRegistry::instance();
        // The registry is shared by the whole process while SetUp runs for every test, so each
        // type is registered only the first time.
        if (!registry.Find("Holder"))
            registry.Register<Holder, engine::Behaviour>("Holder");
        if (!registry.Find("NameList"))
            registry.Register<NameList>("NameList");
        engine::Resources::SetContentRoot(root);
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        // Nothing of this test may still be read on the loader thread once its folder goes.
        engine::Resources::WaitForPendingLoads();
        engine::Scene::SetActive(nullptr);
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load follows. An existing file is replaced.
        std::ofstream(file) << text;
    }

    std::filesystem::path root;
    engine::Scene scene{"test"};
    engine::FrameLoop loop{scene};
};
