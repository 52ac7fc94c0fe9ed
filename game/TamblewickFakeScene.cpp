/*
 * Placeholder scene whose factory wraps one empty layer in a scene.
 */
#include "game/TamblewickFakeScene.h"

#include "game/MenuSupport.h"

platform::Ref<CCScene> TamblewickFakeScene::scene() {
    return game::sceneWithLayer<TamblewickFakeScene>();
}
