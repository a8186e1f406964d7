#pragma once

// The engine's names as the game uses them: the game's own types live at global scope and read
// like the rest of its code (Vector3, GameObject, Time, ...).
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"

using engine::Behaviour;
using engine::Bounds;
using engine::Color;
using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Object;
using engine::Prefab;
using engine::Quaternion;
using engine::Ray;
using engine::Ref;
using engine::Resources;
using engine::Routine;
using engine::Time;
using engine::Transform;
using engine::TypeBuilder;
using engine::Vector2;
using engine::Vector3;
