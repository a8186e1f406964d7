#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

#include "services/analytics/FirebaseWrapper.h"

namespace Pelto {

// One typed event parameter: a standard one (level name, index) or a named custom one, with an
// integer, double or string value. The value fields the type does not use are zero or empty.
// A string value is empty when none is given and cut to its first 99 characters.
struct FirebaseWrapper::Param {
    enum class Type { LevelName = 0, Index = 1, Custom = 2 };
    enum class ValueType { Int = 0, Float = 1, String = 2 };
    static constexpr std::size_t kMaxStringLength = 99;

    Type type = Type::Custom;
    ValueType valueType = ValueType::Int;
    std::string customName;
    std::string stringValue;
    std::int64_t intValue = 0;
    double floatValue = 0.0;

    Param(Type type, std::int64_t value);
    Param(Type type, double value);
    Param(Type type, const std::optional<std::string>& value);
    Param(std::string customName, std::int64_t value);
    Param(std::string customName, double value);
    Param(std::string customName, const std::optional<std::string>& value);
    // Plain integer and text literals pick the integer and string forms.
    template <std::integral I>
    requires(!std::same_as<I, bool>) Param(Type type, I value)
        : Param(type, static_cast<std::int64_t>(value)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Param(std::string customName, I value)
        : Param(std::move(customName), static_cast<std::int64_t>(value)) {}
    Param(Type type, const char* value) : Param(type, Text(value)) {}
    Param(std::string customName, const char* value) : Param(std::move(customName), Text(value)) {}

private:
    static std::optional<std::string> Text(const char* value) {
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
};

}  // namespace Pelto
