#pragma once

#include <memory>

#include "Engine.h"

class Data;
class GameManager;
class ManualCoroutine;
namespace Pelto::HyperCasual {
class SystemService;
}

// The scene root: the only object the engine calls (enable, update, late update); everything
// else is called from here in a fixed order.
class MainManager : public Behaviour {
public:
    static void DescribeType(TypeBuilder<MainManager>& t);
    MainManager();
    ~MainManager() override;

    Data* data() const { return _data.get(); }
    // The game waits for the consent answer or the settings screen.
    bool OnHold() const;

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Initialize();
    Routine CoInitialize();
    Routine CoStartGame();

    Ref<Pelto::HyperCasual::SystemService> _system;
    Ref<GameManager> _game;
    std::unique_ptr<Data> _data;
    std::unique_ptr<ManualCoroutine> _coroutine;
};
