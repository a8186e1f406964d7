/*
 * Holds a key and its value as unparsed text; the typed getters convert the text on every read, so
 * nothing numeric is stored.
 */
#pragma once

#include <string>

#include "services/analytics/FirebaseWrapper.h"

namespace Pelto {

// One remote-configuration value, as text.
struct FirebaseWrapper::ConfigDataItem {
    std::string key;
    std::string stringValue;

    ConfigDataItem() = default;
    ConfigDataItem(std::string key, std::string stringValue)
        : key(std::move(key)), stringValue(std::move(stringValue)) {}
    bool operator==(const ConfigDataItem&) const = default;
};

}  // namespace Pelto
