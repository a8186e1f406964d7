#pragma once

#include <memory>
#include <string>

#include "Engine.h"

class CameraManager;
class Data;
class ManualCoroutine;
class PlayerIkUi;
struct EventData;

// The level's shared operations on Data: start and timeline, input and events, the per-frame
// helpers of the update, and the endings.
class LevelUtil {
public:
    // Start and timeline.
    static void StartLevel(Data& data, float timeScale);
    static void UpdatePlayableDirector(Data& data);
    // Fills setIkTimes (sorted) and clearTime from the signal markers of the level's timeline.
    static void ReadTimelineMarks(Data& data);

    // Input and events.
    static void UpdateInput(Data& data);
    static bool InputEnabled(Data& data);
    static PlayerIkUi* GetInput(Data& data);
    static void JustPointerDown(Data& data, PlayerIkUi* ui);
    static void JustPointerUp(Data& data, PlayerIkUi* ui);
    static void PointerDown(Data& data, PlayerIkUi* ui);
    static Vector3 GetInputPosition(Data& data, CameraManager* camera, PlayerIkUi* ui);
    static std::shared_ptr<EventData> GetEventData(Data& data);
    static void ClearEventData(Data& data);

    // The update's helpers.
    static void SetTimeScale(Data& data);
    static bool SetIkEnabled(Data& data);
    static bool ClearLevelEnabled(Data& data);
    // Wraps a sequence so that it takes its first step now and appends it to the level's list.
    static void StartCoroutine(Data& data, Routine routine);
    static void RunCoroutine(Data& data);
    static void EndAttack(Data& data);

    // An effect through the game's sound manager (none without one).
    static void PlaySe(Data& data, const char* name);

    // Endings.
    static Routine CoClearLevel(Data& data);
    static Routine CoFailLevel(Data& data);
    static Routine CoClearLevelAndReplay(Data& data);

    // Signal names of the level timelines.
    static constexpr const char* kClearSignal = "Signal_ClearLevel";
    static bool IsSetIkSignal(const std::string& signal);
    // Child paths of the camera groups under the level root.
    static constexpr const char* kDefaultCameras = "Cameras/Default";
    static constexpr const char* kReplayCameras = "Cameras/Replay";
    static constexpr const char* kFailedCameras = "Cameras/Failed";
    static constexpr const char* kClearedCameras = "Cameras/Cleared";

    // Framing: the opening shot holds every enemy and the fail shot the fighter; the clear shot
    // (shown in place of the play cameras) the fighter and the last enemy struck; each enemy's
    // replay camera that enemy.
    static void FrameStartCameras(Data& data);
    // The play group's opening camera, and how long before the first posing phase it hands over.
    static constexpr const char* kOpeningCamera = "Opening";
    static constexpr float kOpeningHandOver = 1.0f;
    static void ShowClearCamera(Data& data);
    static void FrameReplayCameras(Data& data, Transform* replayCameras);

    // The camera group at a path under the level root, or none.
    static GameObject* FindCameras(Data& data, const char* path);
    // Only the child at `index` of the group is active (none for an index past the end).
    static void ActivateOnlyChild(Transform* group, int index);
    // Where the camera ray through a screen point meets the plane through `point` facing the camera.
    static Vector3 ScreenPlanePoint(Data& data, Vector3 screenPoint, Vector3 point);

private:
    static void ActivateStartCameras(Data& data);
    static Routine CoOpeningShot(Data& data, Ref<GameObject> opening);
    static Routine CoScreenWhileTimelineRuns(Data& data, Routine screen);
    static void StartReplay(Data& data, Transform* replayCameras);
};
