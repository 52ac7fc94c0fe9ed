/*
 * Builds a layer holding the current level's background picture, looked up by level when the layer
 * is initialised.
 */
#include "game/GameBackground.h"

#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "game/ChooseLevelMenuu.h"
#include "game/LevelGeometry.h"
#include "platform/foundation/Log.h"

using platform::Ref;

Ref<GameBackground> GameBackground::background() {
    auto layer = platform::make<GameBackground>();
    return layer->init() ? layer : nullptr;
}

bool GameBackground::init() {
    if (!CCNode::init()) return false;
    const std::string image = game::LevelGeometry::backgroundImage(ChooseLevelMenuu::getLevel());
    // An unknown level still gives a valid, empty layer, and so does a picture that fails to load.
    if (image.empty()) {
        platform::log("unknown background image");
        return true;
    }
    // The picture's lower-left corner at the screen's: it is drawn as it is, not scaled.
    if (Ref<CCSprite> picture = CCSprite::spriteWithFile(CCFileUtils::deviceSpecificFileName(image))) {
        picture->setAnchorPoint(CGPointMake(0, 0));
        addChild(picture.get());
    }
    return true;
}
