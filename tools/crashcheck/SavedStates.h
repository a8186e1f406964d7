#pragma once

#include <filesystem>
#include <string>

// Every kind of file the game saves, driven with one counter as their state.
namespace SavedStates {

// Loads every record the way the game does at start; a problem if any holds neither `complete`
// nor the state after it.
std::string Restart(long long complete);

// Saves every record with `state`, one after the other, each the way the game saves it, and
// returns once all of them are on disk.
void SaveAll(long long state);

// Reads every file directly: a problem when one is missing, half-written or holds neither
// `complete` nor the state after it, when the analytics database fails its integrity check, or
// when a broken copy was kept.
std::string Check(const std::filesystem::path& data, long long complete);

}  // namespace SavedStates
