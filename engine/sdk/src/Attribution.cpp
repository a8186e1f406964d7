#include "engine/sdk/Attribution.h"

#include <map>
#include <memory>

#include "engine/runtime/Log.h"

namespace engine::sdk {
namespace {

std::map<std::string, std::unique_ptr<Tenjin>>& TenjinInstances() {
    static std::map<std::string, std::unique_ptr<Tenjin>> instances;
    return instances;
}

struct AdjustState {
    int starts = 0;
    Adjust::Config config;
};

AdjustState& AdjustRecord() {
    static AdjustState state;
    return state;
}

}  // namespace

Tenjin& Tenjin::GetInstance(const std::string& apiKey) {
    // An unseen key first gets an empty slot, filled below. Asking for "a", "a", "b" leaves two
    // instances.
    auto& slot = TenjinInstances()[apiKey];
    if (!slot)
        slot.reset(new Tenjin());
    return *slot;
}

void Tenjin::UpdatePostbackConversionValue(int conversionValue) {
    conversionValues_.push_back(conversionValue);
    Log::Info("[Tenjin] conversion value " + std::to_string(conversionValue));
}

int Tenjin::InstanceCount() {
    return static_cast<int>(TenjinInstances().size());
}

void Tenjin::Reset() {
    // Destroys the instances, so references from GetInstance must not be used afterwards.
    TenjinInstances().clear();
}

void Adjust::Start(const Config& config) {
    AdjustState& state = AdjustRecord();
    ++state.starts;
    // Only the latest config is kept, while the count covers each start since Reset.
    state.config = config;
    Log::Info(std::string("[Adjust] started (") +
              (config.environment == Environment::Production ? "production" : "sandbox") +
              (config.appToken.empty() ? ", no app token)" : ")"));
}

int Adjust::startCount() {
    return AdjustRecord().starts;
}

const Adjust::Config& Adjust::lastConfig() {
    return AdjustRecord().config;
}

void Adjust::Reset() {
    AdjustRecord() = AdjustState{};
}

}  // namespace engine::sdk
