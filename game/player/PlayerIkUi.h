#pragma once

#include <memory>
#include <vector>

#include "Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerIkTransform.h"
#include "state/IkTypes.h"

// One on-screen handle of the fighter's body. While idle it sits on its bone; held, it sits on its
// target, which follows the pointer, and shows the lit picture.
class PlayerIkUi : public Behaviour {
public:
    static void DescribeType(TypeBuilder<PlayerIkUi>& t);

    PlayerIkType ikType() const { return _ikType; }
    PlayerIkTransform* ikTransform() const { return _ikTransform.get(); }
    bool pointerDown() const { return _pointerDown; }
    bool justPointerDown() const { return _justPointerDown; }
    bool justPointerUp() const { return _justPointerUp; }
    Vector2 drag() const { return _drag; }
    engine::Image* image() const { return _image.get(); }
    Vector3 offset() const { return _offset; }

    // Binds the handle to the first target of its type and hides it.
    void StartLevel(const std::vector<Ref<PlayerIkTransform>>& ikTransforms);

    void JustPointerDown();
    void OnDrag();
    void OnPointerUp();
    // Places the handle on its target (held) or its bone (idle) and ends the one-frame flags.
    void ManualLateUpdate();

protected:
    void OnDisable() override;

private:
    // Shows the picture with its tint at the handle's size, once per change of picture.
    void ShowSprite(const std::shared_ptr<engine::Texture2D>& sprite, Color tint);

    PlayerIkType _ikType = PlayerIkType::None;
    Ref<engine::Image> _image;
    Ref<engine::Camera> _camera;
    Ref<PlayerIkTransform> _ikTransform;
    Ref<engine::RectTransform> _rectTransform;
    bool _pointerDown = false;
    Vector2 _prevPosition;
    Vector2 _drag;
    bool _justPointerDown = false;
    bool _justPointerUp = false;
    Color _uiColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<engine::Texture2D> _normalSprite;
    std::shared_ptr<engine::Texture2D> _activeSprite;
    Vector3 _offset;
};
