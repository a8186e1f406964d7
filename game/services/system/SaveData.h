#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

// The persistent system record, kept as compact JSON under SystemService::kSaveDataKey in the
// preferences store: the keys are the field names below, in this order.
struct SystemService::SaveData {
    double totalPlayTime = 0.0;
    bool vibrationEnabled = true;
    bool soundEnabled = true;
    bool testGroupAssigned = false;
    bool reviewRequested = false;
    // Drawn A/B groups by test index; empty until drawn.
    std::vector<std::string> testGroupValues;
    float urpDpi = 0.0f;
    int msaa = 1;
    int interstitialCount = 0;
    int rewardedCount = 0;
    int bannerCount = 0;
    // The first start's UTC time in the "en-US" general date-time format.
    std::string firstOpenTime;

    // A new record: the initial values, then Verify(dpi).
    explicit SaveData(float dpi);
    // Repairs what a stored record may lack: no anti-aliasing count becomes 1, no dpi the given one.
    void Verify(float dpi);

    std::string ToJson() const;
    // The record in a stored text; none for an empty text or "null". A field missing from the
    // text is zero (false, empty) before Verify. Throws std::runtime_error naming the field for
    // text that is not such a record.
    static std::unique_ptr<SaveData> FromJson(const std::string& text);

private:
    struct Zeroed {};
    explicit SaveData(Zeroed);
};

}  // namespace Pelto::HyperCasual
