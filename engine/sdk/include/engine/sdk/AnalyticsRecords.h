#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::sdk {

// An event parameter: a name and a 64-bit integer, a double or a string.
using ParameterValue = std::variant<std::int64_t, double, std::string>;

struct Parameter {
    std::string name;
    ParameterValue value;

    Parameter(std::string name, std::int64_t value) : name(std::move(name)), value(value) {}
    Parameter(std::string name, double value) : name(std::move(name)), value(value) {}
    Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    bool operator==(const Parameter&) const = default;
};

// What the analytics store keeps: events with the time they were logged (milliseconds since the
// Unix epoch, UTC) and their parameters in order, and each user property's last value.
struct RecordedEvent {
    std::int64_t timeMs = 0;
    std::string name;
    std::vector<Parameter> parameters;
};

struct RecordedUserProperty {
    std::string key;
    std::string value;
    std::int64_t timeMs = 0;
};

struct AnalyticsRecords {
    std::vector<RecordedEvent> events;                 // in the order they were logged
    std::vector<RecordedUserProperty> userProperties;  // by key
};

}  // namespace engine::sdk
