// What every menu screen does the same way: frame lists and pictures through the device-specific name,
// one-button menus, and the scene change (a 1 s fade through black). Positions are points of the
// 480 × 320 screen multiplied by the content scale factor. Main thread only.
#pragma once

#include <string>

#include "engine/CCLayer.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"

namespace game {

// The director's content scale factor and window size (pixels).
float menuScale();
CGSize menuWinSize();

void loadFrameList(const std::string& list);
// A sprite of a frame of the shared frame cache; null (with a log line) when the cache has no such frame.
platform::Ref<CCSprite> frameSprite(const std::string& name);
// A sprite of the whole image at the middle of the window, added to `layer`; null when it cannot load.
CCNode* addPicture(CCNode* layer, const std::string& file, int tag = -1);
// An image button of two sprite frames in its own menu at `position`; null when a frame is missing.
CCMenu* addButton(CCNode* layer, const std::string& normal, const std::string& pressed,
                  platform::Object* target, CCMenuItemSelector selector, CGPoint position);
platform::Ref<CCMenuItemSprite> imageButton(const std::string& normal, const std::string& pressed,
                                            platform::Object* target, CCMenuItemSelector selector);
// Replaces the running scene through a 1 s fade through black.
void fadeTo(platform::Ref<CCScene> scene);
// A new scene holding one new layer of type T.
template <class T> platform::Ref<CCScene> sceneWithLayer() {
    platform::Ref<CCScene> scene = CCScene::node();
    auto layer = platform::make<T>();
    if (!layer->init()) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

} // namespace game
