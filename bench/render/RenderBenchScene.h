/*
 * Gives the render benchmarks one repeatable workload and one way of timing it. The BenchScene
 * constructor stacks a chain of bones, skins a generated tube to it in that rest pose and adds the
 * trails; WarmUp then plays the first frames. MeasureMedian takes two callables, so a caller puts
 * Animate and other per-frame preparation in the first and the work under test in the second. The
 * caller holds the frame counter and passes it from WarmUp on to later Animate calls, so the
 * motion continues without a jump.
 */
#pragma once

// The render benchmarks' scene: a 60-bone skinned body, 10 trails, a floor and a light with
// shadows, animated frame by frame; and the median timer they share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"

namespace engine::bench {

constexpr int kBones = 60;
constexpr int kRingVertices = 16;
constexpr int kTrails = 10;

// A tube along +Y, one ring of vertices per bone, each ring weighted to its bone and the next.
inline std::shared_ptr<Mesh> TubeMesh(const std::vector<Transform*>& bones) {
    // The bones must number kBones and still stand in their rest pose, since the rings are placed
    // at fixed heights and the bind poses are read from the bones as they are now.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<BoneWeight> weights;
    std::vector<int> triangles;
    for (int ring = 0; ring < kBones; ++ring)
        for (int k = 0; k < kRingVertices; ++k) {
            float angle = 2.0f * Mathf::PI * k / kRingVertices;
            Vector3 n(std::cos(angle), 0, std::sin(angle));
            vertices.push_back(n * 0.1f + Vector3(0, ring * 0.05f, 0));
            normals.push_back(n);
            BoneWeight w;
            // The last ring has no next bone, so the clamp names bone 59 twice and its weights
            // still add up to 1. The two spare slots carry no weight.
            w.boneIndex = {ring, std::min(ring + 1, kBones - 1), 0, 0};
            w.weight = {0.7f, 0.3f, 0, 0};
            weights.push_back(w);
        }
    for (int ring = 0; ring + 1 < kBones; ++ring)
        for (int k = 0; k < kRingVertices; ++k) {
            // The modulo closes the ring: for ring 0 and k = 15, a = 15, b = 0, c = 31 and d = 16.
            // Stopping one ring early keeps c and d in range, giving 59 * 16 * 2 = 1888 triangles.
            int a = ring * kRingVertices + k, b = ring * kRingVertices + (k + 1) % kRingVertices;
            int c = a + kRingVertices, d = b + kRingVertices;
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetBoneWeights(std::move(weights));
    // One matrix per bone in the order of the list, because the weights refer to bones by that
    // index.
    std::vector<Matrix4x4> bindposes;
    for (Transform* bone : bones)
        bindposes.push_back(bone->worldToLocalMatrix());
    mesh->SetBindposes(std::move(bindposes));
    return mesh;
}

// The scene holds the objects; bones and trails are plain pointers into it, kept in index order
// for Animate.
struct BenchScene {
    Scene scene{"bench"};
    std::vector<Transform*> bones;
    std::vector<TrailRenderer*> trails;

    BenchScene() {
        Scene::SetActive(&scene);
        auto* camera = GameObject::Create("Camera", &scene);
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 2, -6});
        camera->transform()->LookAt({0, 1.5f, 0});
        camera->AddComponent<Camera>();
        GameObject::Create("Sun", &scene)->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
        auto* floor = GameObject::Create("Floor", &scene);
        floor->AddComponent<MeshFilter>()->SetSharedMesh(CreatePlaneMesh(20));
        floor->AddComponent<MeshRenderer>();

        Transform* parent = nullptr;
        for (int i = 0; i < kBones; ++i) {
            auto* bone = GameObject::Create("Bone" + std::to_string(i), &scene)->transform();
            if (parent)
                bone->SetParent(parent, false);
            // The offset is relative to the parent, so bone 3 ends up at height 0.15, the same as
            // ring 3 of the tube (3 * 0.05). Changing one spacing without the other would pull the
            // skin away from its bones.
            bone->SetLocalPosition({0, parent ? 0.05f : 0.0f, 0});
            bones.push_back(bone);
            parent = bone;
        }
        auto* body = GameObject::Create("Body", &scene)->AddComponent<SkinnedMeshRenderer>();
        // Must follow the bone loop and precede any Animate call, or the bind poses would capture
        // a bent chain.
        body->sharedMesh = TubeMesh(bones);
        body->bones.assign(bones.begin(), bones.end());
        body->rootBone = bones[0];

        for (int i = 0; i < kTrails; ++i) {
            auto* trail =
                GameObject::Create("Trail" + std::to_string(i), &scene)->AddComponent<TrailRenderer>();
            trail->time = 1.0f;
            trail->minVertexDistance = 0.02f;
            trail->startWidth = 0.1f;
            trail->endColor = Color(1, 1, 1, 0);
            trails.push_back(trail);
        }
    }

    // A second of frames, so the trails are at full length before anything is measured.
    void WarmUp(RenderSystem& renderer, int& frame) {
        // Leaves the caller's counter at 60. Sixty steps of 1/60 s match the trails' time of one
        // second; a counter already at 60 or more skips the warm-up.
        for (; frame < 60; ++frame) {
            Animate(frame);
            renderer.UpdateEffects(scene);
        }
    }

    // Bends the body and moves the trails as a frame of animation would.
    void Animate(int frame) {
        // The clock moves by a fixed step, whatever the real duration of a frame, so each run sees
        // the same motion.
        Time::Advance(1.0f / 60.0f);
        for (int i = 0; i < kBones; ++i)
            bones[static_cast<size_t>(i)]->SetLocalRotation(
                Quaternion::Euler(0, 0, 3.0f * std::sin(frame * 0.05f + i)));
        for (int i = 0; i < kTrails; ++i) {
            // Neighbouring trails run one radian apart on a circle of radius 2. A frame moves each
            // about 2 * 0.03 = 0.06 units, well over the minVertexDistance of 0.02.
            float t = frame * 0.03f + i;
            trails[static_cast<size_t>(i)]->transform()->SetPosition(
                {std::cos(t) * 2, 1 + 0.1f * i, std::sin(t) * 2});
        }
    }
};

// Runs prepare untimed, then measured, per iteration; reports the median of measured.
template <typename Prepare, typename Measured>
inline void MeasureMedian(benchmark::State& state, Prepare&& prepare, Measured&& measured) {
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        // The samples come from this clock, separately from the library's own timing, because a
        // median needs each iteration's duration.
        auto start = std::chrono::steady_clock::now();
        measured();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // For an even count this is the upper of the two middle values: with 4 samples, index 2, the
    // third smallest.
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
}

// Created on the first call and then shared by every caller until the program ends.
inline std::shared_ptr<OffscreenContext> Context() {
    static auto context = std::make_shared<OffscreenContext>(PixelSize{540, 960});
    return context;
}

}  // namespace engine::bench
