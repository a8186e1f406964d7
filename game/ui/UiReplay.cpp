#include "ui/UiReplay.h"

void UiReplay::SetShown(bool shown) {
    if (_root)
        _root->gameObject()->SetActive(shown);
}

void UiReplay::Initialize() {
    SetShown(false);
}

void UiReplay::StartLevel() {
    SetShown(false);
}

void UiReplay::StartReplay() {
    SetShown(true);
}
