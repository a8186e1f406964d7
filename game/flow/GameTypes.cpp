/*
 * Fills the engine's type registry with the engine and game classes that content refers to by
 * name. One function does the work in a single pass: it checks whether an earlier call has already
 * run, adds the asset loaders and engine types, then the game's components under plain string
 * names. Some groups are added by helpers of their own. The registry is a shared instance, so the
 * result outlives the call.
 */
#include "flow/GameTypes.h"

#include "enemy/ColliderEvent.h"
#include "enemy/Debris.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyAttackTrail.h"
#include "enemy/EnemyHit.h"
#include "enemy/EnemyShield.h"
#include "enemy/EnemyWeakPointUi.h"
#include "enemy/MeshBreaker.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioResources.h"
#include "engine/camera/Cameras.h"
#include "engine/ik/IkSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/UiSystem.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/MainManager.h"
#include "input/DfButton.h"
#include "input/InputManager.h"
#include "level/EffectManager.h"
#include "level/Level.h"
#include "level/LevelCamera.h"
#include "level/LevelReplayCamera.h"
#include "lines/LineGenerator.h"
#include "player/IkAnimation.h"
#include "player/IkAnimationTarget.h"
#include "player/Player.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerHit.h"
#include "player/PlayerIkCollider.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "player/PlayerIkUiArrow.h"
#include "player/PlayerModel.h"
#include "player/PlayerUtil.h"
#include "replay/CameraManager.h"
#include "replay/LevelRecorder.h"
#include "replay/PathDollyCart.h"
#include "replay/TransformRecorder.h"
#include "services/ads/AdKeys.h"
#include "services/ads/AdService.h"
#include "services/ads/GdprDialog.h"
#include "services/ads/MaxSdkWrapperDummy.h"
#include "services/ads/ScalabilityAdWrapper.h"
#include "services/sound/SoundManager.h"
#include "services/system/DebugMenuBase.h"
#include "services/system/FpsView.h"
#include "services/system/HiddenCommand.h"
#include "services/system/SystemService.h"
#include "state/LevelList.h"
#include "ui/DebugButton.h"
#include "ui/DebugManager.h"
#include "ui/LevelComplete.h"
#include "ui/SettingsScreen.h"
#include "ui/UiClearLevel.h"
#include "ui/UiFailLevel.h"
#include "ui/UiLevel.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"
#include "ui/VibrationButton.h"

// Has to run before anything looks one of these types up by name. A new component needs its header
// included above and a line here that gives its class, its base and its name.
void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::instance();
    // MainManager stands for the whole set: once it is found, the function returns before loaders
    // or types are added again. The name must match the one registered below; if only that one
    // were renamed, a second call would no longer notice the first.
    if (registry.Find("MainManager"))
        return;
    engine::RegisterAssetLoaders();
    // The engine types that the game's content uses.
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderLoaders();
    engine::RegisterAnimationTypes();
    engine::RegisterTimelineTypes();
    engine::RegisterCameraTypes();
    engine::RegisterIkTypes();
    // Registered without a base class, unlike the components that follow.
    registry.Register<LevelList>("LevelList");
    registry.Register<MainManager, Behaviour>("MainManager");
    // GameManager describes five manager references, and its Initialize throws when one of them is
    // not set. The classes they point to, from LevelManager to DebugManager, are therefore
    // registered here too.
    registry.Register<GameManager, Behaviour>("GameManager");
    registry.Register<LevelManager, Behaviour>("LevelManager");
    registry.Register<CameraManager, Behaviour>("CameraManager");
    RegisterReplayCameraTypes();
    registry.Register<EffectManager, Behaviour>("EffectManager");
    registry.Register<UiManager, Behaviour>("UiManager");
    registry.Register<DebugManager, Behaviour>("DebugManager");
    registry.Register<DebugButton, Behaviour>("DebugButton");
    registry.Register<Level, Behaviour>("Level");
    engine::RegisterUiTypes();
    registry.Register<DfButton, Behaviour>("DfButton");
    registry.Register<InputManager, Behaviour>("InputManager");
    // The names in its DescribeType, such as _breakLevel, are separate from the type name given
    // here, so renaming one does not change the other.
    registry.Register<MeshBreaker, Behaviour>("MeshBreaker");
    registry.Register<Debris, Behaviour>("Debris");
    registry.Register<Enemy, Behaviour>("Enemy");
    registry.Register<EnemyWeakPointUi, Behaviour>("EnemyWeakPointUi");
    // Describes only _recoard and _recoardStep; its line is looked up on the object at run time.
    registry.Register<EnemyAttackTrail, Behaviour>("EnemyAttackTrail");
    // Declares no fields of its own to describe: its callback is a std::function, which has to be
    // set from code.
    registry.Register<EnemyHit, Behaviour>("EnemyHit");
    // EnemyAttackTrail looks for this component on each volume it instantiates and throws when
    // there is none, so the volume's template depends on this entry.
    registry.Register<ColliderEvent, Behaviour>("ColliderEvent");
    // An empty class still needs its entry, since a template that carries the marker refers to it
    // by name.
    registry.Register<EnemyShield, Behaviour>("EnemyShield");
    registry.Register<LineGenerator, Behaviour>("LineGenerator");
    registry.Register<IkAnimation, Behaviour>("IkAnimation");
    registry.Register<IkAnimationTarget, Behaviour>("IkAnimationTarget");
    registry.Register<Player, Behaviour>("Player");
    registry.Register<PlayerIkTransform, Behaviour>("PlayerIkTransform");
    registry.Register<PlayerIkUi, Behaviour>("PlayerIkUi");
    registry.Register<PlayerIkUiArrow, Behaviour>("PlayerIkUiArrow");
    registry.Register<PlayerIkCollider, Behaviour>("PlayerIkCollider");
    registry.Register<PlayerHit, Behaviour>("PlayerHit");
    registry.Register<PlayerModel, Behaviour>("PlayerModel");
    registry.Register<PlayerCanvas, Behaviour>("PlayerCanvas");
    registry.Register<PlayerUtil, Behaviour>("PlayerUtil");
    // These four give Component as their base, not Behaviour. The second argument has to agree
    // with how the class is declared.
    registry.Register<LevelRecorder, Component>("LevelRecorder");
    registry.Register<TransformRecorder, Component>("TransformRecorder");
    registry.Register<LevelReplayCamera, Component>("LevelReplayCamera");
    registry.Register<LevelCamera, Component>("LevelCamera");
    // Classes from the Pelto namespaces are registered under their bare names. The names share one
    // flat set with the game's own classes, so a new class must not reuse a name already taken,
    // whatever its namespace.
    registry.Register<Pelto::HyperCasual::SystemService, Behaviour>("SystemService");
    registry.Register<Pelto::HyperCasual::AdService, Behaviour>("AdService");
    registry.Register<Pelto::HiddenCommand, Behaviour>("HiddenCommand");
    registry.Register<Pelto::FpsView, Behaviour>("FpsView");
    registry.Register<Pelto::DebugMenuBase, Behaviour>("DebugMenuBase");
    registry.Register<Pelto::SoundManager, Behaviour>("SoundManager");
    registry.Register<UiLevel, Behaviour>("UiLevel");
    registry.Register<UiClearLevel, Behaviour>("UiClearLevel");
    registry.Register<UiFailLevel, Behaviour>("UiFailLevel");
    registry.Register<UiReplay, Behaviour>("UiReplay");
    registry.Register<Pelto::HyperCasual::LevelComplete, Behaviour>("LevelComplete");
    registry.Register<Pelto::HyperCasual::VibrationButton, Behaviour>("VibrationButton");
    registry.Register<SettingsScreen, Behaviour>("SettingsScreen");
    registry.Register<Pelto::HyperCasual::AdService, Behaviour>("AdService");
    registry.Register<Pelto::ScalabilityAdWrapper, Behaviour>("ScalabilityAdWrapper");
    registry.Register<Pelto::GdprDialog, Behaviour>("GdprDialog");
    registry.Register<Pelto::MaxSdkWrapperDummyClickHandler, Behaviour>("MaxSdkWrapperDummyClickHandler");
    // Comes after the guard like the rest, so a repeated call does not reach it.
    Pelto::DeclareAdKeysClasses();
}
