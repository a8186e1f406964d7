#pragma once

#include <string>

namespace contentgen {

// The compact binary form of an animation clip file (".animbin", laid out as the engine's
// ClipBinary.h describes), made from the clip's JSON text as written, so both forms hold the same
// rotations after loading. Throws std::runtime_error naming `name` for text that is not a clip.
std::string ClipBinaryFromText(const std::string& text, const std::string& name);

}  // namespace contentgen
