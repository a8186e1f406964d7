/*
 * Picks the key object the ad service runs on, from the classes declared here. Declaration order
 * matters, because the first one that is not excluded wins.
 */
#include "services/ads/AdKeys.h"

#include "services/ads/AdKeysManual.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "services/ads/Derivatives.h"

namespace Pelto {

std::shared_ptr<AdKeys> AdKeys::Instantiate() {
    return Derivatives<AdKeys>::InstantiateDerivative("AdKeys", {typeid(AdKeysManual)});
}

void DeclareAdKeysClasses() {
    Derivatives<AdKeys>::Declare<AdKeys>("AdKeys");
    Derivatives<AdKeys>::Declare<AdKeysManual>("AdKeysManual");
    Derivatives<AdKeys>::Declare<AdKeysSlowstrike>("AdKeysSlowstrike");
}

}  // namespace Pelto
