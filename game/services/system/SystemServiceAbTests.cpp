// The system service's A/B groups: drawn once per installation, read back by index and prefix.
#include <cctype>
#include <limits>

#include <fmt/format.h>

#include "random/GameRandom.h"
#include "services/analytics/EnUsNumbers.h"
#include "services/system/SaveData.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

// Draws a value for each A/B entry and stores it in the saved record as prefix, underscore and
// value, at the position given by the entry's index. InitializeAbTests must run once per record,
// before the getters can find anything. The typed getters go through GetTestGroupStringValue,
// which checks the prefix and strips it, and return the caller's default when the stored text is
// missing or does not fit.
SystemService::AbTestEntry SystemService::AbTestEntry::CreateBool(int index, std::string prefix) {
    return {index, std::move(prefix), {"on", "off"}};
}

// Needs the record in place and a list without earlier draws: this method does not test
// testGroupAssigned, so a second call would append more values behind the first ones.
void SystemService::InitializeAbTests(const std::vector<AbTestEntry>& entries) {
    for (const AbTestEntry& entry : entries)
        InitializeAbTest(entry);
    // Set after all entries, so the single Save writes the flag together with the drawn values.
    _saveData->testGroupAssigned = true;
    Save();
}

void SystemService::InitializeAbTest(const AbTestEntry& entry) {
    // A skipped entry does not shift the later ones, because the next entry pads the list up to
    // its own index.
    if (entry.values.empty()) {
        Log::Error(fmt::format("SystemService.InitializeAbTest(): Entry has no value. index={} prefix={}",
                               entry.index, entry.prefix));
        return;
    }
    std::vector<std::string>& values = _saveData->testGroupValues;
    // Entries must come in ascending index order, as the value is appended and never inserted.
    // With an empty list and index 2, two empty strings are added first and the draw lands at
    // position 2.
    while (static_cast<long long>(values.size()) < entry.index)
        values.emplace_back();
    auto drawn = static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(entry.values.size())));
    values.push_back(entry.prefix + "_" + entry.values[drawn]);
}

std::optional<std::string> SystemService::GetTestGroupRawValue(int index) const {
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    if (!_saveData || index < 0 || static_cast<std::size_t>(index) >= _saveData->testGroupValues.size())
        return std::nullopt;
    return _saveData->testGroupValues[static_cast<std::size_t>(index)];
}

std::optional<std::string> SystemService::GetTestGroupStringValue(
    int index, const std::string& prefix, std::optional<std::string> defaultValue) const {
    std::optional<std::string> raw = GetTestGroupRawValue(index);
    // The underscore belongs to the match: prefix "ad" turns "ad_on" into "on" but does not accept
    // "adx_on". An empty padding slot fails the match too and gives the default.
    std::string head = prefix + "_";
    if (raw && raw->starts_with(head))
        return raw->substr(head.size());
    return defaultValue;
}

bool SystemService::GetTestGroupBoolValue(int index, const std::string& prefix, bool defaultValue) const {
    std::optional<std::string> value = GetTestGroupStringValue(index, prefix);
    if (!value)
        return defaultValue;
    std::string lower = *value;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "on")
        return true;
    if (lower == "off")
        return false;
    return defaultValue;
}

int SystemService::GetTestGroupIntValue(int index, const std::string& prefix, int defaultValue) const {
    std::optional<std::string> value = GetTestGroupStringValue(index, prefix);
    if (!value)
        return defaultValue;
    std::optional<std::int64_t> number = Pelto::ParseEnUsInt64(*value);
    // Parsed as 64 bits and checked before narrowing, so 3000000000 gives the default instead of a
    // wrapped number.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*number);
}

float SystemService::GetTestGroupFloatValue(int index, const std::string& prefix, float defaultValue) const {
    std::optional<std::string> value = GetTestGroupStringValue(index, prefix);
    if (!value)
        return defaultValue;
    return Pelto::ParseEnUsFloat(*value).value_or(defaultValue);
}

}  // namespace Pelto::HyperCasual
