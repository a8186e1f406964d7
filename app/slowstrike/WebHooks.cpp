#include "WebHooks.h"

#include <emscripten.h>

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainManager.h"
#include "player/Player.h"
#include "player/PlayerIkUi.h"
#include "state/Data.h"
#include "state/LevelData.h"

namespace {

MainManager* watched = nullptr;

}  // namespace

namespace web_hooks {

void Watch(MainManager* main) {
    watched = main;
}

}  // namespace web_hooks

extern "C" {

// While the player poses, a limb handle on screen (a foot's first: the fighter's hands start close
// to the enemy, where any touch lands a blow): writes its position and the screen's size in the
// game's screen pixels (origin bottom left) to out[0..3] and returns 1; else 0.
EMSCRIPTEN_KEEPALIVE int slowstrike_posing_handle(float* out) {
    Data* data = watched ? watched->data() : nullptr;
    if (!data || !data->level || !data->level->player)
        return 0;
    const LevelProcess& process = data->level->process;
    if (!process.setIk || !process.ikEnabled || process.attack || process.damage || process.shield)
        return 0;
    for (PlayerIkType wanted :
         {PlayerIkType::LeftLeg, PlayerIkType::RightLeg, PlayerIkType::LeftHand, PlayerIkType::RightHand}) {
        for (const Ref<PlayerIkUi>& handle : data->level->player->iKUis()) {
            PlayerIkUi* ui = handle.get();
            if (!ui || ui->ikType() != wanted || !ui->gameObject()->activeInHierarchy())
                continue;
            engine::Vector3 at = engine::RectTransform::Of(ui->gameObject())->position();
            out[0] = at.x;
            out[1] = at.y;
            out[2] = static_cast<float>(engine::Screen::width());
            out[3] = static_cast<float>(engine::Screen::height());
            return 1;
        }
    }
    return 0;
}

}  // extern "C"
