#pragma once

#include <string>

namespace engine {

// The persistent key-value preferences store. Values live in memory until Save() hands them to
// the process's save writer (AsyncFileWriter::Shared), which writes them atomically, off the main
// thread, to "PlayerPrefs.json" in the persistent data folder; a write that fails is logged. A broken store
// file (anything but an object of strings and numbers) is moved aside as "PlayerPrefs.json.broken-<time>" and
// the store starts empty. Numbers are read only when the whole text is one finite number.
class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets what is in memory, so the next access reads the file again (a new data folder).
    static void Reload();
};

}  // namespace engine
