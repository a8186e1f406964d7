#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Pelto {

// Cuts UTF-8 text to its first `count` characters, never inside a character. Returns whether
// anything was cut.
bool CutToCharacters(std::string& text, std::size_t count);

}  // namespace Pelto
