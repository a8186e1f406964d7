#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine.h"

// Text files in the persistent data folder; paths are relative to it and use "/".
class FileIoUtil {
public:
    static constexpr std::uintmax_t kMaxRecordBytes = 1 << 20;

    static std::string dataPath();
    static std::filesystem::path FullPath(const std::string& path);
    static bool Exists(const std::string& path);
    // Creates the missing folders, then replaces the file atomically with the text and a line feed.
    static void Save(const std::string& path, const std::string& text);
    // The file's text, or nothing (with an error logged) when it is missing.
    static std::optional<std::string> Load(const std::string& path);
    static void Delete(const std::string& path);

    // Record forms: T has `nlohmann::ordered_json ToJson() const` and `void ReadJson(const json&)`.
    template <typename T>
    static void SaveRecord(const std::string& path, const T& record) {
        Save(path, record.ToJson().dump());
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
            record->ReadJson(nlohmann::json::parse(*text));
            return record;
        } catch (const std::exception& error) {
            Log::Error(std::string("[FileIoUtil.Load] ") + FullPath(path).string() + ": " + error.what());
            return nullptr;
        }
    }
};
