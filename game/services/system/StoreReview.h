#pragma once

#include <functional>

#include "Engine.h"

namespace Pelto {

// The store's in-app review: asks for a review flow, launches it and logs how each step ended.
// Errors end the flow; they are logged and never thrown.
class StoreReview {
public:
    static Routine CoRequestReview();
    // The same, then onComplete when it is set.
    static Routine CoRequestReview(std::function<void()> onComplete);
    // Runs CoRequestReview(onComplete) on the host's scheduler.
    static void RequestReview(Behaviour& host, std::function<void()> onComplete);
};

}  // namespace Pelto
