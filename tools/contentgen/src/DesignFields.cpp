/*
 * Reads design files field by field and stops at the first mistake with a DesignError that names
 * the file and the field's path. ReadDesignJson parses the file, and a DesignFields wraps one
 * object of it, checking type and range as each field is read. Each key asked for is remembered,
 * so RefuseUnknown has to come after all the reads of that object. The wrapper keeps only a
 * pointer, so the parsed JSON must outlive it.
 */
#include "contentgen/DesignFields.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace contentgen {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would print
// "0.500000".
std::string NumberText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// How many single-letter edits turn one name into the other.
size_t EditDistance(const std::string& a, const std::string& b) {
    // One row of the edit table is enough: after pass i, row[j] is the distance between the first
    // i letters of `a` and the first j of `b`.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

Json ReadDesignJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DesignError(file.string() + ": cannot be read");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& error) {
        throw DesignError(file.string() + ": not valid JSON: " + error.what());
    }
}

// An empty path stands for the whole file, and the error message words it so.
DesignFields::DesignFields(const Json& object, std::string file, std::string path)
    : object_(&object), file_(std::move(file)), path_(std::move(path)) {
    if (!object.is_object())
        throw DesignError(file_ + ": " + (path_.empty() ? "the file" : "field \"" + path_ + "\"") +
                          ": expected an object in braces");
}

// Inside "waves[2]" the key "count" becomes "waves[2].count"; at the top level it stays "count".
std::string DesignFields::PathOf(const std::string& key) const {
    return path_.empty() ? key : path_ + "." + key;
}

// Always throws; the readers below rely on that and carry on without a return after calling it.
void DesignFields::Refuse(const std::string& key, const std::string& why) const {
    throw DesignError(file_ + ": field \"" + PathOf(key) + "\": " + why);
}

void DesignFields::RefuseChoice(const std::string& key, const std::string& given,
                                const std::vector<std::string>& names) const {
    Refuse(key, "\"" + given + "\" is not one of " + Joined(names));
}

// The key is recorded even when absent, so optional fields also show up in RefuseUnknown's list of
// fields.
bool DesignFields::Has(const std::string& key) {
    if (std::find(known_.begin(), known_.end(), key) == known_.end())
        known_.push_back(key);
    return object_->contains(key);
}

const Json& DesignFields::Field(const std::string& key) {
    if (!Has(key)) {
        // A required field is read before the unknown ones are refused: point at a misspelling here.
        size_t near = key.size() >= 6 ? 2 : 1;  // short names lie close to one another ("name", "move")
        // For "speed" one edit is allowed, so a present "sped" is named as the likely misspelling,
        // while "spd", two edits away, gives only "missing".
        for (const auto& [present, value] : object_->items())
            if (EditDistance(present, key) <= near)
                Refuse(key, "missing (\"" + present + "\" is here instead: a misspelling?)");
        Refuse(key, "missing");
    }
    return object_->at(key);
}

float DesignFields::Number(const std::string& key, float low, float high) {
    const Json& field = Field(key);
    if (!field.is_number())
        Refuse(key, "expected a number");
    float value = field.get<float>();
    // Both ends are allowed. Value and limits are compared as floats, so a written 0.1 meets a low
    // limit of 0.1f; as a double it would fall just below. The negated test refuses NaN as well.
    if (!(value >= low && value <= high))
        Refuse(key, NumberText(value) + " is outside " + NumberText(low) + " to " + NumberText(high));
    return value;
}

float DesignFields::Number(const std::string& key, float low, float high, float fallback) {
    // Only an absent field takes the fallback, which is not checked against the range; a present
    // but wrong value is still refused.
    return Has(key) ? Number(key, low, high) : fallback;
}

int DesignFields::Integer(const std::string& key, int low, int high) {
    const Json& field = Field(key);
    // A number written as 3.0 is parsed as floating point and refused here.
    if (!field.is_number_integer())
        Refuse(key, "expected a whole number");
    // Read wide so the range test sees the real value: 4294967297 cut to a 32-bit int would pass
    // as 1.
    long long value = field.get<long long>();
    if (value < low || value > high)
        Refuse(key,
               std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(value);
}

engine::Vector3 DesignFields::Vector(const std::string& key) {
    const Json& field = Field(key);
    if (!field.is_array() || field.size() != 3 ||
        !std::all_of(field.begin(), field.end(), [](const Json& n) { return n.is_number(); }))
        Refuse(key, "expected three numbers [x, y, z]");
    return {field[0].get<float>(), field[1].get<float>(), field[2].get<float>()};
}

engine::Vector3 DesignFields::Colour(const std::string& key) {
    const Json& field = Field(key);
    // The type tests come first, so get<float> is not tried on a string, which would throw the
    // JSON library's own error without the field's path.
    bool ok =
        field.is_array() && field.size() == 3 && std::all_of(field.begin(), field.end(), [](const Json& n) {
            return n.is_number() && n.get<float>() >= 0.0f && n.get<float>() <= 1.0f;
        });
    if (!ok)
        Refuse(key, "expected a colour [red, green, blue], each from 0 to 1");
    return Vector(key);
}

std::string DesignFields::Text(const std::string& key) {
    const Json& field = Field(key);
    if (!field.is_string() || field.get<std::string>().empty())
        Refuse(key, "expected a name in quotes");
    return field.get<std::string>();
}

std::string DesignFields::Text(const std::string& key, const std::string& fallback) {
    return Has(key) ? Text(key) : fallback;
}

// The child starts with no remembered keys, so it needs its own RefuseUnknown call; the parent's
// covers only the parent's level.
DesignFields DesignFields::Object(const std::string& key) {
    return DesignFields(Field(key), file_, PathOf(key));
}

// A field set to null counts as present and is refused as not being an object.
std::optional<DesignFields> DesignFields::OptionalObject(const std::string& key) {
    if (!Has(key))
        return std::nullopt;
    return Object(key);
}

// An empty list is accepted and gives an empty vector. Elements are numbered from 0 in error
// paths.
std::vector<DesignFields> DesignFields::Objects(const std::string& key) {
    const Json& field = Field(key);
    if (!field.is_array())
        Refuse(key, "expected a list in brackets");
    std::vector<DesignFields> objects;
    for (size_t i = 0; i < field.size(); ++i)
        objects.emplace_back(field[i], file_, PathOf(key) + "[" + std::to_string(i) + "]");
    return objects;
}

// Any key not asked for by now is refused, even a valid one whose read comes later.
void DesignFields::RefuseUnknown() const {
    for (const auto& [key, value] : object_->items())
        if (std::find(known_.begin(), known_.end(), key) == known_.end())
            Refuse(key, "unknown field (the fields here: " + Joined(known_) + ")");
}

}  // namespace contentgen
