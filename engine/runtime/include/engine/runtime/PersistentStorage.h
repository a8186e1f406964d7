#pragma once

namespace engine {

// Makes the data folder's latest changes last. On the desktop a written file is already on disk
// and this does nothing. In the browser the data folder is a copy in memory of what the page's
// IndexedDB holds (loaded before the game starts); this starts writing the changes back in the
// background. A call while a write-back runs is folded into one more write-back after it.
void PersistDataFolder();

}  // namespace engine
