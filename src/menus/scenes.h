#pragma once

namespace quorvel {

class Stage;

// Every scene from the start menu to the options of a new game, the save screen and the officer editor.
void RegisterMenuScenes(Stage& stage);

}  // namespace quorvel
