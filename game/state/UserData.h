#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The player's saved progress plus the switches that are not saved.
class UserData {
public:
    static constexpr const char* kPath = "SaveData/UserData/user_data.txt";

    int level = 0;
    int totalLevel = 0;
    bool drawLineVibration = false;
    std::string test;
    bool testReplay = true;
    bool testSlowMotionEnabled = true;
    bool testSetIkHide = false;
    bool testIkTrail = false;
    // Every group this build plays: a saved group among them is kept, and the debug menu's group
    // button steps through them. "TestWhite" plays only the levels named with "white".
    std::vector<std::string> tests = {"Default", "TestWhite"};
    // The groups a new player (or one whose group the build no longer has) is drawn into. The white
    // group is open to testers through the debug menu but not drawn yet: every run that starts from
    // an empty data folder, test runs among them, then still meets the first level.
    std::vector<std::string> drawnTests = {"Default"};
    bool testWhite = false;
    // Set when a broken save could not be moved aside: saving would destroy it.
    bool saveBlocked = false;

    // Whether a blow of this player's has ever landed; until one has, the first posing phase of a
    // level shows the move. Kept in the preferences store, so the save keeps its four fields.
    static constexpr const char* kBlowLandedKey = "Slowstrike.BlowLanded";
    static bool BlowEverLanded();
    static void NoteBlowLanded();

    static std::shared_ptr<UserData> Load();
    void Save() const;
    void Delete() const;
    void StartLevel() const { Save(); }
    void FailLevel() const { Save(); }
    void ClearLevel();

    // The saved fields in declaration order; keys present overwrite, others keep defaults.
    nlohmann::ordered_json ToJson() const;
    void ReadJson(const nlohmann::json& json);

private:
    void OnLoad();
};
