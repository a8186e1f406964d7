/*
 * Joins each relative path to the engine's persistent data folder, then leaves the work to the
 * standard filesystem calls or the engine's file helpers.
 */
#include "frame/FileIoUtil.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"

std::string FileIoUtil::dataPath() {
    return engine::Application::persistentDataPath();
}

std::filesystem::path FileIoUtil::FullPath(const std::string& path) {
    return std::filesystem::path(dataPath()) / path;
}

bool FileIoUtil::Exists(const std::string& path) {
    // With an error code the check does not throw: a folder, or a path that cannot be examined,
    // counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

void FileIoUtil::Save(const std::string& path, const std::string& text) {
    std::filesystem::path full = FullPath(path);
    if (!std::filesystem::exists(full))
        std::filesystem::create_directories(full.parent_path());
    engine::files::WriteAtomically(full, text + "\n");
}

std::optional<std::string> FileIoUtil::Load(const std::string& path) {
    std::filesystem::path full = FullPath(path);
    auto text = engine::files::ReadText(full);
    if (!text)
        Log::Error("次のファイルが存在しません: " + full.string());
    return text;
}

void FileIoUtil::Delete(const std::string& path) {
    // Deleting a file that is not there changes nothing, and a failed removal is neither thrown
    // nor logged.
    std::error_code ec;
    std::filesystem::remove(FullPath(path), ec);
}
