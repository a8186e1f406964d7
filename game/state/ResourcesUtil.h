#pragma once

#include <string>

#include "Engine.h"

class ResourcesUtil {
public:
    // Loads the template at a resource path and instantiates it under parent, keeping the
    // template's local placement. Throws naming the path when there is no such template.
    static GameObject* Instantiate(const std::string& path, Transform* parent);
};
