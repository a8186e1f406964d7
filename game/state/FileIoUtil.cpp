/*
 * Maps relative paths into the persistent data folder and routes saves through the shared
 * asynchronous writer. Exists, Load and Delete first wait for that writer to become idle, so they
 * do not overtake a save still in the queue.
 */
#include "state/FileIoUtil.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"

std::string FileIoUtil::dataPath() {
    return engine::Application::persistentDataPath();
}

std::filesystem::path FileIoUtil::FullPath(const std::string& path) {
    return std::filesystem::path(dataPath()) / path;
}

bool FileIoUtil::Exists(const std::string& path) {
    WaitForSaves();
    // With an error code the test does not throw on a file system error; the answer is then false.
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

void FileIoUtil::Save(const std::string& path, const std::string& text, SaveDone onDone) {
    // The writer reports failures only through the callback, so the default one logs them; success
    // passes a null pointer and stays silent.
    if (!onDone)
        onDone = [](std::exception_ptr error) {
            if (error)
                Log::Exception(error);
        };
    engine::AsyncFileWriter::Shared()->SaveAsync(FullPath(path), text + "\n", std::move(onDone));
}

std::optional<std::string> FileIoUtil::Load(const std::string& path) {
    WaitForSaves();
    std::filesystem::path full = FullPath(path);
    auto text = engine::files::ReadText(full);
    if (!text)
        Log::Error("次のファイルが存在しません: " + full.string());
    return text;
}

void FileIoUtil::Delete(const std::string& path) {
    // A save still waiting would otherwise bring the file back.
    WaitForSaves();
    // Deleting a missing file is no error, and other failures are ignored instead of thrown.
    std::error_code ec;
    std::filesystem::remove(FullPath(path), ec);
}

void FileIoUtil::WaitForSaves() {
    engine::AsyncFileWriter::Shared()->WaitIdle();
}
