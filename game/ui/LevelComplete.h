#pragma once

#include "Engine.h"
#include "engine/ui/Image.h"

namespace Pelto::HyperCasual {

// A level-complete picture that is hidden from the start and shown on request.
class LevelComplete : public Behaviour {
public:
    Ref<engine::Image> image;

    static void DescribeType(TypeBuilder<LevelComplete>& t) { t.Field("image", &LevelComplete::image); }

    void Show();
    void Hide();

protected:
    void Start() override { Hide(); }
};

}  // namespace Pelto::HyperCasual
