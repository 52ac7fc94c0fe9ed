/*
 * Builds the memory queries on sysconf, each larger unit dividing the one below by 1024. The
 * texture purge works over a node's direct children and the engine's shared texture cache. The
 * random pick uses random().
 */
#include "QuibExtensions/ClassesFreeSourceCode/Utilities.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"
#include "engine/CCMenuItem.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "platform/foundation/Exception.h"

using platform::Ref;

namespace {

constexpr double kUnknownAvailableBytes = 2147483647.0;

void addTextureOf(CCNode* image, std::vector<Ref<CCTexture2D>>& textures) {
    // Nodes without the texture protocol, or with no texture, add nothing to the list.
    if (auto* textured = dynamic_cast<CCTextureProtocol*>(image))
        if (CCTexture2D* texture = textured->texture()) textures.emplace_back(texture);
}

} // namespace

double Utilities::getAvailableBytes() {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot report a value, so both results are checked before
    // multiplying.
    if (pages < 0 || pageSize <= 0) return kUnknownAvailableBytes;
    // Example: 25000 pages of 4096 bytes give 102400000 bytes, which is 100000 KB and about 97.66
    // MB.
    return double(pages) * double(pageSize);
}

double Utilities::getAvailableKiloBytes() {
    return getAvailableBytes() / 1024.0;
}

double Utilities::getAvailableMegaBytes() {
    return getAvailableKiloBytes() / 1024.0;
}

void Utilities::removeChildrenAndPurgeUncachedTextures(CCNode* node) {
    // The list holds the textures, so they outlive the removal of the nodes that showed them.
    std::vector<Ref<CCTexture2D>> textures;
    textures.reserve(10);
    if (CCArray* children = node->children()) {
        // Only direct children are inspected; marked nodes deeper down keep their textures cached.
        for (CCNode* child : children->as<CCNode>()) {
            if (child->tag() != kDontCacheTexture) continue;
            if (auto* sprite = dynamic_cast<CCSprite*>(child)) {
                addTextureOf(sprite, textures);
            } else if (auto* button = dynamic_cast<SimpleButton*>(child)) {
                CCArray* items = button->menu() ? button->menu()->children() : nullptr;
                if (!items) continue;
                for (CCNode* item : items->as<CCNode>()) {
                    auto* imageItem = dynamic_cast<CCMenuItemSprite*>(item);
                    if (!imageItem) continue;
                    addTextureOf(imageItem->normalImage(), textures);
                    addTextureOf(imageItem->selectedImage(), textures);
                    addTextureOf(imageItem->disabledImage(), textures);
                }
            } else {
                PLATFORM_ASSERT(false,
                                "removeChildrenAndPurgeUncachedTextures - kDontCacheTexture tag used on "
                                "unsupported class type");
            }
        }
    }
    // Textures are collected first because the nodes are gone after this call. The cache is purged
    // only afterwards, once the removed children are detached.
    node->removeAllChildrenWithCleanup(true);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const Ref<CCTexture2D>& texture : textures)
        cache->removeTexture(texture.get());
    textures.clear();
}

int Utilities::getRandomNumberExceptFor(int except, int maxRand) {
    PLATFORM_ASSERT(maxRand > 1, "getRandomNumberExceptFor requires maxRand > 1");
    int value;
    do {
        // random() is never negative, so the value lies in 0 to maxRand-1. Example: with except 2
        // and maxRand 3, drawing repeats until 0 or 1 comes up.
        value = int(random() % maxRand);
    } while (value == except);
    return value;
}
