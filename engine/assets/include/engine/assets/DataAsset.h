#pragma once

#include "engine/assets/Asset.h"

namespace engine {

// An asset made of serialized fields only, written as
//   { "type": "LevelList", "fields": { "names": ["..."] } }
// in a ".asset.json" file. Its type is registered in the TypeRegistry like a component's.
class DataAsset : public Asset {};

}  // namespace engine
