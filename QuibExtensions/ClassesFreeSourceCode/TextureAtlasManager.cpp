#include "QuibExtensions/ClassesFreeSourceCode/TextureAtlasManager.h"

#include "engine/CCSpriteFrameCache.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/SharedInstance.h"

using platform::Ref;

namespace {

platform::SharedInstance<TextureAtlasManager>& sharedSlot() {
    return platform::SharedInstance<TextureAtlasManager>::lasting();
}

} // namespace

TextureAtlasManager* TextureAtlasManager::singleton() {
    // The constructor installs the new object itself.
    return sharedSlot().get([] { return platform::adopt(new TextureAtlasManager()); });
}

void TextureAtlasManager::purgeSingleton() {
    sharedSlot().purge();
}

TextureAtlasManager::TextureAtlasManager() {
    PLATFORM_ASSERT(!sharedSlot().existing(),
                    "Attempted to allocate a second instance of the singleton: TextureAtlasManager");
    sharedSlot().install(Ref<TextureAtlasManager>(this));
}

void TextureAtlasManager::loadTextureByName(const std::string& name) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name + ".plist");
}

Ref<CCSprite> TextureAtlasManager::getSpriteByName(const std::string& name) {
    // Asking the sprite for a frame the cache lacks would be an assertion; a missing frame gives no sprite.
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) return nullptr;
    return CCSprite::spriteWithSpriteFrameName(name);
}

void TextureAtlasManager::removeTextureByName(const std::string& name) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(name);
}
