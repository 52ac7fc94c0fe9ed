#include "QuibExtensions/ClassesFreeSourceCode/TextureAtlasManager.h"

#include <mutex>

#include "engine/CCSpriteFrameCache.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {

// Recursive: `singleton` holds it while the constructor registers the new instance.
std::recursive_mutex& instanceLock() {
    static std::recursive_mutex lock;
    return lock;
}

Ref<TextureAtlasManager>& sharedInstance() {
    static Ref<TextureAtlasManager> instance;
    return instance;
}

} // namespace

TextureAtlasManager* TextureAtlasManager::singleton() {
    std::lock_guard<std::recursive_mutex> guard(instanceLock());
    if (!sharedInstance()) platform::adopt(new TextureAtlasManager());
    return sharedInstance().get();
}

TextureAtlasManager::TextureAtlasManager() {
    std::lock_guard<std::recursive_mutex> guard(instanceLock());
    PLATFORM_ASSERT(!sharedInstance(),
                    "Attempted to allocate a second instance of the singleton: TextureAtlasManager");
    sharedInstance().reset(this);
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
