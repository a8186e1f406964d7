#include "player/PlayerIkUiArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/MainCamera.h"

namespace {

constexpr float kCycleSeconds = PlayerIkUiArrow::kSegmentSeconds * PlayerIkUiArrow::kSegmentCount;
// One cycle of the shown move: the hand comes in on the handle, drags it to the weak point, rests
// there and fades; shares of the cycle.
constexpr float kFadeInEnd = 0.15f;
constexpr float kDragEnd = 0.7f;
constexpr float kFadeOutStart = 0.85f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Where an object stands: a UI element's place is its pivot on screen, anything else its world
// position.
Vector3 PlaceOf(const Transform* transform) {
    if (auto* rect = transform->GetComponent<engine::RectTransform>())
        return rect->position();
    return transform->position();
}

void MoveTo(Transform* transform, Vector3 place) {
    if (auto* rect = transform->GetComponent<engine::RectTransform>())
        rect->SetPosition(place);
    else
        transform->SetPosition(place);
}

// The rotation that turns the local x axis along direction; on the screen's plane it is a turn
// about z, which stays well defined when the arrow points straight back along -x.
Quaternion AlongX(Vector3 direction) {
    if (std::abs(direction.z) < 1e-6f)
        return Quaternion::Euler(0.0f, 0.0f, std::atan2(direction.y, direction.x) * Mathf::Rad2Deg);
    return Quaternion::FromToRotation(Vector3::right(), direction);
}

}  // namespace

void PlayerIkUiArrow::DescribeType(TypeBuilder<PlayerIkUiArrow>& t) {
    t.Field("_from", &PlayerIkUiArrow::_from).Field("_to", &PlayerIkUiArrow::_to);
}

int PlayerIkUiArrow::SegmentAt(float time) {
    int segment = static_cast<int>(time / kSegmentSeconds);
    return segment < 0 ? 0 : (segment >= kSegmentCount ? kSegmentCount - 1 : segment);
}

float PlayerIkUiArrow::TravelAt(float time) {
    float share = time / kCycleSeconds;
    return Smooth((share - kFadeInEnd) / (kDragEnd - kFadeInEnd));
}

float PlayerIkUiArrow::OpacityAt(float time) {
    float share = time / kCycleSeconds;
    return std::min(Smooth(share / kFadeInEnd),
                    1.0f - Smooth((share - kFadeOutStart) / (1.0f - kFadeOutStart)));
}

void PlayerIkUiArrow::Set(Transform* from, Transform* to) {
    _camera = PlayerMainCamera();
    _from = from;
    _to = to;
    _time = 0.0f;
}

void PlayerIkUiArrow::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void PlayerIkUiArrow::ManualLateUpdate() {
    if (!gameObject()->activeSelf())
        return;
    _time = std::fmod(_time + Time::unscaledDeltaTime, kCycleSeconds);
    if (_time < 0.0f)
        _time += kCycleSeconds;
    int lit = SegmentAt(_time);
    for (int i = 0; i < transform()->childCount() && i < kSegmentCount; ++i)
        transform()->GetChild(i)->gameObject()->SetActive(i == lit);
    if (!_from || !_to || !_camera)
        return;
    Vector3 from = PlaceOf(_from.get());
    MoveTo(transform(), from);
    Vector3 s = _camera->WorldToScreenPoint(_to->position());
    Quaternion turn = AlongX({s.x - from.x, s.y - from.y, -from.z});
    // A UI element turns on the screen relative to its parent element, whatever the world does.
    if (GetComponent<engine::RectTransform>()) {
        transform()->SetLocalRotation(turn);
        float canvasScale = std::max(engine::RectTransform::Of(gameObject())->screenFrame().scale.x, 1e-6f);
        LayOutAlong(std::hypot(s.x - from.x, s.y - from.y) / canvasScale);
    } else {
        transform()->SetRotation(turn);
    }
}

void PlayerIkUiArrow::LayOutAlong(float length) {
    engine::RectTransform::Of(gameObject())->sizeDelta.x = length;
    // The segments stand upright on the screen, whichever way the track runs.
    Quaternion upright = Quaternion::Inverse(transform()->localRotation());
    Vector2 at{length * TravelAt(_time), 0.0f};
    float opacity = OpacityAt(_time);
    for (int i = 0; i < transform()->childCount() && i < kSegmentCount; ++i) {
        Transform* segment = transform()->GetChild(i);
        if (auto* rect = segment->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = at;
        segment->SetLocalRotation(upright);
        if (auto* image = segment->GetComponent<engine::Image>())
            image->color.a = opacity;
    }
}
