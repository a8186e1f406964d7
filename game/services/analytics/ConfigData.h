#pragma once

#include <string>
#include <vector>

#include "services/analytics/ConfigDataItem.h"
#include "services/analytics/FirebaseWrapper.h"

namespace Pelto {

// The remote configuration as the cache file holds it:
// {"overrideEnabled": bool, "items": [{"key": text, "stringValue": text}, ...]}, pretty-printed
// with four spaces. Reading is lenient like the engine's record serializer: missing members keep
// their defaults and unknown ones are ignored, but a member of the wrong kind is an error.
struct FirebaseWrapper::ConfigData {
    bool overrideEnabled = false;
    std::vector<ConfigDataItem> items;

    std::string ToPrettyJson() const;
    // Throws std::runtime_error naming the member that is wrong.
    static ConfigData FromJson(const std::string& text);
};

}  // namespace Pelto
