#pragma once

namespace Pelto {

// Whether the ad network waits for the player's consent answer: the SDK is up, consent rules apply
// where the player is, and the player has answered neither way yet. Until then no ad is loaded or
// shown, the banner included.
bool ConsentAnswerAwaited();

}  // namespace Pelto
