#pragma once

#include "services/analytics/FirebaseWrapper.h"

namespace Pelto {

// The user properties of this start, sent once before any event.
struct FirebaseWrapper::UserProperty {
    PropertyPairs pairs;
    bool Sent = false;

    explicit UserProperty(PropertyPairs pairs) : pairs(std::move(pairs)) {}
    // Sets each property on the SDK in order, marks the set sent and logs what was sent.
    void Send();
};

}  // namespace Pelto
