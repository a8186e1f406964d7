/*
 * Builds one small staged level for timeline tests and records what the timeline does to it.
 * StageTest puts a humanoid, a sword and two cameras into the scene, binds them by name to the
 * tracks of MakeStageTimeline, and leaves the director in manual mode so that a test moves time
 * itself. State copies the pose, the transform and the active flags into a StageState, and two
 * such copies compare bit by bit.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "../animation/HumanoidFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/timeline/ActivationTrack.h"
#include "engine/timeline/AnimationTrack.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/timeline/TransformTrack.h"

// A kick: the right leg swings forward and back over 1 s.
inline std::shared_ptr<engine::AnimationClip> MakeKickClip() {
    using engine::Quaternion;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetBoneKeys(engine::HumanBodyBones::RightUpperLeg, {{0.0f, Quaternion::identity()},
                                                              {0.5f, Quaternion::Euler(-70, 0, 0)},
                                                              {1.0f, Quaternion::identity()}});
    clip->SetPath("Anims/Kick");
    return clip;
}

// A staged scene as a level holds it: an enemy animated and moved by the timeline, a prop
// switched on and off, two cameras taking turns, and signal markers at 1, 2 (set-IK) and 3.5
// (clear).
inline std::shared_ptr<engine::TimelineAsset> MakeStageTimeline() {
    using namespace engine;
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->SetPath("Levels/Stage/Timeline");
    auto& enemy = timeline->AddTrack<AnimationTrack>("Enemy");
    enemy.AddClip({MakeWaveClip(), 0.0, 2.0, 0.0, 1.0});
    // Starts at 1.5 s while the wave still runs to 2 s, so between those times the track holds two
    // clips at once.
    enemy.AddClip({MakeKickClip(), 1.5, 2.5, 0.0, 1.0});
    auto& move = timeline->AddTrack<TransformTrack>("EnemyMove");
    move.SetPositionKeys({{0.0, {0, 0, 5}}, {4.0, {0, 0, 1}}});
    move.SetRotationKeys({{0.0, Quaternion::Euler(0, 180, 0)}, {4.0, Quaternion::Euler(0, 90, 0)}});
    timeline->AddTrack<ActivationTrack>("Sword").AddRange({1.0, 3.0});
    auto& shots = timeline->AddTrack<CameraShotTrack>("Shots");
    shots.AddShot({"CamA", {0.0, 2.5}});
    // Overlaps CamA's shot from 2 to 2.5 s, so a time in that span shows which of two shots wins.
    shots.AddShot({"CamB", {2.0, 4.0}});
    auto& signals = timeline->AddTrack<SignalTrack>("Signals");
    // The markers go in out of time order, 2 before 1, so insertion order is not time order.
    signals.AddMarker({2.0, "Signal_LeftHand"});
    signals.AddMarker({1.0, "Signal_Body"});
    signals.AddMarker({3.5, "Signal_ClearLevel"});
    // The reference from the first AddTrack is used after four more tracks were added, so tracks
    // must keep their address as the timeline grows.
    enemy.AddMarker({0.5, "Signal_Unrelated"});
    return timeline;
}

// Keeps the enemy's right hand on a rail while animation plays, so the IK pass runs every frame.
class HandOnRail : public engine::Behaviour, public engine::AnimatorIkListener {
public:
    void OnAnimatorIK(int) override {
        // Needs an Animator on the same object. The offset below is added along the world axes and
        // does not turn with the enemy.
        auto* animator = GetComponent<engine::Animator>();
        animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 0.8f);
        animator->SetIKPosition(engine::AvatarIKGoal::RightHand,
                                transform()->position() + engine::Vector3(0.4f, 1.3f, 0.3f));
    }
};

// Everything the timeline drives, to the bit.
struct StageState {
    PoseSnapshot pose;
    engine::Vector3 enemyPosition;
    engine::Quaternion enemyRotation;
    bool sword = false;
    bool camA = false;
    bool camB = false;
    bool operator==(const StageState& o) const {
        // Compares bytes, not values: 0 and -0 differ, as do a quaternion and its negation, though
        // they mean the same rotation. Types passed here must be trivially copyable and have no
        // padding.
        auto same = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
        return pose == o.pose && same(enemyPosition, o.enemyPosition) &&
               same(enemyRotation, o.enemyRotation) && sword == o.sword && camA == o.camA && camB == o.camB;
    }
};

class StageTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        engine::RegisterTimelineTypes();
        engine::RegisterTimeline(loop);
        level = engine::GameObject::Create("Level", &scene);
        enemy = MakeHumanoid(scene, "Enemy");
        enemy.root->AddComponent<HandOnRail>();
        sword = engine::GameObject::Create("Sword", &scene);
        camA = engine::GameObject::Create("CamA", &scene);
        camB = engine::GameObject::Create("CamB", &scene);
        // The level is inactive while the director gets its asset and bindings, so it becomes
        // active with all of them in place.
        level->SetActive(false);
        director = level->AddComponent<engine::PlayableDirector>();
        director->SetPlayableAsset(MakeStageTimeline());
        director->SetGenericBinding("Enemy", enemy.animator);
        director->SetGenericBinding("EnemyMove", enemy.root);
        director->SetGenericBinding("Sword", sword);
        // Shots are bound by camera name, not by the track name "Shots".
        director->SetGenericBinding("CamA", camA);
        director->SetGenericBinding("CamB", camB);
        level->SetActive(true);
        director->timeUpdateMode = engine::DirectorUpdateMode::Manual;
    }

    // The order must follow StageState's fields; the compiler would accept swapped flags.
    StageState State() {
        return {Snapshot(*enemy.animator),
                enemy.root->transform()->position(),
                enemy.root->transform()->rotation(),
                sword->activeSelf(),
                camA->activeSelf(),
                camB->activeSelf()};
    }

    engine::GameObject* level = nullptr;
    TestHumanoid enemy;
    engine::GameObject *sword = nullptr, *camA = nullptr, *camB = nullptr;
    engine::PlayableDirector* director = nullptr;
};
