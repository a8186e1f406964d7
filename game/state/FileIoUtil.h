#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine.h"
#include "engine/runtime/JsonLimits.h"

// Text files in the persistent data folder; paths are relative to it and use "/".
class FileIoUtil {
public:
    static constexpr std::uintmax_t kMaxRecordBytes = 1 << 20;

    static std::string dataPath();
    static std::filesystem::path FullPath(const std::string& path);
    // Called on the main thread once a save is on disk (no error) or has failed.
    using SaveDone = std::function<void(std::exception_ptr error)>;

    // Reading, testing and deleting first wait for the saves already asked for, so they see the
    // files as the game last saved them.
    static bool Exists(const std::string& path);
    // Hands the text and a line feed to the process's save writer, which creates the missing
    // folders and replaces the file atomically, off the main thread, so no frame waits for the
    // disk. Without `onDone` a failure is logged as an exception.
    static void Save(const std::string& path, const std::string& text, SaveDone onDone = nullptr);
    // The file's text, or nothing (with an error logged) when it is missing.
    static std::optional<std::string> Load(const std::string& path);
    static void Delete(const std::string& path);
    // Blocks until every save asked for so far is on disk or has failed.
    static void WaitForSaves();

    // Record forms: T has `nlohmann::ordered_json ToJson() const` and `void ReadJson(const json&)`.
    template <typename T>
    static void SaveRecord(const std::string& path, const T& record, SaveDone onDone = nullptr) {
        Save(path, record.ToJson().dump(), std::move(onDone));
    }
    // None when the file is missing or cannot be read or parsed (the error is logged).
    template <typename T>
    static std::shared_ptr<T> LoadRecord(const std::string& path) {
        if (!Exists(path))
            return nullptr;
        try {
            // A record is a few hundred bytes; a huge file is not one of ours, and reading it whole
            // would stall the start.
            std::error_code ec;
            if (auto size = std::filesystem::file_size(FullPath(path), ec); !ec && size > kMaxRecordBytes)
                throw std::runtime_error("the file is " + std::to_string(size) +
                                         " bytes, more than a record's " + std::to_string(kMaxRecordBytes));
            auto text = Load(path);
            if (!text)
                return nullptr;
            auto record = std::make_shared<T>();
            record->ReadJson(engine::ParseJson(*text));
            return record;
        } catch (const std::exception& error) {
            Log::Error(std::string("[FileIoUtil.Load] ") + FullPath(path).string() + ": " + error.what());
            return nullptr;
        }
    }
};
