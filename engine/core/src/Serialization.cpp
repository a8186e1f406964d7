/*
 * Checks JSON on its way into fields and reports a mismatch with its place in the content. The
 * checks here end in LoadContext::Fail, whose throw keeps a reader from going on with a bad value.
 */
#include "engine/core/Serialization.h"

#include <fmt/format.h>

#include "engine/runtime/JsonLimits.h"

namespace engine {

void LoadContext::Fail(const std::string& what) const {
    std::string where = file.empty() ? "<memory>" : file;
    where += ": object \"" + (objectPath.empty() ? std::string("<root>") : objectPath) + "\"";
    if (!field.empty())
        where += ": field \"" + field + "\"";
    throw ContentError(where + ": " + what);
}

namespace detail {

std::string JsonTypeName(const Json& json) {
    return json.type_name();
}

void WrongType(const Json& json, const char* expected, LoadContext& ctx) {
    ctx.Fail(std::string("expected ") + expected + ", found " + JsonTypeName(json) + " " + JsonExcerpt(json));
}

void CheckWithin(const Json& json, double low, double high, LoadContext& ctx) {
    if (json.is_array()) {
        for (const Json& item : json)
            CheckWithin(item, low, high, ctx);
        return;
    }
    // Not judged here: TypeBuilder::Within runs the field's own read next.
    if (!json.is_number())
        return;
    double value = json.get<double>();
    // Both bounds are allowed, and the negated test also refuses NaN. Within [0, 1], the array
    // [0.5, 2] fails at its second item.
    if (!(value >= low && value <= high))
        ctx.Fail(fmt::format("expected a number within [{}, {}], found {}", low, high, JsonExcerpt(json)));
}

float ReadFloat(const Json& json, LoadContext& ctx) {
    if (!json.is_number())
        WrongType(json, "a number", ctx);
    return json.get<float>();
}

void ReadFloats(const Json& json, float* out, size_t count, LoadContext& ctx) {
    if (!json.is_array() || json.size() != count)
        WrongType(json, (std::string("an array of ") + std::to_string(count) + " numbers").c_str(), ctx);
    // A bad item throws midway, leaving the earlier ones already written to out.
    for (size_t i = 0; i < count; ++i)
        out[i] = ReadFloat(json[i], ctx);
}

}  // namespace detail
}  // namespace engine
