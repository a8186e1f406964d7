#pragma once

#include "Engine.h"

namespace Pelto {

namespace HyperCasual {
class SystemService;
}

// The services' debug menu, made by the system service on first use. Shows and hides its
// visible root; its controls come with the debug tools.
class DebugMenuBase : public Behaviour {
public:
    static void DescribeType(TypeBuilder<DebugMenuBase>& t) {
        t.Field("visibleRoot", &DebugMenuBase::visibleRoot);
    }

    Ref<GameObject> visibleRoot;

    // Called once, right after the menu is made; the menu starts hidden.
    void ManualStart(HyperCasual::SystemService* systemService);
    void Show();
    void Hide();
    HyperCasual::SystemService* systemService() const { return _systemService.get(); }

private:
    Ref<HyperCasual::SystemService> _systemService;
};

}  // namespace Pelto
