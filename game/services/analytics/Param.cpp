/*
 * Builds event parameters. Each constructor fixes the value type and fills only the matching value
 * field, and both string forms pass through StoredText, so the length limit holds from
 * construction on.
 */
#include "services/analytics/Param.h"

#include "services/analytics/TextCut.h"

namespace Pelto {
namespace {

// A missing value becomes empty text. The limit counts characters, so 99 three-byte characters are
// kept whole at 297 bytes.
std::string StoredText(const std::optional<std::string>& value) {
    std::string text = value.value_or(std::string());
    CutToCharacters(text, FirebaseWrapper::Param::kMaxStringLength);
    return text;
}

}  // namespace

// customName stays empty in the forms taking a Type, so passing Type::Custom here gives a
// parameter without a name.
FirebaseWrapper::Param::Param(Type type, std::int64_t value)
    : type(type), valueType(ValueType::Int), intValue(value) {}

FirebaseWrapper::Param::Param(Type type, double value)
    : type(type), valueType(ValueType::Float), floatValue(value) {}

FirebaseWrapper::Param::Param(Type type, const std::optional<std::string>& value)
    : type(type), valueType(ValueType::String), stringValue(StoredText(value)) {}

FirebaseWrapper::Param::Param(std::string customName, std::int64_t value)
    : type(Type::Custom), valueType(ValueType::Int), customName(std::move(customName)), intValue(value) {}

FirebaseWrapper::Param::Param(std::string customName, double value)
    : type(Type::Custom), valueType(ValueType::Float), customName(std::move(customName)), floatValue(value) {}

FirebaseWrapper::Param::Param(std::string customName, const std::optional<std::string>& value)
    : type(Type::Custom),
      valueType(ValueType::String),
      customName(std::move(customName)),
      stringValue(StoredText(value)) {}

}  // namespace Pelto
