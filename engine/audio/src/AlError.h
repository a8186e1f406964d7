#pragma once

#include <string_view>

namespace engine {

// Throws AudioError naming `operation` when OpenAL reports an error since the last check.
void ThrowOnAlError(std::string_view operation);
// Clears OpenAL's sticky error flag so the next check sees only new errors.
void ClearAlError();

}  // namespace engine
