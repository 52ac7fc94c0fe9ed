/*
 * Implements the shared menu helpers on top of the director, the shared sprite-frame cache and the
 * device-specific file names. Frame lists are loaded into the cache first. frameSprite and
 * imageButton then build sprites from frames by name, and addButton wraps one button in a menu of
 * its own. Every helper that fails to load returns null instead of a node, and fadeTo ignores a
 * null scene, so a screen whose init failed leaves the current scene running.
 */
#include "game/MenuSupport.h"

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTransition.h"
#include "platform/foundation/Log.h"

namespace game {

float menuScale() {
    return CCDirector::sharedDirector()->contentScaleFactor();
}

CGSize menuWinSize() {
    return CCDirector::sharedDirector()->winSize();
}

void loadFrameList(const std::string& list) {
    // The list name passes through deviceSpecificFileName, so the device's own variant is the one
    // added to the shared cache.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        CCFileUtils::deviceSpecificFileName(list));
}

platform::Ref<CCSprite> frameSprite(const std::string& name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) {
        platform::log("no sprite frame %s", name.c_str());
        return nullptr;
    }
    return CCSprite::spriteWithSpriteFrame(frame);
}

CCNode* addPicture(CCNode* layer, const std::string& file, int tag) {
    platform::Ref<CCSprite> picture = CCSprite::spriteWithFile(CCFileUtils::deviceSpecificFileName(file));
    if (!picture) return nullptr;
    CGSize size = menuWinSize();
    picture->setPosition(CGPoint{size.width / 2, size.height / 2});
    // The picture goes in at z order 0 with the given tag; the default of −1 leaves it untagged
    // for getChildByTag.
    layer->addChild(picture.get(), 0, tag);
    return picture.get();
}

platform::Ref<CCMenuItemSprite> imageButton(const std::string& normal, const std::string& pressed,
                                            platform::Object* target, CCMenuItemSelector selector) {
    platform::Ref<CCSprite> up = frameSprite(normal);
    platform::Ref<CCSprite> down = frameSprite(pressed);
    // Both frames are looked up, and each logs if it is missing, before either failure gives null.
    if (!up || !down) return nullptr;
    return CCMenuItemSprite::itemFromNormalSprite(up.get(), down.get(), target, selector);
}

CCMenu* addButton(CCNode* layer, const std::string& normal, const std::string& pressed,
                  platform::Object* target, CCMenuItemSelector selector, CGPoint position) {
    platform::Ref<CCMenuItemSprite> item = imageButton(normal, pressed, target, selector);
    if (!item) return nullptr;
    // Each button gets a menu of its own, so it can be placed alone; the item is centred on the
    // menu's position.
    platform::Ref<CCMenu> menu = CCMenu::menuWithItems({item.get()});
    menu->setPosition(position);
    layer->addChild(menu.get());
    return menu.get();
}

void fadeTo(platform::Ref<CCScene> scene) {
    // A null scene, such as one from sceneWithLayer when init failed, leaves the running scene in
    // place.
    if (!scene) return;
    CCDirector::sharedDirector()->replaceScene(
        CCFadeTransition::transitionWithDuration(1.0f, scene.get(), ccColor3B{0, 0, 0}).get());
}

} // namespace game
