/*
 * Queues analytics events and hands them to the SDK once two conditions hold: the dependency check
 * has succeeded and user properties have been set. Every change that can complete the pair ends in
 * TrySend, which sends the properties first and then drains the queue in order. The initializing
 * and ready flags together decide whether a new event is kept or dropped. The remote configuration
 * starts from the cache file in the constructor, and a fetch follows a successful check.
 */
#include "services/analytics/FirebaseWrapper.h"

#include <cmath>

#include <fmt/format.h>

#include "Engine.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/ProcessClock.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/RemoteConfig.h"
#include "services/analytics/ConfigData.h"
#include "services/analytics/Event.h"
#include "services/analytics/UserProperty.h"

namespace Pelto {
namespace {

using engine::sdk::Analytics;
using engine::sdk::DependencyStatus;

float SecondsSinceStart() {
    return static_cast<float>(engine::ProcessClock::SecondsSinceStart());
}

// Standard types map to the SDK's own names; a custom one falls out of the switch to the name it
// carries.
std::string ParameterName(const FirebaseWrapper::Param& param) {
    switch (param.type) {
        case FirebaseWrapper::Param::Type::LevelName:
            return Analytics::kParameterLevelName;
        case FirebaseWrapper::Param::Type::Index:
            return Analytics::kParameterIndex;
        case FirebaseWrapper::Param::Type::Custom:
            break;
    }
    return param.customName;
}

// valueType alone selects which value field is read; the other two are ignored.
engine::sdk::Parameter ToSdk(const FirebaseWrapper::Param& param) {
    switch (param.valueType) {
        case FirebaseWrapper::Param::ValueType::Int:
            return {ParameterName(param), param.intValue};
        case FirebaseWrapper::Param::ValueType::Float:
            return {ParameterName(param), param.floatValue};
        case FirebaseWrapper::Param::ValueType::String:
            break;
    }
    return {ParameterName(param), param.stringValue};
}

// A type outside the enum gives an empty name, which Send drops.
std::string EventName(const FirebaseWrapper::Event& event) {
    switch (event.type) {
        case FirebaseWrapper::EventType::AppOpen:
            return Analytics::kEventAppOpen;
        case FirebaseWrapper::EventType::LevelStart:
            return Analytics::kEventLevelStart;
        case FirebaseWrapper::EventType::LevelEnd:
            return Analytics::kEventLevelEnd;
        case FirebaseWrapper::EventType::Custom:
            return event.customName;
    }
    return {};
}

}  // namespace

FirebaseWrapper::FirebaseWrapper(std::shared_ptr<FileWriter> fileWriter, std::string remoteConfigCachePath)
    : _fileWriter(std::move(fileWriter)),
      _remoteConfigCachePath(remoteConfigCachePath.empty() ? MakeDefaultCachePath()
                                                           : std::move(remoteConfigCachePath)) {
    _analyticsInitializing = true;
    // These flags must be set before LoadCache: a cache that loads clears
    // _remoteConfigInitializing and sets _remoteConfigReady, and setting them later would undo
    // that.
    _remoteConfigInitializing = true;
    Log::Info(fmt::format("FirebaseManager() time={}", SecondsSinceStart()));
    _eventQueue = std::make_unique<std::deque<Event>>();
    LoadCache();
}

// The services go with the scene: what was sent reaches the database before the wrapper is gone,
// and nothing is left writing into the data folder afterwards.
FirebaseWrapper::~FirebaseWrapper() {
    Analytics::Shutdown();
}

void FirebaseWrapper::Initialize(bool fetchForced, bool isInChina) {
    _fetchForced = fetchForced;
    if (isInChina) {
        Log::Info("FirebaseManager() IsInChina() == true. skip all.");
        SwitchOff();
    } else {
        // A start that throws ends in the same state as the China branch: analytics off, cached
        // configuration in use.
        try {
            // The answer comes in a later frame; a wrapper gone by then is not called.
            std::weak_ptr<int> alive = _alive;
            Analytics::CheckAndFixDependenciesAsync([this, alive](DependencyStatus status) {
                if (alive.lock())
                    OnDependencyCheck(static_cast<int>(status));
            });
        } catch (const std::exception& error) {
            Log::Exception(error);
            SwitchOff();
        }
    }
    // Whole milliseconds since the process started, so 2.5 seconds is sent as 2500. After
    // SwitchOff the event is dropped by AddQueuedEvent; otherwise it waits in the queue for the
    // dependency check.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(SecondsSinceStart() * 1000.0));
    AddEvent(EventType::AppOpen, {Param("arg", milliseconds)});
}

// Takes the status as an int because the class header does not declare the SDK's enum; it is cast
// back here.
void FirebaseWrapper::OnDependencyCheck(int statusValue) {
    auto status = static_cast<DependencyStatus>(statusValue);
    try {
        Log::Info(fmt::format("FirebaseManager.CheckAndFixDependenciesAsync() end. time={} status={}",
                              SecondsSinceStart(), engine::sdk::ToString(status)));
        _analyticsInitializing = false;
        if (status == DependencyStatus::Available) {
            // Must precede TrySend, which returns at once while this is false. Events queued
            // during the check go out here if the user properties are already set; otherwise
            // SetUserProperty releases them.
            _analyticsReady = true;
            TrySend();
            _remoteConfigInitializing = false;
            FetchRemoteConfig();
        } else {
            Log::Error(fmt::format("[FirebaseManager.Initialize] Could not resolve all dependencies: {}",
                                   engine::sdk::ToString(status)));
        }
    } catch (const std::exception& error) {
        // Only the initializing flags are cleared; _analyticsReady keeps the value it had when the
        // exception was thrown.
        Log::Exception(error);
        _analyticsInitializing = false;
        _remoteConfigInitializing = false;
    }
}

// _analyticsReady stays false, and with _analyticsInitializing also false AddQueuedEvent refuses
// every later event.
void FirebaseWrapper::SwitchOff() {
    _analyticsInitializing = false;
    _remoteConfigInitializing = false;
    // What was loaded from the cache (or nothing) is the configuration for this run.
    _remoteConfigReady = true;
}

// All the AddEvent overloads build an Event and pass it to AddQueuedEvent, so the rule for keeping
// or dropping lives in one place.
void FirebaseWrapper::AddEvent(EventType eventType) {
    AddQueuedEvent(Event(eventType));
}
void FirebaseWrapper::AddEvent(EventType eventType, std::vector<Param> parameters) {
    AddQueuedEvent(Event(eventType, std::move(parameters)));
}
void FirebaseWrapper::AddEvent(std::string customEventName) {
    AddQueuedEvent(Event(std::move(customEventName)));
}
void FirebaseWrapper::AddEvent(std::string customEventName, std::vector<Param> parameters) {
    AddQueuedEvent(Event(std::move(customEventName), std::move(parameters)));
}

// The message travels as a string parameter, so the length limit of Param applies to it.
void FirebaseWrapper::AddErrorEvent(const std::string& message) {
    AddEvent("zp_error", {Param("arg", message)});
}

void FirebaseWrapper::AddQueuedEvent(Event event) {
    // Neither initializing nor ready means analytics is off. Dropping the event here keeps the
    // queue from growing for the rest of the run.
    if (!_analyticsInitializing && !_analyticsReady)
        return;
    if (_eventQueue)
        _eventQueue->push_back(std::move(event));
    TrySend();
}

// Each call replaces the whole earlier set and starts with Sent false, so the new properties are
// sent even if a previous set already was. Until the first call events stay queued, even with the
// SDK ready; an empty list is enough to release them.
void FirebaseWrapper::SetUserProperty(const PropertyPairs& properties) {
    _userProperty = std::make_unique<UserProperty>(properties);
    TrySend();
}

std::size_t FirebaseWrapper::queuedEventCount() const {
    return _eventQueue ? _eventQueue->size() : 0;
}

// Can be called at any time: it does nothing until both conditions hold, and with the properties
// sent and the queue empty it has no further effect.
void FirebaseWrapper::TrySend() {
    if (!_analyticsReady || !_userProperty)
        return;
    if (!_userProperty->Sent)
        _userProperty->Send();
    if (!_eventQueue) {
        Log::Error("eventQueue == null. 100%バグ。");
        return;
    }
    while (!_eventQueue->empty()) {
        // The event leaves the queue before it is sent. If Send throws, that event is lost rather
        // than sent twice, and those behind it stay queued for the next TrySend.
        Event event = std::move(_eventQueue->front());
        _eventQueue->pop_front();
        Send(event);
    }
}

void FirebaseWrapper::Send(const Event& event) {
    std::string name = EventName(event);
    // Reached by a custom event with an empty name, which is discarded without a log entry.
    if (name.empty())
        return;
    if (event.parameters.empty()) {
        Analytics::LogEvent(name);
        return;
    }
    std::vector<engine::sdk::Parameter> parameters;
    parameters.reserve(event.parameters.size());
    // Parameters keep the order in which the event lists them.
    for (const Param& param : event.parameters)
        parameters.push_back(ToSdk(param));
    Analytics::LogEvent(name, std::move(parameters));
}

}  // namespace Pelto
