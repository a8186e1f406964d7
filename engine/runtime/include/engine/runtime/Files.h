#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// Replaces the file's content so that a crash or a full disk leaves either the old or the new
// text, never a half-written file: write a temporary beside it, flush it to disk, rename.
// Throws std::runtime_error naming the file on failure.
void WriteAtomically(const std::filesystem::path& path, std::string_view text);

// The whole file, or nothing when it does not exist. Throws when it exists but cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& path);

}  // namespace engine::files
