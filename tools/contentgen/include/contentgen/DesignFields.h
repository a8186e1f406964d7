#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "contentgen/JsonText.h"
#include "engine/math/Math.h"

namespace contentgen {

// A design file refused: the message names the file and the field, e.g.
// `content-src/levels/Level02.json: field "enemies[1].weakPoint": ...`.
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a design file as JSON; throws DesignError naming the file if it cannot be read or parsed.
Json ReadDesignJson(const std::filesystem::path& file);

// The fields of one object of a design file. Each read names the field it wants; a field that is
// missing, of the wrong kind or out of range is refused with its path, and RefuseUnknown() refuses
// every field nobody asked for, so a misspelt name is caught instead of silently ignored.
class DesignFields {
public:
    DesignFields(const Json& object, std::string file, std::string path);

    // Numbers within [low, high]; with a fallback the field may be left out.
    float Number(const std::string& key, float low, float high);
    float Number(const std::string& key, float low, float high, float fallback);
    int Integer(const std::string& key, int low, int high);
    engine::Vector3 Vector(const std::string& key);
    // A colour as [red, green, blue], each within [0, 1].
    engine::Vector3 Colour(const std::string& key);
    std::string Text(const std::string& key);
    std::string Text(const std::string& key, const std::string& fallback);
    // A name out of `choices`, returned as its value; the refusal lists the names.
    template <typename T>
    T Choice(const std::string& key, const std::vector<std::pair<std::string, T>>& choices);

    bool Has(const std::string& key);
    DesignFields Object(const std::string& key);
    std::optional<DesignFields> OptionalObject(const std::string& key);
    // A list of objects, each read with its index in the path ("enemies[0]").
    std::vector<DesignFields> Objects(const std::string& key);

    void RefuseUnknown() const;
    [[noreturn]] void Refuse(const std::string& key, const std::string& why) const;

private:
    const Json& Field(const std::string& key);
    std::string PathOf(const std::string& key) const;
    [[noreturn]] void RefuseChoice(const std::string& key, const std::string& given,
                                   const std::vector<std::string>& names) const;

    const Json* object_;
    std::string file_;
    std::string path_;
    std::vector<std::string> known_;
};

template <typename T>
T DesignFields::Choice(const std::string& key, const std::vector<std::pair<std::string, T>>& choices) {
    std::string given = Text(key);
    std::vector<std::string> names;
    for (const auto& [name, value] : choices) {
        if (name == given)
            return value;
        names.push_back(name);
    }
    RefuseChoice(key, given, names);
}

}  // namespace contentgen
