/*
 * Runs the store review as a coroutine in two operations: the first asks for a flow, and its
 * result is passed to the second, which launches it. Both are polled with a yield between checks.
 * The other two functions add a completion callback and start the routine on a host.
 */
#include "services/system/StoreReview.h"

#include <memory>

#include "engine/sdk/Review.h"

namespace Pelto {

using engine::sdk::ReviewErrorCode;

Routine StoreReview::CoRequestReview() {
    // Lives in the coroutine's frame, so it lasts through both waits.
    engine::sdk::ReviewManager manager;
    std::shared_ptr<engine::sdk::ReviewOperation> request = manager.RequestReviewFlow();
    while (!request->isDone())
        co_yield nullptr;
    Log::Info("CoAndroiReview: RequestReviewFlow()");
    if (request->error() != ReviewErrorCode::NoError) {
        Log::Error(std::string("RequestReviewFlow Error: ") + engine::sdk::ToString(request->error()));
        co_return;
    }
    std::shared_ptr<engine::sdk::ReviewOperation> launch = manager.LaunchReviewFlow(request->result());
    Log::Info("CoAndroidReview: LauncheReviewFlow()");
    while (!launch->isDone())
        co_yield nullptr;
    if (launch->error() != ReviewErrorCode::NoError)
        Log::Error(std::string("LaunchReviewFlow Error: ") + engine::sdk::ToString(launch->error()));
    Log::Info(std::string("CoAndroidReview end : ") + engine::sdk::ToString(launch->error()));
}

Routine StoreReview::CoRequestReview(std::function<void()> onComplete) {
    // Logged errors end the inner routine normally, so onComplete is called after a failed review
    // too.
    co_yield CoRequestReview();
    if (onComplete)
        onComplete();
}

void StoreReview::RequestReview(Behaviour& host, std::function<void()> onComplete) {
    host.StartCoroutine(CoRequestReview(std::move(onComplete)));
}

}  // namespace Pelto
