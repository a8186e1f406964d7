/*
 * Simulates the store's in-app review flow. Each request returns a shared operation object and
 * posts its completion to the main thread, where the error, the result and finally the done flag
 * are filled in. The outcome comes from ReviewSettings, and a counter records how many dialogs
 * would have appeared.
 */
#include "engine/sdk/Review.h"

#include <functional>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"

namespace engine::sdk {
namespace {

int& DialogsShown() {
    static int shown = 0;
    return shown;
}

void Finish(const std::shared_ptr<ReviewOperation>& operation, std::function<void(ReviewOperation&)> finish) {
    // The posted task holds its own share of the operation, so it stays alive even if the caller
    // drops the returned pointer.
    MainThread::Post([operation, finish = std::move(finish)] { finish(*operation); });
}

}  // namespace

const char* ToString(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::PlayStoreUnavailable:
            return "PlayStoreUnavailable";
        case ReviewErrorCode::ErrorUnknown:
            // Leaves the switch for the shared return below, which also covers values outside the
            // enumeration.
            break;
    }
    return "ErrorUnknown";
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewOperation>();
    // Read at request time, so changing the setting afterwards does not affect an operation
    // already posted.
    ReviewErrorCode error = ReviewSettings::requestFlowError;
    Finish(operation, [error](ReviewOperation& done) {
        done.error_ = error;
        if (error == ReviewErrorCode::NoError)
            done.result_ = ReviewInfo{Application::productName};
        // Set last, once error and result are in place, so an operation marked done is complete.
        done.done_ = true;
    });
    return operation;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(std::optional<ReviewInfo> info) {
    auto operation = std::make_shared<ReviewOperation>();
    // A launch without info ends as InvalidRequest whatever the settings say. That also makes
    // reading info below valid, since NoError is possible only when it is present.
    ReviewErrorCode error = info ? ReviewSettings::launchFlowError : ReviewErrorCode::InvalidRequest;
    Finish(operation, [error, info = std::move(info)](ReviewOperation& done) {
        done.error_ = error;
        if (error == ReviewErrorCode::NoError) {
            ++DialogsShown();
            Log::Info("[Review] the store would now show its rating dialog for " + info->product);
        }
        done.done_ = true;
    });
    return operation;
}

int ReviewManager::dialogsShown() {
    return DialogsShown();
}

}  // namespace engine::sdk
