/*
 * Fills the shared state with default records and the loaded user data.
 */
#include "state/Data.h"

Data::Data()
    : process(std::make_shared<ProcessData>()),
      game(std::make_shared<GameData>()),
      level(std::make_shared<LevelData>()) {
    user = UserData::Load();
}
