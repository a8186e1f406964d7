#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// Replaces the file's content so that a crash or a full disk leaves either the old or the new
// text, never a half-written file: write a temporary beside it, flush it to disk, rename.
// Throws std::runtime_error naming the file on failure.
void WriteAtomically(const std::filesystem::path& path, std::string_view text);

// Tells `observer` of every WriteAtomically, on the thread that does it, before it writes: how a
// test sees which thread waits for the disk. An empty function stops it.
void ObserveWrites(std::function<void(const std::filesystem::path&)> observer);

// Moves an unreadable file aside as "<name>.broken-<UTC time>" (with a counter when that name is
// taken), so a fresh record can be written without losing it; only the newest `keep` such copies
// stay. Moving needs no space, so this works on a full disk. Returns the new path, or nothing when
// the file could not be moved (the caller must then leave it alone).
std::optional<std::filesystem::path> KeepBroken(const std::filesystem::path& path, int keep = 5);

// Removes temporaries that WriteAtomically left under `folder` when a process died mid-write.
// Temporaries of processes that still run are left alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// The most any file the game reads may hold (the largest of ours is a few hundred KiB).
constexpr std::uintmax_t kMaxReadBytes = std::uintmax_t{64} << 20;

// Throws std::runtime_error naming the file unless it is a regular file (links followed) of at most
// `maxBytes`: for readers that open the file themselves (sounds, images, fonts).
void CheckReadable(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxReadBytes);

// The whole file, or nothing when it does not exist. Throws when it exists but cannot be read, or
// is not a regular file of at most `maxBytes` (a link to /dev/zero, a pipe, a folder).
std::optional<std::string> ReadText(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = kMaxReadBytes);

}  // namespace engine::files
