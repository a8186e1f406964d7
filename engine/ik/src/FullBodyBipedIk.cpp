/*
 * Runs the full-body solve for one humanoid and writes the result to its bones. TrySolve undoes
 * the previous result, reads the animated pose, fills and validates a job, runs it and writes the
 * solved pose back, while Solve passes its error, if any, to Report. The component is listed in
 * LiveSolvers only between OnEnable and OnDisable.
 */
#include "engine/ik/FullBodyBipedIk.h"

#include <array>
#include <stdexcept>

#include "BipedBones.h"
#include "LiveSolvers.h"
#include "engine/core/GameObject.h"
#include "engine/ik/BipedIkJob.h"
#include "engine/runtime/Log.h"

namespace engine {

void FullBodyBipedIk::DescribeType(TypeBuilder<FullBodyBipedIk>& t) {
    t.Field("humanoid", &FullBodyBipedIk::humanoid).Field("solver", &FullBodyBipedIk::solver);
}

void FullBodyBipedIk::OnEnable() {
    detail::LiveSolvers().Add(this);
}

void FullBodyBipedIk::OnDisable() {
    detail::LiveSolvers().Remove(this);
    // A switched-off solver leaves the animated pose alone, also where it had moved bones.
    PutBack(moved_);
}

Animator* FullBodyBipedIk::FindHumanoid() {
    if (humanoid)
        return humanoid.get();
    if (auto* above = GetComponentInParent<Animator>())
        return above;
    return GetComponentInChildren<Animator>();
}

void FullBodyBipedIk::Solve() {
    Report(TrySolve());
}

std::optional<std::string> FullBodyBipedIk::TrySolve() {
    Animator* animator = FindHumanoid();
    // Comes before ReadPose so that the last solve's output is not taken for animation, and before
    // the early returns so that a failed solve leaves the animated pose showing.
    PutBack(moved_);
    if (!animator)
        return "no humanoid animator set, and none on this object, its parents or its children";
    BipedBones bones;
    if (auto error = bones.Bind(*animator))
        return error;
    std::array<JointPose, kBipedJointCount> animated;
    std::array<JointPose, kBipedJointCount> solved;
    bones.ReadPose(animated);
    solver.FillJobSettings(settings_);
    BipedIkJob job{&settings_, animated, solved, bones.joints()};
    if (auto error = job.Validate())
        return error;
    job.Run();
    bones.WritePose(animated, solved, moved_);
    return std::nullopt;
}

// Once per distinct problem: a bad set-up would otherwise fill the log every frame.
void FullBodyBipedIk::Report(const std::optional<std::string>& error) {
    if (!error) {
        // Forgetting the text after a good solve lets the same problem be logged again if it
        // returns.
        reportedError_.clear();
        return;
    }
    if (*error == reportedError_)
        return;
    reportedError_ = *error;
    Log::Error("FullBodyBipedIk on \"" + transform()->PathFrom(nullptr) + "\": " + *error);
}

}  // namespace engine
