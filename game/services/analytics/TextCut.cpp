#include "services/analytics/TextCut.h"

namespace Pelto {

bool CutToCharacters(std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters == count) {
            text.resize(i);
            return true;
        }
        ++characters;
    }
    return false;
}

}  // namespace Pelto
