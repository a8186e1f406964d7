/*
 * Hands a list of name and value pairs to the analytics SDK one by one and writes the same pairs
 * to the log as a single message.
 */
#include "services/analytics/UserProperty.h"

#include <fmt/format.h>

#include "Engine.h"
#include "engine/sdk/Analytics.h"

namespace Pelto {

void FirebaseWrapper::UserProperty::Send() {
    std::string text = "[FirebaseManager.UserProperty.Send]\n";
    for (const auto& [key, value] : pairs) {
        engine::sdk::Analytics::SetUserProperty(key, value);
        text += fmt::format("\t{0} = {1}\n", key, value);
    }
    Sent = true;
    Log::Info(text);
}

}  // namespace Pelto
