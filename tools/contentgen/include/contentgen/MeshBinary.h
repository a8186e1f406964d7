#pragma once

#include <string>

namespace contentgen {

// The compact binary form of a mesh file (".meshbin", laid out as the engine's MeshBinary.h
// describes), made from the mesh's JSON text as written: both forms then hold the same rounded
// numbers. Throws std::runtime_error naming `name` for text that is not a vertex mesh (a primitive,
// a missing list, a number out of float range).
std::string MeshBinaryFromText(const std::string& text, const std::string& name);

}  // namespace contentgen
