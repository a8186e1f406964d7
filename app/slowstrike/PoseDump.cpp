/*
 * Writes the poses of the recorders that are recording to a text file, one block of lines for each
 * frame that has some. A WriteFrame call walks the scene's root objects and the recorders below
 * them. The path-to-number map lasts between calls, so a path is spelled out once and later lines
 * carry only its number.
 */
#include "PoseDump.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "replay/TransformRecorder.h"

namespace {

std::string PathOf(const engine::Transform& transform) {
    std::string path = transform.gameObject()->GetName();
    for (const engine::Transform* up = transform.parent(); up; up = up->parent())
        path = up->gameObject()->GetName() + "/" + path;
    return path;
}

}  // namespace

PoseDump::PoseDump(const std::string& path) : path_(path), out_(path) {
    if (!out_)
        throw std::runtime_error("cannot write the pose dump " + path);
}

void PoseDump::WriteFrame(const engine::Scene& scene) {
    bool headed = false;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        for (const TransformRecorder* recorder : root->GetComponentsInChildren<TransformRecorder>()) {
            if (!recorder->recording() || recorder->positions().empty())
                continue;
            // The header waits for the first recorder with a sample, so a frame without one leaves
            // no line.
            if (!headed)
                out_ << fmt::format("frame {}\n", engine::Time::frameCount);
            headed = true;
            std::string path = PathOf(*recorder->transform());
            // The size is read before the insertion: the first path gets 0, the next 1. A known
            // path keeps its number, and objects with equal paths share one.
            auto [named, fresh] = numbers_.emplace(path, static_cast<int>(numbers_.size()));
            if (fresh)
                out_ << fmt::format("object {} {}\n", named->second, path);
            engine::Vector3 p = recorder->positions().back();
            engine::Quaternion q = recorder->rotations().back();
            out_ << fmt::format("{} {} {:a} {:a} {:a} {:a} {:a} {:a} {:a}\n", named->second,
                                recorder->positions().size(), p.x, p.y, p.z, q.x, q.y, q.z, q.w);
        }
    }
    if (!out_)
        throw std::runtime_error("cannot write the pose dump " + path_);
}
