// Turning the pointer into handle moves, and the frame's contacts into at most one event.
#include <cmath>
#include <limits>

#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"
#include "input/RaycastUtil.h"
#include "level/LevelUtil.h"
#include "player/Player.h"
#include "player/PlayerIkCollider.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "replay/CameraManager.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {

// UpdateInput asks GetInput which handle the pointer concerns, then runs press, release and drag
// on it in that order. A press stores the handle in the level data, where later frames find it
// again, and a drag turns the pointer's movement into a point on the fighting plane for the
// handle's effector. GetEventData reads the same held handle to decide which attack contact
// counts, and it leaves the contact lists untouched until ClearEventData empties them.
Vector3 PointerPosition() {
    return engine::Input::mousePosition();
}

// The screen point the handle is drawn at.
Vector3 HandleScreenPosition(PlayerIkUi& ui) {
    Vector3 position = engine::RectTransform::Of(ui.gameObject())->position();
    // Dropping the depth keeps it out of the distances that GetInput measures to the pointer.
    position.z = 0.0f;
    return position;
}

// The upright plane through the fighter and the target enemy that a dragged handle moves in.
struct FightingPlane {
    Vector3 middle;
    // Horizontal but not of unit length, and zero when both stand on one vertical line.
    Vector3 normal;
};

// With the fighter at (0,0,0) and the enemy at (2,0,0), the middle is (1,0,0) and the normal
// (0,0,-2). The target index must be valid, as at() throws otherwise.
FightingPlane FightingPlaneOf(LevelData& level) {
    Vector3 a = level.player->humanoid()->transform()->position();
    Vector3 b =
        level.enemies.at(static_cast<size_t>(level.targetEnemyIndex))->animator()->transform()->position();
    return {(a + b) * 0.5f, Vector3::Cross(Vector3::up(), b - a)};
}

void VibrateWeak(Data& data) {
    if (auto* system = data.game->system.get())
        system->VibrateWeak();
}

}  // namespace

void LevelUtil::UpdateInput(Data& data) {
    if (!InputEnabled(data))
        return;
    PlayerIkUi* ui = GetInput(data);
    if (!ui)
        return;
    DfButton& button = *data.level->player->ikUiButton();
    // The press has to come before the drag: it resets the stored pointer position that the drag
    // measures its movement from.
    if (button.justPointerDown())
        JustPointerDown(data, ui);
    if (button.justPointerUp())
        JustPointerUp(data, ui);
    if (button.pointerDown())
        PointerDown(data, ui);
}

bool LevelUtil::InputEnabled(Data& data) {
    LevelData& level = *data.level;
    if (!level.process.ikEnabled)
        return false;
    DfButton* button = level.player->ikUiButton();
    return button && (button->justPointerDown() || button->pointerDown() || button->justPointerUp());
}

// Only the frame of a press chooses a handle; later frames return the stored one, so a drag keeps
// its handle even when it passes closer to another.
PlayerIkUi* LevelUtil::GetInput(Data& data) {
    LevelData& level = *data.level;
    DfButton& button = *level.player->ikUiButton();
    if (!button.justPointerDown())
        return level.pointerDownIkUi.get();
    // The handles are drawn straight onto the screen under the full-screen button, so their
    // nearness in the button's space is their nearness on the screen.
    Vector3 pointer = PointerPosition();
    PlayerIkUi* nearest = nullptr;
    // Starting from the largest float means there is no limit on distance: a press anywhere takes
    // the nearest active handle. On a tie the earlier one in the list wins.
    float best = std::numeric_limits<float>::max();
    for (const Ref<PlayerIkUi>& handle : level.player->iKUis()) {
        PlayerIkUi* ui = handle.get();
        if (!ui || !ui->gameObject()->activeInHierarchy())
            continue;
        float distance = Vector3::Distance(HandleScreenPosition(*ui), pointer);
        if (distance < best) {
            best = distance;
            nearest = ui;
        }
    }
    return nearest;
}

void LevelUtil::JustPointerDown(Data& data, PlayerIkUi* ui) {
    LevelData& level = *data.level;
    ui->JustPointerDown();
    level.pointerDown = true;
    level.pointerDownIkUi = ui;
    Vector3 pointer = PointerPosition();
    level.prevPointerDownScreenPosition = pointer;
    // Makes the first drag step zero, so the handle does not jump to the finger. Pressed at
    // (320,410) with the handle at (300,400), a move to (330,410) aims at (310,400).
    level.prevPointerDownScreenPositionUpdate = pointer;
    level.player->JustPointerDown(data);
    level.prevMouseVibrationPosition = pointer;
    level.player->SetTrail(data, ui->ikType(), true);
    if (data.user->drawLineVibration)
        VibrateWeak(data);
}

// Only the flag is cleared; the stored handle stays, which is why GetEventData checks the flag as
// well.
void LevelUtil::JustPointerUp(Data& data, PlayerIkUi* ui) {
    ui->OnPointerUp();
    data.level->pointerDown = false;
    data.level->player->JustPointerUp(data);
}

void LevelUtil::PointerDown(Data& data, PlayerIkUi* ui) {
    LevelData& level = *data.level;
    ui->OnDrag();
    Vector3 target = GetInputPosition(data, data.game->camera.get(), ui);
    if (PlayerIkTransform* effector = ui->ikTransform()) {
        // The finger may go on past what the limb reaches; its target stops at the limb's full
        // stretch, and the handle drawn on the target shows the player where the limb really gets to.
        FightingPlane plane = FightingPlaneOf(level);
        target = effector->ReachableInPlane(target, plane.middle, plane.normal);
        effector->SetPosition(target);
    }
    if (Vector3::Distance(target, level.prevPointerDownPosition) > 0.1f) {
        level.prevPointerDownPosition = level.pointerDownPosition;
        level.pointerDownPosition = target;
    }
    Vector3 pointer = PointerPosition();
    // Smaller moves are ignored, but they add up because the stored point stays put: from x = 100,
    // a pointer at 101.5 changes nothing, and at 103 the pair becomes 100 and 103.
    if (Vector3::Distance(pointer, level.pointerDownScreenPosition) > 2.0f) {
        level.prevPointerDownScreenPosition = level.pointerDownScreenPosition;
        level.pointerDownScreenPosition = pointer;
    }
    // Must follow GetInputPosition, which reads the previous frame's value; stored earlier, the
    // movement would come out as zero.
    level.prevPointerDownScreenPositionUpdate = pointer;
    float width = static_cast<float>(engine::Screen::width());
    // Pulses by share of the screen's width: at 1000 pixels wide, once the pointer is more than 40
    // pixels in a straight line from the last pulse point. That point moves on even when the
    // vibration setting is off.
    if (Vector3::Distance(pointer, level.prevMouseVibrationPosition) / width > 0.04f) {
        level.prevMouseVibrationPosition = pointer;
        if (data.user->drawLineVibration)
            VibrateWeak(data);
    }
}

Vector3 LevelUtil::GetInputPosition(Data& data, CameraManager* camera, PlayerIkUi* ui) {
    LevelData& level = *data.level;
    // Adds this frame's pointer movement to where the handle is drawn, so the offset between
    // finger and handle survives the drag.
    Vector3 screen =
        HandleScreenPosition(*ui) + (PointerPosition() - level.prevPointerDownScreenPositionUpdate);
    engine::Camera& mainCamera = *camera->mainCamera();
    Ray ray = mainCamera.ScreenPointToRay(screen);

    FightingPlane plane = FightingPlaneOf(level);
    Vector3 middle = plane.middle;
    Vector3 normal = plane.normal;
    // A ray along the plane meets it nowhere: the handle keeps its last target.
    if (std::abs(Vector3::Dot(ray.direction, normal)) < 1e-6f && ui->ikTransform())
        return ui->ikTransform()->transform()->position();
    Vector3 point = RaycastUtil::Plane(ray.origin, ray.direction, middle, normal);

    // The handle cannot be dragged below the ground.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, Mathf::Infinity,
                                 1 << level.constants.layerGround)) {
        // Ground nearer to the eye than the plane point means the ray goes under before it reaches
        // the plane. The hit is then carried along the horizontal normal, which keeps its height:
        // for a plane at z = 0, a hit at (1,0,-2) gives (1,0,0).
        Vector3 eye = mainCamera.transform()->position();
        if (Vector3::Distance(hit.point, eye) < Vector3::Distance(point, eye))
            point = RaycastUtil::Plane(hit.point, normal, middle, normal);
    }
    return point;
}

// Picks by priority: a hit on the fighter, then a shield, then an attack. Nothing is picked while
// an attack or damage is still being processed.
std::shared_ptr<EventData> LevelUtil::GetEventData(Data& data) {
    LevelData& level = *data.level;
    const LevelProcess& process = level.process;
    if (process.attack || process.damage)
        return nullptr;
    // Tested before eventEnabled, so an incoming hit does not depend on that permission.
    if (!level.damages.empty() && process.setIk && !process.shield && process.damageEnabled)
        return level.damages.front();
    if (!process.eventEnabled())
        return nullptr;
    for (const auto& shield : level.shields)
        if (shield->enemy.get() == level.targetEnemy.get())
            return shield;
    PlayerIkUi* held = level.pointerDownIkUi.get();
    if (!held || !level.pointerDown)
        return nullptr;
    // Takes the first contact made by the limb of the held handle against the living target enemy;
    // contacts of other limbs or with other enemies are passed over.
    for (const auto& attack : level.attacks) {
        PlayerIkCollider* limb = attack->ikCollider.get();
        Enemy* enemy = attack->enemy.get();
        if (limb && limb->ikType == held->ikType() && enemy && enemy == level.targetEnemy.get() &&
            !enemy->killed())
            return attack;
    }
    return nullptr;
}

// An event already returned by GetEventData outlives this, since the caller shares its ownership.
void LevelUtil::ClearEventData(Data& data) {
    data.level->damages.clear();
    data.level->shields.clear();
    data.level->attacks.clear();
}

// The plane faces the camera and passes through the given point, so the result lies at that
// point's depth: for a camera at the origin looking along z and a point at z = 5, it has z = 5.
Vector3 LevelUtil::ScreenPlanePoint(Data& data, Vector3 screenPoint, Vector3 point) {
    engine::Camera& camera = *data.game->camera->mainCamera();
    Ray ray = camera.ScreenPointToRay(screenPoint);
    return RaycastUtil::Plane(ray.origin, ray.direction, point, camera.transform()->forward());
}
