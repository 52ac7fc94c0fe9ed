#include "game/GameObjects.h"

platform::Ref<GameObjects> GameObjects::objects() {
    auto layer = platform::make<GameObjects>();
    return layer->init() ? layer : nullptr;
}
