/*
 * Tests that the SDK is initialised first, so consent and configuration are read only from a
 * running SDK.
 */
#include "services/ads/ConsentState.h"

#include "engine/sdk/MaxSdk.h"

namespace Pelto {

bool ConsentAnswerAwaited() {
    using engine::sdk::MaxSdk;
    return MaxSdk::IsInitialized() && !MaxSdk::IsUserConsentSet() &&
           MaxSdk::GetSdkConfiguration().consentDialogState == engine::sdk::ConsentDialogState::Applies;
}

}  // namespace Pelto
