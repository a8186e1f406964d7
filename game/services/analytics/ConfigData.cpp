/*
 * Converts the configuration to indented JSON and back. Reading is strict about types but lenient
 * about absence: a missing member keeps its default or becomes an empty string, while a wrong type
 * throws an error that names the place and quotes the value.
 */
#include "services/analytics/ConfigData.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/runtime/JsonLimits.h"

namespace Pelto {
namespace {

using Json = nlohmann::ordered_json;

// A null member is present but not a string, so it throws too. With where as "items"[2] and name
// as key, the message starts "items"[2]."key" is not a string.
std::string TextMember(const nlohmann::json& object, const char* name, const std::string& where) {
    auto member = object.find(name);
    if (member == object.end())
        return {};
    if (!member->is_string())
        throw std::runtime_error(where + ".\"" + name +
                                 "\" is not a string: " + engine::JsonExcerpt(*member));
    return member->get<std::string>();
}

}  // namespace

std::string FirebaseWrapper::ConfigData::ToPrettyJson() const {
    // The ordered JSON type keeps insertion order, so overrideEnabled is written before items and
    // key before stringValue.
    Json items = Json::array();
    for (const ConfigDataItem& item : this->items)
        items.push_back(Json{{"key", item.key}, {"stringValue", item.stringValue}});
    Json json{{"overrideEnabled", overrideEnabled}, {"items", std::move(items)}};
    // Invalid UTF-8 in a key or value is written as the replacement character; the default error
    // handler would throw.
    return json.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

FirebaseWrapper::ConfigData FirebaseWrapper::ConfigData::FromJson(const std::string& text) {
    nlohmann::json json = engine::ParseJson(text);
    if (!json.is_object())
        throw std::runtime_error("the configuration is not a JSON object");
    ConfigData data;
    if (auto flag = json.find("overrideEnabled"); flag != json.end()) {
        if (!flag->is_boolean())
            throw std::runtime_error("\"overrideEnabled\" is not true or false: " +
                                     engine::JsonExcerpt(*flag));
        data.overrideEnabled = flag->get<bool>();
    }
    auto items = json.find("items");
    // A null list counts as absent and gives no items, whereas a null overrideEnabled is rejected
    // above.
    if (items == json.end() || items->is_null())
        return data;
    if (!items->is_array())
        throw std::runtime_error("\"items\" is not an array: " + engine::JsonExcerpt(*items));
    for (size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& item = (*items)[i];
        std::string where = "\"items\"[" + std::to_string(i) + "]";
        if (!item.is_object())
            throw std::runtime_error(where + " is not an object: " + engine::JsonExcerpt(item));
        data.items.emplace_back(TextMember(item, "key", where), TextMember(item, "stringValue", where));
    }
    return data;
}

}  // namespace Pelto
