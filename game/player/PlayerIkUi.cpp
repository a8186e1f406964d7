/*
 * Turns pointer input into the state and the picture of one handle. StartLevel binds it to a
 * target and a camera; after that a press runs JustPointerDown, OnDrag and OnPointerUp in that
 * order. ManualLateUpdate then draws the result and clears the one-frame flags, so code that reads
 * those flags has to run before it in the same frame.
 */
#include "player/PlayerIkUi.h"

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/MainCamera.h"
#include "player/PlayerIkTransform.h"

namespace {

const Color kHeldTint = engine::Color32(0, 255, 0, 200);
constexpr float kHandleScale = 0.75f;

Vector2 PointerPosition() {
    Vector3 p = engine::Input::mousePosition();
    return {p.x, p.y};
}

// Depth is dropped because the result places an element on the screen.
Vector3 OnScreen(const engine::Camera* camera, Vector3 world) {
    Vector3 p = camera ? camera->WorldToScreenPoint(world) : Vector3();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void PlayerIkUi::DescribeType(TypeBuilder<PlayerIkUi>& t) {
    t.Field("_ikType", &PlayerIkUi::_ikType)
        .Field("_image", &PlayerIkUi::_image)
        .Field("_uiColor", &PlayerIkUi::_uiColor);
}

void PlayerIkUi::StartLevel(const std::vector<Ref<PlayerIkTransform>>& ikTransforms) {
    _camera = PlayerMainCamera();
    _ikTransform = nullptr;
    for (const auto& ikTransform : ikTransforms)
        if (ikTransform && ikTransform->ikType() == _ikType) {
            _ikTransform = ikTransform;
            break;
        }
    _rectTransform = engine::RectTransform::Of(gameObject());
    _pointerDown = false;
    if (_image) {
        _image->color = _uiColor;
        // An empty picture makes the next ShowSprite see a change, so it applies picture, tint and
        // size afresh.
        _image->sprite = nullptr;
    }
    _normalSprite = Resources::Load<engine::Texture2D>("Sprites/player_ik_ui_normal");
    _activeSprite = Resources::Load<engine::Texture2D>("Sprites/player_ik_ui_active");
    gameObject()->SetActive(false);
}

void PlayerIkUi::JustPointerDown() {
    Log::Format("[PlayerIkUi.JustPointerDown] {}", gameObject()->GetName());
    _pointerDown = true;
    _drag = Vector2();
    // Starting from the current pointer keeps the jump from the last press out of the first OnDrag
    // step.
    _prevPosition = PointerPosition();
    _justPointerDown = true;
}

void PlayerIkUi::OnDrag() {
    Vector2 position = PointerPosition();
    // The steps add up to the net movement since the press: x going 100, 110, 105 gives 10 - 5 =
    // 5.
    _drag = _drag + (position - _prevPosition);
    _prevPosition = position;
}

void PlayerIkUi::OnPointerUp() {
    Log::Info("OnPointerUp");
    _pointerDown = false;
    _justPointerUp = true;
}

void PlayerIkUi::ManualLateUpdate() {
    PlayerIkTransform* target = _ikTransform.get();
    if (target && gameObject()->activeInHierarchy() && _rectTransform) {
        Vector3 targetPoint = OnScreen(_camera.get(), target->transform()->position());
        Transform* bone = target->boneTransform();
        Vector3 bonePoint = bone ? OnScreen(_camera.get(), bone->position()) : targetPoint;
        if (_pointerDown) {
            _rectTransform->SetPosition(targetPoint);
            ShowSprite(_activeSprite, kHeldTint);
        } else {
            _rectTransform->SetPosition(bonePoint);
            ShowSprite(_normalSprite, _uiColor);
        }
    }
    // The flags are cleared even when the handle is hidden or has no target, so a press is not
    // reported again in a later frame.
    _justPointerDown = false;
    _justPointerUp = false;
}

void PlayerIkUi::ShowSprite(const std::shared_ptr<engine::Texture2D>& sprite, Color tint) {
    // The tint is applied only together with a new picture; a different tint for the same picture
    // changes nothing.
    if (!_image || _image->sprite == sprite)
        return;
    _image->color = tint;
    _image->sprite = sprite;
    _image->SetNativeSize();
    // The scale comes on top of the native size, so a picture 100 wide shows 75 wide.
    _image->transform()->SetLocalScale({kHandleScale, kHandleScale, kHandleScale});
}

// Hiding a held handle ends the press without reporting a release, since justPointerUp is cleared
// too.
void PlayerIkUi::OnDisable() {
    _justPointerDown = false;
    _justPointerUp = false;
    _pointerDown = false;
    if (_image) {
        _image->sprite = nullptr;
        _image->SetNativeSize();
    }
}
