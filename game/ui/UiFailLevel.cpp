#include "ui/UiFailLevel.h"

#include "state/ManualCoroutine.h"

void UiFailLevel::SetShown(bool shown) {
    if (_root)
        _root->SetActive(shown);
}

void UiFailLevel::Initialize() {
    SetShown(false);
}

void UiFailLevel::StartLevel() {
    SetShown(false);
}

void UiFailLevel::StartReplay() {
    SetShown(false);
}

Routine UiFailLevel::CoFailLevel() {
    SetShown(true);
    co_yield ManualCoroutine::CoWait(kShowSeconds, false);
}
