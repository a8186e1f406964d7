#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Base of everything loaded from content/: prefabs, materials, clips, text, data assets.
// Assets are shared: hold them as std::shared_ptr. Their name is their resource path.
class Asset : public Object {
public:
    const std::string& path() const { return path_; }
    void SetPath(std::string path) {
        path_ = path;
        SetName(std::move(path));
    }

private:
    std::string path_;
};

// A text file: "Pelto/buildVersion" reads content/Pelto/buildVersion.txt.
class TextAsset : public Asset {
public:
    std::string text;
};

}  // namespace engine
