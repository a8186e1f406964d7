#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Serialization.h"

namespace engine {

// The name of a content file as messages give it: its path inside the content root.
std::string ContentName(const std::filesystem::path& file);
// The file's text; a ResourceError when it is gone.
std::string ReadContentText(const std::filesystem::path& file);
// The file parsed as JSON; a syntax error is a ContentError naming the file.
Json ReadContentJson(const std::filesystem::path& file);
// A context for reading the fields of the named file, loading assets through Resources.
LoadContext ContentContext(const std::string& name);

}  // namespace engine
