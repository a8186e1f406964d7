#pragma once

#include "Engine.h"
#include "engine/ui/Text.h"

namespace Pelto {

namespace HyperCasual {
class SystemService;
}

// The frame-rate overlay: visible while its label is enabled. Shown and hidden by the system
// service; what the label says comes with the debug tools.
class FpsView : public Behaviour {
public:
    static void DescribeType(TypeBuilder<FpsView>& t) { t.Field("text", &FpsView::text); }

    Ref<engine::Text> text;

    void Show(HyperCasual::SystemService* systemService);
    void Hide();
    bool visible() const { return text && text->enabled(); }

private:
    Ref<HyperCasual::SystemService> _systemService;
};

}  // namespace Pelto
