#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {

// How a step of the review flow ended.
enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound,
    InvalidRequest,
    PlayStoreUnavailable,
    ErrorUnknown
};
const char* ToString(ReviewErrorCode code);

// Settings of the store-review stand-in. There is no store on this machine, so what each step
// reports is chosen here (tests choose failures, the game runs with NoError).
struct ReviewSettings {
    static inline ReviewErrorCode requestFlowError = ReviewErrorCode::NoError;
    static inline ReviewErrorCode launchFlowError = ReviewErrorCode::NoError;
};

// What a successful request hands to the launch.
struct ReviewInfo {
    std::string product;
};

// A step of the flow, finished in a later frame (on the main thread, at the start of the frame).
class ReviewOperation {
public:
    bool isDone() const { return done_; }
    ReviewErrorCode error() const { return error_; }
    // The review flow a successful request obtained; none otherwise.
    const std::optional<ReviewInfo>& result() const { return result_; }

private:
    friend class ReviewManager;
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result_;
};

// The store's in-app review service. It would show the store's rating dialog over the game; the
// stand-in logs what it would show instead.
class ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Launching without a review flow is an invalid request.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(std::optional<ReviewInfo> info);

    // Rating dialogs shown in this run.
    static int dialogsShown();
};

}  // namespace engine::sdk
