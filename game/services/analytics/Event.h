#pragma once

#include <string>
#include <vector>

#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"

namespace Pelto {

// An analytics event as a plain value: a standard type, or a custom name (type Custom), with its
// parameters in order (none or empty both mean "without parameters").
struct FirebaseWrapper::Event {
    EventType type = EventType::Custom;
    std::string customName;  // only for Custom
    std::vector<Param> parameters;

    explicit Event(EventType type, std::vector<Param> parameters = {})
        : type(type), parameters(std::move(parameters)) {}
    explicit Event(std::string customName, std::vector<Param> parameters = {})
        : type(EventType::Custom), customName(std::move(customName)), parameters(std::move(parameters)) {}
};

}  // namespace Pelto
