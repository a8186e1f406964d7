#pragma once

// Registers every component and data-asset type of the game (once, at start-up).
void RegisterGameTypes();
