#pragma once

class MainManager;

// What the browser build's page (and its tests, tools/web/test) may ask the running game, as
// functions exported from the wasm module. The game's main manager is watched from its start.
namespace web_hooks {
void Watch(MainManager* main);
}
