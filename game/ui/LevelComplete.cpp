/*
 * Both calls switch only the image component, and do nothing without one.
 */
#include "ui/LevelComplete.h"

namespace Pelto::HyperCasual {

void LevelComplete::Show() {
    if (image)
        image->SetEnabled(true);
}

void LevelComplete::Hide() {
    if (image)
        image->SetEnabled(false);
}

}  // namespace Pelto::HyperCasual
